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

// One month of one family, made up, for lines that two sources describe. Accounts: 招商银行 (the
// debit card, 5,000.00 at the start of the month), 余额宝, 微信零钱, 零钱通, 信用卡.
// The Alipay bill, paid from the card: three payments (two equal ones on one day), 余额宝 in and
// out, a credit-card repayment.
QString monthAlipay();
// The card's statement (GB18030 in the real file) with its opening and closing balance: the same
// payments and moves from the bank's side, a salary, interest and the 零钱提现 arriving.
QString monthCard();
// The WeChat bill, paid from 零钱: a payment, a red packet, 零钱提现 to the card, a 零钱通 move.
QString monthWeChat();
// What the statement says the card holds at the end of the month.
inline constexpr const char* MonthCardClosing = "12284.85";

} // namespace fixtures
