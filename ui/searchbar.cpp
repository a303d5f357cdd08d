/*
 * Fills a Toolbar with the list buttons and search inputs, placed from left to right in the order
 * of the constructor's calls. It runs no query itself: keyword(), start() and end() read the
 * controls at the moment of the call.
 */
#include "searchbar.h"
#include "listkeys.h"
#include "datefield.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

SearchBar::SearchBar(QWidget* parent) : Toolbar(parent) {
    // The Toolbar:: prefix is required: the getter SearchBar::addButton(), which takes no
    // arguments, hides the inherited function of the same name.
    add_ = Toolbar::addButton(QStringLiteral("增加"), QStringLiteral("sSpeedButton2"));
    edit_ = Toolbar::addButton(QStringLiteral("修改"), QStringLiteral("sSpeedButton4"));
    delete_ = Toolbar::addButton(QStringLiteral("删除"), QStringLiteral("sSpeedButton5"));
    addSpacing(12);
    auto* label = new QLabel(QStringLiteral("模糊查询："), this);
    keyword_ = new QLineEdit(this);
    keyword_->setObjectName(QStringLiteral("sEdit1"));
    keyword_->setMaxLength(50);
    keyword_->setMinimumWidth(80);
    keyword_->setAccessibleName(label->text());
    label->setBuddy(keyword_);
    Toolbar::addWidget(label);
    Toolbar::addWidget(keyword_);
    start_ = new DateField(this, QStringLiteral("sDateEdit1"));
    start_->setAccessibleName(QStringLiteral("开始日期"));
    auto* to = new QLabel(QStringLiteral("至"), this);
    end_ = new DateField(this, QStringLiteral("sDateEdit2"));
    end_->setAccessibleName(QStringLiteral("结束日期"));
    Toolbar::addWidget(start_);
    Toolbar::addWidget(to);
    Toolbar::addWidget(end_);
    search_ = Toolbar::addButton(QStringLiteral("查询"), QStringLiteral("sSpeedButton6"));
    search_->setProperty("primary", true);
    // Takes up the spare width, which keeps the controls packed to the left.
    addStretch();
    // Enter goes through the button's click(), so it does the same as a mouse click and nothing
    // while the button is disabled.
    connect(keyword_, &QLineEdit::returnPressed, search_, &QPushButton::click);
}

void SearchBar::bindKeys(QWidget* page, DataGrid* grid) { bindListKeys(page, grid, {add_, edit_, delete_, search_}); }

QString SearchBar::keyword() const { return keyword_->text(); }

QDate SearchBar::start() const { return start_->day(); }

QDate SearchBar::end() const { return end_->day(); }

void SearchBar::setRange(const QDate& start, const QDate& end) {
    start_->setDay(start);
    end_->setDay(end);
}

} // namespace ui
