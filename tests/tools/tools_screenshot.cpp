// Opens the main window on a small family's book, clicks "工具大全" with the built other.dll in
// the program's folder, and saves a picture of each tool with example figures:
//   tools_screenshot OUT_FOLDER
#include "reportfixture.h"
#include "trust/publisherkey.h"

#include "shell/mainwindow.h"
#include "shell/pages.h"
#include "store/appdir.h"
#include "store/appsettings.h"
#include "ui/appcontext.h"
#include "ui/pageregistry.h"
#include "ui/skin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Runs the event loop for at least ms milliseconds, so that painting and timers catch up before a
// click or a picture. processEvents returns as soon as nothing is pending, hence the loop on the
// clock.
void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Unlike the tests' helper, this one skips a name it cannot find; a renamed field shows up only as
// an empty one in the picture.
void type(QWidget* page, const char* name, const char* text) {
    if (auto* e = page->findChild<QLineEdit*>(QLatin1String(name))) {
        e->clear();
        QTest::keyClicks(e, QString::fromUtf8(text));
    }
}

void click(QWidget* page, const char* name) {
    if (auto* w = page->findChild<QWidget*>(QLatin1String(name)))
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::applySkin(app);
    if (argc < 2)
        return 2;
    // The folder must exist already: nothing here creates it, and saving a picture does not
    // either.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    ReportFixture f;
    // a year of ordinary spending around the fixture's entries
    for (int month = 1; month <= 12; ++month) {
        // Runs 12,100, 12,200, 12,000 and round again, so the months differ but every run draws
        // the same picture.
        f.t.addEntry(true, f.salary, store::Money::fromYuan(12000 + 100 * (month % 3)), QDate(2025, month, 10), 1, 2);
        f.t.addEntry(true, f.salary, store::Money::fromYuan(9000), QDate(2025, month, 10), 2, 2);
        // Entries for 2024 give the year shown in the report a year before it.
        f.t.addEntry(true, f.salary, store::Money::fromYuan(11500), QDate(2024, month, 10), 1, 2);
        f.t.addEntry(false, f.lunch, store::Money::fromYuan(1500 + 37 * month), QDate(2025, month, 12), 2, 1);
        f.t.addEntry(false, f.breakfast, store::Money::fromYuan(400 + 11 * month), QDate(2025, month, 13), 1, 1);
        // Uneven but repeatable, between 300 and 499: 353 in January, 406 in February, 312 in
        // April.
        f.t.addEntry(false, f.bus, store::Money::fromYuan(300 + (month * 53) % 200), QDate(2025, month, 20), 1, 2);
        f.t.addEntry(false, f.lunch, store::Money::fromYuan(1700), QDate(2024, month, 12), 2, 1);
    }
    store::AppDir::setPath(f.t.dir());
    // Must come before the click on the tools, and into the same folder that is handed to the
    // window as the program's.
    if (!installModule(QStringLiteral(TOOLS_MODULE), f.t.dir()))
        return 1;
    f.t.settings().writeInt(QLatin1String(store::mainset::StartPage), 1);
    // The fixture, this context and the registry are declared before the window that uses them, so
    // they are destroyed after it.
    ui::AppContext ctx(f.t.db(), f.t.settings());
    ui::PageRegistry registry;
    shell::registerAllPages(registry);
    shell::TForm1 window(ctx, registry, nullptr, shell::ProgramFiles{f.t.dir(), trust::publisherKey()});
    window.show();
    settle(1000);
    click(&window, "Image3");
    settle(300);
    QWidget* page = window.findChild<QWidget*>(QStringLiteral("toolsPage"));
    if (!page)
        return 1;

    // No tool is chosen first, as it is for the other three: the page opens on the loan.
    type(page, "loanAmount", "1000000");
    type(page, "loanRate", "4.9");
    type(page, "loanTerm", "30");
    click(page, "loanCalculate");
    settle(200);
    window.grab().save(out.filePath(QStringLiteral("tools-loan.png")));

    click(page, "toolDeposit");
    type(page, "depositAmount", "50000");
    if (auto* c = page->findChild<QComboBox*>(QStringLiteral("depositRollover")))
        c->setCurrentIndex(2);
    type(page, "depositRollovers", "2");
    click(page, "depositCalculate");
    settle(200);
    window.grab().save(out.filePath(QStringLiteral("tools-deposit.png")));

    click(page, "toolTax");
    type(page, "taxSalary", "20000");
    type(page, "taxInsurance", "2000");
    type(page, "taxChildren", "2000");
    type(page, "taxElderly", "1000");
    click(page, "taxCalculate");
    settle(200);
    window.grab().save(out.filePath(QStringLiteral("tools-tax.png")));

    click(page, "toolReport");
    // The entries above have fixed dates, so the year is set and not left to the page.
    if (auto* y = page->findChild<QSpinBox*>(QStringLiteral("reportYear")))
        y->setValue(2025);
    click(page, "reportRun");
    settle(300);
    window.grab().save(out.filePath(QStringLiteral("tools-report.png")));
    if (auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("reportTabs")))
        tabs->setCurrentIndex(2);
    settle(300);
    // Exit status 0 needs this last picture to be written. 1 also stands for a module that could
    // not be installed or a tools page that did not open, and 2 for a missing folder argument.
    return window.grab().save(out.filePath(QStringLiteral("tools-report-expense.png"))) ? 0 : 1;
}
