#pragma once

// The contract between the program and its tools module other.dll. A module includes this header
// only; it links Qt, never the program's libraries.
//
// The module exports one C entry:
//
//     extern "C" LILI_TOOLS_EXPORT void InitDll(QApplication* app, QScreen* screen, QStyle* style,
//                                               lili::IQueryHost* host, QWidget* pageHost);
//
// The program calls it each time "工具大全" is clicked. The module shows its own content inside
// pageHost (as children of it) and runs its statements through host->OpenQuery.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

class QApplication;
class QScreen;
class QStyle;
class QWidget;

#define LILI_TOOLS_EXPORT Q_DECL_EXPORT

namespace lili {

// The rows of one statement: column names, then each row's values (null, integer, real or text;
// money columns as integers in ten-thousandths of a yuan).
struct QueryRows {
    QStringList columns;
    QList<QVariantList> rows;
};

// What the program offers the module. Interface identifier {9249873C-69D7-4FCE-B5A3-4AC475C0F936}.
class IQueryHost {
public:
    // Runs one statement on the program's connection and hands the rows back. An error of the
    // engine is thrown as std::exception whose what() is the engine's message in UTF-8.
    virtual QueryRows OpenQuery(const QString& sql) = 0;

protected:
    ~IQueryHost() = default; // the module never deletes the host
};

using InitDllFunction = void (*)(QApplication* app, QScreen* screen, QStyle* style, IQueryHost* host,
                                 QWidget* pageHost);

inline constexpr const char* InitDllName = "InitDll";

} // namespace lili
