#pragma once

#include "ui/recorddialog.h"

#include <functional>

class QLineEdit;

namespace store {
class Database;
}

namespace admin {

// The member dialog "家庭成员管理". EditingMemberId empty: each save inserts a new member; otherwise
// each save updates that member, and an empty password field keeps the stored password. The
// password field starts empty in both modes: a stored password is never shown. Renaming a member or
// giving them a new password calls `forgetPassword` with the name they had, so that the password
// remembered under it goes.
class Tf_user_dialog : public ui::RecordDialog {
    Q_OBJECT
public:
    using ForgetPassword = std::function<void(const QString& memberName)>;

    Tf_user_dialog(store::Database& db, QWidget* parent, const QString& editingMemberId = QString(),
                   const QString& name = QString(), const QString& other = QString(),
                   ForgetPassword forgetPassword = {});

    // The member each save updates; empty when each save inserts a new member.
    QString editingMemberId() const { return editingMemberId_; }

protected:
    bool validate() override;
    void write() override;

private:
    store::Database& db_;
    const QString editingMemberId_;
    QString savedName_; // the member's name as stored
    ForgetPassword forgetPassword_;
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* note_;
};

} // namespace admin
