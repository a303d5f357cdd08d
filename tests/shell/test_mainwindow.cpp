/*
 * Runs the main window over fake pages and checks its layout, its navigation and its handling of
 * the tools module and the update program. A test makes a Fixture, changes settings, files or
 * entries, and only then builds the window, because the start page and the automatic update start
 * are decided while it comes up. After that it clicks the pictures by object name and reads the
 * page log, the recorded messages and the recorded program starts. Signatures are made with the
 * fixture's key, whose public half reaches the window through ProgramFiles; one test uses the key
 * of the build instead.
 */
#include "fakepages.h"
#include "msgrecorder.h"
#include "testfiles.h"
#include "testdb.h"

#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "shell/updatestart.h"
#include "store/appdir.h"
#include "store/appsettings.h"
#include "store/day.h"
#include "trust/publisherkey.h"
#include "trust/signature.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using shell::TForm1;

namespace {
// The main window over a test database, every page class registered as a fake page, the program's
// folder and the data folder two temporary ones, code signed with a key of the test's own, and
// starting the update program and ending recorded instead of done.
struct Fixture {
    // Members are built in the order of declaration, and ctx is initialised from t, so t has to
    // stay above it.
    TestDb t;
    ui::AppContext ctx{t.db(), t.settings()};
    ui::PageRegistry registry;
    QStringList log;
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    // New for each Fixture, so a block signed by one is not valid in another.
    trust::sig::KeyPair key = trust::sig::generateKeyPair();
    QStringList started;
    int ended = 0;
    MsgRecorder rec;
    std::unique_ptr<TForm1> window;

    // A negative startPage leaves the setting unwritten, for tests that write it themselves.
    explicit Fixture(int startPage = -1) {
        // The data folder and the day are set through static calls, not per fixture. When a test
        // makes several fixtures, the newest one's folder counts, so finish with one before making
        // the next.
        store::AppDir::setPath(dataDir.path());
        // A fixed day keeps the module ages and the 100-day limit independent of the real date.
        store::Clock::setToday(QDate(2026, 12, 16));
        registerFakePages(registry, log, allPageClasses());
        // Both callbacks capture this, so a Fixture has to stay where it was built. They only
        // record the call, and the test process carries on.
        ctx.outside.startProgram = [this](const QString& p, const QString&) { started << p; };
        ctx.outside.endProgram = [this] { ++ended; };
        if (startPage >= 0)
            t.settings().writeInt(QLatin1String(store::mainset::StartPage), startPage);
        // closing the window backs up into the program folder instead of asking (no modal prompt)
        t.settings().writeBool(QLatin1String(store::mainset::AutoBackup), true);
        t.settings().writeText(QLatin1String(store::mainset::BackupFolder), backupDir());
        // a signed update program, so that starting it gets past its check
        writeFile(QDir(programDir.path()).filePath(QStringLiteral("update")), "#!/bin/sh\n");
        // The signed bytes and the name must match the file written just above; a change to the
        // script has to be made in both places.
        writeFile(QDir(programDir.path()).filePath(QStringLiteral("update.sig")),
                  signBlock("#!/bin/sh\n", QStringLiteral("update")));
    }
    QString backupDir() const { return QDir(programDir.path()).filePath(QStringLiteral("backups")); }
    // The window goes first, while the context, the registry and both folders still exist. Then
    // the folder and the day are cleared so that they do not reach the next test.
    ~Fixture() {
        window.reset();
        store::AppDir::setPath(QString());
        store::Clock::setToday(QDate());
    }
    // To start the program a second time, call window.reset() first. The assignment would
    // otherwise build the new window while the old one is still alive.
    TForm1& open() {
        window =
            std::make_unique<TForm1>(ctx, registry, nullptr, shell::ProgramFiles{programDir.path(), key.publicKey});
        window->show();
        return *window;
    }
    // Empty when no page is shown, which the rows of startPages_data() with an empty page name
    // rely on.
    QString current() const { return shell::PageHost::pageClass(ctx.currentPage); }
    // Searches the whole window, at any depth. A wrong name or type gives null, and most callers
    // use the result unchecked.
    template <typename T = QWidget> T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // other.dll in `dir` (the program's folder by default), last changed `age` days before today
    void toolsModuleAged(int age, const QString& dir = {}) {
        QFile f(QDir(dir.isEmpty() ? programDir.path() : dir).filePath(QStringLiteral("other.dll")));
        // A failed QVERIFY here leaves only this helper; the test that called it runs on, already
        // marked as failed.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush(); // closing must not write again, or the time is today's
        // The age counts from the fixture's day: 101 days before 2026-12-16 is 2026-09-06. The
        // single byte written above is enough where only the file's date matters.
        f.setFileTime(QDateTime(store::Clock::today().addDays(-age), QTime(12, 0)), QFileDevice::FileModificationTime);
    }
    // The stand-in module as `folder`/other.dll with a signature block made by `sign`.
    void placeModule(const QString& folder, const std::function<QByteArray(const QByteArray&)>& sign) {
        QFile in(QStringLiteral(FAKE_TOOLS_MODULE));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray module = in.readAll();
        writeFile(QDir(folder).filePath(QStringLiteral("other.dll")), module);
        // The callback gets the module's real bytes and decides what is signed, so a test can
        // produce a good block or one that is wrong in a single respect.
        const QByteArray block = sign(module);
        // A null block means unsigned, and then no .sig file is written at all. That is a
        // different case from an empty .sig file.
        if (!block.isNull())
            writeFile(QDir(folder).filePath(QStringLiteral("other.dll.sig")), block);
    }
    // Called with the module alone it makes a valid block for other.dll. Another name or another
    // secret key makes one that must be refused; an empty secret stands for the fixture's own key.
    QByteArray signBlock(const QByteArray& module, const QString& name = QStringLiteral("other.dll"),
                         const QByteArray& secret = {}) const {
        return trust::sig::makeTrailer(module, name, QStringLiteral("8"), secret.isEmpty() ? key.secretKey : secret);
    }
    // The entries alternate between the two kinds, so 101 of them are 51 of one and 50 of the
    // other, and a count has to add both to be right. One transaction covers them all, which
    // spares a commit for each entry.
    void addEntries(int n) {
        store::Transaction tx(t.db());
        for (int i = 0; i < n; ++i)
            t.addEntry(i % 2 == 0, 1, yuan("1"), QDate(2026, 12, 1));
        tx.commit();
    }
};
} // namespace

// Messages, starts and endings are counted from zero in each Fixture. Tests compare exact numbers,
// so an unexpected message fails them too.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void windowLayout() {
        Fixture f;
        TForm1& w = f.open();
        QCOMPARE(w.size(), QSize(900, 617));
        // Without a system frame the window has to provide its own title buttons and dragging,
        // which hoverMarkerAndTitleButtons() covers.
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.windowTitle(), QStringLiteral("栎栎家庭理财软件"));
        QCOMPARE(f.find("Image1")->geometry(), QRect(0, 0, 900, 116));
        QCOMPARE(f.find("sPanel1")->geometry(), QRect(4, 116, 893, 497));
        QCOMPARE(f.find("Image9")->geometry(), QRect(788, 0, 111, 19));
        QCOMPARE(f.find("sPanel5")->geometry(), QRect(9, 121, 70, 487));
        // The three arrays run in parallel from left to right on the screen, and the object names
        // do not follow that order: Image8 is the first picture, Image4 the last.
        const char* nav[] = {"Image8", "Image7", "Image6", "Image5", "Image3", "Image4"};
        const int xs[] = {22, 108, 192, 272, 358, 440};
        const char* captions[] = {"我的主页", "我要记账", "账户信息", "收支计划", "工具大全", "用户设置"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(f.find(nav[i])->geometry(), QRect(xs[i], 32, 60, 60));
            QCOMPARE(f.find(nav[i])->accessibleName(), QString::fromUtf8(captions[i]));
        }
        // These names are what assistive software reads out, so none of them may be empty.
        for (const char* name : {"Label1", "Label2", "Label3", "sSpeedButton1", "sSpeedButton2", "sSpeedButton9"})
            QVERIFY2(!f.find(name)->accessibleName().isEmpty(), name);
        QCOMPARE(f.find<QLabel>("Label4")->isVisible(), false);
    }

    // 0 is the welcome page, which has no navigation picture, and 1 to 6 follow the pictures from
    // left to right. 7 and -1 lie outside that range and must give no page and no message. 5 ends
    // without a page because the fixture has no other.dll.
    void startPages_data() {
        QTest::addColumn<int>("z3");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("bookkeeping");
        QTest::addColumn<bool>("planning");
        QTest::addColumn<QString>("marker"); // the navigation picture x_stat lies under
        QTest::newRow("0 welcome") << 0 << "TF_welcom" << false << false << QString();
        QTest::newRow("1 home") << 1 << "TF_zhuye" << false << false << "Image8";
        QTest::newRow("2 income") << 2 << "TF_shouru" << true << false << "Image7";
        QTest::newRow("3 accounts") << 3 << "TF_zhanghu" << false << false << "Image6";
        QTest::newRow("4 budgets") << 4 << "TF_ysgl" << false << true << "Image5";
        QTest::newRow("5 tools, module missing") << 5 << QString() << false << false << QString();
        QTest::newRow("6 system") << 6 << "TF_system" << false << false << "Image4";
        QTest::newRow("7 none") << 7 << QString() << false << false << QString();
        QTest::newRow("-1 none") << -1 << QString() << false << false << QString();
    }
    void startPages() {
        QFETCH(int, z3);
        QFETCH(QString, page);
        QFETCH(bool, bookkeeping);
        QFETCH(bool, planning);
        QFETCH(QString, marker);
        Fixture f;
        // Written here and not passed to Fixture, whose constructor skips negative values and so
        // would never store the -1 of the last row.
        f.t.settings().writeInt(QLatin1String(store::mainset::StartPage), z3);
        f.open();
        QCOMPARE(f.current(), page);
        QCOMPARE(f.find("sPanel5")->isVisible(), bookkeeping);
        QCOMPARE(f.find("sPanel2")->isVisible(), planning);
        QWidget* xstat = f.find("x_stat");
        QCOMPARE(xstat->isVisible(), !marker.isEmpty());
        // The marker sits 62 below the top left corner of its picture: Image8 at (22, 32) puts
        // x_stat at (22, 94).
        if (!marker.isEmpty())
            QCOMPARE(xstat->pos(), f.find(marker.toLatin1().constData())->pos() + QPoint(0, 62));
        // Pages 2 and 4 come with a side panel, and the button of the page being shown has to be
        // pressed in there as well.
        if (z3 == 2)
            QVERIFY(f.find<QToolButton>("sSpeedButton1")->isChecked());
        if (z3 == 4)
            QVERIFY(f.find<QToolButton>("sSpeedButton4")->isChecked());
        QCOMPARE(f.rec.shown.size(), z3 == 5 ? 1 : 0); // the missing tools module is reported
    }

    void navigationAndPlans() {
        Fixture f(0);
        f.open();
        f.click("Image8");
        QCOMPARE(f.current(), QStringLiteral("TF_zhuye"));
        f.click("Image8");
        // the same class again: the old page goes before the new one comes
        QCOMPARE(f.log.mid(f.log.size() - 2), QStringList({"free TF_zhuye", "new TF_zhuye"}));
        f.click("Image5");
        f.click("sSpeedButton6");
        QCOMPARE(f.current(), QStringLiteral("TF_jh_shou"));
        // TF_jh_shou serves both income and expense plans, and its "kind" property tells them
        // apart. Changing the kind builds a new page instead of switching the old one, as the log
        // shows.
        QCOMPARE(f.ctx.currentPage->property("kind").toString(), QStringLiteral("收入"));
        f.click("sSpeedButton2");
        QCOMPARE(f.ctx.currentPage->property("kind").toString(), QStringLiteral("支出"));
        QCOMPARE(f.log.mid(f.log.size() - 2), QStringList({"free TF_jh_shou", "new TF_jh_shou"}));
        f.click("Image7");
        f.click("sSpeedButton9");
        QCOMPARE(f.current(), QStringLiteral("TF_zhzz"));
        QVERIFY(f.find("sPanel5")->isVisible());
        // the system page twice: no sub-page of the first visit survives
        f.click("Image4");
        // A plain child of the current page is registered as its sub-page. The QPointer turns null
        // once the widget is deleted, so it can be asked after the page has gone.
        QPointer<QWidget> sub = new QWidget(f.ctx.currentPage);
        f.ctx.currentSubPage = sub;
        f.click("Image4");
        // A page logs "new" when it is made and "free" when it goes, so the difference is the
        // number alive.
        QVERIFY(sub.isNull());
        // only one page is ever alive
        QCOMPARE(f.log.filter(QRegularExpression("^new ")).size() - f.log.filter(QRegularExpression("^free ")).size(),
                 1);
    }

    void hoverMarkerAndTitleButtons() {
        Fixture f(7);
        TForm1& w = f.open();
        QWidget* cx = f.find("c_x");
        // Enter and leave events are sent directly, so the result does not depend on where the
        // real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(f.find("Image6"), &enter);
        QVERIFY(cx->isVisible());
        // 192 is the left edge of Image6, and 94 is its top, 32, plus 62, the same offset that
        // x_stat uses.
        QCOMPARE(cx->pos(), QPoint(192, 94));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f.find("Image6"), &leave);
        QVERIFY(!cx->isVisible());

        auto* image9 = f.find<QLabel>("Image9");
        // The title buttons share one picture, Image9, so hovering over Label1 has to change that
        // pixmap and leaving has to restore it exactly.
        const QImage normal = image9->pixmap().toImage();
        QApplication::sendEvent(f.find("Label1"), &enter);
        QVERIFY(image9->pixmap().toImage() != normal);
        QApplication::sendEvent(f.find("Label1"), &leave);
        QCOMPARE(image9->pixmap().toImage(), normal);
        QCOMPARE(f.find("Label3")->toolTip(), QStringLiteral("更多帮助在这里"));

        // dragging the header moves the window by the pointer's offset from where it was pressed
        const QPoint start = w.pos();
        QWidget* header = f.find("Image1");
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(300, 20));
        // Pressed at (300, 20) and moved to (340, 50), the pointer has gone 40 right and 30 down.
        // A move event names no button of its own; the held one is passed in the buttons argument.
        QMouseEvent move(QEvent::MouseMove, QPointF(340, 50), header->mapToGlobal(QPointF(340, 50)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header, &move);
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(340, 50));
        QCOMPARE(w.pos(), start + QPoint(40, 30));

        // with automatic backups off, closing asks about the close-time backup first; its window is closed
        f.t.settings().writeBool(QLatin1String(store::mainset::AutoBackup), false);
        QString prompt;
        // Has to be queued before the click: the prompt is modal, so click() does not return until
        // it is closed. The timer fires inside the prompt's own event loop and closes it there.
        QTimer::singleShot(0, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                prompt = m->objectName();
                m->close();
            }
        });
        f.click("Label1");
        QCOMPARE(prompt, QStringLiteral("TF_backup"));
        QVERIFY(!w.isVisible());
        // Dismissing the prompt still closes the main window, but without making a backup.
        QVERIFY(QDir(f.backupDir()).entryList({QStringLiteral("*.xbak")}, QDir::Files).isEmpty());
    }

    void toolsModuleMissingChangesNothing() {
        Fixture f(1);
        f.open();
        QPointer<QWidget> home = f.ctx.currentPage;
        f.click("Image3");
        QCOMPARE(f.rec.shown.size(), 1);
        // The message has to name the file that is missing. The page and the marker stay where
        // they were, as if the picture had not been clicked.
        QVERIFY(f.rec.last().contains(QStringLiteral("other.dll")));
        QCOMPARE(f.ctx.currentPage.data(), home.data());
        QCOMPARE(f.find("x_stat")->pos(), f.find("Image8")->pos() + QPoint(0, 62));
    }

    void toolsModuleThatIsNoLibrary() {
        Fixture f(1);
        f.toolsModuleAged(0);
        // The file holds just "x" and the block signs just "x", so the signature is good and the
        // failure comes from loading it.
        writeFile(QDir(f.programDir.path()).filePath("other.dll.sig"), f.signBlock("x"));
        f.open();
        f.click("Image3");
        QCOMPARE(f.rec.shown.size(), 1);
        QVERIFY(f.rec.last().startsWith(QStringLiteral("工具模块 other.dll 无法载入")));
    }

    // Only a module signed with the publisher key, under its own name, over these very bytes, is
    // loaded; anything else is refused before a byte of it runs, and the page stays as it was.
    void toolsModuleNeedsTheMakersSignature_data() {
        // Each row spoils one thing about the signature, and all five must end in the same
        // message.
        QTest::addColumn<int>("kind");
        QTest::newRow("unsigned") << 0;
        QTest::newRow("module changed after signing") << 1;
        QTest::newRow("signed under another name") << 2;
        QTest::newRow("signed with another key") << 3;
        QTest::newRow("signature of another file") << 4;
    }
    void toolsModuleNeedsTheMakersSignature() {
        QFETCH(int, kind);
        Fixture f(1);
        const QByteArray foreign = trust::sig::generateKeyPair().secretKey;
        f.placeModule(f.programDir.path(), [&](const QByteArray& m) -> QByteArray {
            switch (kind) {
            // A null block makes placeModule() write no .sig file.
            case 0:
                return {};
            // The block covers the module plus one byte, while the file holds the module alone.
            case 1:
                return f.signBlock(m + "x");
            // Key and bytes are right, but the name inside the block is not other.dll. A good
            // signature for one file must not pass for another.
            case 2:
                return f.signBlock(m, QStringLiteral("栎栎理财软件.exe"));
            case 3:
                return f.signBlock(m, QStringLiteral("other.dll"), foreign);
            default:
                return f.signBlock(QByteArray("another build"));
            }
        });
        // Read before the window exists and compared at the end, to show that a refused module is
        // left on disk exactly as it was.
        const QByteArray before = [&] {
            QFile m(QDir(f.programDir.path()).filePath("other.dll"));
            return m.open(QIODevice::ReadOnly) ? m.readAll() : QByteArray();
        }();
        f.open();
        QPointer<QWidget> home = f.ctx.currentPage;
        f.click("Image3");
        QCOMPARE(f.rec.shown.size(), 1);
        QVERIFY2(f.rec.last().contains(QStringLiteral("没有本软件发布者的有效签名")), qPrintable(f.rec.last()));
        // The module's label would appear in sPanel1 if it had run.
        QVERIFY(!f.find("sPanel1")->findChild<QLabel*>(QStringLiteral("fakeTools")));
        QCOMPARE(f.ctx.currentPage.data(), home.data());
        QFile m(QDir(f.programDir.path()).filePath("other.dll"));
        QVERIFY(m.open(QIODevice::ReadOnly));
        QCOMPARE(m.readAll(), before);
    }

    // Code in the data folder (--dir, LILI_DIR) is never run: a signed module there is not looked
    // at, an old one there does not start the update, and the update program started is the one
    // beside the program.
    void codeInTheDataFolderIsNeverRun() {
        Fixture f(1);
        // The signature here is a good one, so the folder is the only reason left for not loading
        // the module. The message accordingly says that it was not found, not that it was badly
        // signed.
        f.placeModule(f.dataDir.path(), [&](const QByteArray& m) { return f.signBlock(m); });
        f.open();
        f.click("Image3");
        QCOMPARE(f.rec.shown.size(), 1);
        QVERIFY(f.rec.last().startsWith(QStringLiteral("找不到工具模块 other.dll")));
        QVERIFY(!f.find("sPanel1")->findChild<QLabel*>(QStringLiteral("fakeTools")));

        Fixture g(2);
        // 200 days and 101 entries would be enough for an update, but the old file lies in the
        // data folder, and its age must not count.
        g.toolsModuleAged(200, g.dataDir.path());
        g.addEntries(101);
        g.open();
        g.click("Image7");
        QVERIFY(g.started.isEmpty());

        // The counterpart: the same age and the same entries with the module in the program's
        // folder do start the update, once over opening and clicking together.
        Fixture h(3);
        h.toolsModuleAged(200);
        h.addEntries(101);
        h.open();
        h.click("Image7");
        QCOMPARE(h.started, QStringList{QDir(h.programDir.path()).filePath(QStringLiteral("update"))});
    }

    // The module that runs is the one whose bytes were checked: a file renamed into its place
    // between the check and the load is never run; and an update program that fails its check is
    // not started.
    void onlyCheckedCodeRuns() {
        Fixture f(1);
        f.placeModule(f.programDir.path(), [&](const QByteArray& m) { return f.signBlock(m); });
        const QString module = QDir(f.programDir.path()).filePath(QStringLiteral("other.dll"));
        // Built by hand because open() passes no callback. The third member of ProgramFiles runs
        // between the check and the load, and here it replaces the file that has just been
        // checked.
        f.window = std::make_unique<TForm1>(
            f.ctx, f.registry, nullptr,
            shell::ProgramFiles{f.programDir.path(), f.key.publicKey, [&] {
                                    QFile::remove(module);
                                    QVERIFY(QFile::copy(QStringLiteral(EVIL_TOOLS_MODULE), module));
                                }});
        f.window->show();
        f.click("Image3");
        QVERIFY2(f.rec.shown.isEmpty(), qPrintable(f.rec.shown.join(QLatin1Char('\n'))));
        // Both checks are needed: the first shows that the checked module did run, the second that
        // the swapped one did not. The second alone would also hold if nothing had been loaded.
        QVERIFY(f.find("sPanel1")->findChild<QLabel*>(QStringLiteral("fakeTools")));
        QVERIFY(!f.window->findChild<QLabel*>(QStringLiteral("evilTools")));

        // The first value replaces the update program and keeps its old signature. The null one
        // leaves the program alone and removes the signature.
        for (const QByteArray& program : {QByteArray("#!/bin/sh\nrm -rf ~\n"), QByteArray()}) {
            Fixture g(2);
            if (program.isNull())
                QFile::remove(QDir(g.programDir.path()).filePath(QStringLiteral("update.sig")));
            else
                writeFile(QDir(g.programDir.path()).filePath(QStringLiteral("update")), program);
            g.toolsModuleAged(200);
            g.addEntries(101);
            g.open();
            g.click("Image7");
            QVERIFY(g.started.isEmpty());
            // A refused update must not end the program either.
            QCOMPARE(g.ended, 0);
            // Opening on page 2 and clicking Image7 are both occasions for the update start, yet
            // the refusal is reported only once.
            QCOMPARE(g.rec.shown.size(), 1);
            QVERIFY2(g.rec.last().contains(QStringLiteral("没有本软件发布者的有效签名")), qPrintable(g.rec.last()));
        }
    }

    // What lili_sign_module() signed after the link loads with the key compiled into this build.
    void developerBuildSignsItsModule() {
#ifndef DEV_SIGNED_MODULE
        // Marks the test as skipped, so the report does not count it as passed.
        QSKIP("release configuration: modules are signed by the maker");
#else
        Fixture f(1);
        const QString dir = f.programDir.path();
        QVERIFY(QFile::copy(QStringLiteral(FAKE_TOOLS_MODULE), QDir(dir).filePath("other.dll")));
        QVERIFY(QFile::copy(QStringLiteral(FAKE_TOOLS_MODULE ".sig"), QDir(dir).filePath("other.dll.sig")));
        // Uses the compiled-in publisher key, and the .sig file copied above comes from the build,
        // so the fixture's own key plays no part.
        f.window =
            std::make_unique<TForm1>(f.ctx, f.registry, nullptr, shell::ProgramFiles{dir, trust::publisherKey()});
        f.window->show();
        f.click("Image3");
        QVERIFY2(f.rec.shown.isEmpty(), qPrintable(f.rec.last()));
        QVERIFY(f.find("sPanel1")->findChild<QLabel*>(QStringLiteral("fakeTools")));
#endif
    }

    void toolsModuleRunsInThePageHost() {
        Fixture f(1);
        f.placeModule(f.programDir.path(), [&](const QByteArray& m) { return f.signBlock(m); });
        f.t.addMember(QStringLiteral("爸爸"));
        f.t.addMember(QStringLiteral("妈妈"));
        f.open();
        // Taken before the click because it serves both halves: still set while the tools are
        // shown over the page, null once Image6 has changed the page.
        QPointer<QWidget> home = f.ctx.currentPage;
        f.click("Image3");
        QVERIFY2(f.rec.shown.isEmpty(), qPrintable(f.rec.last()));
        auto* label = f.find("sPanel1")->findChild<QLabel*>(QStringLiteral("fakeTools"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("n,s|2|ok|all"));
        QCOMPARE(f.ctx.currentPage.data(), home.data()); // neither hidden nor freed
        // The marker moves to the tools picture although the page underneath is still the current
        // one.
        QCOMPARE(f.find("x_stat")->pos(), f.find("Image3")->pos() + QPoint(0, 62));
        // the next page change frees the page and the module's content
        f.click("Image6");
        QVERIFY(home.isNull());
        QVERIFY(!f.find("sPanel1")->findChild<QLabel*>(QStringLiteral("fakeTools")));
    }

    // A start needs an age over 100 days and more than 100 entries. 101 with 101 is the smallest
    // pair that starts; the next two rows put one value exactly on its limit while the other is
    // past it.
    void automaticUpdateStart_data() {
        QTest::addColumn<int>("age"); // days since other.dll changed, -1 for no file
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("starts");
        QTest::newRow("old module, much use") << 101 << 101 << true;
        QTest::newRow("100 days is not more than 100") << 100 << 101 << false;
        QTest::newRow("100 entries is not more than 100") << 200 << 100 << false;
        QTest::newRow("fresh module") << 3 << 500 << false;
        QTest::newRow("no module") << -1 << 500 << false;
    }
    void automaticUpdateStart() {
        QFETCH(int, age);
        QFETCH(int, entries);
        QFETCH(bool, starts);
        Fixture f(2);
        if (age >= 0)
            f.toolsModuleAged(age);
        f.addEntries(entries);
        TForm1& w = f.open();
        // the entry tables are counted only when the module is old enough for the count to matter
        const qint64 counted = age > 100 ? entries : 0;
        QCOMPARE(w.UsageCount(), counted);
        QCOMPARE(f.find<QLabel>("Label4")->text(), QString::number(counted));
        // The chosen start page is opened whether or not the update starts.
        QCOMPARE(f.current(), QStringLiteral("TF_shouru"));
        QCOMPARE(f.started.size(), starts ? 1 : 0);
        QCOMPARE(f.ended, starts ? 1 : 0);
        // The close-time backup is to be skipped exactly when the update has been started.
        QCOMPARE(f.ctx.skipCloseTimeBackup, starts);
        if (starts)
            QCOMPARE(f.started.first(), QDir(f.programDir.path()).filePath(QStringLiteral("update")));
    }

    // The server may have nothing newer, so the module keeps its old date: the program then starts
    // the updater once, remembers the day, and lets the next start-up and clicks keep the books.
    void automaticUpdateStartsOnceInItsPeriod() {
        Fixture f(2);
        f.toolsModuleAged(200);
        f.addEntries(101);
        f.open();
        QCOMPARE(f.started.size(), 1);
        // The day is kept in the settings of the book, so it outlives the window that is reset
        // next.
        QCOMPARE(store::appsettings::lastAutoUpdateStart(f.t.settings()), store::Clock::today());
        f.window.reset();
        f.open(); // started again the same day
        f.click("Image7");
        QCOMPARE(f.started.size(), 1);
        QCOMPARE(f.ended, 1);
        // 100 days after 2026-12-16 is 2027-03-26, still not more than 100 days, so the click
        // starts nothing. One day later it is 101 and the second start comes. The module file is
        // old enough throughout; only the remembered day holds the start back.
        store::Clock::setToday(store::Clock::today().addDays(100));
        f.click("Image7");
        QCOMPARE(f.started.size(), 1);
        store::Clock::setToday(store::Clock::today().addDays(1));
        f.click("Image7");
        QCOMPARE(f.started.size(), 2);
    }

    void countingQueryFailureShowsTheMessage() {
        Fixture f(7);
        // The module has to be older than 100 days, or the tables would not be counted and the
        // failure never reached.
        f.toolsModuleAged(101);
        f.t.db().execScript(QStringLiteral("DROP VIEW v_zhichu; DROP TABLE s_zhichu;"));
        TForm1& w = f.open();
        // A failed count is taken as 0. The window still opens, and the single message names the
        // table that could not be read.
        QCOMPARE(w.UsageCount(), qint64(0));
        QCOMPARE(f.rec.shown.size(), 1);
        QVERIFY(f.rec.last().contains(QStringLiteral("s_zhichu")));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
