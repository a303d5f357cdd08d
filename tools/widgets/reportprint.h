#pragma once

#include "calc/report.h"

class QPagedPaintDevice;

namespace tools {

// Lays the report out on A4 pages of the device (a QPdfWriter or a QPrinter): the tables, then
// the charts drawn inside the same printable rectangle, and the page numbers.
void printReport(const Report& r, QPagedPaintDevice* device);

// Writes the report as a PDF whose document title is the report's title; returns the error text,
// empty on success.
QString writeReportPdf(const Report& r, const QString& path);

} // namespace tools
