#include "reportprint.h"

#include "calc/reporthtml.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace tools {

void printReport(const Report& r, const QList<QImage>& charts, QPagedPaintDevice* device) {
    device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
    QTextDocument doc;
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(9);
    doc.setDefaultFont(font);
    QStringList names;
    for (int i = 0; i < charts.size(); ++i) {
        const QString name = QStringLiteral("chart%1.png").arg(i);
        doc.addResource(QTextDocument::ImageResource, QUrl(name), charts[i]);
        names << name;
    }
    doc.setHtml(reportHtml(r, names));
    doc.print(device);
}

QString writeReportPdf(const Report& r, const QList<QImage>& charts, const QString& path) {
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
        printReport(r, charts, &pdf);
    }
    if (QFile(path).size() == 0)
        return QStringLiteral("无法写入文件 %1。").arg(path);
    return {};
}

} // namespace tools
