/*
 * Checks that CheckPassword accepts a hash from MakePasswordHash for the same text and refuses it
 * for altered ones, and that it also compares against values stored in clear. The first slot makes
 * its own hashes; the second runs once per row of its data slot.
 */
#include "store/password.h"

#include <QTest>

class TestPassword : public QObject {
    Q_OBJECT
private slots:
    void hashFormAndCheck() {
        const QString h = store::MakePasswordHash(QStringLiteral("abc123"));
        QVERIFY(h.startsWith(QLatin1Char('$')));
        QVERIFY(h.size() <= 50);
        QVERIFY(store::CheckPassword(QStringLiteral("abc123"), h));
        QVERIFY(!store::CheckPassword(QStringLiteral("abc124"), h));
        QVERIFY(!store::CheckPassword(QStringLiteral("ABC123"), h));
        QVERIFY(!store::CheckPassword(QString(), h));
        // salted: the same password never gives the same text twice
        QVERIFY(store::MakePasswordHash(QStringLiteral("abc123")) != h);
        // an empty password hashes too, and checks
        QVERIFY(store::CheckPassword(QString(), store::MakePasswordHash(QString())));
    }

    void clearValuesFromOlderFiles_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ok");
        QTest::newRow("same") << "secret" << "secret" << true;
        QTest::newRow("case differs") << "Secret" << "secret" << false;
        // An empty stored value is matched by empty input, not by everything: the next row types x
        // against it and is refused.
        QTest::newRow("empty matches empty") << "" << "" << true;
        QTest::newRow("empty stored, typed") << "x" << "" << false;
        // Text that starts like a hash but is cut short or has an unfamiliar tag must give false.
        QTest::newRow("broken hash") << "x" << "$a2$short" << false;
        QTest::newRow("unknown tag") << "x" << "$zz$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" << false;
    }
    void clearValuesFromOlderFiles() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, ok);
        QCOMPARE(store::CheckPassword(typed, stored), ok);
    }
};

QTEST_GUILESS_MAIN(TestPassword)
#include "test_password.moc"
