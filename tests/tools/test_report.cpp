/*
 * Builds yearly and monthly reports from a real database and checks their figures and the PDF made
 * from them. ReportFixture inserts the entries, a QueryHost opens its database to buildReport(),
 * and writeReportPdf() lays out the result. Expected sums come from the fixture's own row list and
 * not from SQL, so a wrong query cannot confirm itself. The layout test reads the PDF back through
 * poppler as pictures and words, and fails where pdftoppm or pdftotext is not installed.
 */
#include "calc/report.h"
#include "reportfixture.h"
#include "shell/toolsloader.h"
#include "widgets/reportprint.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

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

// Finds the first line with this name, or null. The pointer leads into the caller's list and is
// valid only as long as that report is.
const CategoryLine* line(const QList<CategoryLine>& lines, const QString& name) {
    for (const CategoryLine& l : lines)
        if (l.name == name)
            return &l;
    return nullptr;
}

// A PDF's pages as poppler renders and reads them: the picture, and each word with its box in
// points (1/72 inch) from the page's top left.
struct PdfPage {
    QImage picture;
    QList<QPair<QString, QRectF>> words;
    // Matches a whole word, so looking for the label 3 is not satisfied by 13 or 31.
    bool has(const QString& word) const {
        return std::any_of(words.begin(), words.end(), [&](const auto& w) { return w.first == word; });
    }
    // Joins the words without spaces, so a title that poppler split into several words can still
    // be found.
    QString text() const {
        QString t;
        for (const auto& w : words)
            t += w.first;
        return t;
    }
};
// Used both to render the pages and to turn points into pixels, so the two always agree. An A4
// page comes out at about 827 × 1169 pixels.
constexpr int RenderDpi = 100;

// Runs one poppler tool to its end. Returns an empty string on success, otherwise a reason naming
// the tool.
QString runPoppler(const QString& tool, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return tool + QStringLiteral(" not found: scripts/setup.sh installs poppler-utils");
    QProcess p;
    p.start(exe, args);
    // A tool that could not start also ends up here, as waitForFinished() then returns false. A
    // crash is told apart from a bad exit code because the code means nothing after a crash.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

// Writes its pictures and words.html beside the PDF, so the PDF needs a writable folder of its
// own: a page-*.png left from another run would be taken for a page. If a tool fails, the list is
// empty and *error says why.
QList<PdfPage> readPdf(const QString& pdf, QString* error) {
    const QDir dir = QFileInfo(pdf).dir();
    *error =
        runPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(RenderDpi),
                                                QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
    // Runs only after the first tool succeeded, so the first error is the one kept.
    if (error->isEmpty())
        *error = runPoppler(QStringLiteral("pdftotext"),
                            {QStringLiteral("-bbox"), pdf, dir.filePath(QStringLiteral("words.html"))});
    if (!error->isEmpty())
        return {};
    QList<PdfPage> pages;
    // Name order is page order, because pdftoppm pads the page numbers to equal width.
    for (const QString& name : dir.entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
        pages << PdfPage{QImage(dir.filePath(name)), {}};
    QFile html(dir.filePath(QStringLiteral("words.html")));
    html.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&html);
    // Index of the page whose words are being read; the first page element moves it to 0.
    int page = -1;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            // A copy, taken before readElementText() moves the reader on to the end tag. The box
            // can then be read whichever argument below is evaluated first.
            const auto a = xml.attributes();
            auto at = [&](const char* n) { return a.value(QLatin1String(n)).toDouble(); };
            // Pages are matched to pictures by their order alone. A word outside any page, or on a
            // page without a picture, is dropped.
            if (xml.name() == QLatin1String("page"))
                ++page;
            else if (xml.name() == QLatin1String("word") && page >= 0 && page < pages.size())
                pages[page].words << qMakePair(
                    xml.readElementText(), QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax"))));
        }
    // A file cut short or malformed ends the loop too, so the error has to be asked for.
    if (xml.hasError())
        *error = xml.errorString();
    return pages;
}
} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void yearSumsAreTheEntriesSums() {
        ReportFixture f;
        shell::QueryHost host(f.t.db());
        // Month 0 asks for the whole year, compared with the whole of 2024.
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
        // 45.55 + 38.00 = 83.55; the lunch of 1 January 2026 stays out. The kind is tested as well
        // because an income category may have the same id.
        QCOMPARE(lunch->amount.current,
                 f.sum([&](const Row& x) { return !x.income && x.category == f.lunch && inYear(x, 2025); }));
        const auto* food = line(r.expenseCategories, QStringLiteral("餐饮"));
        QVERIFY(food && food->topLevel);
        // Lunch 83.55 and breakfast 12.30 make 95.85 for the top level.
        QCOMPARE(food->amount.current, f.sum([&](const Row& x) {
            return !x.income && (x.category == f.lunch || x.category == f.breakfast) && inYear(x, 2025);
        }));
        // The only food entry of 2024; the 4.00 of that year is a bus fare.
        QCOMPARE(food->amount.previous, Money::fromYuan(10));
        // Entries whose category no longer exists are gathered in a line of their own. Without it
        // the lines would add up to 100.00 less than the total.
        const auto* gone = line(r.expenseCategories, QStringLiteral("（分类已删除）"));
        QVERIFY(gone && gone->topLevel);
        QCOMPARE(gone->amount.current, Money::fromYuan(100));
        // top levels by amount, each followed by its sub-categories
        QCOMPARE(r.expenseCategories.first().name, QStringLiteral("（分类已删除）"));
        // Food comes second with 95.85 against 100.00. Within it lunch, 83.55, stands before
        // breakfast, 12.30.
        QCOMPARE(r.expenseCategories.at(1).name, QStringLiteral("餐饮")); // the deleted one has no sub-lines
        QCOMPARE(r.expenseCategories.at(2).name, QStringLiteral("午餐"));
        // The deleted one, food with two sub-categories, and travel with one.
        QCOMPARE(r.expenseCategories.size(), 6);

        // Members and accounts are two ways of splitting the same entries, so each list has to add
        // up to the report's totals. For accounts this works only with the line for the deleted
        // one.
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
        // Account 7 was never added, so its entry of 100.00 falls to this line.
        QCOMPARE(r.accounts.last().name, QStringLiteral("（账户已删除）"));

        // A point for each month, including those without entries: the fixture has 2025 entries in
        // January, March and December only.
        QCOMPARE(r.trend.size(), 12);
        Money trendIncome;
        for (const TrendPoint& p : r.trend)
            trendIncome += p.income;
        QCOMPARE(trendIncome, r.income.current);
        // Points count from 0, so index 2 is March: 12.30 + 45.55 + 100.00 = 157.85.
        QCOMPARE(r.trend.at(2).expense, f.sum([](const Row& x) { return !x.income && inMonth(x, 2025, 3); }));
    }

    void monthComparesWithTheSameMonthLastYear() {
        ReportFixture f;
        shell::QueryHost host(f.t.db());
        const Report r = buildReport(host, 2025, 3);
        // Both ends are ISO dates and belong to the period; the fixture has a bonus on 31 March
        // that must be counted.
        QCOMPARE(r.period.from, QStringLiteral("2025-03-01"));
        QCOMPARE(r.period.to, QStringLiteral("2025-03-31"));
        QCOMPARE(r.income.current, f.sum([](const Row& x) { return x.income && inMonth(x, 2025, 3); }));
        // Compared with March 2024, which holds 7,000.00, and not with February 2025.
        QCOMPARE(r.income.previous, f.sum([](const Row& x) { return x.income && inMonth(x, 2024, 3); }));
        QCOMPARE(r.expense.previous, f.sum([](const Row& x) { return !x.income && inMonth(x, 2024, 3); }));
        QCOMPARE(r.trend.size(), 31);
        // Money counts in ten-thousandths of a yuan, so this is 1,234.56, the bonus of 31 March at
        // the last index.
        QCOMPARE(r.trend.at(30).income, Money::fromUnits(12345600));
    }

    void leapDayMonthEndsOnTheRightDay() {
        const ReportPeriod p = reportPeriod(2025, 2);
        QCOMPARE(p.to, QStringLiteral("2025-02-28"));
        // Each year's own month length is used; moving 28 February back by a year would lose the
        // leap day.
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
        // There is no percentage of zero, so a dash is shown and nothing is divided.
        QTest::newRow("nothing before") << "100"
                                        << "0"
                                        << "—";
        // 0.05 on 100 is 0.05%, exactly half of the last digit shown, and goes away from zero to
        // 0.1.
        QTest::newRow("half a tenth rounds away") << "100.05"
                                                  << "100"
                                                  << "+0.1%";
        // No change is shown with a plus sign.
        QTest::newRow("unchanged") << "3"
                                   << "3"
                                   << "+0.0%";
    }
    void changePercent() {
        QFETCH(QString, current);
        QFETCH(QString, previous);
        QFETCH(QString, shown);
        // The qualifier is needed: inside this class the plain name means the test slot.
        QCOMPARE(tools::changePercent({*Money::parse(current), *Money::parse(previous)}), shown);
    }

    void pdfCarriesTheTitle() {
        ReportFixture f;
        shell::QueryHost host(f.t.db());
        const Report r = buildReport(host, 2025, 3);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("报表.pdf"));
        // An empty string means success, otherwise it is the reason.
        QCOMPARE(writeReportPdf(r, path), QString());
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.size() > 10000); // text, tables, charts and the embedded Chinese font
        // the document title, in the PDF's UTF-16 text form
        QByteArray title("\xFE\xFF");
        // Two bytes a character, high byte first, after the FE FF mark: 年 is U+5E74 and gives 5E
        // 74. All characters of the title fit in one QChar each.
        for (QChar c : QStringLiteral("2025年3月收支报表"))
            title += char(c.unicode() >> 8), title += char(c.unicode() & 0xFF);
        QVERIFY(bytes.contains(title));
        // The folder is missing, so the writer must return a message and not fail silently.
        QVERIFY(!writeReportPdf(r, dir.filePath(QStringLiteral("no/such/报表.pdf"))).isEmpty());
    }

    // Every mark on paper inside the printable rectangle (A4, 15 mm all round), the trend chart
    // with a label for each month or day of the period, and the pies with their labels.
    void pdfPagesKeepToThePrintableArea_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        // Chooses a second database that holds nothing but rent, in place of the fixture.
        QTest::addColumn<bool>("oneCategory");
        QTest::addColumn<QString>("trendTitle");
        QTest::addColumn<QStringList>("pieLabels");
        // the pies' titles and labels: a category's name, then its share
        QTest::newRow("year") << 2025 << 0 << false << QStringLiteral("2025年每月收支")
                              << QStringList{QStringLiteral("收入构成"), QStringLiteral("支出构成"),
                                             QStringLiteral("100.0%"),   QStringLiteral("48.4%"),
                                             QStringLiteral("50.5%"),    QStringLiteral("1.0%")};
        // The pies divide by top-level category. Of the 157.85 spent in March, food's 57.85 is
        // 36.6% and the deleted category's 100.00 is 63.4%; the whole income falls under one top
        // level, hence 100.0%.
        QTest::newRow("31 days") << 2025 << 3 << false << QStringLiteral("2025年3月每日收支")
                                 << QStringList{QStringLiteral("收入构成"), QStringLiteral("支出构成"),
                                                QStringLiteral("100.0%"), QStringLiteral("36.6%"),
                                                QStringLiteral("63.4%")};
        // no income: no empty pie for it
        QTest::newRow("one category") << 2025 << 12 << true << QStringLiteral("2025年12月每日收支")
                                      << QStringList{QStringLiteral("支出构成"), QStringLiteral("房租"),
                                                     QStringLiteral("100.0%")};
    }
    void pdfPagesKeepToThePrintableArea() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, oneCategory);
        QFETCH(QString, trendTitle);
        QFETCH(QStringList, pieLabels);
        ReportFixture f;
        TestDb single;
        if (oneCategory) {
            single.addMember(QStringLiteral("爸爸"));
            single.addAccount(QStringLiteral("现金"));
            const qint64 rent = single.addCategory(false, QStringLiteral("房租"));
            // Member and account are left at their default id 1, which is why one of each is added
            // first. The entry on the last day of the month also has to reach the chart's last
            // day.
            single.addEntry(false, rent, Money::fromYuan(3200), QDate(2025, 12, 31));
            single.addEntry(false, rent, Money::fromYuan(3000), QDate(2024, 12, 1));
        }
        shell::QueryHost host(oneCategory ? single.db() : f.t.db());
        const Report r = buildReport(host, year, month);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QCOMPARE(writeReportPdf(r, path), QString());
        QString error;
        const QList<PdfPage> pages = readPdf(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(pages.size() >= 2);

        // Lengths are in points, 72 to the inch of 25.4 mm: the 15 mm margin is 42.5 and the page
        // 595.3 × 841.9.
        const qreal pt = 72 / 25.4, margin = 15 * pt;
        const QRectF printable(margin, margin, 210 * pt - 2 * margin, 297 * pt - 2 * margin);
        const int days = month ? QDate(year, month, 1).daysInMonth() : 12;
        int trendPage = -1;
        for (int i = 0; i < pages.size(); ++i) {
            const PdfPage& p = pages[i];
            for (const auto& [word, box] : p.words) {
                // Three dots or the ellipsis character show that a text was shortened to fit its
                // space.
                QVERIFY2(!word.contains(QStringLiteral("...")) && !word.contains(QChar(0x2026)),
                         qPrintable(QStringLiteral("page %1: a label cut short: %2").arg(i + 1).arg(word)));
                // The word's whole box has to lie inside, with one point of slack on each side.
                QVERIFY2(printable.adjusted(-1, -1, 1, 1).contains(box),
                         qPrintable(QStringLiteral("page %1: \"%2\" at %3,%4-%5,%6")
                                        .arg(i + 1)
                                        .arg(word)
                                        .arg(box.left())
                                        .arg(box.top())
                                        .arg(box.right())
                                        .arg(box.bottom())));
            }
            // the margins blank, give or take the edge pixel of a line drawn on the boundary
            const qreal px = RenderDpi / 72.0;
            // The same rectangle in pixels: the margin of 42.5 points is 59 pixels at 100 dpi, and
            // two pixels of slack bring it to 57.
            const QRect inside =
                QRectF(printable.topLeft() * px, printable.bottomRight() * px).toRect().adjusted(-2, -2, 2, 2);
            // Makes sure the picture is a whole A4 page in portrait at the expected scale;
            // otherwise the pixel limits above would not fit it. The tolerance covers rounding to
            // whole pixels.
            QVERIFY(qAbs(p.picture.width() - 210 * pt * px) < 1.5 && qAbs(p.picture.height() - 297 * pt * px) < 1.5);
            // Looks at the pixels themselves because lines, bars and pie slices are not in the
            // word list. Gray runs from 0 to 255, and anything from 250 up passes as blank paper.
            for (int y = 0; y < p.picture.height(); ++y)
                for (int x = 0; x < p.picture.width(); ++x)
                    if (!inside.contains(x, y) && qGray(p.picture.pixel(x, y)) < 250)
                        QFAIL(qPrintable(QStringLiteral("page %1: a mark at %2,%3 outside the printable area")
                                             .arg(i + 1)
                                             .arg(x)
                                             .arg(y)));
            // Searches the joined text, since the title may be split into words. If several pages
            // carry it, the last one counts.
            if (p.text().contains(trendTitle))
                trendPage = i;
        }
        QVERIFY2(trendPage >= 0, "no trend chart");
        // The axis must name each month from 1 to 12, or each day up to the length of the month,
        // without leaving any out for lack of room.
        for (int key = 1; key <= days; ++key)
            QVERIFY2(pages[trendPage].has(QString::number(key)), qPrintable(QStringLiteral("no label %1").arg(key)));
        // The pies may stand on the trend chart's page or a later one. Earlier pages are left out,
        // so a name or share found there does not count as a chart label.
        for (const QString& w : pieLabels)
            QVERIFY2(std::any_of(pages.begin() + trendPage, pages.end(), [&](const PdfPage& p) { return p.has(w); }),
                     qPrintable(QStringLiteral("no \"%1\" in the charts").arg(w)));
        if (oneCategory)
            QVERIFY(std::none_of(pages.begin(), pages.end(),
                                 [](const PdfPage& p) { return p.has(QStringLiteral("收入构成")); }));
    }
};

// Needs the full application object and not the guiless one, because the PDF is laid out with
// fonts and painting.
QTEST_MAIN(TestReport)
#include "test_report.moc"
