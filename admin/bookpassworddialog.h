#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace admin {

// The window that takes a book password (数据密码). Choose: typed twice, with a hint of how hard
// it is to guess and the warning that a forgotten one cannot be recovered; 确定 refuses a short
// one or two that differ with a message and keeps the window open. Ask: typed once, under `prompt`.
class BookPasswordDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Choose, Ask };
    BookPasswordDialog(Mode mode, const QString& prompt, QWidget* parent);
    ~BookPasswordDialog() override;

    // What was typed; the caller wipes its copy.
    QString password() const;

    void accept() override;

private:
    void showStrength();

    Mode mode_;
    QLineEdit* first_;
    QLineEdit* second_ = nullptr;
    QLabel* strength_ = nullptr;
};

} // namespace admin
