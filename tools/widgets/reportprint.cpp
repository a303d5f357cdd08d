#include "reportprint.h"

#include "calc/reporthtml.h"
#include "reportcharts.h"

#include <QAbstractAxis>
#include <QAbstractTextDocumentLayout>
#include <QBarCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPieSlice>
#include <QTextBlock>
#include <QTextDocument>
#include <QValueAxis>
#include <algorithm>

namespace tools {

namespace {

// The page is laid out in pixels of 96 to the inch, whatever the screen or the printer, and the
// painter scales that to the device: text and charts then share one measure.
constexpr qreal LayoutDpi = 96;
constexpr qreal Gap = 16;          // before each chart
constexpr qreal FooterHeight = 24; // the page number, inside the printable area

QFont inLayoutPixels(QFont f, qreal grow = 1) {
    const qreal px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * LayoutDpi / 72;
    f.setPixelSize(qMax(1, qRound(px * grow)));
    return f;
}

// A point size would be turned into pixels at the device's resolution and then scaled once more
// by the painter: give every text of the chart its size in layout pixels instead. `grow` enlarges
// all but the category labels, for a chart that is scaled down to fit them.
void sizeFonts(QChart* chart, qreal grow) {
    chart->setTitleFont(inLayoutPixels(chart->titleFont(), grow));
    chart->legend()->setFont(inLayoutPixels(chart->legend()->font(), grow));
    for (QAbstractAxis* a : chart->axes()) {
        a->setLabelsFont(inLayoutPixels(a->labelsFont(), qobject_cast<QBarCategoryAxis*>(a) ? 1 : grow));
        a->setTitleFont(inLayoutPixels(a->titleFont(), grow));
    }
    for (QAbstractSeries* s : chart->series())
        if (auto* pie = qobject_cast<QPieSeries*>(s))
            for (QPieSlice* slice : pie->slices())
                slice->setLabelFont(inLayoutPixels(slice->labelFont(), grow));
}

// A share of nothing: no page for it.
bool emptyPie(const QChart* chart) {
    const auto series = chart->series();
    const auto* pie = series.isEmpty() ? nullptr : qobject_cast<const QPieSeries*>(series.first());
    return pie && pie->count() == 0;
}

// The width a chart needs for every label under its bars: Qt Charts cuts a label down to "..."
// once the slot of its category is narrower than the label and its padding.
qreal neededWidth(const QChart* chart) {
    qreal need = 0;
    for (QAbstractAxis* a : chart->axes(Qt::Horizontal))
        if (auto* x = qobject_cast<QBarCategoryAxis*>(a)) {
            const QFontMetricsF fm(x->labelsFont());
            qreal widest = 0;
            for (const QString& c : x->categories())
                widest = std::max(widest, fm.horizontalAdvance(c));
            need += (x->count() + 1) * (widest + 12);
        }
    for (QAbstractAxis* a : chart->axes(Qt::Vertical))
        if (auto* y = qobject_cast<QValueAxis*>(a))
            need += QFontMetricsF(y->labelsFont()).horizontalAdvance(QString::number(y->max(), 'f', 0)) + 40;
    return need;
}

struct PlacedChart {
    QChart* chart;
    int page;
    QRectF rect; // on the page, in layout pixels
};

} // namespace

void printReport(const Report& r, QPagedPaintDevice* device) {
    device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
    QPainter painter(device);
    if (!painter.isActive())
        return;
    // the painter's origin is the printable rectangle's corner, its size the device's
    const qreal scale = device->logicalDpiX() / LayoutDpi;
    const qreal width = device->width() / scale;
    const qreal bodyHeight = device->height() / scale - FooterHeight;

    QImage measure(1, 1, QImage::Format_RGB32);
    measure.setDotsPerMeterX(qRound(LayoutDpi / 0.0254));
    measure.setDotsPerMeterY(qRound(LayoutDpi / 0.0254));
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&measure);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(9);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(reportHtml(r));
    doc.setPageSize(QSizeF(width, bodyHeight));

    // the charts as wide as the text, after the tables, each whole on one page
    QGraphicsScene scene; // owns the charts
    QList<PlacedChart> charts;
    const qreal end = doc.documentLayout()->blockBoundingRect(doc.lastBlock()).bottom();
    int page = int(end / bodyHeight);
    qreal y = end - page * bodyHeight;
    for (QChart* chart : {newTrendChart(r), newShareChart(r, true), newShareChart(r, false)}) {
        if (emptyPie(chart)) {
            delete chart;
            continue;
        }
        scene.addItem(chart);
        sizeFonts(chart, 1);
        if (const qreal need = neededWidth(chart); need > width)
            sizeFonts(chart, need / width); // the titles as large as the other charts' on paper
        const qreal height = charts.isEmpty() ? width * 0.5 : width * 0.42;
        y += Gap;
        if (y + height > bodyHeight) {
            ++page;
            y = 0;
        }
        // laid out as wide as its labels need and scaled down to the text's width; one below the other
        // in the scene, so that each is drawn alone
        const qreal wide = std::max(width, neededWidth(chart));
        chart->setGeometry(0, charts.size() * 2000.0, wide, height * wide / width);
        chart->layout()->activate();
        charts << PlacedChart{chart, page, QRectF(0, y, width, height)};
        y += height;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int pages = std::max(doc.pageCount(), page + 1);

    QFont footer = inLayoutPixels(font);
    footer.setPixelSize(footer.pixelSize() - 1);
    painter.scale(scale, scale);
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            device->newPage();
        if (p < doc.pageCount()) {
            painter.save();
            painter.translate(0, -p * bodyHeight);
            doc.drawContents(&painter, QRectF(0, p * bodyHeight, width, bodyHeight));
            painter.restore();
        }
        for (const PlacedChart& c : charts)
            if (c.page == p) {
                painter.save();
                painter.setClipRect(c.rect);
                scene.render(&painter, c.rect, c.chart->geometry());
                painter.restore();
            }
        painter.setFont(footer);
        painter.setPen(QColor(0x6B, 0x7C, 0x77));
        painter.drawText(QRectF(0, bodyHeight, width, FooterHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(pages));
    }
}

QString writeReportPdf(const Report& r, const QString& path) {
    // QPdfWriter itself says nothing when the file cannot be written: try it first
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return QStringLiteral("无法写入文件 %1：%2").arg(path, probe.errorString());
    probe.close();
    {
        QPdfWriter pdf(path);
        pdf.setTitle(r.period.title());
        pdf.setCreator(QStringLiteral("栎栎理财软件 工具大全"));
        pdf.setResolution(300);
        printReport(r, &pdf);
    }
    if (QFile(path).size() == 0)
        return QStringLiteral("无法写入文件 %1。").arg(path);
    return {};
}

} // namespace tools
