/*
 * Checks store::Settings, which reads and writes keys in sections of an INI file and uses Main_set
 * when no section is given. Each test works in its own temporary folder and compares what Settings
 * returns with the file on disk through writeFile and readFile. Reading falls back to the caller's
 * default where a value is missing or the file cannot be used, while a write that cannot be done
 * throws SettingsError and must leave what was there untouched. The tests with a FIFO, a folder or
 * a link put something other than a plain file at the settings path.
 */
#include "store/appsettings.h"
#include "store/settings.h"

#include "trust/safefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using store::Settings;

namespace {
// The text of the refusal of a write of z_3; empty when the write went through.
QString refusal(store::Settings& s) {
    // Only SettingsError is turned into text; any other exception leaves the helper and fails the
    // test.
    try {
        s.writeInt(QStringLiteral("z_3"), 1);
    } catch (const store::SettingsError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Opened without the Text flag, so line ends reach the disk exactly as given. A failing QVERIFY
// here returns from this helper only; the calling test is marked failed but runs on.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
// Line ends are kept as they are in the file. A file that cannot be opened reads as empty text.
QString readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void missingFileReadsDefaults() {
        QTemporaryDir dir;
        const Settings s(dir.filePath(QStringLiteral("sys_set.ini")));
        QCOMPARE(s.readInt(QStringLiteral("z_3"), 0), 0);
        QCOMPARE(s.readInt(QStringLiteral("z_2"), 0), 0);
        QCOMPARE(s.readText(QStringLiteral("z_4"), QStringLiteral("D:\\栎栎备份\\")), QStringLiteral("D:\\栎栎备份\\"));
        QCOMPARE(s.readBool(QStringLiteral("z_5"), false), false);
        QCOMPARE(store::appsettings::databasePassword(s).text(), QStringLiteral("wobtan"));
        QVERIFY(!QFile::exists(s.path())); // reading creates nothing
    }

    // A FIFO, a folder or a device in place of a file is refused at once, saying what it is; a
    // FIFO as the settings file reads as defaults without blocking.
    void onlyRegularFilesAreRead() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("sys_set.ini"));
        // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody
        // does here, so a plain open would hang the test.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QElapsedTimer clock;
        clock.start();
        const Settings s(fifo);
        QCOMPARE(s.readInt(QStringLiteral("z_3"), 7), 7);
        QCOMPARE(store::appsettings::databasePassword(s).text(), QStringLiteral("wobtan"));
        // The second text of each pair is the word for the kind of thing found, which the refusal
        // has to contain.
        const QList<std::pair<QString, QString>> cases = {
            {fifo, QStringLiteral("命名管道")}, {dir.path(), QStringLiteral("文件夹")}, {QStringLiteral("/dev/null"), QStringLiteral("设备")}};
        for (const auto& [path, kind] : cases) {
            QFile f;
            // openRegular returns the reason for a refusal and leaves the file closed; an empty
            // text means it is open, as the plain file further down shows.
            const QString problem = trust::files::openRegular(f, path);
            QVERIFY2(problem.contains(kind), qPrintable(problem));
            QVERIFY(!f.isOpen());
        }
        QVERIFY(clock.elapsed() < 1000);
        writeFile(dir.filePath(QStringLiteral("plain.ini")), "x=1");
        QFile f;
        QCOMPARE(trust::files::openRegular(f, dir.filePath(QStringLiteral("plain.ini"))), QString());
        QCOMPARE(f.readAll(), QByteArray("x=1"));
    }

    void valuesAndNames_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("z3");
        QTest::addColumn<bool>("z5");
        QTest::newRow("plain") << QByteArray("[Main_set]\nz_3=4\nz_5=1\n") << 4 << true;
        QTest::newRow("names in other case") << QByteArray("[MAIN_SET]\r\nZ_3=2\r\nZ_5=0\r\n") << 2 << false;
        // Text that is no number counts as missing, so both reads give the defaults 0 and false;
        // even yes is not true.
        QTest::newRow("not a number") << QByteArray("[Main_set]\nz_3=abc\nz_5=yes\n") << 0 << false;
        QTest::newRow("non-zero is true") << QByteArray("[Main_set]\nz_5=2\n") << 0 << true;
        QTest::newRow("negative is true") << QByteArray("[Main_set]\nz_5=-1\n") << 0 << true;
        QTest::newRow("other section") << QByteArray("[Other]\nz_3=5\nz_5=1\n") << 0 << false;
        QTest::newRow("missing key") << QByteArray("[Main_set]\nz_1=1\n") << 0 << false;
        // Blanks around the section name, the key and the value are dropped.
        QTest::newRow("spaces around") << QByteArray("[ Main_set ]\n z_3 = 3 \n") << 3 << false;
    }
    void valuesAndNames() {
        QFETCH(QByteArray, file);
        QFETCH(int, z3);
        QFETCH(bool, z5);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sys_set.ini"));
        writeFile(path, file);
        const Settings s(path);
        // The defaults are 0 and false, so rows without a usable value expect just these.
        QCOMPARE(s.readInt(QStringLiteral("z_3"), 0), z3);
        QCOMPARE(s.readBool(QStringLiteral("z_5"), false), z5);
    }

    void writeCreatesFileAndSectionAndKeepsTheRest() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sys_set.ini"));
        Settings s(path);
        s.writeInt(QStringLiteral("z_3"), 2);
        // A second Settings object reads the value back, which shows it reached the disk and not
        // only the memory of s.
        QCOMPARE(Settings(path).readInt(QStringLiteral("z_3"), 0), 2);
        QVERIFY(readFile(path).contains(QStringLiteral("[Main_set]")));

        s.writeText(QStringLiteral("z_4"), QStringLiteral("/home/家/栎栎备份"));
        s.writeBool(QStringLiteral("z_5"), true);
        // The third argument picks the section; databasePassword finds the value there, as the
        // check below shows.
        s.writeText(QStringLiteral("DatabasePassword"), QStringLiteral("秘密 key"), QStringLiteral("Program"));
        s.writeInt(QStringLiteral("Z_3"), 6); // same key, other case: replaced, not added
        const Settings r(path);
        QCOMPARE(r.readInt(QStringLiteral("z_3"), 0), 6);
        QCOMPARE(r.readText(QStringLiteral("z_4"), QString()), QStringLiteral("/home/家/栎栎备份"));
        QCOMPARE(r.readBool(QStringLiteral("z_5"), false), true);
        QCOMPARE(store::appsettings::databasePassword(r).text(), QStringLiteral("秘密 key"));
        // Counting without regard to case finds a leftover z_3 as well as an added Z_3; exactly
        // one line may remain.
        QCOMPARE(readFile(path).count(QStringLiteral("z_3"), Qt::CaseInsensitive), 1);
        QVERIFY(readFile(path).contains(QStringLiteral("z_5=1")));
    }

    void refusedWriteSaysInChineseWhatFailed() {
        QTemporaryDir dir;
        // The parent folders do not exist, and the write must report that instead of going
        // through.
        const QString path = dir.filePath(QStringLiteral("no/such/folder/sys_set.ini"));
        Settings s(path);
        const QString text = refusal(s);
        QVERIFY2(text.startsWith(QStringLiteral("无法保存设置")), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    }

    // A settings file that is there but cannot be read is never written over: the change is
    // refused with the file's name and the keys in it stay.
    void unreadableFileIsNotWrittenOver() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sys_set.ini"));
        writeFile(path, "[Main_set]\r\nz_3=3\r\n[Program]\r\nHelpUrl=x\r\n");
        // Replacing a file by renaming another over it needs rights on the folder only, so a file
        // of mode 0 is not protected by its mode. The refusal has to come from Settings.
        QFile::setPermissions(path, {});
        QFile probe(path);
        // Root reads the file whatever its mode, and then the situation to be tested does not
        // arise.
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads a file of mode 0 (root)");
        Settings s(path);
        QVERIFY_THROWS_EXCEPTION(store::SettingsError, s.writeInt(QStringLiteral("z_3"), 1));
        // Reading is allowed again only so that the test can compare the content, line ends
        // included.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFile(path), QStringLiteral("[Main_set]\r\nz_3=3\r\n[Program]\r\nHelpUrl=x\r\n"));
    }

    // Where the file cannot even be opened (here: a folder has its name), the same.
    void settingsNameTakenByAFolderIsNotReplaced() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sys_set.ini"));
        QVERIFY(QDir().mkdir(path));
        Settings s(path);
        // The refusal must speak of reading: the write has to look at the existing content first,
        // and fails there.
        const QString text = refusal(s);
        QVERIFY2(text.contains(QStringLiteral("不能读取")), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        QVERIFY(QFileInfo(path).isDir());
    }

    // A link planted at sys_set.ini is replaced by the written file, never written through.
    void writeDoesNotFollowALink() {
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("elsewhere.txt"));
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The target holds a valid z_3=5, so a write through the link would show as a changed
            // value.
            f.write("[Main_set]\r\nz_3=5\r\n");
        }
        const QString path = dir.filePath(QStringLiteral("sys_set.ini"));
        QVERIFY(QFile::link(victim, path));
        Settings s(path);
        s.writeInt(QStringLiteral("z_3"), 2);
        QCOMPARE(readFile(victim), QStringLiteral("[Main_set]\r\nz_3=5\r\n"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(s.readInt(QStringLiteral("z_3"), 0), 2);
        // The two files are elsewhere.txt and the new sys_set.ini.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
