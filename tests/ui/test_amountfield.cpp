/*
 * Drives an amount field and its calculator with key presses, the clipboard and direct calls, then
 * checks both the text and the value the field is left with. The paste and calculator tables share
 * one pattern: the field starts at 7, and an empty expected text means that 7 must survive and
 * exactly one message must be recorded. Calculator results are handed over explicitly through
 * takeResult, so the calculation and its acceptance are checked separately. The remaining cases
 * cover where the hint is placed, overflow inside the calculator, and text set by the program.
 */
#include "msgrecorder.h"

#include "ui/amountfield.h"
#include "ui/calculator.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

using store::Money;
using ui::AmountField;

// What reaches an amount field past the keys: pastes and calculator results. Each is either kept
// exactly or refused with a message, the previous text intact.
class TestAmountField : public QObject {
    Q_OBJECT

    static QWidget* tooltip() {
        // Qt's tooltip label is a private class, so it can only be recognised by its class name
        // among the top-level windows. Null means that none exists yet, which lets a caller poll.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel"))
                return w;
        return nullptr;
    }

    // Replaces the clipboard's text. Selecting everything first makes the paste replace the old
    // text; otherwise 12.5 could be joined to the 7 already there.
    static QString paste(AmountField& f, const QString& clip) {
        QApplication::clipboard()->setText(clip);
        f.selectAll();
        QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
        return f.text();
    }

private slots:
    // The hint of a refused key lies beside the field, never over what is under it (a dialog's
    // buttons), where it would take the next click.
    void refusedKeyHintLeavesWhatIsUnderTheFieldFree() {
        QWidget dialog;
        auto* field = new AmountField(&dialog);
        auto* button = new QPushButton(QStringLiteral("保存并继续添加"), &dialog);
        field->setGeometry(10, 10, 200, 24);
        // The field ends at y = 34 and the button starts at 36, so a hint placed directly below
        // the field would overlap it.
        button->setGeometry(10, 36, 200, 28);
        dialog.resize(480, 120);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        field->selectAll();
        // Eleven nines are three digits more than the largest accepted amount has before its
        // point, so a key is refused on the way.
        QTest::keyClicks(field, QStringLiteral("99999999999"));
        QWidget* hint = nullptr;
        QTRY_VERIFY((hint = tooltip()) && hint->isVisible());
        // A tooltip is a window of its own with its geometry in screen coordinates, so the
        // button's rectangle is mapped to the screen before the two are compared.
        const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(!hint->geometry().intersects(under), qPrintable(QStringLiteral("%1,%2").arg(hint->x()).arg(hint->y())));
    }

    void pastedAmounts_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("negativeAllowed");
        QTest::addColumn<QString>("kept"); // empty: refused
        QTest::newRow("plain") << "12.5" << false << "12.5";
        QTest::newRow("two decimals") << "0.01" << false << "0.01";
        QTest::newRow("largest") << "99999999.99" << false << "99999999.99";
        QTest::newRow("largest negative") << "-99999999.99" << true << "-99999999.99";
        QTest::newRow("exponent") << "1e9" << false << "";
        QTest::newRow("four decimals") << "0.0001" << false << "";
        QTest::newRow("three decimals") << "1.234" << false << "";
        QTest::newRow("fifteen digits") << "123456789012345" << false << "";
        // Only 0.01 above the largest amount, so this row and "largest" pin the limit from both
        // sides.
        QTest::newRow("one past largest") << "100000000" << false << "";
        QTest::newRow("negative refused") << "-5" << false << "";
        QTest::newRow("grouped") << "1,000" << false << "";
        QTest::newRow("spaces") << " 12" << false << "";
    }
    void pastedAmounts() {
        QFETCH(QString, clip);
        QFETCH(bool, negativeAllowed);
        QFETCH(QString, kept);
        MsgRecorder rec;
        AmountField f(nullptr, 14);
        f.setAllowNegative(negativeAllowed);
        f.setText(QStringLiteral("7"));
        const QString after = paste(f, clip);
        if (kept.isEmpty()) {
            QCOMPARE(after, QStringLiteral("7"));
            QCOMPARE(rec.shown.size(), 1);
            QVERIFY2(rec.last().contains(QStringLiteral("金额保持为“7”")), qPrintable(rec.last()));
            QVERIFY(f.value() == Money::fromYuan(7));
        } else {
            QCOMPARE(after, kept);
            QVERIFY(rec.shown.isEmpty());
            // Comparing with the parsed text shows that the value was not rounded on the way in.
            QCOMPARE(f.value(), Money::parse(kept));
        }
    }

    void calculatorResults_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("kept"); // empty: refused
        QTest::newRow("sum") << QStringList{"1", "2", "+", "3", "0", "="} << "42";
        QTest::newRow("negative") << QStringList{"5", "-", "8", "="} << "";
        QTest::newRow("longer than the field") << QStringList{"99999999999999", "+", "99999999999999", "="} << "";
        QTest::newRow("past the largest amount") << QStringList{"99999999", "+", "1", "="} << "";
        // 1 / 3 has no finite decimal form, so no amount can hold it exactly; 10 / 4 in the next
        // row ends at 2.5 and is kept.
        QTest::newRow("third") << QStringList{"1", "/", "3", "="} << "";
        QTest::newRow("cents") << QStringList{"1", "0", "/", "4", "="} << "2.5";
    }
    void calculatorResults() {
        QFETCH(QStringList, keys);
        QFETCH(QString, kept);
        MsgRecorder rec;
        AmountField f(nullptr, 14);
        f.setText(QStringLiteral("7"));
        ui::Calculator calc(&f, Money());
        for (const QString& k : keys) {
            // A longer number is pressed one digit at a time, as on the real keys. Operators and
            // single digits go in whole.
            if (k.size() > 1 && k[0].isDigit()) {
                for (QChar c : k)
                    calc.press(QString(c));
            } else {
                calc.press(k);
            }
        }
        // The calculation itself must succeed, so that a refusal in the next step comes from the
        // field and not from the calculator.
        QVERIFY(!calc.failed());
        const bool taken = f.takeResult(calc.result());
        QCOMPARE(taken, !kept.isEmpty());
        QCOMPARE(f.text(), kept.isEmpty() ? QStringLiteral("7") : kept);
        QCOMPARE(rec.shown.size(), kept.isEmpty() ? 1 : 0);
    }

    // A product past 64 bits stops the calculator instead of wrapping round to a small number.
    void calculatorOverflowIsRefused() {
        MsgRecorder rec;
        ui::Calculator calc(nullptr, Money());
        for (const QString& k :
             {"4", "2", "9", "4", "9", "6", "7", "3", "*", "4", "2", "9", "4", "9", "6", "7", "3", "="})
            calc.press(k);
        QVERIFY(calc.failed());
        // 42949673 squared is 1844674410806929. Counted in ten-thousandths that is
        // 18446744108069290000, which exceeds 2^64 by 34359738384, so a wrapped product would read
        // 3435973.8384.
        QVERIFY(calc.displayText() != QStringLiteral("3435973.8384"));
        calc.press(QStringLiteral("C"));
        QVERIFY(!calc.failed());
    }

    // A text set past the key filter (assistive technology does that) is no value.
    void textSetPastTheFilterHasNoValue_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << "-5";
        QTest::newRow("four decimals") << "1.23456";
        QTest::newRow("too large") << "100000000";
        QTest::newRow("letters") << "12a";
    }
    void textSetPastTheFilterHasNoValue() {
        QFETCH(QString, text);
        AmountField f(nullptr, 14);
        f.setText(text);
        // The text stays as it was set; the refusal shows only in the missing value and in the
        // problem text.
        QCOMPARE(f.text(), text);
        QVERIFY(!f.value());
        QVERIFY(!f.problem().isEmpty());
    }
};

QTEST_MAIN(TestAmountField)
#include "test_amountfield.moc"
