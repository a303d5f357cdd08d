/*
 * Shows what an import would do with a bill and lets the user change it before anything is booked.
 * plan_ is the shared state: the table, the filter and the summary present it, and the controls
 * alter it. A change of account, columns, rules or transfer choices makes a fresh plan through
 * replan, while a sub-category or an import-anyway choice edits the plan in place. importNow hands
 * a copy of it to runImport and closes the dialog when that succeeds.
 */
#include "previewdialog.h"

#include "genericcsv.h"
#include "previewmodel.h"
#include "rulesdialog.h"

#include "store/database.h"
#include "store/lookups.h"
#include "ui/entrykindtext.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"
#include "ui/progresswindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace exchange {

// The plan comes first because the rows take their selected account, member and categories from
// it. The model and the filter must exist before linesTable is built, and the summary label before
// refreshSummary.
ImportPreviewDialog::ImportPreviewDialog(store::Database& db, Bill bill, const QString& memberName, QWidget* parent,
                                         const Progress& progress)
    : QDialog(parent), db_(db), bill_(std::move(bill)), memberName_(memberName) {
    setObjectName(QStringLiteral("importPreview"));
    setWindowTitle(QStringLiteral("导入预览 - %1").arg(sourceTitle(bill_.source)));
    resize(900, 560);
    plan_ = planImport(db_, bill_, memberName_, progress);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(accountRow());
    if (bill_.source == Source::GenericCsv) {
        auto* row = new QWidget(this);
        buildMapping(row);
        layout->addWidget(row);
    }
    model_ = new PreviewModel(plan_, this);
    model_->setAccountName(account_->currentText());
    filter_ = new PreviewFilter(plan_, this);
    filter_->setSourceModel(model_);
    layout->addLayout(filterRow());
    layout->addWidget(linesTable(), 1);
    layout->addLayout(categoryRow());
    layout->addLayout(moveRow());
    layout->addLayout(buttonRow());
    refreshSummary();
}

QHBoxLayout* ImportPreviewDialog::accountRow() {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("账  户："), this));
    account_ = new ui::LookupCombo(this, QStringLiteral("accountCombo"));
    account_->setAccessibleName(QStringLiteral("账  户："));
    // Filled and selected before the signals are connected; otherwise the first selection would
    // call replan while model_ and the summary label do not exist yet.
    account_->fill(store::accountNames(db_));
    account_->selectId(plan_.accountId);
    top->addWidget(account_);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("成  员："), this));
    member_ = new ui::LookupCombo(this, QStringLiteral("memberCombo"));
    member_->setAccessibleName(QStringLiteral("成  员："));
    member_->fill(store::memberNames(db_));
    member_->selectId(plan_.memberId);
    top->addWidget(member_);
    top->addStretch();
    auto* rules = new QPushButton(QStringLiteral("规则…"), this);
    rules->setObjectName(QStringLiteral("rulesButton"));
    top->addWidget(rules);

    connect(account_, &QComboBox::currentIndexChanged, this, [this] {
        plan_.accountId = account_->selectedId().value_or(0);
        model_->setAccountName(account_->currentText());
        replan(); // what was imported before depends on the account
    });
    // A new member is stored in the plan as it is; no fresh plan is made for it.
    connect(member_, &QComboBox::currentIndexChanged, this,
            [this] { plan_.memberId = member_->selectedId().value_or(0); });
    connect(rules, &QPushButton::clicked, this, [this] { openRules(); });
    return top;
}

QHBoxLayout* ImportPreviewDialog::filterRow() {
    auto* show = new QHBoxLayout;
    show->addWidget(new QLabel(QStringLiteral("显  示："), this));
    filterCombo_ = new QComboBox(this);
    filterCombo_->setObjectName(QStringLiteral("filterCombo"));
    filterCombo_->setAccessibleName(QStringLiteral("显  示："));
    for (const auto& [title, f] : {std::pair{"全部", LineFilter::All}, std::pair{"导入", LineFilter::Import},
                                   std::pair{"转账", LineFilter::Transfer}, std::pair{"跳过", LineFilter::Skip},
                                   std::pair{"可能重复", LineFilter::PossibleDuplicate}})
        filterCombo_->addItem(QString::fromUtf8(title), int(f));
    show->addWidget(filterCombo_);
    show->addStretch();
    // setLineFilter sets the combo again, but the index is already the current one by then, so no
    // second signal follows.
    connect(filterCombo_, &QComboBox::currentIndexChanged, this,
            [this] { setLineFilter(static_cast<LineFilter>(filterCombo_->currentData().toInt())); });
    return show;
}

QTableView* ImportPreviewDialog::linesTable() {
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("previewTable"));
    table_->setAccessibleName(QStringLiteral("账单明细"));
    // The table shows the filter and not the model, so its row numbers are not line numbers of the
    // plan; selectedLines translates them.
    table_->setModel(filter_);
    // selectedRows reports rows that are selected across their full width, which this setting
    // ensures for a click on one cell.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {44, 80, 40, 72, 110, 150, 70, 70};
    for (int c = 0; c < 8; ++c)
        table_->setColumnWidth(c, widths[c]);
    return table_;
}

QHBoxLayout* ImportPreviewDialog::categoryRow() {
    auto* pick = new QHBoxLayout;
    pick->addWidget(new QLabel(QStringLiteral("小  类："), this));
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("categoryCombo"));
    category_->setAccessibleName(QStringLiteral("小  类："));
    category_->setMinimumWidth(220);
    fillCategoryCombo();
    pick->addWidget(category_);
    auto* apply = new QPushButton(QStringLiteral("设为所选行的小类"), this);
    apply->setObjectName(QStringLiteral("applyCategoryButton"));
    pick->addWidget(apply);
    auto* anyway = new QPushButton(QStringLiteral("所选行仍然导入"), this);
    anyway->setObjectName(QStringLiteral("importAnywayButton"));
    anyway->setToolTip(QStringLiteral("把所选的“已导入过”或“可能重复”的行也导入"));
    pick->addWidget(anyway);
    pick->addStretch();

    connect(apply, &QPushButton::clicked, this, [this] { applyChosenCategory(); });
    connect(anyway, &QPushButton::clicked, this, [this] {
        if (importSelectionAnyway() == 0)
            ui::msg::info(this, QStringLiteral("请先在列表中选择标为“已导入过”或“可能重复”的行。"));
    });
    return pick;
}

QHBoxLayout* ImportPreviewDialog::moveRow() {
    auto* moves = new QHBoxLayout;
    moves->addWidget(new QLabel(QStringLiteral("转账账户："), this));
    moveAccount_ = new ui::LookupCombo(this, QStringLiteral("moveAccountCombo"));
    moveAccount_->setAccessibleName(QStringLiteral("转账账户："));
    moveAccount_->fill(store::accountNames(db_));
    moves->addWidget(moveAccount_);
    auto* move = new QPushButton(QStringLiteral("所选行作为转账"), this);
    move->setObjectName(QStringLiteral("moveButton"));
    move->setAccessibleName(QStringLiteral("所选行作为转账"));
    move->setToolTip(QStringLiteral("把所选行这一类的转入转出（如“余额宝”）记为与此账户之间的转账，并记住这条规则"));
    moves->addWidget(move);
    moves->addStretch();

    connect(move, &QPushButton::clicked, this, [this] {
        // This must pass first, because the selected id is dereferenced right after it.
        if (!moveAccount_->checkSelected(QStringLiteral("转账账户")))
            return;
        if (moveSelectionTo(*moveAccount_->selectedId()) == 0)
            ui::msg::info(this, QStringLiteral("请先在列表中选择要作为转账的行。"));
    });
    return moves;
}

QHBoxLayout* ImportPreviewDialog::buttonRow() {
    auto* bottom = new QHBoxLayout;
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summaryLabel"));
    summary_->setWordWrap(true);
    bottom->addWidget(summary_, 1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* run = new QPushButton(QStringLiteral("导入"), this);
    run->setObjectName(QStringLiteral("importButton"));
    run->setDefault(true);
    bottom->addWidget(cancel);
    bottom->addWidget(run);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(run, &QPushButton::clicked, this, [this] { importNow(); });
    return bottom;
}

void ImportPreviewDialog::buildMapping(QWidget* row) {
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    struct Field {
        const char* label;
        const char* name;
        int ColumnMap::*member;
    };
    // Static because the lambda below reads the table long after this function has returned.
    // mapping_[i] is the combo of fields[i], so both keep the same order.
    static const Field fields[] = {
        {"日期列：", "mapDay", &ColumnMap::day},       {"金额列：", "mapAmount", &ColumnMap::amount},
        {"收入列：", "mapIncome", &ColumnMap::income}, {"支出列：", "mapExpense", &ColumnMap::expense},
        {"备注列：", "mapNote", &ColumnMap::note},     {"对方列：", "mapParty", &ColumnMap::counterparty},
        {"收支列：", "mapDirection", &ColumnMap::direction},
    };
    for (const Field& f : fields) {
        h->addWidget(new QLabel(QString::fromUtf8(f.label), row));
        auto* combo = new QComboBox(row);
        combo->setObjectName(QLatin1String(f.name));
        combo->setAccessibleName(QString::fromUtf8(f.label));
        combo->addItem(QStringLiteral("（无）"), -1);
        // An untitled column is shown by its number counted from 1, while the stored index counts
        // from 0: 第 3 列 holds 2.
        for (int i = 0; i < bill_.header.size(); ++i)
            combo->addItem(bill_.header[i].isEmpty() ? QStringLiteral("第 %1 列").arg(i + 1) : bill_.header[i], i);
        // Set before the signal is connected, so filling the row does not plan again with half of
        // the combos in place.
        combo->setCurrentIndex(combo->findData(bill_.map.*(f.member)));
        h->addWidget(combo);
        mapping_ << combo;
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            // The whole map is built again from the combos, so a field set to （无） goes back to -1.
            ColumnMap m;
            for (int i = 0; i < mapping_.size(); ++i)
                m.*(fields[i].member) = mapping_[i]->currentData().toInt();
            applyColumnMap(bill_, m);
            replan();
        });
    }
    h->addStretch();
}

void ImportPreviewDialog::replan() {
    // The new plan is completed in fresh and moved over plan_ at the end, so an exception on the
    // way leaves the old plan and the table as they were.
    ui::guard(this, [this] {
        // Keeps the user's own choices of sub-category for lines that stay the same.
        QHash<QString, std::pair<store::EntryKind, qint64>> chosen;
        // Choices are remembered by the line's ref and not by its position, so they find their
        // line again in the fresh plan; a line whose ref has changed loses them.
        QSet<QString> anyway;
        for (const PlanLine& l : plan_.lines) {
            if (l.chosenByUser)
                chosen.insert(plan_.bill(l).ref, {plan_.bill(l).kind, l.categoryId});
            if (l.anyway)
                anyway.insert(plan_.bill(l).ref);
        }
        // planImport picks the member from memberName_, so the one chosen in the combo is carried
        // over by hand.
        const qint64 member = plan_.memberId;
        ImportPlan fresh = planImport(db_, bill_, memberName_, {}, plan_.accountId, plan_.moveChoices);
        fresh.memberId = member;
        for (int i = 0; i < fresh.lines.size(); ++i) {
            const BillLine& b = fresh.bill(i);
            if (anyway.contains(b.ref))
                fresh.importAnyway(i);
            const auto it = chosen.constFind(b.ref);
            // A choice is put back when the line is still the same kind and the category still has
            // a name. If a new column mapping turns an expense into income, its expense category
            // is dropped.
            if (it != chosen.constEnd() && it->first == b.kind &&
                fresh.categoryName(it->first, it->second).size() > 0)
                fresh.choose(i, it->second);
        }
        plan_ = std::move(fresh);
        model_->reload();
        refreshSummary();
    });
}

void ImportPreviewDialog::refreshSummary() {
    const ImportSummary s = summarize(plan_);
    QString text = summaryText(s);
    text.replace(0, 2, QStringLiteral("将导入"));
    summary_->setText(text);
}

void ImportPreviewDialog::fillCategoryCombo() {
    category_->clear();
    for (store::EntryKind k : {store::EntryKind::Expense, store::EntryKind::Income}) {
        const QString kindName = QString::fromUtf8(ui::textOf(k).caption);
        // Kind and id are stored as a pair in this order, which applyChosenCategory reads back.
        for (const SubCategory& c : plan_.categories(k))
            category_->addItem(QStringLiteral("%1 · %2 / %3").arg(kindName, c.parent, c.name),
                               QVariantList{int(k), c.id});
    }
}

// The result is a list of its own, so callers may change the plan while they walk through it.
QList<int> ImportPreviewDialog::selectedLines() const {
    QList<int> lines;
    const auto rows = table_->selectionModel()->selectedRows();
    for (const QModelIndex& i : rows)
        lines << filter_->mapToSource(i).row();
    return lines;
}

void ImportPreviewDialog::setLineFilter(LineFilter f) {
    filterCombo_->setCurrentIndex(filterCombo_->findData(int(f)));
    filter_->setLineFilter(f);
}

int ImportPreviewDialog::applyCategoryToSelection(store::EntryKind kind, qint64 categoryId) {
    QList<int> changed;
    for (int line : selectedLines()) {
        const PlanLine& l = plan_.lines[line];
        // Transfers, skipped lines and lines of the other kind are passed over. With 3 expenses
        // and 1 income selected, an expense category is given to 3 lines and 3 is returned.
        if (l.skip == SkipReason::None && !l.isTransfer() && plan_.bill(l).kind == kind) {
            plan_.choose(line, categoryId);
            changed << line;
        }
    }
    model_->linesChanged(changed);
    return changed.size();
}

int ImportPreviewDialog::importSelectionAnyway() {
    QList<int> changed;
    // importAnyway answers whether it took the line; the others stay as they were and are not
    // counted.
    for (int line : selectedLines())
        if (plan_.importAnyway(line))
            changed << line;
    model_->linesChanged(changed);
    refreshSummary();
    return changed.size();
}

int ImportPreviewDialog::moveSelectionTo(qint64 accountId) {
    int chosen = 0;
    for (int line : selectedLines()) {
        // The choice is stored under the line's key and not the line, so it reaches unselected
        // lines with the same key when the plan is made again. A line with an empty key is passed
        // over.
        const QString key = moveChoiceKey(plan_, plan_.lines[line]);
        if (key.isEmpty())
            continue;
        plan_.moveChoices.insert(key, accountId);
        ++chosen;
    }
    // Planning again waits until the loop is over, because it replaces the lines the loop reads;
    // the count is of selected lines, not of keys.
    if (chosen > 0)
        replan();
    return chosen;
}

void ImportPreviewDialog::applyChosenCategory() {
    const QVariantList data = category_->currentData().toList();
    if (data.size() != 2)
        return;
    const auto kind = static_cast<store::EntryKind>(data[0].toInt());
    if (applyCategoryToSelection(kind, data[1].toLongLong()) == 0)
        ui::msg::info(
            this, QStringLiteral("请先在列表中选择要导入的%1行。").arg(QString::fromUtf8(ui::textOf(kind).caption)));
}

void ImportPreviewDialog::openRules() {
    ImportRulesDialog dialog(db_, this);
    dialog.exec();
    // Plans again however the dialog was closed, so rules edited in it take effect on the lines
    // shown.
    replan();
}

void ImportPreviewDialog::reject() {
    // Cancel, Escape and the window's close button end up here, so none of them closes the dialog
    // during an import.
    if (!importing_)
        QDialog::reject();
}

std::optional<ImportSummary> ImportPreviewDialog::importNow() {
    std::optional<ImportSummary> result;
    // A second call during a running import returns without a result.
    if (importing_)
        return result;
    if (!account_->checkSelected(QStringLiteral("账户")) || !member_->checkSelected(QStringLiteral("家庭成员")))
        return result;
    if (const int unreadable = unreadableLines(plan_); unreadable > 0) {
        const QString ask = QStringLiteral("有 %1 行无法读取，仍然导入其余 %2 行？")
                                .arg(unreadable)
                                .arg(summarize(plan_).imported);
        if (!ui::msg::yesNo(this, ask, QStringLiteral("导入")))
            return result;
    }
    // From here on the preview takes no input: the import works on a copy of the plan, and the
    // controls stay still until it is over.
    importing_ = true;
    const ImportPlan frozen = plan_;
    // Disabling a direct child also disables what is inside it. The list is made before the
    // progress window exists, so that window stays usable.
    QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : std::as_const(controls))
        w->setEnabled(false);
    const bool done = ui::guard(this, [&] {
        ui::ProgressWindow progress(this, QStringLiteral("正在导入…"));
        result = runImport(db_, frozen, progress.callback());
    });
    // Runs after a failure too, so the user can correct something and try again.
    for (QWidget* w : std::as_const(controls))
        w->setEnabled(true);
    importing_ = false;
    // After a failure the dialog stays open and the caller gets no summary.
    if (!done) {
        result.reset();
        return result;
    }
    ui::msg::info(this, summaryText(*result));
    accept();
    return result;
}

} // namespace exchange
