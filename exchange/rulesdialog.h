#pragma once

#include <QDialog>

class QTableWidget;

namespace store {
class Database;
}

namespace exchange {

// The learned rules (交易对方 or 关键字 → sub-category), with "删除" for the selected ones.
class ImportRulesDialog : public QDialog {
    Q_OBJECT
public:
    ImportRulesDialog(store::Database& db, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    void deleteSelected();

private:
    void reload();

    store::Database& db_;
    QTableWidget* table_;
};

} // namespace exchange
