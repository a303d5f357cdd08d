/*
 * Throws engine errors through the guard and checks the single message that comes out: a Chinese
 * sentence chosen by the engine's wording, followed by the unchanged English text. Text that is
 * already Chinese is given to errorText directly and must come back as it was.
 */
#include "msgrecorder.h"

#include "store/dberror.h"
#include "ui/errortext.h"
#include "ui/guard.h"

#include <QTest>

// What the error guard shows: the engine's English as a Chinese sentence with the text as detail.
class TestErrorText : public QObject {
    Q_OBJECT
private slots:
    void engineMessages_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sentence"); // part of the Chinese sentence
        QTest::newRow("key") << "file is encrypted or is not a database"
                             << "数据库密码";
        QTest::newRow("locked") << "database is locked"
                                << "另一个程序";
        QTest::newRow("overflow") << "integer overflow"
                                  << "金额合计太大";
        // The view's name is part of the engine's text, so the sentence has to be found from the
        // wording around it.
        QTest::newRow("view") << "cannot modify v_zhichu because it is a view"
                              << "不能直接修改";
        QTest::newRow("read-only") << "attempt to write a readonly database"
                                   << "只读";
        // No specific sentence fits this text, so the general one is expected, still with the
        // engine's detail.
        QTest::newRow("unknown") << "no such table: s_foo"
                                 << "数据库操作失败";
    }
    void engineMessages() {
        QFETCH(QString, engine);
        QFETCH(QString, sentence);
        MsgRecorder rec;
        // The guard has to catch the exception itself; if it escaped, the checks below would not
        // be reached.
        ui::guard(nullptr, [&] { throw store::DbError(engine); });
        QCOMPARE(rec.shown.size(), 1);
        const QString shown = rec.last();
        QVERIFY2(shown.startsWith(shown.left(1)) && shown.contains(sentence), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("详细信息：") + engine), qPrintable(shown));
        QVERIFY(!shown.startsWith(engine));
    }

    void ourOwnChineseTextsPassAsTheyAre() {
        const QString own = QStringLiteral("该转账记录已不存在，无法保存修改。");
        QCOMPARE(ui::errorText(own), own);
    }
};

QTEST_MAIN(TestErrorText)
#include "test_errortext.moc"
