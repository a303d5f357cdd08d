#include "genericcsv.h"

#include "billfields.h"

#include <QHash>

namespace exchange {

namespace {
QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list)
        out << QString::fromUtf8(n);
    return out;
}
} // namespace

ColumnMap guessColumns(const QStringList& header) {
    ColumnMap m;
    m.day = findColumn(header, names({"日期", "交易日期", "记账日期", "交易时间", "时间", "date"}));
    m.income =
        findColumn(header, names({"收入", "收入金额", "存入", "存入金额", "贷方", "贷方金额", "贷方发生额", "credit"}));
    m.expense =
        findColumn(header, names({"支出", "支出金额", "取出", "取出金额", "借方", "借方金额", "借方发生额", "debit"}));
    m.amount = findColumn(header, names({"金额", "交易金额", "发生额", "amount"}));
    if (m.amount == m.income || m.amount == m.expense)
        m.amount = -1;
    if (m.income >= 0 && m.expense >= 0)
        m.amount = -1;
    m.note =
        findColumn(header, names({"备注", "摘要", "用途", "说明", "附言", "交易摘要", "memo", "description", "note"}));
    m.counterparty =
        findColumn(header, names({"对方户名", "对方名称", "交易对方", "对方账户名", "对方", "收/付款人", "payee"}));
    return m;
}

Bill readGenericCsv(const QList<CsvRecord>& records) {
    QHash<int, int> counts;
    for (const CsvRecord& r : records)
        if (r.cells.size() > 1)
            ++counts[r.cells.size()];
    int width = 0;
    int best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best || (it.value() == best && it.key() > width)) {
            best = it.value();
            width = it.key();
        }
    if (width < 2)
        throw ImportError(QStringLiteral("文件中没有可以读取的表格：每一行都只有一列。"));
    int headerAt = 0;
    while (records[headerAt].cells.size() != width)
        ++headerAt;
    Bill bill;
    bill.source = Source::GenericCsv;
    for (const QString& h : records[headerAt].cells)
        bill.header << h.trimmed();
    bill.records = records.mid(headerAt + 1);
    applyColumnMap(bill, guessColumns(bill.header));
    return bill;
}

void applyColumnMap(Bill& bill, const ColumnMap& map) {
    bill.map = map;
    bill.lines.clear();
    auto cellOf = [](const CsvRecord& r, int c) {
        return c >= 0 && c < r.cells.size() ? cleanCell(r.cells[c]) : QString();
    };
    for (const CsvRecord& rec : std::as_const(bill.records)) {
        bool empty = true;
        for (const QString& c : rec.cells)
            empty = empty && c.trimmed().isEmpty();
        if (empty)
            continue;
        BillLine line;
        line.line = rec.line;
        line.note = cellOf(rec, map.note);
        line.counterparty = cellOf(rec, map.counterparty);
        line.day = parseDay(cellOf(rec, map.day));
        std::optional<store::Money> amount;
        bool amountSeen = false;
        if (map.amount >= 0) {
            amount = parseAmount(cellOf(rec, map.amount));
            amountSeen = !cellOf(rec, map.amount).isEmpty();
            if (amount) {
                line.kind = *amount < store::Money() ? store::EntryKind::Expense : store::EntryKind::Income;
                line.amount = *amount < store::Money() ? -*amount : *amount;
            }
        } else {
            const auto in = parseAmount(cellOf(rec, map.income));
            const auto out = parseAmount(cellOf(rec, map.expense));
            amountSeen = !cellOf(rec, map.income).isEmpty() || !cellOf(rec, map.expense).isEmpty();
            const bool badIn = !cellOf(rec, map.income).isEmpty() && !in;
            const bool badOut = !cellOf(rec, map.expense).isEmpty() && !out;
            if (!badIn && !badOut && (in || out)) {
                const store::Money a = in ? *in : store::Money();
                const store::Money b = out ? *out : store::Money();
                // A bank writes an expense as a positive debit or as a negative credit.
                const store::Money net = a - b;
                line.kind = net < store::Money() ? store::EntryKind::Expense : store::EntryKind::Income;
                line.amount = net < store::Money() ? -net : net;
                amount = line.amount;
            }
        }
        if (map.day < 0 || (map.amount < 0 && map.income < 0 && map.expense < 0)) {
            line.state = LineState::Unreadable;
            line.problem = QStringLiteral("请先指定日期列和金额列");
        } else if (!line.day.isValid()) {
            line.state = LineState::Unreadable;
            line.problem = QStringLiteral("第 %1 行：日期“%2”无法识别").arg(rec.line).arg(cellOf(rec, map.day));
        } else if (!amount) {
            line.state = LineState::Unreadable;
            line.problem = amountSeen ? QStringLiteral("第 %1 行：金额无法识别").arg(rec.line)
                                      : QStringLiteral("第 %1 行：没有金额").arg(rec.line);
        } else if (line.amount.isZero()) {
            line.state = LineState::Zero;
            line.problem = QStringLiteral("金额为 0");
        }
        bill.lines << line;
    }
    assignHashRefs(bill.lines);
}

} // namespace exchange
