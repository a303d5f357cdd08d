/*
 * Turns the records of a payment-app bill into a Bill. The header row is matched against a table
 * of known titles, which gives the layout and where its columns stand; the reader then takes the
 * later records one by one. Full rows become bill lines with a state, while short ones are held
 * back until it is clear whether they are broken rows or closing notes. Call add in file order and
 * finish once at the end, because finish judges what is still held and moves the bill out.
 */
#include "paymentbill.h"

#include "amounttext.h"
#include "billfields.h"

namespace exchange {

namespace {

// The columns of one layout by their header titles; the first title found wins.
struct Layout {
    PaymentLayout layout;
    Source source;
    QStringList signature; // every one of these titles is in the header
    QStringList day;       // first non-empty of these columns
    // Empty where the layout has no such column; exactColumn turns that into -1 and the field is
    // read as empty text.
    QString kind, amount, counterparty, note, remark, method, status, ref, category;
};

// Built once and kept for the whole run, so pointers to its entries stay valid. The titles are
// compared character by character: old Alipay writes 金额（元） with full-width brackets and WeChat
// 金额(元) with plain ones.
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
         QStringLiteral("交易类型")},
    };
    return all;
}

int exactColumn(const QStringList& header, const QString& title) {
    // An unused title must not match a header cell that happens to be blank.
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
    // The words are looked for anywhere in the status. A bare 退款 is not among them, since a partly
    // refunded trade still counts with what is left.
    for (QStringView word : {u"关闭", u"失败", u"撤销", u"全额退款", u"退款成功"})
        if (status.contains(word))
            return true;
    return false;
}

// What a partly refunded trade got back: WeChat writes "已退款(￥2.00)" or "已退款￥2.00".
std::optional<store::Money> refundOf(const QString& status) {
    const qsizetype at = status.indexOf(QStringLiteral("退款"));
    if (at < 0)
        return std::nullopt;
    // For 已退款(￥2.00) the word is found at 1, the rest from 3 is (￥2.00), and without its brackets
    // ￥2.00 is read as 2.00. A status with no amount above zero after the word gives none and is
    // left to isClosed.
    QString rest = status.mid(at + 2).trimmed();
    for (const char* bracket : {"(", ")", "\uFF08", "\uFF09"})
        rest.remove(QString::fromUtf8(bracket));
    const AmountText a = readAmountText(rest);
    if (!a.ok() || a.value <= store::Money())
        return std::nullopt;
    return a.value;
}

// A line after the rows that holds a day somewhere is a row cut short, not one of the notes.
bool looksLikeRow(const CsvRecord& rec) {
    for (const QString& c : rec.cells)
        if (parseDay(cleanCell(c)).isValid())
            return true;
    return false;
}

} // namespace

std::optional<PaymentLayout> paymentLayoutOf(const QStringList& cells) {
    for (const Layout& l : layouts())
        if (matches(cells, l))
            return l.layout;
    return std::nullopt;
}

std::optional<HeaderAt> findPaymentHeader(const QList<CsvRecord>& records) {
    const int limit = std::min<int>(records.size(), PaymentPreambleLimit);
    for (int i = 0; i < limit; ++i)
        if (const auto layout = paymentLayoutOf(records[i].cells))
            return HeaderAt{*layout, i};
    return std::nullopt;
}

PaymentBillReader::PaymentBillReader(const QStringList& header, PaymentLayout layout) {
    // The table has an entry for each of the three layouts, so this is set when the loop ends; a
    // new PaymentLayout value needs its entry there.
    const Layout* l = nullptr;
    for (const Layout& candidate : layouts())
        if (candidate.layout == layout)
            l = &candidate;
    bill_.source = l->source;
    layout_ = layout;
    for (const QString& t : l->day)
        dayCols_ << exactColumn(header, t);
    kindCol_ = exactColumn(header, l->kind);
    amountCol_ = exactColumn(header, l->amount);
    partyCol_ = exactColumn(header, l->counterparty);
    noteCol_ = exactColumn(header, l->note);
    remarkCol_ = exactColumn(header, l->remark);
    methodCol_ = exactColumn(header, l->method);
    statusCol_ = exactColumn(header, l->status);
    refCol_ = exactColumn(header, l->ref);
    categoryCol_ = exactColumn(header, l->category);
    // The highest column in use plus one: with the last of them at index 8, a row needs 9 cells.
    // The remark and method columns are left out, so a row that ends before them still counts as
    // full.
    for (int c : {kindCol_, amountCol_, partyCol_, noteCol_, statusCol_, refCol_, categoryCol_})
        needed_ = std::max(needed_, c + 1);
    for (int c : std::as_const(dayCols_))
        needed_ = std::max(needed_, c + 1);
}

void PaymentBillReader::add(const CsvRecord& rec) {
    // The notes after the rows are short lines; a short line followed by rows is a broken row.
    // So short lines wait until a full row shows that more rows follow them.
    if (rec.cells.size() < needed_) {
        shortLines_ << rec;
        return;
    }
    // Broken rows go in ahead of this one, which keeps the bill's lines in file order.
    for (const CsvRecord& broken : std::as_const(shortLines_))
        addBroken(broken);
    shortLines_.clear();
    lastLine_ = rec.line;

    auto cell = [&](int c) { return c >= 0 && c < rec.cells.size() ? cleanCell(rec.cells[c]) : QString(); };
    BillLine line;
    line.line = rec.line;
    QString dayText;
    // Old Alipay bills list the payment time first and fall back to the creation time when it is
    // blank.
    for (int c : std::as_const(dayCols_))
        if (dayText.isEmpty())
            dayText = cell(c);
    line.day = parseDay(dayText);
    const AmountText amount = readAmountText(cell(amountCol_));
    line.counterparty = cell(partyCol_);
    line.note = cell(noteCol_);
    const QString remark = cell(remarkCol_);
    if (!remark.isEmpty())
        line.note = line.note.isEmpty() ? remark : line.note + QLatin1Char(' ') + remark;
    line.method = shared(cell(methodCol_));
    line.categoryHint = shared(cell(categoryCol_));
    line.ref = cell(refCol_);
    const QString status = cell(statusCol_);
    const QString kind = kindCol_ < rec.cells.size() ? rec.cells[kindCol_].trimmed() : QString();
    if (!line.day.isValid()) {
        line.state = LineState::Unreadable;
        line.problem = QStringLiteral("第 %1 行：日期“%2”无法识别").arg(rec.line).arg(dayText);
    } else if (!amount.ok() || amount.value < store::Money()) {
        line.state = LineState::Unreadable;
        // A negative amount was read without a fault of its own, so Unreadable is passed for it.
        // The direction comes from the 收/支 column and not from a sign.
        line.problem = amountProblem(rec.line, cell(amountCol_),
                                     amount.ok() ? AmountText::Fault::Unreadable : amount.fault);
    } else {
        line.amount = amount.value;
        if (kind == QStringLiteral("收入")) {
            line.kind = store::EntryKind::Income;
        } else if (kind == QStringLiteral("支出")) {
            line.kind = store::EntryKind::Expense;
        } else {
            // Any other word, a blank or a slash says the app counts the line as neither; the
            // amount is kept and the word becomes the stated reason.
            line.state = LineState::Neutral;
            line.problem = kind.isEmpty() || kind == QLatin1String("/") ? QStringLiteral("不计收支") : kind;
        }
        const auto refund = line.state == LineState::Ok ? refundOf(status) : std::nullopt;
        // A trade of 10.00 with 2.00 returned is booked as 8.00, while 10.00 returned leaves
        // nothing and closes the line.
        if (refund && *refund < line.amount) {
            // what was really paid or received; the note says what came back
            line.amount = line.amount - *refund;
            const QString said = QStringLiteral("已退款%1").arg(refund->toGrid());
            line.note = line.note.isEmpty() ? said : line.note + QLatin1Char(' ') + said;
        } else if (refund) {
            line.state = LineState::Closed;
            line.problem = status;
        }
        // Tested before the zero amount, so a cancelled trade of 0 is reported with its status.
        if (line.state == LineState::Ok && isClosed(status)) {
            line.state = LineState::Closed;
            line.problem = status;
        } else if (line.state == LineState::Ok && line.amount.isZero()) {
            line.state = LineState::Zero;
            line.problem = QStringLiteral("金额为 0");
        }
    }
    bill_.lines << std::move(line);
}

// QString copies share their buffer, so handing back the stored copy lets repeated texts use one
// piece of memory.
QString PaymentBillReader::shared(const QString& text) {
    const auto known = texts_.constFind(text);
    if (known != texts_.cend())
        return *known;
    texts_.insert(text);
    return text;
}

void PaymentBillReader::addBroken(const CsvRecord& broken) {
    BillLine line;
    line.line = broken.line;
    line.state = LineState::Unreadable;
    line.problem = QStringLiteral("第 %1 行：列数不足（%2 列，应有 %3 列）")
                       .arg(broken.line)
                       .arg(broken.cells.size())
                       .arg(needed_);
    bill_.lines << std::move(line);
}

Bill PaymentBillReader::finish() {
    // The notes after the rows never hold a day; a line that does is the last row, cut short.
    bool closed = false;
    // The flag ends up true when the last held line is a note. A row cut short after some notes
    // sets it back to false.
    for (const CsvRecord& rec : std::as_const(shortLines_)) {
        if (looksLikeRow(rec)) {
            addBroken(rec);
            closed = false;
        } else {
            closed = true;
        }
    }
    // Alipay ends every bill with its closing lines; without them the file was cut off.
    if (layout_ != PaymentLayout::WeChat && !closed) {
        BillLine line;
        line.line = (shortLines_.isEmpty() ? lastLine_ : shortLines_.last().line) + 1;
        line.state = LineState::Unreadable;
        line.problem = QStringLiteral("第 %1 行：账单不完整，文件末尾的说明行缺失，可能少了最后几行").arg(line.line);
        bill_.lines << std::move(line);
    }
    shortLines_.clear();
    assignHashRefs(bill_.lines);
    return std::move(bill_);
}

// The header index must come from these same records; what stands before it is passed over.
Bill readPaymentBill(const QList<CsvRecord>& records, HeaderAt at) {
    PaymentBillReader reader(records[at.index].cells, at.layout);
    for (qsizetype r = at.index + 1; r < records.size(); ++r)
        reader.add(records[r]);
    return reader.finish();
}

} // namespace exchange
