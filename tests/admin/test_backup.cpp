/*
 * Exercises backup, pruning, restore and the backup made on closing, using real files in temporary
 * folders. Whether a backup or a restore is whole is judged by comparing digests of the book and
 * the copy, and by opening the result with the book's key and counting rows. Refusals are checked
 * for what they leave behind as well: the book unchanged, no stray files and a connection that can
 * still write. The cases share the clock's day as global state, which is reset before each of
 * them.
 */
#include "admin/backup.h"
#include "admin/backupfiles.h"
#include "admin/restore.h"

#include "msgrecorder.h"
#include "testdb.h"

#include "store/appsettings.h"
#include "store/day.h"
#include "ui/appcontext.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace admin;

namespace {

// SHA-256 of the whole file. A file that cannot be opened gives an empty array, which differs from
// the digest of any file that can, an empty one included.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Creates the folders on the way to the file first, so a path such as "backups/sub/deeper/c.XBak"
// works in one call. A failed check in here ends just this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Lists one folder without its sub-folders. Hidden and system entries are included so that a
// temporary file left behind by a failed operation shows up in the comparison.
QStringList filesUnder(const QString& dir) {
    QStringList out;
    for (const QFileInfo& fi :
         QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        out << fi.fileName();
    return out;
}

// The number of expenses tells which state of the book is at hand: a test adds one after the
// backup and looks whether it is still there.
qint64 expenseCount(store::Database& db) {
    return db.scalarInt(QStringLiteral("SELECT count(*) FROM s_zhichu"));
}

// The key of the test books, needed to open a backup or a restored book over a new connection.
const QString Key = QString::fromLatin1(TestDb::Key);

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each of its data rows. It clears a day set
    // by an earlier case, which would otherwise shift the prune threshold of the next one.
    void init() { store::Clock::setToday(QDate()); }

    void namesAndDefaults() {
        const QDateTime moment(QDate(2024, 1, 5), QTime(14, 30, 15));
        QCOMPARE(backups::fileName(moment), QStringLiteral("20240105_143015.xbak"));
        QCOMPARE(backups::fileName(QDateTime(QDate(2024, 11, 25), QTime(9, 5, 7))),
                 QStringLiteral("20241125_090507.xbak"));
        // A folder setting may end in a slash or not; both have to lead to the same file, without
        // a doubled or a lost separator.
        for (const QString& folder : {QStringLiteral("/b/栎栎备份"), QStringLiteral("/b/栎栎备份/")})
            QCOMPARE(QDir::fromNativeSeparators(backups::filePath(folder, moment)),
                     QStringLiteral("/b/栎栎备份/20240105_143015.xbak"));

        TestDb t; // no sys_set.ini
        // The default applies when nothing is set, so the case first makes sure that there is no
        // settings file.
        QVERIFY(!QFile::exists(t.settings().path()));
        const QString def = backups::folderSetting(t.settings());
#ifdef Q_OS_WIN
        QCOMPARE(def, QStringLiteral("D:\\栎栎备份\\"));
#else
        QCOMPARE(QDir::fromNativeSeparators(def), QDir::homePath() + QStringLiteral("/栎栎备份/"));
        // With false as second argument the folder comes without its trailing separator.
        QCOMPARE(QDir::fromNativeSeparators(backups::folderSetting(t.settings(), false)),
                 QDir::homePath() + QStringLiteral("/栎栎备份"));
#endif
        // The threshold is midnight at the start of the day ten days back: for the 20th it is the
        // 10th at 00:00.
        QCOMPARE(backups::pruneThreshold(QDate(2024, 1, 20)), QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
    }

    void backupIsWholeAndOneFilePerSecond() {
        TestDb t;
        t.addMember(QStringLiteral("妈妈"));
        QTemporaryDir out;
        const QDateTime moment(QDate(2024, 1, 5), QTime(14, 30, 15));
        const QString path = backups::write(t.db(), out.path(), moment);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("20240105_143015.xbak"));
        // The backup is a byte for byte copy of the book, still encrypted with the same key.
        QCOMPARE(digest(path), digest(t.path()));
        t.addMember(QStringLiteral("爸爸"));
        QCOMPARE(backups::write(t.db(), out.path(), moment), path); // the same second: replaced
        QCOMPARE(filesUnder(out.path()), QStringList{QStringLiteral("20240105_143015.xbak")});
        auto copy = store::Database::open(path, Key);
        // Two members prove that the second backup really replaced the first, which held one.
        QCOMPARE(copy->scalarInt(QStringLiteral("SELECT count(*) FROM s_user")), 2);
    }

    // A link planted at the backup's name is replaced by the backup, never written through.
    void backupDoesNotFollowALink() {
        TestDb t;
        QTemporaryDir out;
        QTemporaryDir elsewhere;
        const QString victim = QDir(elsewhere.path()).filePath(QStringLiteral("victim"));
        writeFile(victim, "victim");
        const QDateTime moment(QDate(2024, 1, 5), QTime(14, 30, 15));
        // The link sits exactly where this moment's backup goes and points to a file in another
        // folder. Writing through it would destroy that file.
        QVERIFY(QFile::link(victim, backups::filePath(out.path(), moment)));
        const QString path = backups::write(t.db(), out.path(), moment);
        QFile v(victim);
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("victim"));
        // The name must now hold a regular file of its own, equal to the book, and no longer the
        // link.
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(digest(path), digest(t.path()));
    }

    void backupRefusals_data() {
        QTest::addColumn<QString>("folder"); // relative to a temporary folder; "" stays empty
        QTest::addColumn<bool>("openTransaction");
        QTest::newRow("missing folder") << QStringLiteral("missing/") << false;
        QTest::newRow("empty folder text") << QString() << false;
        QTest::newRow("relative folder") << QStringLiteral("relative") << false;
        QTest::newRow("a file, not a folder") << QStringLiteral("file.txt") << false;
        QTest::newRow("write transaction open") << QStringLiteral(".") << true;
    }
    void backupRefusals() {
        QFETCH(QString, folder);
        QFETCH(bool, openTransaction);
        TestDb t;
        QTemporaryDir out;
        writeFile(out.filePath(QStringLiteral("file.txt")));
        // The folder text is made absolute below the temporary folder, except for the two cases
        // that are about the text itself: empty, and relative.
        QString target = folder;
        if (!folder.isEmpty() && folder != QStringLiteral("relative"))
            target = out.filePath(folder);
        // The insert after BEGIN leaves an unfinished change in the book. A copy taken now could
        // not stand for a finished state, so the backup has to refuse.
        if (openTransaction) {
            t.db().execScript(QStringLiteral("BEGIN"));
            t.addMember(QStringLiteral("pending"));
        }
        QVERIFY_THROWS_EXCEPTION(std::exception, backups::write(t.db(), target, QDateTime::currentDateTime()));
        // A refused backup leaves nothing: the folder holds the one file put there above, and the
        // missing folder has not been created.
        QCOMPARE(filesUnder(out.path()), QStringList{QStringLiteral("file.txt")});
        QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("missing"))));
        if (openTransaction)
            t.db().execScript(QStringLiteral("ROLLBACK"));
    }

    // A disk without room for the backup: the message says so (not that the folder is wrong),
    // whether the disk is too small from the start or fills up while the copy runs, and no file
    // is left behind. Needs a small disk of its own, which only root can mount.
    void fullDiskIsNamed_data() {
        QTest::addColumn<bool>("fillsDuringCopy");
        QTest::newRow("too small from the start") << false;
        QTest::newRow("fills up during the copy") << true;
    }
    void fullDiskIsNamed() {
        QFETCH(bool, fillsDuringCopy);
        TestDb t;
        QTemporaryDir mountPoint;
        const qint64 book = QFileInfo(t.db().path()).size();
        // Half the book's size is too small from the start. The book plus 256 KiB has room at
        // first and runs out once the filler is written. A book of 200 KiB thus gets a disk of
        // 100k or of 456k.
        const qint64 disk = fillsDuringCopy ? book + (256 << 10) : book / 2;
        const QByteArray size = QByteArray::number(disk >> 10) + "k";
        // The user check comes first, so mount is not even tried without root. If either fails,
        // the case is skipped and not counted as failed.
        if (::geteuid() != 0 || QProcess::execute(QStringLiteral("mount"),
                                                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                   QStringLiteral("size=") + QString::fromLatin1(size),
                                                   QStringLiteral("tmpfs"), mountPoint.path()}) != 0)
            QSKIP("a small disk cannot be mounted here");
        // Declared after the temporary folder, the guard runs before that folder is removed, and
        // it also runs when a check below ends the test early.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint.path()}); });
        // Stays empty in the first case, so the backup copies in its usual way. In the second it
        // wraps the copy and fills the disk just before the copying starts.
        backups::RunCopy run;
        if (fillsDuringCopy)
            run = [&](const std::function<void(const backups::CopyProgress&)>& copy) {
                QFile filler(mountPoint.filePath(QStringLiteral("filler")));
                QVERIFY(filler.open(QIODevice::WriteOnly));
                const QByteArray block(64 << 10, 'x');
                // Writes blocks of 64 KiB until one no longer fits. The flush is needed because
                // QFile buffers: without it a write could seem to succeed on a full disk.
                while (filler.write(block) == block.size() && filler.flush()) {
                }
                filler.close();
                // Now the copy itself runs, with an empty progress function, and meets the full
                // disk.
                copy({});
            };
        QString message;
        bool folderBlamed = false;
        // Handlers are tried in order, so the one for the folder error stands first to tell it
        // from the general backup error. If nothing is thrown, the message stays empty and the
        // check for its text fails.
        try {
            backups::write(t.db(), mountPoint.path(), QDateTime::currentDateTime(), run);
        } catch (const backups::FolderError& e) {
            folderBlamed = true;
            message = e.message();
        } catch (const backups::BackupError& e) {
            message = e.message();
        }
        QVERIFY2(!folderBlamed, qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("磁盘空间不足")), qPrintable(message));
        QStringList left = filesUnder(mountPoint.path());
        // The filler is the test's own file; whatever else is on the disk was left by the backup.
        left.removeAll(QStringLiteral("filler"));
        QCOMPARE(left, QStringList());
    }

    // Age and name both have to fit. A time equal to the threshold counts as old, one second later
    // does not, and a file whose time is unknown is kept. The extension is compared without regard
    // to case and must be the last one, except that "a.xbak.kdf" goes along with its backup while
    // "mxq.dll.kdf", which belongs to the book, stays.
    void prunableAtTheThreshold_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<bool>("pruned");
        // today the 20th: the threshold is the 10th at 00:00
        QTest::newRow("10th 00:00:01 stays") << "a.xbak" << QDateTime(QDate(2024, 1, 10), QTime(0, 0, 1)) << false;
        QTest::newRow("10th 00:00:00 goes") << "a.xbak" << QDateTime(QDate(2024, 1, 10), QTime(0, 0, 0)) << true;
        QTest::newRow("9th 23:59:59 goes") << "a.xbak" << QDateTime(QDate(2024, 1, 9), QTime(23, 59, 59)) << true;
        QTest::newRow("upper case") << "OLD.XBAK" << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << true;
        QTest::newRow("mixed case") << "b.XBak" << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << true;
        QTest::newRow("other extension") << "a.txt" << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << false;
        QTest::newRow("xbak in the middle") << "a.xbak.bak" << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << false;
        QTest::newRow("no dot") << "axbak" << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << false;
        QTest::newRow("limits beside a backup") << "a.xbak.kdf" << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << true;
        QTest::newRow("limits beside the book") << "mxq.dll.kdf" << QDateTime(QDate(2020, 1, 1), QTime(0, 0)) << false;
        QTest::newRow("unknown time") << "a.xbak" << QDateTime() << false;
    }
    void prunableAtTheThreshold() {
        QFETCH(QString, name);
        QFETCH(QDateTime, time);
        QFETCH(bool, pruned);
        QCOMPARE(backups::isPrunable(name, time, backups::pruneThreshold(QDate(2024, 1, 20))), pruned);
    }

    // Files whose modification times are set, pruned as on a file system without creation times.
    void pruneAtTheThresholdByModificationTime() {
        QTemporaryDir dir;
        struct Case {
            const char* name;
            QDateTime time;
            bool kept;
        };
        const Case cases[] = {{"keep.xbak", QDateTime(QDate(2024, 1, 10), QTime(0, 0, 1)), true},
                              {"at.xbak", QDateTime(QDate(2024, 1, 10), QTime(0, 0, 0)), false},
                              {"before.xbak", QDateTime(QDate(2024, 1, 9), QTime(23, 59, 59)), false}};
        for (const Case& c : cases) {
            const QString p = dir.filePath(QLatin1String(c.name));
            writeFile(p);
            QFile f(p);
            // A file's time can be set only while it is open, and ReadWrite opens it without
            // emptying it.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(c.time, QFileDevice::FileModificationTime));
        }
        // The last argument decides which time of a file counts. Here it is the modification time,
        // which the test can set; by creation time all three files would be new.
        PruneOldBackups(dir.path(), backups::pruneThreshold(QDate(2024, 1, 20)),
                        [](const QFileInfo& fi) { return fi.lastModified(); });
        for (const Case& c : cases)
            QCOMPARE(QFile::exists(dir.filePath(QLatin1String(c.name))), c.kept);
    }

    void pruneWalksSubFoldersButNeverLinks() {
        QTemporaryDir root;
        const QString backups = root.filePath(QStringLiteral("backups"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        for (const char* f : {"backups/a.xbak", "backups/sub/OLD.XBAK", "backups/sub/deeper/c.XBak", "backups/keep.txt",
                              "backups/sub/d.xbak.tmp", "outside/victim.xbak", "outside/target.xbak"})
            writeFile(root.filePath(QLatin1String(f)));
#ifdef Q_OS_UNIX
        // One link leads to a folder with a backup in it, the other straight to a backup. Pruning
        // must neither walk into the first nor delete through the second.
        QVERIFY(QFile::link(outside, backups + QStringLiteral("/linked")));
        QVERIFY(
            QFile::link(root.filePath(QStringLiteral("outside/target.xbak")), backups + QStringLiteral("/link.xbak")));
#endif
        // nothing is old yet
        PruneOldBackups(backups, QDateTime::currentDateTime().addDays(-1));
        QVERIFY(QFile::exists(backups + QStringLiteral("/a.xbak")));
        QVERIFY(QFile::exists(backups + QStringLiteral("/sub/OLD.XBAK")));

        // everything is old
        PruneOldBackups(backups, QDateTime::currentDateTime().addDays(1));
        struct Expect {
            const char* path;
            bool exists;
        };
        for (const Expect& e : {Expect{"backups/a.xbak", false}, Expect{"backups/sub/OLD.XBAK", false},
                                Expect{"backups/sub/deeper/c.XBak", false}, Expect{"backups/keep.txt", true},
                                Expect{"backups/sub/d.xbak.tmp", true}, Expect{"outside/victim.xbak", true},
                                Expect{"outside/target.xbak", true}})
            QVERIFY2(QFile::exists(root.filePath(QLatin1String(e.path))) == e.exists, e.path);
#ifdef Q_OS_UNIX
        // QFile::exists follows links and would speak about the target, so the link itself is
        // checked separately.
        QVERIFY(QFileInfo(backups + QStringLiteral("/link.xbak")).isSymLink()); // the link itself stays too
#endif
        PruneOldBackups(root.filePath(QStringLiteral("nowhere")), QDateTime::currentDateTime()); // no error
    }

    // A FIFO or a folder chosen as the backup is refused at once, saying what it is; nothing changes.
    void restoreRefusesWhatIsNoFile() {
        TestDb t;
        QTemporaryDir out;
        const QString fifo = QDir(out.path()).filePath(QStringLiteral("20240101_000000.bak"));
        // Opening a FIFO for reading normally blocks until someone writes to it, so a restore that
        // simply opened the chosen path would hang. Its kind has to be looked at first.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QByteArray before = digest(t.path());
        for (const auto& [path, kind] : {std::pair{fifo, QStringLiteral("命名管道")}, std::pair{out.path(), QStringLiteral("文件夹")}}) {
            QElapsedTimer clock;
            clock.start();
            try {
                restoreDatabase(t.db(), path, {});
                // Reached if the restore accepts the path; the failure is recorded and the test
                // ends here.
                QFAIL("no error");
            } catch (const backups::BackupError& e) {
                QVERIFY2(QString::fromUtf8(e.what()).contains(kind), e.what());
            }
            // Refusing takes no reading or copying, so one second is ample.
            QVERIFY(clock.elapsed() < 1000);
        }
        QCOMPARE(digest(t.path()), before);
        // Throws if the refused restore had closed the connection or left it locked.
        t.addMember(QStringLiteral("still writable"));
    }

    void restoreBringsTheBackupBack() {
        TestDb t;
        const qint64 cat = t.addCategory(false, QStringLiteral("餐饮"));
        t.addEntry(false, cat, yuan("12.50"), QDate(2024, 1, 5));
        QTemporaryDir out;
        const QString backup = backups::write(t.db(), out.path(), QDateTime::currentDateTime());
        // Entered after the backup was taken, this second expense must be gone after the restore.
        t.addEntry(false, cat, yuan("99.99"), QDate(2024, 1, 6));
        QCOMPARE(expenseCount(t.db()), 2);

        restoreDatabase(t.db(), backup, {});
        QCOMPARE(digest(t.path()), digest(backup));
        // Just the book is left: no temporary copy and no side file with the book's name remains
        // next to it.
        QCOMPARE(filesUnder(t.dir()).filter(QStringLiteral("mxq")), QStringList{QStringLiteral("mxq.dll")});
        // the running connection writes nothing more, to either file
        QVERIFY_THROWS_EXCEPTION(store::DbError, t.addMember(QStringLiteral("late")));
        // A new connection reads the restored book and finds the single expense from before the
        // backup.
        auto reopened = store::Database::open(t.path(), Key);
        QCOMPARE(expenseCount(*reopened), 1);
    }

    // Each kind stops the restore for another reason, and all of them must end in the same type of
    // error with the book untouched.
    void restoreRefusesWhatIsNotOurBackup_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("another password") << "password";
        QTest::newRow("encrypted, not ours") << "foreign";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("last page missing") << "lastpage";
        QTest::newRow("missing") << "missing";
    }
    void restoreRefusesWhatIsNotOurBackup() {
        QFETCH(QString, kind);
        TestDb t;
        t.addMember(QStringLiteral("妈妈"));
        QTemporaryDir out;
        const QString chosen = out.filePath(QStringLiteral("chosen.xbak"));
        if (kind == QLatin1String("text")) {
            writeFile(chosen, "SQLite format 3\0 but not really");
        } else if (kind == QLatin1String("empty")) {
            writeFile(chosen, QByteArray());
        } else if (kind == QLatin1String("password")) {
            // This file has the two tables but was encrypted with another password, so it cannot
            // be read with the book's key.
            store::Database::create(out.filePath(QStringLiteral("x")), QStringLiteral("other"))
                ->execScript(QStringLiteral("CREATE TABLE s_user (id); CREATE TABLE sys_sys (id);"));
            QVERIFY(QFile::rename(out.filePath(QStringLiteral("x")), chosen));
        } else if (kind == QLatin1String("foreign")) {
            // Here the key is right and the file opens, but the tables are those of some other
            // program.
            store::Database::create(chosen, Key)->execScript(QStringLiteral("CREATE TABLE notes (t);"));
        } else if (kind == QLatin1String("truncated") || kind == QLatin1String("lastpage")) {
            const QString whole = backups::write(t.db(), out.path(), QDateTime::currentDateTime());
            QFile f(whole);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Makes sure the book is long enough that both cuts below leave several pages of real
            // content.
            QVERIFY(f.size() > 3 * 4096);
            // One cut ends in the middle of a page, the other takes exactly the last 4096 bytes. A
            // backup of 40960 bytes becomes 20580 or 36864 bytes long; the second still consists
            // of whole pages, so a check for odd sizes would not notice it.
            writeFile(chosen, f.read(kind == QLatin1String("truncated") ? f.size() / 2 + 100 : f.size() - 4096));
        }
        const QByteArray before = digest(t.path());
        MsgRecorder rec;
        QVERIFY_THROWS_EXCEPTION(backups::BackupError, restoreDatabase(t.db(), chosen, {}));
        QCOMPARE(digest(t.path()), before);
        QCOMPARE(filesUnder(t.dir()).filter(QStringLiteral("mxq")), QStringList{QStringLiteral("mxq.dll")});
        t.addMember(QStringLiteral("still writable")); // the connection goes on as before
        // One member from the start and one added after the refusal.
        QCOMPARE(t.count(QStringLiteral("s_user")), 2);
    }

    void closeTimeBackupCreatesTheFolderAndPrunes() {
        TestDb t;
        QTemporaryDir root;
        // None of the three folder levels exists yet; the backup on closing has to create them
        // all.
        const QString folder = root.filePath(QStringLiteral("a/b/栎栎备份"));
        t.settings().writeText(QLatin1String(store::mainset::BackupFolder), folder);
        t.settings().writeBool(QLatin1String(store::mainset::AutoBackup), true);
        ui::AppContext ctx(t.db(), t.settings());
        MsgRecorder rec;
        CloseTimeBackup(ctx, nullptr);
        // A backup that succeeds on closing shows no message, so leaving the program is not held
        // up.
        QVERIFY(rec.shown.isEmpty());
        const QStringList made = filesUnder(folder);
        QCOMPARE(made.size(), 1);
        QVERIFY(made.first().endsWith(QStringLiteral(".xbak")));
        QCOMPARE(digest(QDir(folder).filePath(made.first())), digest(t.path()));

        // eleven days on, what is there now is old; other files stay
        writeFile(QDir(folder).filePath(QStringLiteral("keep.txt")));
        writeFile(QDir(folder).filePath(QStringLiteral("sub/old.XBAK")));
        // Ten days before the moved day is tomorrow at 00:00, so files made today lie before the
        // threshold.
        store::Clock::setToday(QDate::currentDate().addDays(11));
        CloseTimeBackup(ctx, nullptr);
        // A backup written by this second call carries the real time of today as well and so
        // counts as old too. That is why the text file is all that remains.
        QCOMPARE(filesUnder(folder), QStringList{QStringLiteral("keep.txt")});
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("sub/old.XBAK"))));
    }

    void closeTimeBackupFailureAndSkip() {
        TestDb t;
        QTemporaryDir root;
        writeFile(root.filePath(QStringLiteral("file")));
        // "file" is a regular file, so no folder can be created below it and the backup has
        // nowhere to go.
        t.settings().writeText(QLatin1String(store::mainset::BackupFolder), root.filePath(QStringLiteral("file/sub")));
        t.settings().writeBool(QLatin1String(store::mainset::AutoBackup), true);
        ui::AppContext ctx(t.db(), t.settings());
        MsgRecorder rec;
        CloseTimeBackup(ctx, nullptr);
        QCOMPARE(rec.shown,
                 QStringList{QStringLiteral("你设置的备份文件夹不存在！，请在【用户设置】-【其它设置】里更改")});
        rec.clear();
        ctx.skipCloseTimeBackup = true; // after a restore: nothing at all
        // This folder could be created without trouble, so its absence afterwards shows that the
        // flag stopped the backup and not another failure.
        t.settings().writeText(QLatin1String(store::mainset::BackupFolder), root.filePath(QStringLiteral("new")));
        CloseTimeBackup(ctx, nullptr);
        QVERIFY(rec.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("new"))));
    }

    void promptWhenAutomaticBackupIsOff() {
        TestDb t;
        QTemporaryDir out;
        ui::AppContext ctx(t.db(), t.settings());
        MsgRecorder rec;
        int rounds = 0;
        // Runs inside the event loop of the prompt: it first gives a folder that does not exist,
        // then a good one. The prompt has to stay open after the first try and close after the
        // second.
        std::function<void()> drive = [&] {
            QWidget* dlg = QApplication::activeModalWidget();
            QVERIFY(dlg);
            QCOMPARE(dlg->objectName(), QStringLiteral("TF_backup"));
            QCOMPARE(dlg->windowTitle(), QStringLiteral("栎栎理财软件数据库备份"));
            auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("sEdit1"));
            QCOMPARE(field->text(), backups::folderSetting(t.settings())); // default with no setting
            // Unlike the automatic backup, the prompt does not create a missing folder but asks
            // for another.
            field->setText(out.filePath(QStringLiteral("missing")));
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
            QCOMPARE(rec.last(), QStringLiteral("请在【用户设置】-【其它设置】里设置备份路径！"));
            QVERIFY(dlg->isVisible());
            field->setText(out.path());
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
            ++rounds;
        };
        // The timer has to be set before the call, because the call does not return until the
        // prompt is closed. The function then fires from within the prompt's own event loop.
        QTimer::singleShot(0, drive);
        CloseTimeBackup(ctx, nullptr);
        // A failed check inside the function ends just that function, so the counter proves that
        // it ran to its end, and ran once.
        QCOMPARE(rounds, 1);
        QCOMPARE(rec.last(), QStringLiteral("数据库备份成功！"));
        QCOMPARE(filesUnder(out.path()).size(), 1);

        // The second round declines with the other button. No message appears, and the folder
        // still holds the one backup from the first round.
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("Button2")),
                              Qt::LeftButton);
        });
        rec.clear();
        CloseTimeBackup(ctx, nullptr);
        QVERIFY(rec.shown.isEmpty());
        QCOMPARE(filesUnder(out.path()).size(), 1);
    }
};

QTEST_MAIN(TestBackup)
#include "test_backup.moc"
