#pragma once

#include "toolsapi/toolsmodule.h"
#include "store/money.h"

#include <QList>
#include <QString>

// The yearly and monthly income and expense report, read through the program's IQueryHost.
// Every table of it is one grouped statement over both the period and the same period a year
// earlier; the sums themselves are added up here with exact money.
namespace tools {

struct ReportPeriod {
    int year = 0;
    int month = 0;                              // 0: the whole year
    QString from, to, previousFrom, previousTo; // yyyy-MM-dd, inclusive

    QString title() const; // "2026年收支报表", "2026年3月收支报表"
    QString name() const;  // "2026年", "2026年3月"
    QString previousName() const;
};

ReportPeriod reportPeriod(int year, int month);

struct Comparison {
    store::Money current, previous;
    store::Money change() const { return current - previous; }
};

// The change in percent with one decimal, rounded half away from zero: "+12.5%", "-3.0%"; "—"
// when the earlier period had nothing.
QString changePercent(const Comparison& c);

struct CategoryLine {
    QString name;
    bool topLevel = false;
    Comparison amount;
};

struct MemberLine {
    QString name;
    Comparison income, expense;
};

struct TrendPoint {
    int key = 0; // month 1..12 for a year, day 1..31 for a month
    store::Money income, expense;
};

struct Report {
    ReportPeriod period;
    Comparison income, expense;
    QList<CategoryLine> incomeCategories, expenseCategories; // each top level, then its sub-categories
    QList<MemberLine> members, accounts;                     // in the order they were added, deleted ones last
    QList<TrendPoint> trend;                                 // every month (or day) of the period

    Comparison balance() const { return {income.current - expense.current, income.previous - expense.previous}; }
};

// The statements, for reading and for tests.
QString categoryStatement(bool income, const ReportPeriod& p);
enum class Dimension { Member, Account };
QString dimensionStatement(Dimension d, const ReportPeriod& p);
QString trendStatement(const ReportPeriod& p);

// Runs the statements; an engine error comes through as the host's std::exception.
Report buildReport(lili::IQueryHost& host, int year, int month);

} // namespace tools
