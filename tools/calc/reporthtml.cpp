/*
 * Lays out a finished report as a single HTML page. reportHtml goes through the sections in order,
 * turns each group of lines into rows of plain text with a bold flag, and passes them to table,
 * which does the escaping and markup. The functions that produce headings and cells contain no
 * HTML, so a screen view can use the same text. Each headings function has a cells function with
 * the same columns, and the two must be changed together.
 */
#include "reporthtml.h"

#include "amounts.h"

namespace tools {

namespace {

QString cell(const QString& text, bool number, bool bold = false) {
    // The text is escaped before the bold tags go around it; the other way round the tags
    // themselves would be printed. Callers therefore pass names unescaped.
    QString t = text.toHtmlEscaped();
    if (bold)
        t = QStringLiteral("<b>%1</b>").arg(t);
    return QStringLiteral("<td align=\"%1\">%2</td>").arg(number ? QStringLiteral("right") : QStringLiteral("left"), t);
}

QString table(const QStringList& headings, const QList<QPair<QStringList, bool>>& rows) {
    QString h = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
                               "style=\"border-color:#C9DDD7\"><tr style=\"background:#E4EFEB\">");
    for (const QString& s : headings)
        h += QStringLiteral("<th>%1</th>").arg(s.toHtmlEscaped());
    h += QStringLiteral("</tr>");
    for (const auto& [cells, bold] : rows) {
        h += QStringLiteral("<tr>");
        // The first column holds the name and is aligned left, all others hold figures and are
        // aligned right.
        for (int i = 0; i < cells.size(); ++i)
            h += cell(cells[i], i > 0, bold);
        h += QStringLiteral("</tr>");
    }
    return h + QStringLiteral("</table>");
}

QString section(const QString& title) {
    return QStringLiteral("<h3 style=\"color:#1F5A4D\">%1</h3>").arg(title.toHtmlEscaped());
}

} // namespace

// Four columns in the order of comparisonCells; callers put the heading of the name column in
// front.
QStringList comparisonHeadings(const ReportPeriod& p) {
    return {p.name(), p.previousName(), QStringLiteral("增减额"), QStringLiteral("增减率")};
}

QStringList comparisonCells(const Comparison& c) {
    return {yuan(c.current), yuan(c.previous), yuan(c.change()), changePercent(c)};
}

QStringList categoryCells(const CategoryLine& l) {
    // The indent is two full-width spaces, since HTML would collapse ordinary leading blanks.
    return QStringList{l.topLevel ? l.name : QStringLiteral("　　") + l.name} + comparisonCells(l.amount);
}

QStringList splitHeadings(const QString& first) {
    return {first,
            QStringLiteral("收入"),
            QStringLiteral("去年同期"),
            QStringLiteral("增减率"),
            QStringLiteral("支出"),
            QStringLiteral("去年同期"),
            QStringLiteral("增减率")};
}

// Seven columns matching splitHeadings. Unlike comparisonCells it leaves out the amount of the
// change and gives only the percentage, for income and expense alike.
QStringList splitCells(const QString& name, const Comparison& income, const Comparison& expense) {
    return {name,
            yuan(income.current),
            yuan(income.previous),
            changePercent(income),
            yuan(expense.current),
            yuan(expense.previous),
            changePercent(expense)};
}

QString reportHtml(const Report& r) {
    const QStringList head = QStringList{QStringLiteral("项目")} + comparisonHeadings(r.period);
    // All five values are filled in by one arg() call, so a percent sign inside one of them is not
    // taken for a placeholder.
    QString html = QStringLiteral("<html><body style=\"font-family:'WenQuanYi Micro Hei'\">"
                                  "<h1 align=\"center\" style=\"color:#1F5A4D\">%1</h1>"
                                  "<p align=\"center\">统计期间：%2 至 %3，同比：%4 至 %5（单位：元）</p>")
                       .arg(r.period.title().toHtmlEscaped(), r.period.from, r.period.to, r.period.previousFrom,
                            r.period.previousTo);
    html += section(QStringLiteral("收支总览"));
    html += table(head, {{QStringList{QStringLiteral("收入合计")} + comparisonCells(r.income), true},
                         {QStringList{QStringLiteral("支出合计")} + comparisonCells(r.expense), true},
                         {QStringList{QStringLiteral("结余")} + comparisonCells(r.balance()), true}});
    for (const bool income : {true, false}) {
        html += section(income ? QStringLiteral("收入分类") : QStringLiteral("支出分类"));
        QList<QPair<QStringList, bool>> rows;
        for (const CategoryLine& l : income ? r.incomeCategories : r.expenseCategories)
            rows << qMakePair(categoryCells(l), l.topLevel);
        // The total comes from the report and is not added up from the rows above: these hold the
        // top levels as well as their sub-categories, so summing them would count amounts twice.
        rows << qMakePair(QStringList{QStringLiteral("合计")} + comparisonCells(income ? r.income : r.expense), true);
        html += table(QStringList{QStringLiteral("分类")} + comparisonHeadings(r.period), rows);
    }
    for (const bool members : {true, false}) {
        html += section(members ? QStringLiteral("按成员") : QStringLiteral("按账户"));
        QList<QPair<QStringList, bool>> rows;
        for (const MemberLine& l : members ? r.members : r.accounts)
            rows << qMakePair(splitCells(l.name, l.income, l.expense), false);
        // Members and accounts close with the same overall income and expense as the category
        // tables, since both split the same entries in a different way.
        rows << qMakePair(splitCells(QStringLiteral("合计"), r.income, r.expense), true);
        html += table(splitHeadings(members ? QStringLiteral("成员") : QStringLiteral("账户")), rows);
    }
    return html + QStringLiteral("</body></html>");
}

} // namespace tools
