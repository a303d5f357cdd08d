#pragma once

#include "importer.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace exchange {

// The lines of an import plan as the preview lists them: line number, day, income or expense,
// amount, counterparty, note, sub-category, account, and whether the line is imported or why not.
class PreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Col { Line, Day, Kind, Amount, Party, Note, Category, Account, Action, ColumnCount };

    PreviewModel(const ImportPlan& plan, QObject* parent);

    void setAccountName(const QString& name);
    void reload(); // the plan changed as a whole
    void linesChanged(const QList<int>& lines);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ImportPlan& plan_;
    QString accountName_;
};

// The preview's filters by what happens to a line.
enum class LineFilter { All, Import, Transfer, Skip, PossibleDuplicate };
bool passes(const PlanLine& l, LineFilter f);

// The preview's lines narrowed to one filter; rows map to lines of the plan through mapToSource.
class PreviewFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    PreviewFilter(const ImportPlan& plan, QObject* parent);
    void setLineFilter(LineFilter f);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    const ImportPlan& plan_;
    LineFilter filter_ = LineFilter::All;
};

} // namespace exchange
