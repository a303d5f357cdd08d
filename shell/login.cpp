/*
 * Runs the login window, which can first ask for the password that opens the book and then for a
 * member's password. Both steps share the same password field, tick box and login button; while
 * `bookStep_` is set, input goes to the book step. The slow work runs on a thread held in
 * `checker_`, and its result is handled back on the interface thread. After a book step the caller
 * takes the database with `takeDatabase()`, and a member can log in only once `attach()` has
 * supplied one.
 */
#include "login.h"
#include "passwordstore.h"
#include "picturebutton.h"
#include "windowpictures.h"

#include "store/bookkey.h"
#include "store/database.h"
#include "store/password.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <memory>

namespace shell {

namespace {
PictureButton* clickArea(QWidget* parent, const QString& name, const QString& caption, const QRect& r) {
    auto* b = new PictureButton(name, caption, parent);
    b->setGeometry(r);
    b->setToolTip(caption);
    b->setAttribute(Qt::WA_TranslucentBackground);
    return b;
}
} // namespace

// The delegated constructor has to finish first, because `attach()` fills widgets that it creates.
TF_login::TF_login(store::Database& db, PasswordStore& passwords, QWidget* parent) : TF_login(passwords, parent) {
    attach(db);
}

TF_login::TF_login(PasswordStore& passwords, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), passwords_(passwords) {
    setObjectName(QStringLiteral("TF_login"));
    setWindowTitle(QStringLiteral("栎栎家庭理财软件"));
    setAccessibleName(QStringLiteral("栎栎家庭理财软件 登录"));
    setFixedSize(471, 265);

    // Created first so that the widgets made later lie above it. The window has no frame, so the
    // event filter on this picture is what lets the user drag it.
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setGeometry(0, 0, 471, 265);
    picture_->setPixmap(pictures::login(devicePixelRatioF()));
    picture_->installEventFilter(this);

    members_ = new QComboBox(this);
    members_->setObjectName(QStringLiteral("sComboBox1"));
    members_->setGeometry(112, 64, 185, 22);
    members_->setEditable(false);
    members_->setAccessibleName(QStringLiteral("用户名"));

    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Edit1"));
    password_->setGeometry(112, 94, 185, 21);
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(29);
    password_->setAccessibleName(QStringLiteral("密码"));

    remember_ = new QCheckBox(this);
    remember_->setObjectName(QStringLiteral("sCheckBox1"));
    remember_->move(110, 124);
    remember_->resize(20, 20);
    remember_->setAccessibleName(QStringLiteral("记住用户名和密码"));

    rememberLabel_ = new QLabel(QStringLiteral("记住用户名和密码"), this);
    rememberLabel_->setObjectName(QStringLiteral("Label2"));
    rememberLabel_->move(136, 126);
    rememberLabel_->adjustSize();
    rememberLabel_->setBuddy(remember_);
    rememberLabel_->installEventFilter(this); // a click on the text ticks the box, as with a check box caption

    loginArea_ = clickArea(this, QStringLiteral("Label3"), QStringLiteral("登录"), QRect(200, 152, 97, 33));
    closeArea_ = clickArea(this, QStringLiteral("Label1"), QStringLiteral("关闭"), QRect(96, 152, 97, 33));
    connect(loginArea_, &PictureButton::clicked, this, &TF_login::tryLogin);
    connect(closeArea_, &PictureButton::clicked, this, &TF_login::reject);

    connect(password_, &QLineEdit::returnPressed, this, &TF_login::tryLogin);
    setTabOrder(members_, password_);
    setTabOrder(password_, remember_);
    setTabOrder(remember_, loginArea_);
    setTabOrder(loginArea_, closeArea_);

    // On a 1920 by 1040 area the centre is (959, 519); less the window's own centre (235, 132)
    // this puts the top left corner at (724, 387).
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    password_->setFocus();
}

// Exists only while the book password is being asked for, and its presence selects that mode.
// `remembered` is a reference, so the caller's store must outlive the step.
struct TF_login::BookStep {
    BookOpener open;
    PasswordStore& remembered;
    QString rememberName;
    QLabel* caption = nullptr;
};

void TF_login::askBookPassword(BookOpener open, PasswordStore& remembered, const QString& rememberName) {
    bookStep_.reset(new BookStep{std::move(open), remembered, rememberName});
    // covers the picture's "用户名：" caption and the name list, which mean nothing yet
    auto* caption = new QLabel(QStringLiteral("这个账本设有数据密码，请先输入数据密码："), this);
    caption->setObjectName(QStringLiteral("bookPasswordCaption"));
    caption->setGeometry(44, 60, 260, 28);
    caption->setAutoFillBackground(true);
    caption->setStyleSheet(QStringLiteral("background: white; color: #2f4f46;"));
    caption->setBuddy(password_);
    bookStep_->caption = caption;
    // This raises the length limit from 29 to 128 and must come before the remembered password is
    // filled in, since QLineEdit would cut a 40 character password to 29.
    showBookStep(true);
    if (const auto pwd = remembered.read(rememberName)) {
        password_->setText(*pwd);
        remember_->setChecked(true);
        // Deferred until the event loop runs, so that this call can return first. The step may be
        // over by then, hence the second look at `bookStep_`.
        QTimer::singleShot(0, this, [this] {
            if (bookStep_)
                tryBookPassword();
        });
    }
}

// Uses `bookStep_` in both directions, so it must be called after the step is created and before
// it is reset.
void TF_login::showBookStep(bool on) {
    members_->setVisible(!on);
    bookStep_->caption->setVisible(on);
    password_->setAccessibleName(on ? QStringLiteral("数据密码") : QStringLiteral("密码"));
    const QString rememberText = on ? QStringLiteral("记住数据密码") : QStringLiteral("记住用户名和密码");
    rememberLabel_->setText(rememberText);
    rememberLabel_->adjustSize();
    remember_->setAccessibleName(rememberText);
    password_->setMaxLength(on ? 128 : 29);
    password_->setFocus();
}

void TF_login::tryBookPassword() {
    if (checker_)
        return;
    struct Opening {
        QString typed;
        std::unique_ptr<store::Database> db;
        QString failure;
        bool wrong = false;
        ~Opening() { store::wipe(typed); }
    };
    // Shared by the worker and the continuation, so it survives the window closing midway;
    // whichever lets go last wipes the typed password.
    auto opening = std::make_shared<Opening>();
    opening->typed = password_->text();
    // QString copies share one buffer until one of them changes; detaching gives this copy a
    // buffer of its own.
    opening->typed.detach();
    // The opener is copied into the lambda, so the thread does not reach back into the window.
    // Exceptions are turned into text here because one leaving the thread would end the program.
    auto work = [opening, open = bookStep_->open] {
        try {
            opening->db = open(opening->typed);
        } catch (const store::bookkey::WrongPassword& e) {
            opening->wrong = true;
            opening->failure = e.message();
        } catch (const std::exception& e) {
            opening->failure = QString::fromUtf8(e.what());
        }
    };
    runAside(work, [this, opening] {
        if (!opening->db) {
            if (opening->wrong)
                ui::msg::info(this, opening->failure);
            else
                ui::msg::error(this, QStringLiteral("无法打开数据库文件。\n%1").arg(opening->failure));
            password_->clear();
            password_->setFocus();
            return;
        }
        // The worker thread opened the database, so it is handed to this thread before anything
        // here uses it.
        opening->db->adoptByThisThread();
        // Reached only after a successful open, so a mistyped password never replaces the
        // remembered one. Without the tick, the remembered entry is removed.
        if (remember_->isChecked())
            bookStep_->remembered.write(bookStep_->rememberName, opening->typed);
        else
            bookStep_->remembered.remove(bookStep_->rememberName);
        opened_ = std::move(opening->db);
        // Clear before `showBookStep(false)` lowers the limit to 29, and reset `bookStep_` last
        // because the lines between still use it. `checker_` is already null, so `done()` just
        // closes the window.
        password_->clear();
        showBookStep(false);
        remember_->setChecked(false);
        bookStep_->caption->deleteLater();
        bookStep_.reset();
        done(BookOpened);
    });
}

// Runs `work` on a new thread and `then` on the interface thread, since `this` is the receiver of
// the signal. Callers must check that `checker_` is null first, because the pointer is overwritten
// here.
void TF_login::runAside(const std::function<void()>& work, const std::function<void()>& then) {
    checker_ = QThread::create(work);
    connect(checker_, &QThread::finished, this, [this, then] {
        checker_->deleteLater();
        // Cleared before `then()` because that may show a message and let the user try again. The
        // fields are enabled first as well, as a disabled field cannot take the focus.
        checker_ = nullptr;
        setBusy(false);
        then();
    });
    setBusy(true);
    checker_->start();
}

// Ownership passes to the caller; a second call returns null.
std::unique_ptr<store::Database> TF_login::takeDatabase() { return std::move(opened_); }

// Only the address is kept, so the database must outlive its use here. The list is filled first
// because `readRemembered()` selects a name in it.
void TF_login::attach(store::Database& db) {
    db_ = &db;
    fillMembers();
    readRemembered();
}

TF_login::~TF_login() {
    // The check's thread holds copies only; wait for it so that no thread outlives the window.
    if (checker_) {
        // Override cursors form a stack. If `done()` has already ended the busy state, the field
        // is enabled again and a second restore could remove someone else's cursor.
        if (!password_->isEnabled()) // still busy: nothing else gives the cursor back
            QGuiApplication::restoreOverrideCursor();
        checker_->wait();
        delete checker_;
    }
}

void TF_login::done(int result) {
    // Closing during a check cuts the connection, so a thread that finishes later no longer logs
    // anyone in. `checker_` stays set, and the destructor waits for it and deletes it.
    if (checker_ && result != QDialog::Accepted) {
        disconnect(checker_, nullptr, this, nullptr);
        setBusy(false);
    }
    QDialog::done(result);
}

void TF_login::fillMembers() {
    // in the order the members were added, so that the first one (the administrator) comes first
    auto s = db_->prepare(QStringLiteral("Select s_name from s_user order by id"));
    while (s.next())
        members_->addItem(s.text(0));
    members_->setCurrentIndex(members_->count() > 0 ? 0 : -1);
}

void TF_login::readRemembered() {
    auto s = db_->prepare(QStringLiteral("Select isuser, isji from sys_sys where id=1"));
    if (!s.next() || s.text(1) != QLatin1String("1"))
        return;
    const QString name = s.text(0);
    remember_->setChecked(true);
    // If the remembered member no longer exists, findText gives -1 and nothing is selected;
    // `tryLogin()` then refuses.
    members_->setCurrentIndex(members_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (const auto pwd = passwords_.read(name))
        password_->setText(*pwd);
}

// What the worker thread is given and what it finds out. A clear password left by an older file
// is hashed there too, so that the interface thread derives nothing.
struct TF_login::Check {
    // The id, name and both passwords are filled in before the thread starts. The remaining fields
    // are written by the worker and read only after it has finished, so no lock is needed.
    qint64 id = 0;
    QString name;
    QString typed;
    QString stored;
    bool matched = false;
    QString upgradedHash;
    QString failure;
    // Whichever way the check ends (the window closed during it included), the last holder wipes.
    ~Check() { store::wipe(typed); }
};

void TF_login::tryLogin() {
    if (bookStep_) {
        tryBookPassword();
        return;
    }
    // The login button stays enabled during a check, so a second click or Enter has to be ignored
    // here.
    if (checker_ || !db_)
        return;
    ui::guard(this, [this] {
        auto check = std::make_shared<Check>();
        check->name = members_->currentText();
        check->typed = password_->text();
        bool found = false;
        if (members_->currentIndex() >= 0) {
            auto s = db_->prepare(QStringLiteral("select id, s_pwd from s_user where s_name=:name"));
            s.bind(":name", check->name);
            if (s.next()) {
                found = true;
                check->id = s.integer(0);
                check->stored = s.text(1);
            }
        }
        // Without a selected or stored member the answer is the same as for a wrong password, and
        // no thread is started.
        if (!found) {
            refuse();
            return;
        }
        runAside(
            [check] {
                try {
                    check->matched = store::CheckPassword(check->typed, check->stored);
                    // Only a match proves that the typed text is the password, so the hash that
                    // replaces a clear one is made after it.
                    if (check->matched && !store::isPasswordHash(check->stored))
                        check->upgradedHash = store::MakePasswordHash(check->typed);
                } catch (const std::exception& e) {
                    check->failure = QString::fromUtf8(e.what());
                }
            },
            [this, check] {
                finishLogin(*check);
                store::wipe(check->typed);
            });
        emit checkStarted();
    });
}

// Calls must come in pairs, true then false, because the cursor is stacked. The close button is
// left enabled so that the user can give up during a check.
void TF_login::setBusy(bool busy) {
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    for (QWidget* w :
         {static_cast<QWidget*>(members_), static_cast<QWidget*>(password_), static_cast<QWidget*>(remember_)})
        w->setEnabled(!busy);
}

void TF_login::refuse() {
    ui::msg::info(this, QStringLiteral("密码错误，请重新输入"));
    password_->clear();
    password_->setFocus();
}

void TF_login::finishLogin(const Check& check) {
    // Tested before `matched`, because the two can both be set: if the password matches but making
    // the new hash throws, the login still ends with the error.
    if (!check.failure.isEmpty()) {
        ui::msg::error(this, check.failure);
        password_->setFocus();
        return;
    }
    if (!check.matched) {
        refuse();
        return;
    }
    // A login whose write fails is no login: the window stays open and says why.
    const bool written = ui::guard(this, [&] {
        QString remembered;
        {
            // Read before the update below replaces `isuser`. The inner block ends this query
            // before the transaction begins.
            auto r = db_->prepare(QStringLiteral("select isuser from sys_sys where id=1"));
            if (r.next())
                remembered = r.text(0);
        }
        // The new hash and the remember setting are committed together. The remembered passwords
        // are touched only after the commit, so an exception before it leaves them as they were.
        store::Transaction tx(*db_);
        if (!check.upgradedHash.isEmpty()) {
            db_->prepare(QStringLiteral("update s_user set s_pwd=:pwd where id=:id"))
                .bind(":pwd", check.upgradedHash)
                .bind(":id", check.id)
                .exec();
        }
        if (remember_->isChecked()) {
            db_->prepare(QStringLiteral("update sys_sys set isuser=:user, ispwd=:pwd, isji=:ji where id=1"))
                .bind(":user", check.name)
                .bind(":pwd", QString(""))
                .bind(":ji", 1)
                .exec();
        } else {
            // `isuser` is left alone here; only the flag is turned off.
            db_->prepare(QStringLiteral("update sys_sys set isji=:ji, ispwd=:pwd where id=1"))
                .bind(":ji", 0)
                .bind(":pwd", QString(""))
                .exec();
        }
        tx.commit();
        succeeded_ = true;
        if (remember_->isChecked()) {
            passwords_.write(check.name, check.typed);
        } else {
            passwords_.remove(check.name);
            // If A was remembered and B logs in without the tick, the entries of both are removed.
            if (!remembered.isEmpty() && remembered != check.name)
                passwords_.remove(remembered);
        }
    });
    if (written) {
        password_->clear(); // the typed password lives on only in the check, which is wiped with it
        accept();
    } else
        password_->setFocus();
}

QString TF_login::memberName() const {
    return members_->currentText();
}

bool TF_login::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            if (o == rememberLabel_) {
                remember_->toggle();
                return true;
            }
            if (o == picture_) {
                dragStart_ = me->position().toPoint();
                return true;
            }
        }
    } else if (e->type() == QEvent::MouseMove && o == picture_) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->buttons() & Qt::LeftButton) {
            // Positions are relative to the picture, which moves with the window. Pressed at (50,
            // 20) and now at (57, 18), a window at (300, 200) goes to (307, 198); the mouse is
            // then at (50, 20) again, so `dragStart_` needs no update.
            move(pos() + me->position().toPoint() - dragStart_);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace shell
