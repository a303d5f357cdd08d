#pragma once

#include "store/database.h"
#include "store/money.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

namespace ui {

enum class ColumnKind {
    RowNumber, // the row's 1-based position in the list (the stored value stays readable)
    Text,
    Integer,
    Money, // "#.00"
    Day,   // yyyy-MM-dd
};

struct Column {
    QString field;
    QString title;
    ColumnKind kind = ColumnKind::Text;
    int width = 80; // design width; the grid fits the columns to its width in these proportions
};

// A read-only table model over one statement. The first rows are there at once; the rest are
// read in short slices from the event loop, so a long list opens at once and yet its statement
// ends soon: an open read would keep every other program from writing to the file. Every column
// of the result stays readable by name, also those that the grid does not show (ids, hidden fields).
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int BatchSize = 200;
    static constexpr int RawRole = Qt::UserRole + 1; // the stored value: qint64 (money in units), QString

    explicit QueryModel(QObject* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return columns_; }
    // What a screen reader reads for the cells of `column`, where the cell draws something other
    // than its value (a progress bar over an id).
    void setAccessibleText(int column, std::function<QString(int row)> text);

    // Takes a prepared and bound statement and shows its rows from the first.
    void setQuery(store::Statement&& statement);
    void clear();
    void fetchAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Typed reads of the fetched rows by result column name (case-insensitive).
    bool hasField(const QString& field) const;
    QVariant raw(int row, const QString& field) const;
    bool isNull(int row, const QString& field) const { return !raw(row, field).isValid(); }
    QString text(int row, const QString& field) const;
    qint64 integer(int row, const QString& field) const;
    store::Money money(int row, const QString& field) const;
    std::optional<store::Money> moneyOrNull(int row, const QString& field) const;
    QDate day(int row, const QString& field) const;

    // Sum of a money column over the whole result (fetches every row: for short lists).
    store::Money sum(const QString& field);

signals:
    // Reading the rest of the list failed: the rows read so far stay, the user must be told.
    void readFailed(const QString& engineMessage);

private:
    void fetchBatch(); // throws the engine's error
    void fetchReporting(int rows); // reports the engine's error through readFailed
    void fetchInBackground();
    int fieldIndex(const QString& field) const;
    QString display(int row, int col) const;

    QList<Column> columns_;
    QHash<int, std::function<QString(int)>> accessibleTexts_;
    QVector<int> columnField_; // result index of each shown column, -1 when the result lacks it
    QStringList fields_;       // result column names, lower case
    QVector<QVector<QVariant>> rows_;
    std::unique_ptr<store::Statement> statement_;
    QTimer background_;
};

} // namespace ui
