/*
 * Edits one template in a form and saves it through the template store. The constructor builds the
 * fields, sets defaults and, for an existing id, loads the stored template; validate checks the
 * form, and write collects it with current() and inserts or updates depending on editingId_. The
 * indexes of the kind, unit and end boxes are used directly as values, so the order of their items
 * must not change on its own. kindChanged and endChanged keep the dependent fields in step with
 * their boxes.
 */
#include "templatedialog.h"

#include "store/day.h"
#include "ui/amountfield.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace recurring {

namespace {
QComboBox* choices(QWidget* parent, const QString& name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

// Two or three fields side by side in one row of the form.
QWidget* row(QWidget* parent, const QList<QWidget*>& fields) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* f : fields) {
        f->setParent(w);
        l->addWidget(f);
    }
    l->addStretch(1);
    return w;
}
} // namespace

Tf_zhouqi_dialog::Tf_zhouqi_dialog(store::Database& db, qint64 editingId, QWidget* parent)
    : ui::RecordDialog(parent, editingId ? QStringLiteral("修改周期账目") : QStringLiteral("新增周期账目"),
                       QSize(498, 450)),
      db_(db), editingId_(editingId) {
    setObjectName(QStringLiteral("Tf_zhouqi_dialog"));
    kind_ = choices(panel(), QStringLiteral("kindBox"),
                    {QStringLiteral("收入"), QStringLiteral("支出"), QStringLiteral("转账")});
    category_ = choices(panel(), QStringLiteral("categoryBox"), {});
    member_ = new ui::LookupCombo(panel(), QStringLiteral("memberBox"));
    account_ = new ui::LookupCombo(panel(), QStringLiteral("accountBox"));
    toAccount_ = new ui::LookupCombo(panel(), QStringLiteral("toAccountBox"));
    amount_ = new ui::AmountField(panel(), 14, QStringLiteral("amountEdit"));
    note_ = new QLineEdit(panel());
    note_->setObjectName(QStringLiteral("noteEdit"));
    // Stays below the 255 characters that the check on z_other allows.
    note_->setMaxLength(250);
    every_ = new QSpinBox(panel());
    every_->setObjectName(QStringLiteral("everyBox"));
    // The same range as the check on z_every in the table.
    every_->setRange(1, 999);
    every_->setPrefix(QStringLiteral("每 "));
    every_->setAccessibleName(QStringLiteral("每几个周期"));
    unit_ = choices(panel(), QStringLiteral("unitBox"),
                    {QStringLiteral("天"), QStringLiteral("周"), QStringLiteral("月"), QStringLiteral("年")});
    unit_->setCurrentIndex(int(Unit::Month));
    unit_->setAccessibleName(QStringLiteral("周期单位"));
    first_ = new ui::DateField(panel(), QStringLiteral("firstDate"));
    first_->setDay(store::Clock::today());
    // endChanged, load, current and validate test these by index: 1 is an end day, 2 a count.
    end_ = choices(panel(), QStringLiteral("endBox"),
                   {QStringLiteral("一直重复"), QStringLiteral("到某日为止"), QStringLiteral("重复若干次")});
    end_->setAccessibleName(QStringLiteral("结束方式"));
    lastDay_ = new ui::DateField(panel(), QStringLiteral("lastDate"));
    lastDay_->setDay(store::Clock::today().addYears(1));
    lastDay_->setAccessibleName(QStringLiteral("最后一天"));
    times_ = new QSpinBox(panel());
    times_->setObjectName(QStringLiteral("timesBox"));
    times_->setRange(1, 9999);
    times_->setValue(12);
    times_->setSuffix(QStringLiteral(" 次"));
    times_->setAccessibleName(QStringLiteral("重复次数"));

    addRow(QStringLiteral("类  型："), kind_);
    addRow(QStringLiteral("分  类："), category_);
    addRow(QStringLiteral("成  员："), member_);
    addRow(QStringLiteral("账  户："), account_);
    addRow(QStringLiteral("转入账户："), toAccount_);
    addRow(QStringLiteral("金  额："), amount_);
    addRow(QStringLiteral("备  注："), note_);
    addRow(QStringLiteral("周  期："), row(panel(), {every_, unit_}));
    addRow(QStringLiteral("首次日期："), first_);
    addRow(QStringLiteral("结  束："), row(panel(), {end_, lastDay_, times_}));

    member_->fill(store::memberNames(db_));
    account_->fill(store::accountNames(db_));
    toAccount_->fill(store::accountNames(db_));
    // Set before the signals are connected, so the direct calls below do the first fill of the
    // categories and hide the unused end fields.
    kind_->setCurrentIndex(int(Kind::Expense));
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(end_, &QComboBox::currentIndexChanged, this, [this] { endChanged(); });
    kindChanged();
    endChanged();
    // If the template is gone, the defaults stay and editingId_ is kept, so saving makes
    // updateTemplate throw instead of adding a new template.
    if (editingId_)
        if (const auto t = loadTemplate(db_, editingId_))
            load(*t);
    amount_->setFocus();
}

void Tf_zhouqi_dialog::propose(const Template& draft) {
    // Makes write insert, even if the dialog was opened on an existing template.
    editingId_ = 0;
    load(draft);
    category_->setFocus();
}

void Tf_zhouqi_dialog::kindChanged() {
    const Kind kind = Kind(kind_->currentIndex());
    const bool transfer = kind == Kind::Transfer;
    // Income and expense have separate category lists, so the old choice is dropped. The items
    // carry their id as data, which load searches and current reads.
    category_->clear();
    if (!transfer)
        for (const store::NamedId& c :
             subCategoryChoices(db_, kind == Kind::Income ? store::EntryKind::Income : store::EntryKind::Expense))
            category_->addItem(c.name, c.id);
    category_->setEnabled(!transfer);
    member_->setEnabled(!transfer);
    toAccount_->setEnabled(transfer);
}

void Tf_zhouqi_dialog::endChanged() {
    lastDay_->setVisible(end_->currentIndex() == 1);
    times_->setVisible(end_->currentIndex() == 2);
}

void Tf_zhouqi_dialog::load(const Template& t) {
    const Fields& f = t.fields;
    // Comes first: a changed index runs kindChanged, which refills the category list that the next
    // line searches.
    kind_->setCurrentIndex(int(f.kind));
    // An id that is not in the list gives -1, no selection, which validate refuses unless this is
    // a transfer.
    category_->setCurrentIndex(category_->findData(f.categoryId));
    member_->selectId(f.memberId);
    account_->selectId(f.accountId);
    toAccount_->selectId(f.toAccountId);
    amount_->setValue(f.amount);
    note_->setText(f.note);
    every_->setValue(t.rule.every);
    unit_->setCurrentIndex(int(t.rule.unit));
    first_->setDay(t.rule.first);
    // A count wins over an end day, as in describe.
    end_->setCurrentIndex(t.rule.times ? 2 : t.rule.lastDay.isValid() ? 1 : 0);
    if (t.rule.lastDay.isValid())
        lastDay_->setDay(t.rule.lastDay);
    if (t.rule.times)
        times_->setValue(*t.rule.times);
}

// Reads the form without checking it: a missing choice becomes 0, and only the end field picked in
// endBox goes into the rule. validate has to pass before the result is fit to save.
Template Tf_zhouqi_dialog::current() const {
    Template t;
    t.id = editingId_;
    t.fields.kind = Kind(kind_->currentIndex());
    t.fields.categoryId = category_->currentData().toLongLong();
    // On a transfer this box is disabled but may still hold a member; bindTemplate stores 0 in
    // that case.
    t.fields.memberId = member_->selectedId().value_or(0);
    t.fields.accountId = account_->selectedId().value_or(0);
    t.fields.toAccountId = toAccount_->selectedId().value_or(0);
    t.fields.amount = amount_->value().value_or(store::Money());
    t.fields.note = note_->text();
    t.rule.every = every_->value();
    t.rule.unit = Unit(unit_->currentIndex());
    t.rule.first = first_->day();
    if (end_->currentIndex() == 1)
        t.rule.lastDay = lastDay_->day();
    if (end_->currentIndex() == 2)
        t.rule.times = times_->value();
    return t;
}

bool Tf_zhouqi_dialog::validate() {
    const bool transfer = Kind(kind_->currentIndex()) == Kind::Transfer;
    if (!transfer && category_->currentIndex() < 0)
        return refuse(category_, QStringLiteral("请选择分类小类！"));
    if (!transfer && !member_->checkSelected(QStringLiteral("家庭成员")))
        return false;
    if (!account_->checkSelected(QStringLiteral("账户")))
        return false;
    if (transfer && !toAccount_->checkSelected(QStringLiteral("账户")))
        return false;
    // Both accounts have passed checkSelected by now, so this compares two real choices.
    if (transfer && toAccount_->selectedId() == account_->selectedId())
        return refuse(toAccount_, QStringLiteral("转出账户和转入账户不能相同！"));
    if (amount_->isEmpty() || !amount_->value() || amount_->value()->isZero())
        return refuse(amount_, QStringLiteral("请输入金额！"));
    // An end day equal to the first day is accepted and gives one occurrence.
    if (end_->currentIndex() == 1 && lastDay_->day() < first_->day())
        return refuse(lastDay_, QStringLiteral("结束日期不能早于首次日期！"));
    return true;
}

void Tf_zhouqi_dialog::write() {
    const Template t = current();
    if (editingId_)
        updateTemplate(db_, t, store::Clock::today());
    else
        insertTemplate(db_, t, store::Clock::today());
}

void Tf_zhouqi_dialog::afterSaved() {
    ++savedCount_;
    editingId_ = 0; // a further save adds a new template
    // The fields not reset here keep their values, ready for a similar template.
    amount_->reset();
    note_->clear();
}

} // namespace recurring
