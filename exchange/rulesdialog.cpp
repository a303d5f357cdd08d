/*
 * Shows the import rules stored in the database and deletes the selected ones. The table is only a
 * picture of the last load: reload fills it from loadRules and stores each rule's id in its cells,
 * and deleteSelected gets the ids back from there, deletes them and reloads. Loading and deleting
 * both run inside ui::guard with this dialog as parent.
 */
#include "rulesdialog.h"

#include "importrules.h"

#include "store/database.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace exchange {

ImportRulesDialog::ImportRulesDialog(store::Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("importRules"));
    setWindowTitle(QStringLiteral("导入规则"));
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("rulesTable"));
    table_->setAccessibleName(QStringLiteral("导入规则"));
    table_->setColumnCount(4);
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("依据"), QStringLiteral("内容"), QStringLiteral("收支"), QStringLiteral("小类或账户")});
    // Whole rows are selected because selectedRows, which deleteSelected relies on, reports only
    // rows selected in all their columns.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(1, 220);
    layout->addWidget(table_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* del = new QPushButton(QStringLiteral("删除"), this);
    del->setObjectName(QStringLiteral("deleteRuleButton"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(del);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(del, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    ui::guard(this, [this] { reload(); });
}

void ImportRulesDialog::reload() {
    const QList<ImportRule> rules = loadRules(db_);
    table_->setRowCount(rules.size());
    for (int r = 0; r < rules.size(); ++r) {
        const ImportRule& rule = rules[r];
        // A move rule is shown as 转账 whatever its kind; the kind is looked at only for the others.
        const QStringList cells{ruleFieldTitle(rule.field), rule.text,
                                rule.move                                ? QStringLiteral("转账")
                                : rule.kind == store::EntryKind::Income ? QStringLiteral("收入")
                                                                        : QStringLiteral("支出"),
                                rule.categoryName};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setData(Qt::UserRole, rule.id);
            // The table takes ownership of the item and deletes the one that was in the cell, so
            // repeated reloads leave nothing behind.
            table_->setItem(r, c, item);
        }
    }
}

void ImportRulesDialog::deleteSelected() {
    ui::guard(this, [this] {
        QSet<qint64> ids;
        // Column 0 is enough, as reload puts the id in each cell of the row.
        for (const QModelIndex& i : table_->selectionModel()->selectedRows())
            ids.insert(table_->item(i.row(), 0)->data(Qt::UserRole).toLongLong());
        if (ids.isEmpty())
            return;
        store::Transaction tx(db_);
        for (qint64 id : std::as_const(ids))
            deleteRule(db_, id);
        // One commit after the last deletion, so the selected rules go together; the table is read
        // again only once that is done.
        tx.commit();
        reload();
    });
}

} // namespace exchange
