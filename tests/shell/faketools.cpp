// A stand-in tools module: shows one label in the page host with a figure it asked the program for.
#include "toolsapi/toolsmodule.h"

#include <QLabel>
#include <QWidget>

#ifndef FAKE_TOOLS_LABEL
#define FAKE_TOOLS_LABEL "fakeTools"
#endif

extern "C" LILI_TOOLS_EXPORT void InitDll(QApplication* app, QScreen* screen, QStyle* style, lili::IQueryHost* host,
                                          QWidget* pageHost) {
    const lili::QueryRows rows = host->OpenQuery(QStringLiteral("SELECT count(*) AS n, 'ok' AS s FROM s_user"));
    auto* label = new QLabel(pageHost);
    label->setObjectName(QStringLiteral(FAKE_TOOLS_LABEL));
    label->setText(QStringLiteral("%1|%2|%3|%4")
                       .arg(rows.columns.join(QLatin1Char(',')))
                       .arg(rows.rows.value(0).value(0).toLongLong())
                       .arg(rows.rows.value(0).value(1).toString())
                       .arg(app && screen && style ? QStringLiteral("all") : QStringLiteral("missing")));
    label->show();
}
