#pragma once

#include "calc/report.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tools {

// 收支报表: a year or a month against the same period a year earlier, as tables and charts, to
// print or to save as PDF. Reads the book only through the program's IQueryHost.
class ReportPage : public QWidget {
    Q_OBJECT
public:
    ReportPage(lili::IQueryHost* host, QWidget* parent = nullptr);

    bool run();                           // builds the report of the chosen period
    QString savePdf(const QString& path); // the error text, empty on success
    const std::optional<Report>& report() const { return report_; }
    QString message() const;

private:
    void kindChanged();
    void pdfClicked();
    void printClicked();
    void fillTables();
    void showError(const QString& text);

    lili::IQueryHost* host_;
    std::optional<Report> report_;
    QComboBox* kind_;
    QSpinBox* year_;
    QSpinBox* month_;
    QPushButton* print_;
    QPushButton* pdf_;
    QLabel* message_;
    QTabWidget* tabs_;
    QTableWidget* overview_;
    QTableWidget* incomeTable_;
    QTableWidget* expenseTable_;
    QTableWidget* members_;
    QTableWidget* accounts_;
    QWidget* overviewTab_;
    QWidget* incomeTab_;
    QWidget* expenseTab_;
};

} // namespace tools
