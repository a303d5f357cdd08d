// Renders the administration pages with sample data into PNG files, for looking at them headless:
//   admin-screens OUTPUT_FOLDER
#include "admin/memberspage.h"
#include "admin/settingspage.h"

#include "testdb.h"

#include "store/password.h"
#include "ui/appcontext.h"
#include "ui/skin.h"

#include <QApplication>
#include <QDir>

namespace {
void shoot(QWidget* w, const QString& file) {
    w->resize(805, 550);
    w->show();
    QApplication::processEvents();
    w->grab().save(file);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::applySkin(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    TestDb t(TestDb::Content::Starting);
    t.db().execScript(QStringLiteral("INSERT INTO s_user (s_name, s_pwd, s_other) VALUES "
                                     "('妈妈', 'x', '负责日常采购'), ('爸爸', 'x', ''), ('小明', 'x', '零花钱')"));
    ui::AppContext ctx(t.db(), t.settings());
    {
        admin::Tf_jtcy page(ctx, nullptr);
        shoot(&page, QDir(out).filePath(QStringLiteral("members.png")));
    }
    {
        admin::Tf_sysset page(ctx, nullptr);
        shoot(&page, QDir(out).filePath(QStringLiteral("settings.png")));
    }
    return 0;
}
