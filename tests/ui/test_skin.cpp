#include "ui/skin.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QTest>

namespace {

// Pixels of the skin's arrow colour in the right-hand strip where the buttons of a field sit.
int arrowPixels(QWidget* field) {
    field->resize(120, 24);
    const QImage image = field->grab().toImage();
    int count = 0;
    for (int x = image.width() - 18; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - 0x2E) < 24 && qAbs(c.green() - 0x7D) < 24 && qAbs(c.blue() - 0x6B) < 24)
                ++count;
        }
    return count;
}

} // namespace

class TestSkin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::applySkin(*qApp); }

    // The skin restyles the field borders, so it must draw the drop-down and step arrows itself.
    void fieldsShowTheirArrows() {
        QDateEdit date(QDate(2026, 12, 16));
        date.setCalendarPopup(true);
        QComboBox combo;
        combo.addItem(QStringLiteral("现金"));
        QSpinBox spin;
        spin.setRange(2000, 2100);
        for (QWidget* w : {static_cast<QWidget*>(&date), static_cast<QWidget*>(&combo), static_cast<QWidget*>(&spin)})
            QVERIFY2(arrowPixels(w) >= 6, w->metaObject()->className());
    }
};

QTEST_MAIN(TestSkin)
#include "test_skin.moc"
