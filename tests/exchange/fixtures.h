#pragma once

#include <QByteArray>
#include <QString>

// Bills in the layouts of the payment apps, banks and QIF, with made-up lines only.
namespace fixtures {

// Alipay, today's layout (GB18030 in the real file): preamble, header, rows padded with tabs,
// notes after the rows. Five lines: two expenses, one income, one 不计收支, one closed trade.
QString alipayNew();
// Alipay, the older layout with padded header cells and a footer.
QString alipayOld();
// WeChat Pay .csv (UTF-8 with BOM in the real file): four lines, one neutral ("/"), one fully refunded.
QString wechatCsv();
// The same four WeChat lines as an .xlsx workbook, the first line's time stored as a spreadsheet day.
QByteArray wechatXlsx();
// A bank's statement: semicolons, yyyyMMdd days, separate income and expense columns.
QString bankCsv();
// QIF with a bank section (one split purchase, one transfer) and an investment section.
QString qif();

} // namespace fixtures
