#pragma once

#include "report.h"

#include <QStringList>

namespace tools {

// The report's text as one HTML page for printing and PDF: title, totals, the category, member
// and account tables (the charts are drawn beside it).
QString reportHtml(const Report& r);

// The table rows shared by the screen and the page: heading, then one row per line.
QStringList comparisonHeadings(const ReportPeriod& p);
QStringList comparisonCells(const Comparison& c);
// A category line; sub-categories indented under their top level.
QStringList categoryCells(const CategoryLine& l);
// The member and account tables: income and expense, each against the year before.
QStringList splitHeadings(const QString& first);
QStringList splitCells(const QString& name, const Comparison& income, const Comparison& expense);

} // namespace tools
