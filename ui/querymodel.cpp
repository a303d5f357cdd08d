/*
 * Feeds a grid from one database statement, moving rows into memory in batches of 200. setQuery()
 * reads the first batch at once, then a zero-interval timer reads the rest between other events;
 * the view can ask for more through fetchMore(). All paths end in fetchBatch(), and a non-null
 * statement_ means there may be more to read. Typed reads look fields up by name, while data()
 * uses a column-to-field index worked out beforehand.
 */
#include "querymodel.h"

#include "store/day.h"

#include <QElapsedTimer>

namespace ui {

namespace {
constexpr int SliceMs = 20; // a slice of background reading: short enough to keep the screen lively
}

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {
    // Single shot with interval 0: it fires when control is back in the event loop, and
    // fetchInBackground() starts it again while rows remain.
    background_.setSingleShot(true);
    background_.setInterval(0);
    connect(&background_, &QTimer::timeout, this, &QueryModel::fetchInBackground);
}

void QueryModel::setColumns(const QList<Column>& columns) {
    beginResetModel();
    columns_ = columns;
    columnField_.clear();
    // Resolved here and again in setQuery(), so columns and query may be set in either order;
    // before the first query each entry is -1.
    for (const Column& c : columns_)
        columnField_ << fieldIndex(c.field);
    endResetModel();
}

// Errors from the first batch are thrown to the caller, whereas those of later background batches
// go out through readFailed.
void QueryModel::setQuery(store::Statement&& statement) {
    beginResetModel();
    background_.stop();
    rows_.clear();
    statement_ = std::make_unique<store::Statement>(std::move(statement));
    fields_.clear();
    for (int i = 0; i < statement_->columnCount(); ++i)
        fields_ << statement_->columnName(i).toLower();
    // Must follow the filling of fields_, which fieldIndex() searches.
    columnField_.clear();
    for (const Column& c : columns_)
        columnField_ << fieldIndex(c.field);
    endResetModel();
    // the first batch at once, so that the current row and any error are there right away
    fetchBatch();
    // A result of fewer than 200 rows has already released its statement, so no timer is needed.
    if (statement_)
        background_.start();
}

// The field names and column indexes stay, so hasField() still answers for the last query.
void QueryModel::clear() {
    beginResetModel();
    rows_.clear();
    statement_.reset();
    background_.stop();
    endResetModel();
}

// Ends because fetchBatch() drops the statement at the end of the result and on failure; the
// engine's error reaches the caller.
void QueryModel::fetchAll() {
    while (canFetchMore())
        fetchBatch();
}

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

bool QueryModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && statement_ != nullptr; }

void QueryModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    fetchReporting(BatchSize);
}

void QueryModel::fetchReporting(int rows) {
    try {
        // With 400 rows held and 200 asked for, it reads until 600 are there or the statement is
        // gone. A failed batch has dropped the statement, so the same error isn't met again on the
        // next slice.
        for (int wanted = int(rows_.size()) + rows; statement_ && rows_.size() < wanted;)
            fetchBatch();
    } catch (const std::exception& e) {
        // called from the view or the event loop: the rows fetched so far stay
        emit readFailed(QString::fromUtf8(e.what()));
    }
}

void QueryModel::fetchInBackground() {
    QElapsedTimer clock;
    clock.start();
    // The clock is checked between batches, so a slice reads at least one batch and may run past
    // its 20 ms by the length of one.
    while (statement_ && clock.elapsed() < SliceMs)
        fetchReporting(BatchSize);
    if (statement_)
        background_.start();
}

void QueryModel::fetchBatch() {
    if (!statement_)
        return;
    QVector<QVector<QVariant>> batch;
    const int n = statement_->columnCount();
    try {
        while (batch.size() < BatchSize && statement_->next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = statement_->value(i);
            batch << row;
        }
    } catch (...) {
        // Rows of the batch that failed are discarded; rows_ keeps the complete batches before it.
        statement_.reset();
        throw;
    }
    // A short batch marks the end: 450 rows come as 200, 200 and 50. With exactly 400, a third,
    // empty batch ends the reading, hence the check below.
    if (batch.size() < BatchSize)
        statement_.reset(); // done: release the statement at once
    if (batch.isEmpty())
        return;
    // The last index is inclusive: 50 rows added to 400 are announced as 400 to 449.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + batch.size() - 1));
    rows_ += batch;
    endInsertRows();
}

// Gives -1 for an unknown name; where two result columns share a name, the first one is found.
int QueryModel::fieldIndex(const QString& field) const { return int(fields_.indexOf(field.toLower())); }

bool QueryModel::hasField(const QString& field) const { return fieldIndex(field) >= 0; }

// Doesn't fetch: a row not read yet gives an invalid value, just like an unknown field.
QVariant QueryModel::raw(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (row < 0 || row >= rows_.size() || f < 0)
        return QVariant();
    return rows_[row][f];
}

QString QueryModel::text(int row, const QString& field) const {
    const QVariant v = raw(row, field);
    return v.isValid() ? v.toString() : QString();
}

qint64 QueryModel::integer(int row, const QString& field) const { return raw(row, field).toLongLong(); }

// A missing value reads as 0 here; moneyOrNull() keeps the two apart.
store::Money QueryModel::money(int row, const QString& field) const {
    return store::Money::fromUnits(raw(row, field).toLongLong());
}

std::optional<store::Money> QueryModel::moneyOrNull(int row, const QString& field) const {
    const QVariant v = raw(row, field);
    if (!v.isValid())
        return std::nullopt;
    return store::Money::fromUnits(v.toLongLong());
}

QDate QueryModel::day(int row, const QString& field) const { return store::dayFromText(text(row, field)); }

// May throw the engine's error from fetchAll(); missing values add 0.
store::Money QueryModel::sum(const QString& field) {
    fetchAll();
    store::Money total;
    for (int r = 0; r < rows_.size(); ++r)
        total += money(r, field);
    return total;
}

// Expects a valid row and column; data() checks them first.
QString QueryModel::display(int row, int col) const {
    const Column& c = columns_[col];
    if (c.kind == ColumnKind::RowNumber)
        return QString::number(row + 1);
    const int f = columnField_.value(col, -1);
    if (f < 0)
        return QString();
    const QVariant& v = rows_[row][f];
    if (!v.isValid())
        return QString();
    switch (c.kind) {
    case ColumnKind::Money:
        return store::Money::fromUnits(v.toLongLong()).toGrid();
    case ColumnKind::Day:
        // Cuts off a time of day: "2024-03-05 10:30:00" shows as "2024-03-05".
        return v.toString().left(10);
    default:
        return v.toString();
    }
}

// Kept by column position and left in place by setColumns(), setQuery() and clear(); a second call
// for a column replaces its text.
void QueryModel::setAccessibleText(int column, std::function<QString(int row)> text) {
    accessibleTexts_.insert(column, std::move(text));
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size())
        return QVariant();
    switch (role) {
    case Qt::AccessibleTextRole:
        // A column without an entry yields an empty function, which tests false and falls back to
        // the displayed text.
        if (const auto text = accessibleTexts_.value(index.column()))
            return text(index.row());
        return display(index.row(), index.column());
    case Qt::DisplayRole:
        return display(index.row(), index.column());
    case RawRole: {
        // For a row-number column this gives the stored field value, not the position shown.
        const int f = columnField_.value(index.column(), -1);
        return f < 0 ? QVariant() : rows_[index.row()][f];
    }
    case Qt::TextAlignmentRole: {
        const ColumnKind k = columns_[index.column()].kind;
        if (k == ColumnKind::RowNumber)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
        if (k == ColumnKind::Money || k == ColumnKind::Integer)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    default:
        return QVariant();
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].title;
    return QVariant();
}

} // namespace ui
