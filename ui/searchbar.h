#pragma once

#include "toolbar.h"

#include <QDate>

class QLineEdit;
class QPushButton;

namespace ui {

class DataGrid;
class DateField;

// The toolbar of the list pages that search by a date range and a keyword: "增加" (sSpeedButton2),
// "修改" (sSpeedButton4), "删除" (sSpeedButton5), "模糊查询：" with the keyword edit sEdit1 (at most
// 50 characters), the start date sDateEdit1, the end date sDateEdit2 and "查询" (sSpeedButton6).
class SearchBar : public Toolbar {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent);

    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* searchButton() const { return search_; }
    QLineEdit* keywordEdit() const { return keyword_; }
    DateField* startDate() const { return start_; }
    DateField* endDate() const { return end_; }

    // The list keys of `page` (Ctrl+N, Delete, F5) for these buttons over `grid`.
    void bindKeys(QWidget* page, DataGrid* grid);

    QString keyword() const; // as typed, not trimmed
    QDate start() const;
    QDate end() const;
    void setRange(const QDate& start, const QDate& end);

private:
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* search_;
    QLineEdit* keyword_;
    DateField* start_;
    DateField* end_;
};

} // namespace ui
