#pragma once

#include "ui/datagrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// Small helpers for driving the bookkeeping screens by their widgets' object names.
namespace screen {

template <typename T> T* child(QObject* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no widget %s", name);
    return c;
}

inline void click(QObject* w, const char* button) {
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

inline bool showActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// The grid's values of one field, top to bottom (all rows fetched).
inline QStringList fieldTexts(ui::DataGrid* grid, const QString& field) {
    grid->model()->fetchAll();
    QStringList list;
    for (int r = 0; r < grid->rowCount(); ++r)
        list << grid->model()->text(r, field);
    return list;
}

// What the grid shows in one column, top to bottom.
inline QStringList shown(ui::DataGrid* grid, int column) {
    grid->model()->fetchAll();
    QStringList list;
    for (int r = 0; r < grid->rowCount(); ++r)
        list << grid->model()->data(grid->model()->index(r, column)).toString();
    return list;
}

inline void clickRow(ui::DataGrid* grid, int row) {
    QTableView* v = grid->view();
    const QModelIndex i = grid->model()->index(row, v->horizontalHeader()->logicalIndexAt(5));
    v->scrollTo(i);
    const QPoint p = v->visualRect(i).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
}

inline int rowNamed(ui::DataGrid* grid, const QString& name) {
    return int(fieldTexts(grid, QStringLiteral("f_name")).indexOf(name));
}

} // namespace screen
