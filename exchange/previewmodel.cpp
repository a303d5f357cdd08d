/*
 * Presents an import plan as a table and narrows it to one kind of line. PreviewModel and
 * PreviewFilter both hold a reference to the same plan and copy nothing, so the plan must outlive
 * them, and whoever changes it has to call reload or linesChanged before views notice. Row N of
 * the model is line N of the plan, which lets the filter look up a line by its source row. Cell
 * texts are worked out afresh whenever a view asks.
 */
#include "previewmodel.h"

#include "tablesink.h"

#include "store/day.h"
#include "ui/entrykindtext.h"

#include <QBrush>
#include <QColor>

namespace exchange {

PreviewModel::PreviewModel(const ImportPlan& plan, QObject* parent) : QAbstractTableModel(parent), plan_(plan) {}

void PreviewModel::setAccountName(const QString& name) {
    accountName_ = name;
    // With no rows the last index would be row -1, so an empty plan sends no signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, Account), index(rowCount() - 1, Account));
}

// A reset makes attached views read everything again and drop their selection; linesChanged keeps
// the selection, but fits only when the number of lines is unchanged.
void PreviewModel::reload() {
    beginResetModel();
    endResetModel();
}

void PreviewModel::linesChanged(const QList<int>& lines) {
    for (int l : lines)
        emit dataChanged(index(l, 0), index(l, ColumnCount - 1));
}

int PreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : plan_.lines.size();
}
int PreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= plan_.lines.size())
        return {};
    const PlanLine& l = plan_.lines[index.row()];
    const BillLine& b = plan_.bill(l);
    const bool readable = b.state != LineState::Unreadable;
    if (role == Qt::ForegroundRole) {
        if (l.skip == SkipReason::Unreadable)
            return QBrush(QColor(0xC0, 0, 0));
        if (l.skip == SkipReason::PossibleDuplicate)
            return QBrush(QColor(0xB0, 0x60, 0));
        // Comes after the two special colours, so grey is left for the other skip reasons; lines
        // that are not skipped keep the view's own colour.
        if (l.skip != SkipReason::None)
            return QBrush(Qt::gray);
        return {};
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Amount || index.column() == Line))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Line:
        return b.line;
    case Day:
        return b.day.isValid() ? store::dayText(b.day) : QString();
    case Kind:
        // Tested before the state: a neutral line that the plan made a transfer shows 转账, while
        // other neutral lines stay blank.
        if (l.isTransfer())
            return QStringLiteral("转账");
        if (!readable || b.state == LineState::Neutral)
            return QString();
        return QString::fromUtf8(ui::textOf(b.kind).caption);
    case Amount:
        return readable ? csvAmount(b.amount) : QString();
    case Party:
        return b.counterparty;
    case Note:
        return b.note;
    case Category:
        return l.skip == SkipReason::None && !l.isTransfer() ? plan_.categoryName(b.kind, l.categoryId)
                                                             : QString();
    case Account:
        if (l.isTransfer())
            return QStringLiteral("%1 → %2").arg(plan_.accountName(l.transferFrom), plan_.accountName(l.transferTo));
        return l.skip == SkipReason::None ? accountName_ : QString();
    case Action:
        return lineActionText(plan_, l);
    default:
        return {};
    }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // In the order of Col; a new column needs its title at the same position.
    static const char* const titles[] = {"行号", "日期", "收支", "金额", "交易对方", "备注", "小类", "账户", "处理"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

// Apart from All, the filters do not overlap: a transfer marked PossibleDuplicate passes only that
// filter, neither Transfer nor Skip.
bool passes(const PlanLine& l, LineFilter f) {
    switch (f) {
    case LineFilter::All:
        return true;
    case LineFilter::Import:
        return l.skip == SkipReason::None && !l.isTransfer();
    case LineFilter::Transfer:
        return l.skip == SkipReason::None && l.isTransfer();
    case LineFilter::PossibleDuplicate:
        return l.skip == SkipReason::PossibleDuplicate;
    case LineFilter::Skip:
        break;
    }
    return l.skip != SkipReason::None && l.skip != SkipReason::PossibleDuplicate;
}

PreviewFilter::PreviewFilter(const ImportPlan& plan, QObject* parent) : QSortFilterProxyModel(parent), plan_(plan) {}

void PreviewFilter::setLineFilter(LineFilter f) {
    filter_ = f;
    invalidateFilter();
}

bool PreviewFilter::filterAcceptsRow(int row, const QModelIndex& parent) const {
    return filter_ == LineFilter::All || (!parent.isValid() && row < plan_.lines.size() && passes(plan_.lines[row], filter_));
}

} // namespace exchange
