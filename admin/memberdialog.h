#pragma once

#include "ui/recorddialog.h"

class QLineEdit;

namespace store {
class Database;
}

namespace admin {

// The member dialog "家庭成员管理". EditingMemberId empty: each save inserts a new member; otherwise
// each save updates that member, and an empty password field keeps the stored password. The
// password field starts empty in both modes: a stored password is never shown.
class Tf_user_dialog : public ui::RecordDialog {
    Q_OBJECT
public:
    Tf_user_dialog(store::Database& db, QWidget* parent, const QString& editingMemberId = QString(),
                   const QString& name = QString(), const QString& other = QString());

    QString EditingMemberId;

protected:
    bool validate() override;
    void write() override;

private:
    store::Database& db_;
    QLineEdit* sEdit1_;
    QLineEdit* sEdit2_;
    QLineEdit* sEdit3_;
};

} // namespace admin
