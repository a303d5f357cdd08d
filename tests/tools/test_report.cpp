#include "calc/report.h"
#include "reportfixture.h"
#include "shell/toolsloader.h"
#include "widgets/reportprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tools;
using store::Money;
using Row = ReportFixture::Row;

namespace {
bool inYear(const Row& r, int y) {
    return r.day.year() == y;
}
bool inMonth(const Row& r, int y, int m) {
    return r.day.year() == y && r.day.month() == m;
}

const CategoryLine* line(const QList<CategoryLine>& lines, const QString& name) {
    for (const CategoryLine& l : lines)
        if (l.name == name)
            return &l;
    return nullptr;
}
} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void yearSumsAreTheEntriesSums() {
        ReportFixture f;
        shell::QueryHost host(f.t.db());
        const Report r = buildReport(host, 2025, 0);
        QCOMPARE(r.period.title(), QStringLiteral("2025年收支报表"));
        for (const bool income : {true, false}) {
            const Comparison& c = income ? r.income : r.expense;
            QCOMPARE(c.current, f.sum([&](const Row& x) { return x.income == income && inYear(x, 2025); }));
            QCOMPARE(c.previous, f.sum([&](const Row& x) { return x.income == income && inYear(x, 2024); }));
        }
        // each sub-category, and the top levels as the sums of theirs
        const auto* lunch = line(r.expenseCategories, QStringLiteral("午餐"));
        QVERIFY(lunch && !lunch->topLevel);
        QCOMPARE(lunch->amount.current,
                 f.sum([&](const Row& x) { return !x.income && x.category == f.lunch && inYear(x, 2025); }));
        const auto* food = line(r.expenseCategories, QStringLiteral("餐饮"));
        QVERIFY(food && food->topLevel);
        QCOMPARE(food->amount.current, f.sum([&](const Row& x) {
            return !x.income && (x.category == f.lunch || x.category == f.breakfast) && inYear(x, 2025);
        }));
        QCOMPARE(food->amount.previous, Money::fromYuan(10));
        const auto* gone = line(r.expenseCategories, QStringLiteral("（分类已删除）"));
        QVERIFY(gone && gone->topLevel);
        QCOMPARE(gone->amount.current, Money::fromYuan(100));
        // top levels by amount, each followed by its sub-categories
        QCOMPARE(r.expenseCategories.first().name, QStringLiteral("（分类已删除）"));
        QCOMPARE(r.expenseCategories.at(1).name, QStringLiteral("餐饮")); // the deleted one has no sub-lines
        QCOMPARE(r.expenseCategories.at(2).name, QStringLiteral("午餐"));
        QCOMPARE(r.expenseCategories.size(), 6);

        for (const auto* lines : {&r.members, &r.accounts}) {
            Money income, expense;
            for (const MemberLine& l : *lines) {
                income += l.income.current;
                expense += l.expense.current;
            }
            QCOMPARE(income, r.income.current);
            QCOMPARE(expense, r.expense.current);
        }
        QCOMPARE(r.members.size(), 2);
        QCOMPARE(r.members.at(1).name, QStringLiteral("妈妈"));
        QCOMPARE(r.members.at(1).expense.current,
                 f.sum([](const Row& x) { return !x.income && x.member == 2 && inYear(x, 2025); }));
        QCOMPARE(r.accounts.last().name, QStringLiteral("（账户已删除）"));

        QCOMPARE(r.trend.size(), 12);
        Money trendIncome;
        for (const TrendPoint& p : r.trend)
            trendIncome += p.income;
        QCOMPARE(trendIncome, r.income.current);
        QCOMPARE(r.trend.at(2).expense, f.sum([](const Row& x) { return !x.income && inMonth(x, 2025, 3); }));
    }

    void monthComparesWithTheSameMonthLastYear() {
        ReportFixture f;
        shell::QueryHost host(f.t.db());
        const Report r = buildReport(host, 2025, 3);
        QCOMPARE(r.period.from, QStringLiteral("2025-03-01"));
        QCOMPARE(r.period.to, QStringLiteral("2025-03-31"));
        QCOMPARE(r.income.current, f.sum([](const Row& x) { return x.income && inMonth(x, 2025, 3); }));
        QCOMPARE(r.income.previous, f.sum([](const Row& x) { return x.income && inMonth(x, 2024, 3); }));
        QCOMPARE(r.expense.previous, f.sum([](const Row& x) { return !x.income && inMonth(x, 2024, 3); }));
        QCOMPARE(r.trend.size(), 31);
        QCOMPARE(r.trend.at(30).income, Money::fromUnits(12345600));
    }

    void leapDayMonthEndsOnTheRightDay() {
        const ReportPeriod p = reportPeriod(2025, 2);
        QCOMPARE(p.to, QStringLiteral("2025-02-28"));
        QCOMPARE(p.previousTo, QStringLiteral("2024-02-29"));
        QCOMPARE(reportPeriod(2024, 0).previousFrom, QStringLiteral("2023-01-01"));
    }

    void changePercent_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half more") << "150"
                                   << "100"
                                   << "+50.0%";
        QTest::newRow("a third less") << "100"
                                      << "150"
                                      << "-33.3%";
        QTest::newRow("all gone") << "0"
                                  << "100"
                                  << "-100.0%";
        QTest::newRow("nothing before") << "100"
                                        << "0"
                                        << "—";
        QTest::newRow("half a tenth rounds away") << "100.05"
                                                  << "100"
                                                  << "+0.1%";
        QTest::newRow("unchanged") << "3"
                                   << "3"
                                   << "+0.0%";
    }
    void changePercent() {
        QFETCH(QString, current);
        QFETCH(QString, previous);
        QFETCH(QString, shown);
        QCOMPARE(tools::changePercent({*Money::parse(current), *Money::parse(previous)}), shown);
    }

    void pdfCarriesTheTitle() {
        ReportFixture f;
        shell::QueryHost host(f.t.db());
        const Report r = buildReport(host, 2025, 3);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("报表.pdf"));
        QImage chart(300, 200, QImage::Format_ARGB32);
        chart.fill(Qt::green);
        QCOMPARE(writeReportPdf(r, {chart}, path), QString());
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.size() > 10000); // text, tables, a picture and the embedded Chinese font
        // the document title, in the PDF's UTF-16 text form
        QByteArray title("\xFE\xFF");
        for (QChar c : QStringLiteral("2025年3月收支报表"))
            title += char(c.unicode() >> 8), title += char(c.unicode() & 0xFF);
        QVERIFY(bytes.contains(title));
        QVERIFY(!writeReportPdf(r, {}, dir.filePath(QStringLiteral("no/such/报表.pdf"))).isEmpty());
    }
};

QTEST_MAIN(TestReport)
#include "test_report.moc"
