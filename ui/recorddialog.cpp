/*
 * Builds the common window of the record dialogs and carries one save attempt from the click to
 * its result. Both save buttons end in saveRecord(), which runs the field checks, the subclass's
 * validate() and its write() inside guard(), then sets saved_. The checks find date and amount
 * fields by searching the dialog's children, so a field takes part by being a descendant, whether
 * or not addRow() placed it. Rows can be added once the constructor has made form_, and
 * showEvent() goes through them in that order to place the focus.
 */
#include "recorddialog.h"
#include "amountfield.h"
#include "datefield.h"
#include "guard.h"
#include "messages.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/amountlimit.h"

#include <algorithm>

namespace ui {

RecordDialog::RecordDialog(QWidget* parent, const QString& caption, QSize clientSize) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(clientSize);
    setProperty("role", QStringLiteral("record"));
    savedMessage_ = QString::fromUtf8(msg::SavedText);

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("sPanel1"));
    // No layout manages the panel, so its geometry is set by hand; this holds because the window's
    // size is fixed.
    panel_->setGeometry(0, 0, clientSize.width(), clientSize.height());

    form_ = new QFormLayout;
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form_->setHorizontalSpacing(8);
    form_->setVerticalSpacing(8);
    form_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    closeButton_ = new QPushButton(QStringLiteral("关闭"), panel_);
    closeButton_->setObjectName(QStringLiteral("sSpeedButton5"));
    continueButton_ = new QPushButton(QStringLiteral("保存并继续添加"), panel_);
    continueButton_->setObjectName(QStringLiteral("sSpeedButton2"));
    saveButton_ = new QPushButton(QStringLiteral("保存"), panel_);
    saveButton_->setObjectName(QStringLiteral("sSpeedButton4"));
    for (QPushButton* b : {closeButton_, continueButton_, saveButton_}) {
        b->setAccessibleName(b->text());
        // Push buttons in a QDialog are auto-default, so Enter in a field could click one of them;
        // this stops it.
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        b->setCursor(Qt::PointingHandCursor);
    }
    closeButton_->setMinimumWidth(80);
    continueButton_->setMinimumWidth(130);
    saveButton_->setMinimumWidth(80);
    saveButton_->setProperty("primary", true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    buttons->addWidget(continueButton_);
    buttons->addWidget(saveButton_);
    buttons->addStretch(1);

    auto* outer = new QVBoxLayout(panel_);
    outer->setContentsMargins(40, 18, 40, 14);
    outer->addLayout(form_);
    outer->addStretch(1);
    outer->addLayout(buttons);

    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    // The result is dropped here: the dialog stays open whether the save succeeds or not.
    connect(continueButton_, &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        if (saveRecord())
            accept();
    });
}

void RecordDialog::addRow(const QString& label, QWidget* field) {
    auto* l = new QLabel(label, panel_);
    l->setBuddy(field);
    field->setAccessibleName(label);
    form_->addRow(l, field);
}

void RecordDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // focusWidget() also reports a focus requested before the window was shown, so a field chosen
    // by a subclass is kept.
    QWidget* now = focusWidget();
    if (now && !qobject_cast<QAbstractButton*>(now))
        return;
    for (int row = 0; row < form_->rowCount(); ++row) {
        QLayoutItem* item = form_->itemAt(row, QFormLayout::FieldRole);
        QWidget* field = item ? item->widget() : nullptr;
        // A row whose field cell is empty or holds a nested layout gives no widget and is passed
        // over.
        if (!field || !field->isEnabled() || field->isHidden())
            continue;
        // Tests one bit: Qt::StrongFocus contains TabFocus and passes, Qt::ClickFocus does not.
        if (!(field->focusPolicy() & Qt::TabFocus)) {
            // a row of several controls: its first one that takes the focus
            const auto inside = field->findChildren<QWidget*>();
            auto it = std::find_if(inside.begin(), inside.end(), [](QWidget* w) {
                return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden();
            });
            if (it == inside.end())
                continue;
            field = *it;
        }
        field->setFocus(Qt::TabFocusReason);
        return;
    }
}

// The constant result lets validate() refuse in one statement: return refuse(field, text).
bool RecordDialog::refuse(QWidget* field, const QString& text) {
    msg::info(this, text);
    field->setFocus();
    return false;
}

// Stops at the first problem, dates before amounts, so an attempt reports at most one bad field.
bool RecordDialog::fieldsValid() {
    for (DateField* f : findChildren<DateField*>()) {
        const QString problem = f->problem();
        if (!problem.isEmpty()) {
            msg::info(this, problem);
            f->setFocus();
            return false;
        }
    }
    for (AmountField* f : findChildren<AmountField*>()) {
        const QString problem = f->problem();
        if (!problem.isEmpty()) {
            // Both texts go into a single arg() call, so a "%2" typed into the field is not taken
            // for a placeholder.
            msg::info(this, QStringLiteral("“%1”不是有效的金额：%2").arg(f->text(), problem));
            f->setFocus();
            f->selectAll();
            return false;
        }
    }
    return true;
}

bool RecordDialog::saveRecord() {
    saved_ = false;
    bool written = false;
    // A return in the lambda leaves only the lambda; written is set as its last step and tells
    // whether the whole sequence ran.
    guard(this, [&] {
        if (!fieldsValid() || !validate())
            return;
        if (totalsDb_) {
            store::Money added;
            for (AmountField* f : findChildren<AmountField*>()) {
                const store::Money m = f->value().value_or(store::Money());
                // Magnitudes are summed so that opposite signs cannot cancel: 30 and -20 ask for
                // room for 50. A field without a value counts as zero.
                added += m < store::Money() ? -m : m;
            }
            store::checkRoomForAmount(*totalsDb_, added);
        }
        write();
        written = true;
    });
    if (!written)
        return false;
    // Set before the message and the hook, so afterSaved() already sees lastSaveSucceeded() as
    // true.
    saved_ = true;
    msg::info(this, savedMessage_);
    afterSaved();
    return true;
}

} // namespace ui
