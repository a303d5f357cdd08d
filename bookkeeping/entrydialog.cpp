/*
 * Edits one entry in a form and writes it as an insert or an update. The constructor fills the
 * member and account lists, then loads the entry if an id was given. The category lives in two
 * places, the field's text and chosenCategoryId_, which must change together; the picker supplies
 * both through choose(). write() reads the fields without checks of its own and counts on
 * validate(), and afterSaved() turns the dialog to a new entry.
 */
#include "entrydialog.h"
#include "categoryfield.h"
#include "categorypicker.h"
#include "entrykindtraits.h"
#include "entrystore.h"

#include "store/day.h"
#include "store/lookups.h"
#include "ui/amountfield.h"
#include "ui/appcontext.h"
#include "ui/datefield.h"
#include "ui/entrykindtext.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/pageregistry.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace bookkeeping {

namespace {
// Text that is empty or not a 64-bit whole number gives no id; for write() that means a new entry,
// for loadEntry() an error.
std::optional<qint64> idFromText(const QString& text) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

EntryDialog::EntryDialog(ui::AppContext& ctx, store::EntryKind kind, const QString& EditingEntryId,
                         const QString& EditingEntryCategoryName, QWidget* parent)
    : ui::RecordDialog(parent, QString::fromUtf8(traitsOf(kind).dialogCaption)), ctx_(ctx), kind_(kind),
      editingEntryId_(EditingEntryId) {
    const EntryKindTraits& traits = traitsOf(kind);
    setObjectName(QString::fromUtf8(traits.dialogClass));
    form()->setVerticalSpacing(5);

    date_ = new ui::DateField(panel(), QStringLiteral("sDateEdit2"));
    category_ = new CategoryField(panel());
    amount_ = new ui::AmountField(panel(), 14, QStringLiteral("sCalcEdit1"));
    checkTotalsIn(ctx_.db);
    member_ = new ui::LookupCombo(panel(), QStringLiteral("sDBLookupComboBox1"));
    account_ = new ui::LookupCombo(panel(), QStringLiteral("sDBLookupComboBox3"));
    note_ = new QLineEdit(panel());
    note_->setObjectName(QStringLiteral("sEdit2"));
    note_->setMaxLength(80);
    addRow(QStringLiteral("日  期："), date_);
    addRow(QStringLiteral("分  类："), category_);
    addRow(QStringLiteral("金  额："), amount_);
    addRow(QString::fromUtf8(traits.memberLabel), member_);
    addRow(QStringLiteral("账  户："), account_);
    addRow(QStringLiteral("备  注："), note_);

    // The frame's buttons were made first: put them after the fields in the Tab order.
    QWidget* order[] = {
        date_, category_, amount_, member_, account_, note_, closeButton(), saveAndContinueButton(), saveButton()};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    picker_ = new CategoryPicker(ctx, kind, this);
    picker_->setGeometry(224, 16, 257, 217);
    picker_->hide();

    connect(category_, &CategoryField::pickerRequested, this, [this] { ui::guard(this, [&] { openPicker(); }); });
    connect(category_, &CategoryField::pickerKeyPressed, this, [this] {
        ui::guard(this, [&] {
            // An open picker is not opened again, since open() would drop the typed filter and the
            // chosen top-level category.
            if (!picker_->isVisible())
                openPicker();
            picker_->focusList();
        });
    });
    // The picker covers the buttons: it closes as the focus goes anywhere else in the dialog.
    connect(qApp, &QApplication::focusChanged, picker_, [this](QWidget*, QWidget* now) {
        // now is null when the application loses the focus, and a widget of another window is not
        // a descendant of this dialog; the picker stays open in both cases.
        if (picker_->isVisible() && now && now != category_ && isAncestorOf(now) && !picker_->isAncestorOf(now))
            picker_->hide();
    });
    connect(picker_, &CategoryPicker::chosen, this, &EntryDialog::choose);
    connect(picker_, &CategoryPicker::createCategoryRequested, this,
            [this] { ui::guard(this, [&] { createCategory(); }); });

    fillChoices();
    if (!editingEntryId_.isEmpty()) {
        loadEntry();
        category_->choose(EditingEntryCategoryName);
    }
    date_->setFocus();
}

void EntryDialog::fillChoices() {
    member_->fill(store::memberNames(ctx_.db));
    account_->fill(store::accountNames(ctx_.db));
}

// Runs inside the constructor, so the exception for a vanished entry means that no dialog comes
// into being. The bookkeeping:: prefix is needed because this method hides the free function of
// the same name.
void EntryDialog::loadEntry() {
    const auto id = idFromText(editingEntryId_);
    const auto entry = id ? bookkeeping::loadEntry(ctx_.db, kind_, *id) : std::nullopt;
    if (!entry)
        throw store::DbError(QStringLiteral("这条记录已不存在，可能已被删除。"));
    note_->setText(entry->note);
    date_->setDay(entry->day);
    amount_->setValue(entry->amount);
    member_->selectId(entry->memberId);
    account_->selectId(entry->accountId); // an account deleted since shows nothing and must be chosen again
    chosenCategoryId_ = QString::number(entry->categoryId);
}

void EntryDialog::openPicker() {
    picker_->open();
}

// Esc closes an open picker only, back on the field.
void EntryDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && picker_->isVisible()) {
        closePicker();
        return;
    }
    ui::RecordDialog::keyPressEvent(e);
}

void EntryDialog::closePicker() {
    picker_->hide();
    category_->setFocus(Qt::PopupFocusReason); // not a new entry into the field: the picker stays shut
}

void EntryDialog::createCategory() {
    // the category subsystem's dialog, reached through the registry
    if (ctx_.registry) {
        // The registry returns a plain QWidget, which is run only if it is a QDialog; the
        // unique_ptr deletes it at the end of the block.
        std::unique_ptr<QWidget> dialog(
            ctx_.registry->create(QLatin1String(ui::textOf(kind_).addCategoryDialog), ctx_, this));
        if (auto* d = qobject_cast<QDialog*>(dialog.get()))
            d->exec();
    }
    // Reopening reloads the lists, so a category just created can be picked at once.
    openPicker();
}

void EntryDialog::choose(qint64 id, const QString& name) {
    category_->choose(name);
    chosenCategoryId_ = QString::number(id);
    // The focus moves first: hiding a widget that holds it would make Qt pass it on by the Tab
    // order.
    amount_->setFocus();
    picker_->hide();
}

bool EntryDialog::validate() {
    if (chosenCategoryId_.isEmpty()) {
        refuse(category_, QStringLiteral("请选择分类小类！"));
        if (!picker_->isVisible())
            openPicker(); // the field may have kept the focus, so entering it did not open the picker
        return false;
    }
    // The wrong text is kept for the message and the field put back, so that a second save can
    // pass: with A chosen and B shown, the message names B and the field shows A again.
    if (category_->differsFromChoice()) {
        const QString shown = category_->text();
        category_->choose(category_->chosenName());
        return refuse(category_,
                      QStringLiteral("分类栏中的“%1”不是所选的分类，已恢复为所选的分类，请核对后再保存。").arg(shown));
    }
    if (amount_->isEmpty() || !amount_->value())
        return refuse(amount_, QStringLiteral("请输入金额！"));
    // An empty list has no current item either, so it is tested first to ask for a member to be
    // added rather than chosen.
    if (member_->count() == 0)
        return refuse(member_, QStringLiteral("还没有家庭成员，请先在【用户设置】-【家庭成员】里添加！"));
    if (member_->currentIndex() < 0)
        return refuse(member_, QStringLiteral("请选择%1！").arg(QString::fromUtf8(traitsOf(kind_).memberColumn)));
    if (account_->count() == 0)
        return refuse(account_, QStringLiteral("还没有账户，请先在【账户信息】里添加账户！"));
    if (account_->currentIndex() < 0)
        return refuse(account_, QStringLiteral("请选择账户！"));
    return true;
}

// Needs validate() to have passed: the amount is dereferenced unchecked, and without a current
// item currentData() would give the id 0.
void EntryDialog::write() {
    const Entry e{chosenCategoryId_.toLongLong(),       *amount_->value(),
                  member_->currentData().toLongLong(),  note_->text(),
                  account_->currentData().toLongLong(), date_->day()};
    if (const auto id = idFromText(editingEntryId_))
        updateEntry(ctx_.db, kind_, *id, e);
    else
        insertEntry(ctx_.db, kind_, e);
}

void EntryDialog::afterSaved() {
    editingEntryId_.clear(); // any further save from this dialog adds a new entry
    amount_->reset();
    // validate() tests this id, not the field's text, so leaving it would let the next entry be
    // saved under the old category.
    chosenCategoryId_.clear();
    note_->clear();
    category_->choose(QString());
}

} // namespace bookkeeping
