/*
 * Builds sample bills in memory, so the tests and the screenshot tool need no bill files on disk.
 * The text functions return Unicode; callers encode it themselves, as GB18030 or as UTF-8 with or
 * without a byte order mark, and pass the bytes to the bill reader. The WeChat CSV and workbook
 * come from one shared pair of tables, so both describe the same trades. Tests compare file line
 * numbers, amounts and texts with these bills, so adding or moving a line here shifts their
 * expected values.
 */
#include "fixtures.h"

#include "exchange/xlsxwriterlib.h"

#include <QFile>
#include <QTemporaryDir>

namespace fixtures {

QString alipayNew() {
    return QStringLiteral(
        "------------------------------------------------------------------------------------\n"
        "导出信息：\n"
        "姓名：测试用户\n"
        "支付宝账户：user@example.com\n"
        "起始时间：[2024-03-01 00:00:00]    终止时间：[2024-03-31 23:59:59]\n"
        "导出交易类型：[全部]\n"
        "共5笔记录\n"
        "收入：1笔 100.00元\n"
        "支出：3笔 74.50元\n"
        "不计收支：1笔 20.00元\n"
        "\n"
        "特别提示：\n"
        "1.本回单内容可表明支付宝受理了此笔业务，不代表实际到账情况。\n"
        "------------------------电子客户回单------------------------\n"
        "交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,交易订单号,商家订单号,备注,\n"
        "2024-03-05 "
        "12:30:00,餐饮美食,示例面馆,,牛肉面,支出,25.50,招商银行储蓄卡(0000),交易成功\t,2024030500001\t,M001\t,,\n"
        "2024-03-06 09:00:00,转账红包,张三,zs***@example.com,红包,收入,100.00,余额,交易成功\t,2024030600002\t,\t,,\n"
        "2024-03-07 18:00:00,投资理财,余额宝,,收益发放,不计收支,20.00,余额宝,交易成功\t,2024030700003\t,\t,,\n"
        "2024-03-08 "
        "20:00:00,日用百货,示例超市,,纸巾,支出,45.00,招商银行储蓄卡(0000),交易关闭\t,2024030800004\t,M004\t,,\n"
        "2024-03-09 08:15:00,交通出行,示例地铁,,\"地铁票,单程\",支出,  4.00 "
        ",招商银行储蓄卡(0000),交易成功\t,2024030900005\t,\t,早高峰,\n"
        "\n"
        "------------------------------------------------------------------------------------\n"
        "导出时间：[2024-04-01 10:00:00]\n");
}

QString alipayOld() {
    return QStringLiteral("支付宝交易记录明细查询\n"
                          "账号:[user@example.com]\n"
                          "起始日期:[2015-01-01 00:00:00]    终止日期:[2015-01-31 23:59:59]\n"
                          "---------------------------------交易记录明细列表------------------------------------\n"
                          "交易号                  ,商家订单号               ,交易创建时间              ,付款时间      "
                          "          ,最近修改时间              ,交易来源地     ,类型              ,交易对方           "
                          " ,商品名称                ,金额（元）   ,收/支     ,交易状态    ,服务费（元）   "
                          ",成功退款（元）  ,备注                  ,资金状态     ,\n"
                          "2015011200001       ,T001     ,2015-01-12 10:00:00 ,2015-01-12 10:00:05 ,2015-01-12 "
                          "10:00:05 ,其他 ,即时到账交易 ,示例书店            ,小说一本                ,32.80   ,支出   "
                          "   ,交易成功    ,0.00     ,0.00     ,                    ,已支出      ,\n"
                          "2015011500002       ,         ,2015-01-15 16:00:00 ,                    ,2015-01-15 "
                          "16:00:00 ,其他 ,即时到账交易 ,王五                ,还钱                    ,50.00   ,收入   "
                          "   ,交易成功    ,0.00     ,0.00     ,                    ,已收入      ,\n"
                          "------------------------------------------------------------------------------------\n"
                          "共2笔记录\n"
                          "已收入:1笔,50.00元\n"
                          "已支出:1笔,32.80元\n"
                          "导出时间:[2015-02-01 10:00:00]\n");
}

namespace {
const char* const WeChatPreamble[] = {
    "微信支付账单明细",
    "微信昵称：[测试]",
    "起始时间：[2024-05-01 00:00:00] 终止时间：[2024-05-31 23:59:59]",
    "导出类型：[全部]",
    "导出时间：[2024-06-01 09:00:00]",
    "",
    "共4笔记录",
    "收入：1笔 ¥200.00",
    "支出：2笔 ¥30.00",
    "中性交易：1笔 ¥50.00",
    "注：",
    "1. 充值/提现/理财通购买/零钱通存取/信用卡还款等交易，将计入中性交易",
    "----------------------微信支付账单明细列表--------------------",
};
// The first row holds the titles. A "/" marks an empty cell, and in the 收/支 column a trade that is
// neither income nor expense. Amounts carry a ¥ sign and order numbers a trailing tab, both of
// which a reader has to strip. The two expenses, 18.00 + 12.00, give the 30.00 of the preamble.
const char* const WeChatRows[][11] = {
    {"交易时间", "交易类型", "交易对方", "商品", "收/支", "金额(元)", "支付方式", "当前状态", "交易单号", "商户单号",
     "备注"},
    {"2024-05-02 12:00:00", "商户消费", "示例餐厅", "午餐套餐", "支出", "¥18.00", "零钱", "支付成功", "W001\t",
     "M001\t", "/"},
    {"2024-05-03 09:00:00", "微信红包", "李四", "/", "收入", "¥200.00", "/", "已存入零钱", "W002\t", "/\t", "/"},
    {"2024-05-04 10:00:00", "零钱提现", "招商银行(0000)", "/", "/", "¥50.00", "招商银行(0000)", "提现已到账", "W003\t",
     "/\t", "/"},
    {"2024-05-05 19:00:00", "商户消费", "示例水果店", "水果", "支出", "¥12.00", "零钱", "已全额退款", "W004\t",
     "M004\t", "/"},
};
} // namespace

QString wechatCsv() {
    QString text;
    // Eight commas make nine cells while the table has eleven, so the preamble and the table
    // differ in width. The blank preamble line becomes a line of commas and still counts as a
    // line.
    for (const char* l : WeChatPreamble)
        text += QString::fromUtf8(l) + QStringLiteral(",,,,,,,,\n");
    for (const auto& row : WeChatRows) {
        QStringList cells;
        for (const char* c : row)
            cells << QString::fromUtf8(c);
        // Cells are joined without quoting, which works as long as no text in WeChatRows holds a
        // comma, a quote or a line break.
        text += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text;
}

QByteArray wechatXlsx() {
    QTemporaryDir dir;
    // The workbook is written to a path, so it goes through a temporary directory that is removed
    // when the function returns, after the bytes have been read.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("wechat.xlsx")));
    const exchange::XlsxWriterLib& x = exchange::xlsxWriter();
    lxw_workbook* book = x.workbookNew(path.constData());
    lxw_worksheet* sheet = x.addWorksheet(book, "Sheet1");
    lxw_format* day = x.addFormat(book);
    // A spreadsheet stores a time as a plain number; this format is what marks the cell as a date
    // and time.
    x.setNumFormat(day, "yyyy-mm-dd hh:mm:ss");
    int r = 0;
    for (const char* l : WeChatPreamble)
        x.writeString(sheet, r++, 0, l, nullptr);
    for (const auto& row : WeChatRows) {
        for (int c = 0; c < 11; ++c) {
            // Rows count from 0 here: the preamble fills 0 to 12, the titles 13, so 14 is the
            // first trade. The value in dt has to equal the text of that row in WeChatRows,
            // because the CSV and the workbook are checked against one expected list. Later times
            // stay text, so one workbook covers both cell types.
            if (r == 14 && c == 0) { // the first line's time as a spreadsheet day
                lxw_datetime dt{2024, 5, 2, 12, 0, 0};
                x.writeDatetime(sheet, r, c, &dt, day);
            } else {
                x.writeString(sheet, r, c, row[c], nullptr);
            }
        }
        ++r;
    }
    // The workbook reaches the disk on close, so the file can't be read before this. The book,
    // sheet and format pointers are not valid afterwards.
    x.close(book);
    QFile f(QFile::decodeName(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QString bankCsv() {
    return QStringLiteral("示例银行 账户明细\n"
                          "账号;6222********0000\n"
                          "交易日期;摘要;收入金额;支出金额;余额;对方户名\n"
                          "20240601;工资;8,000.00;;10000.00;示例公司\n"
                          "20240602 10:30;超市购物;;156.30;9843.70;示例超市\n"
                          "20240603;取现;;\"1,000.00\";8843.70;\n"
                          "20240699;错误的日期;;1.00;8842.70;\n");
}

// Three day forms appear: 03/15/2024, 3/16'24 and 2024-03-17. The split parts, -30.00 and -70.00,
// add up to the record's -100.00. Category lines are a path (Food:买菜), a plain name or an account
// in brackets for a transfer.
QString qif() {
    return QStringLiteral("!Type:Bank\n"
                          "D03/15/2024\n"
                          "T-45.00\n"
                          "PExample Grocer\n"
                          "MWeekly shop\n"
                          "LFood:买菜\n"
                          "^\n"
                          "D3/16'24\n"
                          "T1,200.00\n"
                          "PExample Employer\n"
                          "L工资\n"
                          "^\n"
                          "D2024-03-17\n"
                          "T-100.00\n"
                          "PExample Mall\n"
                          "MSplit purchase\n"
                          "S日用品\n"
                          "EPaper towels\n"
                          "$-30.00\n"
                          "S服装鞋帽\n"
                          "ESocks\n"
                          "$-70.00\n"
                          "^\n"
                          "D03/18/2024\n"
                          "T-500.00\n"
                          "L[Savings]\n"
                          "^\n"
                          "!Type:Invst\n"
                          "D03/19/2024\n"
                          "NBuy\n"
                          "T-999.00\n"
                          "^\n");
}

} // namespace fixtures
