/*
 * Builds the two-part frame of a calculator and the helpers its pages fill it with. A page adds
 * its lines, buttons and tables in its constructor; after that, each attempt ends either in
 * showError(), which wipes the previous result, or in a filled table and showNote(), which takes
 * the error line away. Tables are found through the widget tree and not through a list, while
 * buttons that need a result are kept in resultButtons_. The static table functions work on any
 * table with a heading in each column.
 */
#include "toolform.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tools {

ToolForm::ToolForm(const QString& inputsTitle, QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    auto* box = new QGroupBox(inputsTitle, this);
    box->setFixedWidth(270);
    auto* left = new QVBoxLayout(box);
    left->setContentsMargins(8, 14, 8, 8);
    form_ = new QFormLayout;
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form_->setHorizontalSpacing(6);
    form_->setVerticalSpacing(6);
    left->addLayout(form_);
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(6);
    left->addLayout(buttons_);
    // a refused input in red, an explanation of the result in the program's green: never one line
    // for both
    message_ = new QLabel(box);
    message_->setObjectName(QStringLiteral("toolMessage"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #C8372D;"));
    message_->hide();
    left->addWidget(message_);
    note_ = new QLabel(box);
    note_->setObjectName(QStringLiteral("toolNote"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #1F5A4D;"));
    note_->hide();
    left->addWidget(note_);
    // The stretch takes the spare height, which pushes the rule text to the bottom of the box.
    left->addStretch(1);
    rule_ = new QLabel(box);
    rule_->setWordWrap(true);
    rule_->setStyleSheet(QStringLiteral("color: #6B7C77;"));
    left->addWidget(rule_);
    outer->addWidget(box);

    results_ = new QVBoxLayout;
    results_->setSpacing(6);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("toolSummary"));
    summary_->setWordWrap(true);
    // Pages pass markup such as <b>, so plain text that may hold < or & has to be escaped before
    // it goes in.
    summary_->setTextFormat(Qt::RichText);
    summary_->setMinimumHeight(40);
    summary_->setStyleSheet(QStringLiteral("QLabel { background: #F1F7F5; border: 1px solid #C9DDD7; "
                                           "border-radius: 6px; padding: 6px; }"));
    results_->addWidget(summary_);
    outer->addLayout(results_, 1);
}

namespace {
// An empty line is hidden as well as cleared, so that it takes no room in the layout.
void setLine(QLabel* line, const QString& text) {
    line->setText(text);
    line->setVisible(!text.isEmpty());
}
} // namespace

// Nothing in this class enables the button again: the page does that once it has a result.
void ToolForm::needsResult(QPushButton* button) {
    resultButtons_ << button;
    button->setEnabled(false);
}

void ToolForm::showError(const QString& text, QWidget* field) {
    setLine(message_, text);
    setLine(note_, QString());
    summary_->clear();
    // The search goes through all levels below the form, so tables made with newTable() and placed
    // deeper are emptied too. The headings stay.
    for (QTableWidget* t : findChildren<QTableWidget*>())
        t->setRowCount(0);
    for (QPushButton* b : std::as_const(resultButtons_))
        b->setEnabled(false);
    if (field)
        field->setFocus();
}

// Call this after a success even without a note, since it is what removes an old error.
void ToolForm::showNote(const QString& text) {
    setLine(message_, QString());
    setLine(note_, text);
}

QString ToolForm::message() const {
    return message_->text();
}

QLineEdit* ToolForm::addLine(const QString& label, const char* objectName, const QString& placeholder) {
    // The form layout moves the line into the input box, which then owns it; findChildren() on the
    // page still reaches it.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    edit->setPlaceholderText(placeholder);
    addRow(label, edit);
    return edit;
}

void ToolForm::addRow(const QString& label, QWidget* field) {
    field->setAccessibleName(label);
    form_->addRow(label, field);
}

void ToolForm::addRow(QWidget* field) {
    form_->addRow(field);
}

QPushButton* ToolForm::addButton(const QString& text, const char* objectName, bool primary) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(objectName));
    b->setAccessibleName(text);
    b->setMinimumHeight(26);
    // Qt heeds the default button only inside a dialog. Elsewhere Return in a line does not press
    // it, and a page connects returnPressed itself, as TaxPage does.
    if (primary) {
        b->setProperty("primary", true);
        b->setDefault(true);
    }
    buttons_->addWidget(b);
    return b;
}

QTableWidget* ToolForm::addTable(const char* objectName, const QStringList& headings) {
    auto* t = newTable(objectName, headings, this);
    results_->addWidget(t, 1);
    return t;
}

// Only creates the table: the caller places it in a layout, as addTable() does.
QTableWidget* ToolForm::newTable(const char* objectName, const QStringList& headings, QWidget* parent) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(QLatin1String(objectName));
    t->setAccessibleName(QStringLiteral("表格：") + headings.join(QStringLiteral("，"))); // named by what it holds
    t->setColumnCount(headings.size());
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(22);
    // The call for all columns comes first, as it would overwrite the setting of column 0. Both
    // need the column count set above.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents); // names stay whole
    return t;
}

void ToolForm::setRule(const QString& text) {
    rule_->setText(text);
}

void ToolForm::fillTable(QTableWidget* table, const QList<QStringList>& rows, const QStringList& footer) {
    table->clearContents();
    // Twelve rows and a footer make 13, with the footer at index 12.
    table->setRowCount(rows.size() + (footer.isEmpty() ? 0 : 1));
    auto put = [table](int r, const QStringList& cells, bool bold) {
        // Cells beyond the last column are dropped. A short row leaves its remaining cells without
        // an item, which tableRecords() reads as empty text.
        for (int c = 0; c < cells.size() && c < table->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (bold) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(QColor(0xE4, 0xEF, 0xEB));
            }
            // The table owns the item from here and deletes it when its contents are cleared.
            table->setItem(r, c, item);
        }
    };
    for (int r = 0; r < rows.size(); ++r)
        put(r, rows[r], false);
    if (!footer.isEmpty())
        put(rows.size(), footer, true);
}

// Needs a heading item in every column, as newTable() sets them. A footer comes out as an ordinary
// last row.
QList<QStringList> ToolForm::tableRecords(const QTableWidget* table) {
    QList<QStringList> out;
    QStringList head;
    for (int c = 0; c < table->columnCount(); ++c)
        head << table->horizontalHeaderItem(c)->text();
    out << head;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c) {
            QString text = table->item(r, c) ? table->item(r, c)->text() : QString();
            // "1,234.50" becomes "1234.50". Column 0 holds names and keeps its commas.
            if (c > 0) // plain numbers, so that spreadsheets read them as numbers
                text.remove(QLatin1Char(','));
            row << text;
        }
        out << row;
    }
    return out;
}

} // namespace tools
