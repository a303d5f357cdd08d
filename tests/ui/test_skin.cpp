#include "ui/recorddialog.h"
#include "ui/skin.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The colour that covers most of a widget as it is drawn on screen.
QColor mainColour(QWidget* w) {
    const QImage image = w->grab().toImage();
    QHash<QRgb, int> seen;
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            if (++seen[c] > seen.value(best))
                best = c;
        }
    return QColor::fromRgb(best);
}

// Whether something dark enough to read stands in the right-hand strip where a field's buttons sit.
bool showsArrow(QWidget* field) {
    field->resize(120, 24);
    const QImage image = field->grab().toImage();
    for (int x = image.width() - 18; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).lightness() < 150)
                return true;
    return false;
}

class Dialog : public ui::RecordDialog {
public:
    Dialog() : RecordDialog(nullptr, QStringLiteral("账户管理")) {}
    bool validate() override { return true; }
    void write() override {}
};

} // namespace

class TestSkin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::applySkin(*qApp); }

    // A record dialog: white, its "保存" in the program's green, "关闭" plain white.
    void recordDialogIsColoured() {
        Dialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QColor white(Qt::white);
        QCOMPARE(mainColour(&d), white);
        QCOMPARE(mainColour(d.findChild<QPushButton*>(QStringLiteral("sSpeedButton4"))),
                 QColor::fromRgb(ui::skin::Primary));
        QCOMPARE(mainColour(d.findChild<QPushButton*>(QStringLiteral("sSpeedButton5"))), white);
    }

    // The skin restyles the field borders, so it must draw the drop-down and step arrows itself.
    void fieldsShowTheirArrows() {
        QDateEdit date(QDate(2026, 12, 16));
        date.setCalendarPopup(true);
        QComboBox combo;
        combo.addItem(QStringLiteral("现金"));
        QSpinBox spin;
        spin.setRange(2000, 2100);
        for (QWidget* w : {static_cast<QWidget*>(&date), static_cast<QWidget*>(&combo), static_cast<QWidget*>(&spin)})
            QVERIFY2(showsArrow(w), w->metaObject()->className());
    }
};

QTEST_MAIN(TestSkin)
#include "test_skin.moc"
