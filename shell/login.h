#pragma once

#include <QDialog>
#include <QPoint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QThread;

namespace store {
class Database;
}

namespace shell {

class PasswordStore;
class PictureButton;

// The login window: a member picks their name and types their password. Borderless, 471 × 265,
// covered by a picture that draws its captions and two buttons; dragging the picture moves it.
class TF_login : public QDialog {
    Q_OBJECT
public:
    TF_login(store::Database& db, PasswordStore& passwords, QWidget* parent = nullptr);
    // The window alone, built while the database is still being opened; attach() then fills in
    // the members. Until then no login can be tried.
    explicit TF_login(PasswordStore& passwords, QWidget* parent = nullptr);
    void attach(store::Database& db);

    // A book with a book password (数据密码): before any member can log in, the window asks for it
    // and opens the book with `open` on a worker thread (a wrong password throws WrongPassword,
    // told in a message). The password may be remembered in `remembered` under `rememberName` when
    // the box is ticked; a remembered one is tried at once. Once the book is open the window ends
    // with BookOpened, and takeDatabase() hands the connection over.
    using BookOpener = std::function<std::unique_ptr<store::Database>(const QString& password)>;
    static constexpr int BookOpened = 2;
    void askBookPassword(BookOpener open, PasswordStore& remembered, const QString& rememberName);
    std::unique_ptr<store::Database> takeDatabase();
    bool askingBookPassword() const { return bookStep_ != nullptr; }

    // LoginSucceeded: set once a password matched; never goes back to false.
    bool loginSucceeded() const { return succeeded_; }
    // The member chosen in the window: after a successful login, who is logged in.
    QString memberName() const;

    ~TF_login() override;

    // A click on Label3 or Enter in Edit1. The password is checked on a worker thread (argon2id
    // takes a sizeable fraction of a second) while the window stays responsive with a busy cursor;
    // the answer arrives through the event loop.
    void tryLogin();

    // A password check is running; clicks and Enter wait for its answer.
    bool checking() const { return checker_ != nullptr; }

    // Closing while a check runs abandons it: its answer no longer logs anyone in.
    void done(int result) override;

signals:
    // A password check has begun on its worker thread: the interface thread is free until it ends.
    void checkStarted();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Check;
    struct BookStep;

    // Runs `work` on the checker thread with the window busy, then `then` here.
    void runAside(const std::function<void()>& work, const std::function<void()>& then);
    void tryBookPassword();
    void showBookStep(bool on);

    void fillMembers();
    void readRemembered();
    void setBusy(bool busy);
    void refuse();
    void finishLogin(const Check& check);

    store::Database* db_ = nullptr;
    PasswordStore& passwords_;
    bool succeeded_ = false;
    QPoint dragStart_;
    QThread* checker_ = nullptr;
    std::unique_ptr<BookStep> bookStep_;
    std::unique_ptr<store::Database> opened_;

    QLabel* picture_;
    QComboBox* members_;
    QLineEdit* password_;
    QCheckBox* remember_;
    PictureButton* closeArea_;
    QLabel* rememberLabel_;
    PictureButton* loginArea_;
};

} // namespace shell
