#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
const QString AppId = QStringLiteral("example.lilisoft.lilifinance");
const QString Program = QStringLiteral("栎栎理财软件");

QString run(const QString& program, const QStringList& args, int* exitCode) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(180000))
        return QStringLiteral("did not finish");
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}
qint64 lockOwner(const QString& lockFile) {
    QFile f(lockFile);
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
}
} // namespace

// `cmake --install` into a temporary prefix, then the installed program as a new user meets it.
class TestInstall : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QString prefix() const { return root.filePath(QStringLiteral("usr")); }
    QString file(const QString& relative) const { return QDir(prefix()).filePath(relative); }

    // A session of its own: data, settings and home in the temporary folder, no display.
    QProcessEnvironment session() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LILI_DIR"));
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private slots:
    void initTestCase() {
        ::umask(022); // the usual one: what stays private must be made so, not left so by the umask
        QVERIFY(root.isValid());
        int rc = 0;
        const QString out =
            run(QStringLiteral(CMAKE_COMMAND_PATH),
                {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), prefix()}, &rc);
        QVERIFY2(rc == 0, qPrintable(out));
    }

    // Programs in bin, the desktop entry, metainfo and a scalable icon in share; no tests, no
    // benchmark and no signing tool.
    void filesInTheirPlaces() {
        for (const QString& exe :
             {QStringLiteral("bin/") + Program, QStringLiteral("bin/update"), QStringLiteral("bin/mxq-init")}) {
            const QFileInfo fi(file(exe));
            QVERIFY2(fi.isFile() && fi.isExecutable(), qPrintable(exe));
        }
        for (const QString& f : {QStringLiteral("share/applications/%1.desktop").arg(AppId),
                                 QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId),
                                 QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(AppId)})
            QVERIFY2(QFileInfo(file(f)).isFile(), qPrintable(f));
        const QStringList bin = QDir(file(QStringLiteral("bin"))).entryList(QDir::Files);
        for (const QString& name : bin)
            QVERIFY2(!name.startsWith(QLatin1String("test_")) && !name.startsWith(QLatin1String("bench")) &&
                         name != QLatin1String("update-sign"),
                     qPrintable(name));
    }

    // The desktop entry and the metainfo pass the freedesktop checkers.
    void entriesValidate() {
        const QString desktop = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (desktop.isEmpty() || appstream.isEmpty())
            QSKIP("desktop-file-utils or appstream is not installed (scripts/setup.sh installs them)");
        int rc = 0;
        QString out = run(desktop, {file(QStringLiteral("share/applications/%1.desktop").arg(AppId))}, &rc);
        QVERIFY2(rc == 0 && out.trimmed().isEmpty(), qPrintable(out));
        out = run(appstream,
                  {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                   file(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId))},
                  &rc);
        QVERIFY2(rc == 0, qPrintable(out));
    }

    // The first start creates the starting database in the user's data folder and shows the login
    // window; a second start on it brings that window forward and ends, opening nothing.
    static int mode(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    // mxq-init makes a missing folder and the book its user's only, whatever the umask lets through.
    void mxqInitMakesPrivateFiles() {
        const QString book = root.filePath(QStringLiteral("init/新账本/mxq.dll"));
        QProcess init;
        init.start(file(QStringLiteral("bin/mxq-init")), {book});
        QVERIFY(init.waitForFinished(30000));
        QCOMPARE(init.exitCode(), 0);
        QCOMPARE(mode(QFileInfo(book).absolutePath()), 0700);
        QCOMPARE(mode(book), 0600);
        store::Database::open(book, QStringLiteral("wobtan"));
    }

    void installedProgramStartsOnce() {
        const QString dataDir = root.filePath(QStringLiteral("data/") + Program);
        QProcess first;
        first.setProcessEnvironment(session());
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(file(QStringLiteral("bin/") + Program), {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(dataDir).filePath(QStringLiteral("mxq.lock"))) &&
                                     QFileInfo::exists(QDir(dataDir).filePath(QStringLiteral("mxq.dll"))),
                                 30000);

        QProcess second;
        second.setProcessEnvironment(session());
        second.start(file(QStringLiteral("bin/") + Program), {});
        QVERIFY(second.waitForFinished(30000));
        const QString said = QString::fromUtf8(second.readAllStandardError());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(said.contains(QStringLiteral("“栎栎家庭理财软件 登录”")), qPrintable(said));
        QCOMPARE(first.state(), QProcess::Running);

        first.kill(); // as a crash would: the lock left behind must not block the next start
        QVERIFY(first.waitForFinished());
        // under the usual umask, what the program made is its user's only
        QCOMPARE(mode(dataDir), 0700);
        QCOMPARE(mode(QDir(dataDir).filePath(QStringLiteral("mxq.dll"))), 0600);

        // the database is ours: encrypted with the default key, with the starting member
        auto db = store::Database::open(QDir(dataDir).filePath(QStringLiteral("mxq.dll")), QStringLiteral("wobtan"));
        auto s = db->prepare(QStringLiteral("select count(*) from s_user where s_name = '管理员'"));
        QVERIFY(s.next());
        QCOMPARE(s.integer(0), 1);
        db.reset();

        QProcess again;
        again.setProcessEnvironment(session());
        again.setProcessChannelMode(QProcess::ForwardedChannels);
        again.start(file(QStringLiteral("bin/") + Program), {});
        QVERIFY(again.waitForStarted());
        // the lock left by the killed program did not send it away: it holds the lock now
        const QString lock = QDir(dataDir).filePath(QStringLiteral("mxq.lock"));
        QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lock), again.processId(), 30000);
        QCOMPARE(again.state(), QProcess::Running);
        again.kill();
        again.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
