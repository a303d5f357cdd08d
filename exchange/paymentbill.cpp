#include "paymentbill.h"

#include "billfields.h"

namespace exchange {

namespace {

// The columns of one layout by their header titles; the first title found wins.
struct Layout {
    PaymentLayout layout;
    Source source;
    QStringList signature; // every one of these titles is in the header
    QStringList day;       // first non-empty of these columns
    QString kind, amount, counterparty, note, remark, method, status, ref, category;
};

const QList<Layout>& layouts() {
    static const QList<Layout> all{
        {PaymentLayout::AlipayNew,
         Source::Alipay,
         {QStringLiteral("交易时间"), QStringLiteral("交易分类"), QStringLiteral("交易对方"), QStringLiteral("收/支"),
          QStringLiteral("金额"), QStringLiteral("交易订单号")},
         {QStringLiteral("交易时间")},
         QStringLiteral("收/支"),
         QStringLiteral("金额"),
         QStringLiteral("交易对方"),
         QStringLiteral("商品说明"),
         QStringLiteral("备注"),
         QStringLiteral("收/付款方式"),
         QStringLiteral("交易状态"),
         QStringLiteral("交易订单号"),
         QStringLiteral("交易分类")},
        {PaymentLayout::AlipayOld,
         Source::Alipay,
         {QStringLiteral("交易号"), QStringLiteral("交易创建时间"), QStringLiteral("金额（元）"),
          QStringLiteral("收/支")},
         {QStringLiteral("付款时间"), QStringLiteral("交易创建时间")},
         QStringLiteral("收/支"),
         QStringLiteral("金额（元）"),
         QStringLiteral("交易对方"),
         QStringLiteral("商品名称"),
         QStringLiteral("备注"),
         QString(),
         QStringLiteral("交易状态"),
         QStringLiteral("交易号"),
         QString()},
        {PaymentLayout::WeChat,
         Source::WeChat,
         {QStringLiteral("交易时间"), QStringLiteral("交易类型"), QStringLiteral("交易对方"),
          QStringLiteral("金额(元)"), QStringLiteral("交易单号")},
         {QStringLiteral("交易时间")},
         QStringLiteral("收/支"),
         QStringLiteral("金额(元)"),
         QStringLiteral("交易对方"),
         QStringLiteral("商品"),
         QStringLiteral("备注"),
         QStringLiteral("支付方式"),
         QStringLiteral("当前状态"),
         QStringLiteral("交易单号"),
         QString()},
    };
    return all;
}

int exactColumn(const QStringList& header, const QString& title) {
    if (title.isEmpty())
        return -1;
    for (int i = 0; i < header.size(); ++i)
        if (header[i].trimmed() == title)
            return i;
    return -1;
}

bool matches(const QStringList& header, const Layout& l) {
    for (const QString& t : l.signature)
        if (exactColumn(header, t) < 0)
            return false;
    return true;
}

// A trade that did not take place or was wholly paid back.
bool isClosed(const QString& status) {
    for (const char* word : {"关闭", "失败", "撤销", "全额退款", "退款成功"})
        if (status.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

} // namespace

std::optional<HeaderAt> findPaymentHeader(const QList<CsvRecord>& records) {
    // The preamble is a few dozen lines at most.
    const int limit = std::min<int>(records.size(), 80);
    for (int i = 0; i < limit; ++i)
        for (const Layout& l : layouts())
            if (matches(records[i].cells, l))
                return HeaderAt{l.layout, i};
    return std::nullopt;
}

Bill readPaymentBill(const QList<CsvRecord>& records, HeaderAt at) {
    const Layout* layout = nullptr;
    for (const Layout& l : layouts())
        if (l.layout == at.layout)
            layout = &l;
    const QStringList& header = records[at.index].cells;
    QList<int> dayCols;
    for (const QString& t : layout->day)
        dayCols << exactColumn(header, t);
    const int kindCol = exactColumn(header, layout->kind);
    const int amountCol = exactColumn(header, layout->amount);
    const int partyCol = exactColumn(header, layout->counterparty);
    const int noteCol = exactColumn(header, layout->note);
    const int remarkCol = exactColumn(header, layout->remark);
    const int methodCol = exactColumn(header, layout->method);
    const int statusCol = exactColumn(header, layout->status);
    const int refCol = exactColumn(header, layout->ref);
    const int categoryCol = exactColumn(header, layout->category);
    int needed = 0;
    for (int c : {kindCol, amountCol, partyCol, noteCol, statusCol, refCol, categoryCol})
        needed = std::max(needed, c + 1);
    for (int c : dayCols)
        needed = std::max(needed, c + 1);

    // The notes after the rows are short lines; a short line followed by rows is a broken row.
    int last = records.size() - 1;
    while (last > at.index && records[last].cells.size() < needed)
        --last;

    Bill bill;
    bill.source = layout->source;
    for (int r = at.index + 1; r <= last; ++r) {
        const CsvRecord& rec = records[r];
        auto cell = [&](int c) { return c >= 0 && c < rec.cells.size() ? cleanCell(rec.cells[c]) : QString(); };
        BillLine line;
        line.line = rec.line;
        if (rec.cells.size() < needed) {
            line.state = LineState::Unreadable;
            line.problem = QStringLiteral("第 %1 行：列数不足（%2 列，应有 %3 列）")
                               .arg(rec.line)
                               .arg(rec.cells.size())
                               .arg(needed);
            bill.lines << line;
            continue;
        }
        QString dayText;
        for (int c : dayCols)
            if (dayText.isEmpty())
                dayText = cell(c);
        line.day = parseDay(dayText);
        const auto amount = parseAmount(cell(amountCol));
        line.counterparty = cell(partyCol);
        line.note = cell(noteCol);
        const QString remark = cell(remarkCol);
        if (!remark.isEmpty())
            line.note = line.note.isEmpty() ? remark : line.note + QLatin1Char(' ') + remark;
        line.method = cell(methodCol);
        line.categoryHint = cell(categoryCol);
        line.ref = cell(refCol);
        const QString status = cell(statusCol);
        const QString kind = kindCol < rec.cells.size() ? rec.cells[kindCol].trimmed() : QString();
        if (!line.day.isValid()) {
            line.state = LineState::Unreadable;
            line.problem = QStringLiteral("第 %1 行：日期“%2”无法识别").arg(rec.line).arg(dayText);
        } else if (!amount || *amount < store::Money()) {
            line.state = LineState::Unreadable;
            line.problem = QStringLiteral("第 %1 行：金额“%2”无法识别").arg(rec.line).arg(cell(amountCol));
        } else {
            line.amount = *amount;
            if (kind == QStringLiteral("收入")) {
                line.kind = store::EntryKind::Income;
            } else if (kind == QStringLiteral("支出")) {
                line.kind = store::EntryKind::Expense;
            } else {
                line.state = LineState::Neutral;
                line.problem = kind.isEmpty() || kind == QLatin1String("/") ? QStringLiteral("不计收支") : kind;
            }
            if (line.state == LineState::Ok && isClosed(status)) {
                line.state = LineState::Closed;
                line.problem = status;
            } else if (line.state == LineState::Ok && line.amount.isZero()) {
                line.state = LineState::Zero;
                line.problem = QStringLiteral("金额为 0");
            }
        }
        bill.lines << line;
    }
    assignHashRefs(bill.lines);
    return bill;
}

} // namespace exchange
