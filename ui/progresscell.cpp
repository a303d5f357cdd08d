#include "progresscell.h"
#include "datagrid.h"
#include "querymodel.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <limits>

namespace ui {

std::optional<qint64> roundedPercent(store::Money part, store::Money whole) {
    if (whole.isZero())
        return std::nullopt;
    // part × 100 / whole; 128-bit so that no amount a column can hold overflows
    __int128 n = static_cast<__int128>(part.units()) * 100;
    __int128 d = whole.units();
    const bool negative = (n < 0) != (d < 0);
    if (n < 0)
        n = -n;
    if (d < 0)
        d = -d;
    const __int128 q = (2 * n + d) / (2 * d); // half away from zero
    return static_cast<qint64>(negative ? -q : q);
}

QString percentText(qint64 percent) {
    const QString digits = QString::number(percent < 0 ? -percent : percent).rightJustified(2, QLatin1Char('0'));
    return (percent < 0 ? QStringLiteral("-") : QString()) + digits + QLatin1Char('%');
}

qint64 redWidth(int columnWidth, qint64 percent) {
    const __int128 w = static_cast<__int128>(columnWidth) * percent / 100; // truncated toward zero
    if (w > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (w < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(w);
}

const QColor& ProgressCell::green() {
    static const QColor c(0x00, 0x80, 0x00);
    return c;
}

const QColor& ProgressCell::red() {
    static const QColor c(0xFF, 0x00, 0x00);
    return c;
}

ProgressCell::ProgressCell(const QueryModel* model, QString partField, QString wholeField, ZeroWhole zero,
                           QObject* parent)
    : QStyledItemDelegate(parent), model_(model), partField_(std::move(partField)), wholeField_(std::move(wholeField)),
      zero_(zero) {}

ProgressCell* ProgressCell::install(DataGrid* grid, int column, const QString& partField, const QString& wholeField,
                                    ZeroWhole zero) {
    auto* cell = new ProgressCell(grid->model(), partField, wholeField, zero, grid);
    grid->setColumnDelegate(column, cell);
    grid->model()->setAccessibleText(column, [cell = QPointer<ProgressCell>(cell)](int row) {
        return cell ? cell->accessibleText(row) : QString();
    });
    return cell;
}

std::optional<ProgressCell::Bar> ProgressCell::bar(int row, int columnWidth) const {
    const auto part = model_->moneyOrNull(row, partField_);
    const auto whole = model_->moneyOrNull(row, wholeField_);
    if (!part || !whole)
        return std::nullopt;
    if (whole->isZero()) {
        if (zero_ == ZeroWhole::Nothing)
            return std::nullopt;
        return Bar{QStringLiteral("100%"), 0};
    }
    const qint64 percent = *roundedPercent(*part, *whole);
    return Bar{percentText(percent), redWidth(columnWidth, percent)};
}

QString ProgressCell::accessibleText(int row) const {
    const auto part = model_->moneyOrNull(row, partField_);
    const auto whole = model_->moneyOrNull(row, wholeField_);
    if (!part || !whole)
        return QStringLiteral("无进度");
    const auto titled = [this](const QString& field, store::Money m) {
        for (const Column& c : model_->columns())
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                return c.title + QLatin1Char(' ') + m.toGrid();
        return m.toGrid();
    };
    const QString amounts = titled(partField_, *part) + QStringLiteral("，") + titled(wholeField_, *whole);
    const auto b = bar(row, 100);
    return b ? b->text + QStringLiteral("，") + amounts : amounts;
}

void ProgressCell::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // the cell as the grid draws it, without its text (an id means nothing to the user)
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    o.text.clear();
    const QWidget* w = o.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, p, w);

    const auto b = bar(index.row(), option.rect.width());
    if (!b)
        return;

    // cell (L, T)–(R, B) with R and B one past its last pixel; inner rectangle (L+3, T+3)–(R−2, B−3)
    const QRect cell = option.rect;
    const int L = cell.left();
    const int T = cell.top();
    const int R = cell.left() + cell.width();
    const int B = cell.top() + cell.height();
    const QRect inner(QPoint(L + 3, T + 3), QPoint(R - 2 - 1, B - 3 - 1));
    const qint64 redPx = b->redWidth - 5; // (L+3) up to (L+w−2)
    const QString& text = b->text;

    p->save();
    p->setClipRect(cell);
    // above 100 % the red part would be wider than the cell: it stops at the green one's edge
    p->fillRect(inner, green());
    if (redPx > 0)
        p->fillRect(QRect(L + 3, T + 3, int(std::min<qint64>(redPx, inner.width())), inner.height()), red());
    // written 30 pixels left of the inner right edge, or further left where this font draws the
    // figure wider, and centred in the bar's height, so that it stays whole inside the bar
    const QFontMetrics fm(o.font);
    const int innerRight = R - 2;
    const int x = std::min(innerRight - 30, innerRight - fm.horizontalAdvance(text) - 1);
    const int y = inner.top() + (inner.height() - fm.height()) / 2;
    p->setFont(o.font);
    p->setPen(Qt::black);
    p->drawText(QRect(x, y, innerRight - x, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
    p->restore();
}

} // namespace ui
