#pragma once

#include "importer.h"

#include <QAbstractTableModel>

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

    // "导入", or "跳过：" with the reason.
    static QString actionText(const PlanLine& l);

private:
    const ImportPlan& plan_;
    QString accountName_;
};

} // namespace exchange
