#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace tools {

// The frame every calculator shares: the inputs in a box on the left with the message line and
// the buttons under them, the results on the right (a summary line over a table).
class ToolForm : public QWidget {
    Q_OBJECT
public:
    ToolForm(const QString& inputsTitle, QWidget* parent);

    // Shows a problem with the input under the buttons and puts the focus into the field. The
    // previous result goes (summary, tables, buttons that act on it, its explanation): it answered
    // other input.
    void showError(const QString& text, QWidget* field = nullptr);
    // Shows an explanation of the result (or nothing) on its own line; the error line goes.
    void showNote(const QString& text);
    QString message() const; // the error line

    // A read-only results table in the program's grid look.
    static QTableWidget* newTable(const char* objectName, const QStringList& headings, QWidget* parent);
    // Fills a results table: money columns (all but the first) right-aligned, the footer bold.
    static void fillTable(QTableWidget* table, const QList<QStringList>& rows, const QStringList& footer = {});
    // Every row of a table with its heading first, as shown: what CSV export writes.
    static QList<QStringList> tableRecords(const QTableWidget* table);

protected:
    QLineEdit* addLine(const QString& label, const char* objectName, const QString& placeholder = {});
    void addRow(const QString& label, QWidget* field);
    void addRow(QWidget* field);
    QPushButton* addButton(const QString& text, const char* objectName, bool primary = false);
    QTableWidget* addTable(const char* objectName, const QStringList& headings);
    QLabel* summary() const { return summary_; }
    QVBoxLayout* resultsLayout() const { return results_; }
    // The small print under the inputs: how the tool rounds.
    void setRule(const QString& text);
    // A button that acts on the result (an export): disabled while there is none.
    void needsResult(QPushButton* button);

private:
    QFormLayout* form_;
    QHBoxLayout* buttons_;
    QLabel* message_;
    QLabel* note_;
    QLabel* rule_;
    QLabel* summary_;
    QVBoxLayout* results_;
    QList<QPushButton*> resultButtons_;
};

} // namespace tools
