// Renders the administration pages with sample data into PNG files, for looking at them headless:
//   admin-screens OUTPUT_FOLDER
// Each sub-page is shown inside the system page, at the size the main window's page host gives it.
#include "admin/backupprompt.h"
#include "admin/bookpassworddialog.h"
#include "admin/memberdialog.h"
#include "admin/systempage.h"
#include "categories/register.h"
#include "ui/pageregistry.h"

#include "testdb.h"

#include "ui/appcontext.h"
#include "ui/skin.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

namespace {
// Clicks the named button first if one is given, then saves a picture of the widget. The name must
// belong to a QToolButton somewhere below the page.
void shoot(QWidget* page, const char* button, const QString& file) {
    if (button)
        QTest::mouseClick(page->findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton);
    // A click or show leaves layout and paint events waiting; they are handled here so that the
    // picture shows the new state.
    QApplication::processEvents();
    page->grab().save(file);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::applySkin(app);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    TestDb t(TestDb::Content::Starting);
    t.db().execScript(QStringLiteral("INSERT INTO s_user (s_name, s_pwd, s_other) VALUES "
                                     "('妈妈', 'x', '负责日常采购'), ('爸爸', 'x', ''), ('小明', 'x', '零花钱')"));
    ui::AppContext ctx(t.db(), t.settings());
    // The registry is filled and put into the context before the system page is built from that
    // context. As an earlier local it also outlives the page.
    ui::PageRegistry registry;
    categories::registerPages(registry);
    ctx.registry = &registry;
    admin::TF_system page(ctx, nullptr);
    page.resize(890, 520);
    page.show();
    // No click here: this is the sub-page that the system page opens on.
    shoot(&page, nullptr, out.filePath(QStringLiteral("members.png")));
    shoot(&page, "sSpeedButton1", out.filePath(QStringLiteral("categories.png")));
    shoot(&page, "sSpeedButton3", out.filePath(QStringLiteral("settings.png")));

    // The dialogs are children of the page but live on the stack. Declared after it, they are
    // destroyed before it, so the page does not delete them a second time.
    admin::Tf_user_dialog member(t.db(), &page, QStringLiteral("2"), QStringLiteral("妈妈"),
                                 QStringLiteral("负责日常采购"));
    member.show();
    shoot(&member, nullptr, out.filePath(QStringLiteral("members-dialog.png")));
    admin::TF_backup prompt(ctx, &page);
    prompt.show();
    shoot(&prompt, nullptr, out.filePath(QStringLiteral("backup-prompt.png")));
    admin::BookPasswordDialog book(admin::BookPasswordDialog::Mode::Choose,
                                   QStringLiteral("忘记数据密码后，账本和此后的备份都无法再打开，任何人都无法找回。"), &page);
    book.show();
    // Setting the text as a property works without knowing the class of the input field.
    book.findChild<QWidget*>(QStringLiteral("bookPassword"))->setProperty("text", QStringLiteral("family2024"));
    shoot(&book, nullptr, out.filePath(QStringLiteral("book-password.png")));
    return 0;
}
