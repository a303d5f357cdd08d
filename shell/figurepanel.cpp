/*
 * Paints a card with a heading and a caption for each row, and keeps a label beside each caption
 * for its figure. captionRect() and figureRect() derive the places from a row's column and line;
 * painting and resizing both go through them, so captions and labels stay aligned. rows_ and
 * figures_ run in parallel: the constructor adds one label per row in the same order, and
 * resizeEvent() relies on the shared index.
 */
#include "figurepanel.h"

#include "ui/skin.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace shell {

namespace {
constexpr int HeadingHeight = 34;
constexpr int LineTop = 48;
constexpr int LineStep = 48;
constexpr int LineHeight = 30;
constexpr int CaptionWidth = 84;
} // namespace

FigurePanel::FigurePanel(const QString& objectName, const QString& heading, const QList<Row>& rows, QWidget* parent)
    : QFrame(parent), heading_(heading), rows_(rows) {
    setObjectName(objectName);
    setProperty("role", QStringLiteral("figures"));
    // The rows hold bare char pointers that paintEvent() reads on every paint, so the strings must
    // outlive the panel, as literals do.
    for (const Row& row : rows_) {
        auto* l = new QLabel(QStringLiteral("0"), this);
        l->setObjectName(QString::fromLatin1(row.label));
        l->setProperty("role", QStringLiteral("figure"));
        // Kept on the label because showFigure() is static and has no row to read it from.
        l->setProperty("caption", QString::fromUtf8(row.caption));
        l->setAccessibleName(QString::fromUtf8(row.caption) + l->text());
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        figures_ << l;
    }
}

void FigurePanel::showFigure(QLabel* figure, const QString& text) {
    figure->setText(text);
    // read as "本月收入：100.00", caption and figure together
    figure->setAccessibleName(figure->property("caption").toString() + text);
}

// Null when no label bears the name; showFigure() does not check for that.
QLabel* FigurePanel::figure(const QString& objectName) const {
    return findChild<QLabel*>(objectName);
}

QRect FigurePanel::captionRect(const Row& row) const {
    const int half = width() / 2;
    const int left = row.column == 0 ? 14 : half + 6;
    return QRect(left, LineTop + row.line * LineStep, CaptionWidth, LineHeight);
}

QRect FigurePanel::figureRect(const Row& row) const {
    const bool twoColumns = std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.column == 1; });
    const QRect c = captionRect(row);
    const int right = (twoColumns && row.column == 0 && row.line < 2) ? width() / 2 - 6 : width() - 12;
    return QRect(c.right() + 4, c.top(), qMax(80, right - c.right() - 4), LineHeight);
}

void FigurePanel::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    for (int i = 0; i < rows_.size(); ++i)
        figures_[i]->setGeometry(figureRect(rows_[i]));
}

void FigurePanel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgb(ui::skin::Line), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 8, 8);
    QPainterPath band;
    // The band is made 8 taller than the heading and then cut at the heading's height, which
    // leaves its upper corners round and its lower edge straight.
    band.addRoundedRect(QRectF(card.left(), card.top(), card.width(), HeadingHeight + 8), 8, 8);
    QPainterPath clip;
    clip.addRect(QRectF(card.left(), card.top(), card.width(), HeadingHeight));
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(0xE3, 0xF1, 0xEC));
    g.setColorAt(1, QColor(0xF7, 0xFB, 0xF9));
    p.fillPath(band.intersected(clip), g);
    p.fillRect(QRectF(12, 10, 4, HeadingHeight - 20), QColor::fromRgb(ui::skin::Accent));
    p.setPen(QColor::fromRgb(ui::skin::PrimaryDark));
    p.setFont(ui::skin::font(14, true));
    p.drawText(QRectF(22, 0, width() - 60, HeadingHeight), Qt::AlignVCenter | Qt::AlignLeft, heading_);

    p.setFont(ui::skin::font(13));
    for (const Row& row : rows_) {
        const QRect c = captionRect(row);
        p.setPen(QColor(0xEE, 0xF3, 0xF1));
        p.drawLine(c.left(), c.bottom() + 6, width() - 12, c.bottom() + 6);
        p.setPen(QColor(0x4A, 0x5C, 0x57));
        p.drawText(c, Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(row.caption));
    }
}

} // namespace shell
