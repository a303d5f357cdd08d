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
//
// Version 2 adds what a newer program offers beyond statements. A module that can use it also
// exports
//
//     extern "C" LILI_TOOLS_EXPORT void InitDll2(QApplication* app, QScreen* screen, QStyle* style,
//                                                lili::IQueryHost2* host, QWidget* pageHost);
//
// and the program calls InitDll2 instead of InitDll when the module has it. An older program
// only knows InitDll, so a newer module keeps exporting it and works without the additions there.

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

// A monthly expense the module proposes to the program's 周期记账, e.g. a loan's instalment.
struct MonthlyExpenseOffer {
    qint64 amount = 0; // each payment, in ten-thousandths of a yuan
    int months = 0;    // how many payments
    QString note;      // the note each entry carries
};

// Version 2 of what the program offers the module.
class IQueryHost2 : public IQueryHost {
public:
    // Opens the program's dialog for a new recurring expense, filled with the offer (every month,
    // `months` times), for the user to choose the category, member and account and to save.
    // Returns true when the user saved it, false when the dialog was closed without saving.
    virtual bool OfferMonthlyExpense(const MonthlyExpenseOffer& offer, QWidget* parent) = 0;

protected:
    ~IQueryHost2() = default;
};

using InitDll2Function = void (*)(QApplication* app, QScreen* screen, QStyle* style, IQueryHost2* host,
                                  QWidget* pageHost);

inline constexpr const char* InitDll2Name = "InitDll2";

} // namespace lili
