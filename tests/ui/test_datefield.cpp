#include "store/day.h"
#include "ui/datefield.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

// A date field changes only through its calendar: text from an input method does not reach it.
class TestDateField : public QObject {
    Q_OBJECT
private slots:
    void inputMethodTextIsIgnored() {
        ui::DateField f(nullptr);
        f.setDay(QDate(2024, 5, 15));
        f.show();
        f.setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("2019-01-01"));
        QApplication::sendEvent(f.findChild<QLineEdit*>(), &commit);
        QCOMPARE(f.findChild<QLineEdit*>()->text(), QStringLiteral("2024-05-15"));
        QCOMPARE(f.day(), QDate(2024, 5, 15));
        QVERIFY(f.problem().isEmpty());
        QVERIFY(!f.findChild<QLineEdit*>()->testAttribute(Qt::WA_InputMethodEnabled));
    }
};

QTEST_MAIN(TestDateField)
#include "test_datefield.moc"
