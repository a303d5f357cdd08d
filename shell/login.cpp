#include "login.h"
#include "picturebutton.h"
#include "loginpicture.h"
#include "passwordstore.h"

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

TF_login::TF_login(store::Database& db, PasswordStore& passwords, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), db_(db), passwords_(passwords) {
    setObjectName(QStringLiteral("TF_login"));
    setWindowTitle(QStringLiteral("栎栎家庭理财软件"));
    setAccessibleName(QStringLiteral("栎栎家庭理财软件 登录"));
    setFixedSize(471, 265);

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(0, 0, 471, 265);
    image1_->setPixmap(loginPicture(QSize(471, 265), devicePixelRatioF()));
    image1_->installEventFilter(this);

    sComboBox1_ = new QComboBox(this);
    sComboBox1_->setObjectName(QStringLiteral("sComboBox1"));
    sComboBox1_->setGeometry(112, 64, 185, 22);
    sComboBox1_->setEditable(false);
    sComboBox1_->setAccessibleName(QStringLiteral("用户名"));

    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(112, 94, 185, 21);
    edit1_->setEchoMode(QLineEdit::Password);
    edit1_->setMaxLength(29);
    edit1_->setAccessibleName(QStringLiteral("密码"));

    sCheckBox1_ = new QCheckBox(this);
    sCheckBox1_->setObjectName(QStringLiteral("sCheckBox1"));
    sCheckBox1_->move(110, 124);
    sCheckBox1_->resize(20, 20);
    sCheckBox1_->setAccessibleName(QStringLiteral("记住用户名和密码"));

    label2_ = new QLabel(QStringLiteral("记住用户名和密码"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->move(136, 126);
    label2_->adjustSize();
    label2_->setBuddy(sCheckBox1_);
    label2_->installEventFilter(this); // a click on the text ticks the box, as with a check box caption

    label3_ = clickArea(this, QStringLiteral("Label3"), QStringLiteral("登录"), QRect(200, 152, 97, 33));
    label1_ = clickArea(this, QStringLiteral("Label1"), QStringLiteral("关闭"), QRect(96, 152, 97, 33));
    connect(label3_, &PictureButton::clicked, this, &TF_login::tryLogin);
    connect(label1_, &PictureButton::clicked, this, &TF_login::reject);

    connect(edit1_, &QLineEdit::returnPressed, this, &TF_login::tryLogin);
    setTabOrder(sComboBox1_, edit1_);
    setTabOrder(edit1_, sCheckBox1_);
    setTabOrder(sCheckBox1_, label3_);
    setTabOrder(label3_, label1_);

    fillMembers();
    readRemembered();

    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    edit1_->setFocus();
}

void TF_login::fillMembers() {
    auto s = db_.prepare(QStringLiteral("Select s_name from s_user"));
    while (s.next())
        sComboBox1_->addItem(s.text(0));
    sComboBox1_->setCurrentIndex(sComboBox1_->count() > 0 ? 0 : -1);
}

void TF_login::readRemembered() {
    auto s = db_.prepare(QStringLiteral("Select isuser, isji from sys_sys where id=1"));
    if (!s.next() || s.text(1) != QLatin1String("1"))
        return;
    const QString name = s.text(0);
    sCheckBox1_->setChecked(true);
    sComboBox1_->setCurrentIndex(sComboBox1_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (const auto pwd = passwords_.read(name))
        edit1_->setText(*pwd);
}

void TF_login::tryLogin() {
    ui::guard(this, [this] {
        const QString name = sComboBox1_->currentText();
        QString typed = edit1_->text();
        qint64 id = 0;
        QString stored;
        bool found = false;
        if (sComboBox1_->currentIndex() >= 0) {
            auto s = db_.prepare(QStringLiteral("select id, s_pwd from s_user where s_name=:name"));
            s.bind(":name", name);
            if (s.next()) {
                found = true;
                id = s.integer(0);
                stored = s.text(1);
            }
        }
        if (!found || !store::CheckPassword(typed, stored)) {
            ui::msg::info(this, QStringLiteral("密码错误，请重新输入"));
            edit1_->clear();
            edit1_->setFocus();
            return;
        }
        succeeded_ = true;
        QString remembered;
        {
            auto r = db_.prepare(QStringLiteral("select isuser from sys_sys where id=1"));
            if (r.next())
                remembered = r.text(0);
        }
        {
            store::Transaction tx(db_);
            if (!store::isPasswordHash(stored)) {
                db_.prepare(QStringLiteral("update s_user set s_pwd=:pwd where id=:id"))
                    .bind(":pwd", store::MakePasswordHash(typed))
                    .bind(":id", id)
                    .exec();
            }
            if (sCheckBox1_->isChecked()) {
                db_.prepare(QStringLiteral("update sys_sys set isuser=:user, ispwd=:pwd, isji=:ji where id=1"))
                    .bind(":user", name)
                    .bind(":pwd", QString(""))
                    .bind(":ji", 1)
                    .exec();
            } else {
                db_.prepare(QStringLiteral("update sys_sys set isji=:ji, ispwd=:pwd where id=1"))
                    .bind(":ji", 0)
                    .bind(":pwd", QString(""))
                    .exec();
            }
            tx.commit();
        }
        if (sCheckBox1_->isChecked()) {
            passwords_.write(name, typed);
        } else {
            passwords_.remove(name);
            if (!remembered.isEmpty() && remembered != name)
                passwords_.remove(remembered);
        }
        edit1_->clear(); // then our copy is the only one left to wipe
        store::wipe(typed);
        accept();
    });
}

QString TF_login::memberName() const { return sComboBox1_->currentText(); }

bool TF_login::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            if (o == label2_) {
                sCheckBox1_->toggle();
                return true;
            }
            if (o == image1_) {
                dragStart_ = me->position().toPoint();
                return true;
            }
        }
    } else if (e->type() == QEvent::MouseMove && o == image1_) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->buttons() & Qt::LeftButton) {
            move(pos() + me->position().toPoint() - dragStart_);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace shell
