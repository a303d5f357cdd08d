#pragma once

#include "calc/report.h"

#include <QImage>
#include <QList>

class QPagedPaintDevice;

namespace tools {

// Lays the report out on A4 pages of the device (a QPdfWriter or a QPrinter), charts last.
void printReport(const Report& r, const QList<QImage>& charts, QPagedPaintDevice* device);

// Writes the report as a PDF whose document title is the report's title; returns the error text,
// empty on success.
QString writeReportPdf(const Report& r, const QList<QImage>& charts, const QString& path);

} // namespace tools
