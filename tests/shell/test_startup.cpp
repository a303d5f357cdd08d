#include "msgrecorder.h"

#include "shell/startup.h"
#include "store/appdir.h"
#include "store/startingdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The context menu of every text field speaks Chinese, not "Copy" and "Paste". Missing
    // translations (package qt6-translations-l10n) are a failure: users would meet English.
    void qtOwnTextsInChinese() {
        QVERIFY2(shell::installQtChineseTexts(*qApp), "Qt's Chinese translations (qtbase_zh_CN.qm) cannot be loaded");
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QVERIFY(!texts.isEmpty());
        QVERIFY2(texts.join(QLatin1Char(' ')).contains(QStringLiteral("复制")),
                 qPrintable(texts.join(QLatin1Char(' '))));
        QVERIFY2(!texts.join(QLatin1Char(' ')).contains(QLatin1String("Copy")),
                 qPrintable(texts.join(QLatin1Char(' '))));
    }

    // The program refuses to start, says why, and leaves the folder exactly as it was.
    void databaseProblemsEndTheProgram_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << "missing"
                                      << "找不到数据库文件";
        QTest::newRow("wrong key") << "wrongkey"
                                   << "file is encrypted or is not a database";
        QTest::newRow("not our database") << "foreign"
                                          << "file is encrypted or is not a database";
    }
    void databaseProblemsEndTheProgram() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("mxq.dll"));
        if (kind == QLatin1String("wrongkey")) {
            store::createStartingDatabase(db, QStringLiteral("wobtan"));
            QFile ini(dir.filePath(QStringLiteral("sys_set.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Program]\r\nDatabasePassword=another\r\n");
        } else if (kind == QLatin1String("foreign")) {
            QFile f(db);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(3000, 'z'));
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        store::AppDir::setPath(dir.path());
        MsgRecorder msgs;
        const int rc = shell::runProgram(*qApp);
        QVERIFY(rc != 0);
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY2(msgs.shown.first().contains(expected), qPrintable(msgs.shown.first()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
        store::AppDir::setPath(QString());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
