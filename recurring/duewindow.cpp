/*
 * Shows the due occurrences as table lines to record or skip, and the reminders below them as rows
 * to dismiss. A line has the same index in lines_, in the table and in its button handlers, so
 * handled lines are hidden and not removed. Recording and skipping go to the store first and then
 * to lineHandled(), which marks the line and has updateState() work out the buttons and counts
 * again. Reminder rows are built in batches, driven by the scroll bar.
 */
#include "duewindow.h"

#include "store/day.h"
#include "ui/amountfield.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace recurring {

namespace {
// The table's column numbers; the header labels and the column count in the constructor must keep
// to this order.
enum Col { DayCol, AmountCol, WhatCol, ActionCol };
constexpr qsizetype ReminderRowsAtOnce = 30;
constexpr qsizetype ShownReminders = 6; // the height of the list, in lines

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an amount
    // field could then click one.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

DueWindow::DueWindow(store::Database& db, const QList<Occurrence>& due, const Reminders& reminders,
                     Writer write, QWidget* parent)
    : QDialog(parent), db_(db), write_(std::move(write)), reminders_(reminders) {
    setObjectName(QStringLiteral("DueWindow"));
    resize(720, 460);
    dueHeading_ = heading(QStringLiteral("到期的周期账目"), this);
    table_ = new QTableWidget(int(due.size()), 4, this);
    table_->setObjectName(QStringLiteral("dueTable"));
    table_->setAccessibleName(QStringLiteral("到期的周期账目"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("日期"), QStringLiteral("金额"), QStringLiteral("内容"), QStringLiteral("操作")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->horizontalHeader()->setSectionResizeMode(WhatCol, QHeaderView::Stretch);
    table_->setColumnWidth(DayCol, 90);
    table_->setColumnWidth(AmountCol, 100);
    table_->setColumnWidth(ActionCol, 130);
    for (int i = 0; i < due.size(); ++i) {
        Line line{due[i]};
        table_->setItem(i, DayCol, new QTableWidgetItem(store::dayText(line.occurrence.day)));
        table_->setItem(i, WhatCol, new QTableWidgetItem(line.occurrence.description));
        line.amount = new ui::AmountField(table_, 14, QStringLiteral("amount%1").arg(i));
        line.amount->setValue(line.occurrence.fields.amount);
        line.amount->setAccessibleName(QStringLiteral("%1 的金额").arg(store::dayText(line.occurrence.day)));
        table_->setCellWidget(i, AmountCol, line.amount);
        auto* actions = new QWidget(table_);
        auto* row = new QHBoxLayout(actions);
        row->setContentsMargins(2, 0, 2, 0);
        line.record = button(QStringLiteral("记账"), QStringLiteral("record%1").arg(i), actions);
        line.skip = button(QStringLiteral("跳过"), QStringLiteral("skip%1").arg(i), actions);
        const QString which = QStringLiteral("%1 %2").arg(store::dayText(line.occurrence.day), line.occurrence.description);
        line.record->setAccessibleName(QStringLiteral("记账：%1").arg(which));
        line.skip->setAccessibleName(QStringLiteral("跳过：%1").arg(which));
        row->addWidget(line.record);
        row->addWidget(line.skip);
        table_->setCellWidget(i, ActionCol, actions);
        // The handlers capture the index and not the local line, which is only copied into lines_
        // below. recordLine() has its own guard, while skipLine() needs one around it.
        connect(line.record, &QPushButton::clicked, this, [this, i] { recordLine(i); });
        connect(line.skip, &QPushButton::clicked, this, [this, i] { ui::guard(this, [&] { skipLine(i); }); });
        lines_.append(line);
    }

    // "提醒" may hold hundreds of lines (an old book's overdue loans): they are put into words and
    // built a few dozen at a time, more as the list is scrolled to its end
    auto* reminderHeading = heading(QStringLiteral("提醒"), this);
    reminderArea_ = new QScrollArea(this);
    reminderArea_->setObjectName(QStringLiteral("reminderArea"));
    reminderArea_->setAccessibleName(QStringLiteral("提醒"));
    reminderArea_->setFrameShape(QFrame::NoFrame);
    reminderArea_->setWidgetResizable(true);
    reminderArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* reminderList = new QWidget(reminderArea_);
    reminderLayout_ = new QVBoxLayout(reminderList);
    reminderLayout_->setContentsMargins(0, 0, 0, 0);
    reminderArea_->setWidget(reminderList);
    // the lines sit on the window's own background, as without the scrolling
    reminderArea_->viewport()->setAutoFillBackground(false);
    reminderList->setAutoFillBackground(false);
    // Needs the area's widget and reminderLayout_ in place. The first batch is built here because
    // the height below is measured on a real row.
    addReminderRows();
    if (!reminderRows_.isEmpty()) {
        // Room for at most six rows and the gaps between them: 2 reminders give 2 row heights and
        // 1 spacing, 50 give 6 and 5. The first row's size hint stands for the others.
        const int shown = int(qMin<qsizetype>(reminderRows_.size(), ShownReminders));
        reminderArea_->setFixedHeight(shown * reminderRows_.first()->sizeHint().height() +
                                      (shown - 1) * reminderLayout_->spacing());
    }
    const auto moreAtEnd = [this] {
        const QScrollBar* bar = reminderArea_->verticalScrollBar();
        // True once no more than a page is left below the visible part: with a maximum of 900 and
        // a page step of 150, from 750 on.
        if (bar->value() >= bar->maximum() - bar->pageStep())
            addReminderRows();
    };
    connect(reminderArea_->verticalScrollBar(), &QScrollBar::valueChanged, this, moreAtEnd);
    // The range also changes without scrolling: dismissed rows shrink it, which may call for more
    // rows, and new rows enlarge it, which runs the check again. This settles when more than a
    // page lies below or when no reminders are left to build.
    connect(reminderArea_->verticalScrollBar(), &QScrollBar::rangeChanged, this, moreAtEnd);
    reminderHeading->setVisible(!reminders_.isEmpty());
    reminderArea_->setVisible(!reminders_.isEmpty());

    recordAll_ = button(QStringLiteral("全部记账"), QStringLiteral("recordAllButton"), this);
    auto* later = button(QStringLiteral("以后再说"), QStringLiteral("laterButton"), this);
    connect(recordAll_, &QPushButton::clicked, this, [this] { recordAll(); });
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(recordAll_);
    buttons->addWidget(later);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dueHeading_);
    layout->addWidget(table_, 1);
    layout->addWidget(reminderHeading);
    layout->addWidget(reminderArea_);
    layout->addLayout(buttons);
    // Comes after the widgets and lines_ are complete, since it reads the lines and writes to the
    // heading and to recordAll_.
    updateState();
    if (!lines_.isEmpty())
        lines_.first().amount->setFocus();
}

int DueWindow::openCount() const {
    return int(std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return !l.handled; }));
}

// Returns true if the line is now recorded or was handled before, and false if it stays open;
// recordAll() relies on this to know when to stop.
bool DueWindow::recordLine(int line) {
    Line& l = lines_[line];
    if (l.handled)
        return true;
    bool done = false;
    ui::guard(this, [&] {
        const QString problem = l.amount->problem();
        // A problem reported by the field is shown in its own words; an empty or zero amount
        // without one gets the general text. Either way the focus goes to the field and the line
        // stays open.
        if (!problem.isEmpty() || !l.amount->value() || l.amount->value()->isZero()) {
            ui::msg::info(this, problem.isEmpty() ? QStringLiteral("请输入金额！") : problem);
            l.amount->setFocus();
            return;
        }
        recordOccurrence(db_, l.occurrence, *l.amount->value(), write_);
        // Reached only when recordOccurrence() has returned, so a failure there does not mark the
        // line as handled.
        done = true;
    });
    if (done)
        lineHandled(line);
    return done;
}

void DueWindow::skipLine(int line) {
    if (lines_[line].handled)
        return;
    // If this throws, the line stays open and the exception passes to the caller.
    skipOccurrence(db_, lines_[line].occurrence);
    lineHandled(line);
}

void DueWindow::recordAll() {
    // recordLine() does not check a template's order itself, so going from the top matters: the
    // list is oldest first. Stopping at the first line that stays open keeps later occurrences
    // from overtaking it; lines recorded before it remain recorded.
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_[i].handled && !recordLine(i))
            return;
}

void DueWindow::addReminderRows() {
    // Rows are built in the order of reminders_ and never taken out, so their count is the next
    // index. With 70 reminders the calls build 0 to 29, 30 to 59 and 60 to 69, and after that
    // nothing.
    const qsizetype from = reminderRows_.size();
    const qsizetype to = qMin(reminders_.size(), from + ReminderRowsAtOnce);
    QWidget* list = reminderArea_->widget();
    for (qsizetype n = from; n < to; ++n) {
        const int i = int(n);
        const QString line = reminders_.at(i).text;
        auto* rowWidget = new QWidget(list);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(line, rowWidget);
        text->setObjectName(QStringLiteral("reminder%1").arg(i));
        auto* dismiss = button(QStringLiteral("不再提醒"), QStringLiteral("dismiss%1").arg(i), rowWidget);
        dismiss->setAccessibleName(QStringLiteral("不再提醒：%1").arg(line));
        row->addWidget(text, 1);
        row->addWidget(dismiss);
        reminderLayout_->addWidget(rowWidget);
        reminderRows_.append(rowWidget);
        connect(dismiss, &QPushButton::clicked, this, [this, i] { ui::guard(this, [&] { dismissLine(i); }); });
    }
}

void DueWindow::dismissLine(int line) {
    dismissReminder(db_, reminders_.at(line));
    if (line < reminderRows_.size())
        reminderRows_[line]->hide();
}

void DueWindow::lineHandled(int line) {
    // Must be set before updateState(), which passes over handled lines both when it enables
    // buttons and when it counts.
    lines_[line].handled = true;
    table_->setRowHidden(line, true);
    updateState();
}

void DueWindow::updateState() {
    // a template's occurrences go in order: only its earliest open one can be recorded or skipped
    QSet<qint64> seen;
    for (Line& l : lines_) {
        if (l.handled)
            continue;
        // With open lines A1, B1, A2 of templates A and B, A1 and B1 are enabled and A2 is not.
        // Once A1 is handled it is passed over before its template enters the set, so A2 becomes
        // the first and is enabled.
        const bool first = !seen.contains(l.occurrence.templateId);
        seen.insert(l.occurrence.templateId);
        l.record->setEnabled(first);
        l.skip->setEnabled(first);
    }
    const int open = openCount();
    setWindowTitle(open ? QStringLiteral("到期的周期账目（%1 笔）").arg(open) : QStringLiteral("到期的周期账目"));
    dueHeading_->setText(open ? QStringLiteral("到期的周期账目：%1 笔待确认").arg(open)
                              : QStringLiteral("到期的周期账目：没有待确认的账目"));
    recordAll_->setEnabled(open > 0);
}

} // namespace recurring
