#pragma once

#include <QString>
#include <QWidget>


namespace ui {

class DataGrid;
class Toolbar;

// What a list page offers to the features other subsystems attach to it (the import and the
// export): its toolbar, its grid, the name its lists go by, and its search. Features reach a page
// only through this, never by the object names of its controls, so a page may rename or rearrange
// its controls freely.
class ListPage {
public:
    virtual Toolbar* listToolbar() const = 0;
    virtual DataGrid* listGrid() const = 0;
    // What an export of the list is called ("收入", "支出计划", ...).
    virtual QString listName() const = 0;
    // Runs the page's current search again, e.g. after entries were added behind its back.
    virtual void searchAgain() = 0;
    // Whether bills may be imported into what the page lists (income and expense entries).
    virtual bool takesBills() const { return false; }

protected:
    ~ListPage() = default;
};

// The list page `page` is, or null.
inline ListPage* listPageOf(QWidget* page) {
    return dynamic_cast<ListPage*>(page);
}

} // namespace ui
