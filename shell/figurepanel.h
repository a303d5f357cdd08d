#pragma once

#include <QFrame>
#include <QList>

class QLabel;

namespace shell {

// A panel of the home page's figures: a card whose background picture draws the heading and the
// caption of every figure; the figures themselves are red bold labels beside their captions.
class FigurePanel : public QFrame {
    Q_OBJECT
public:
    struct Row {
        const char* label;   // objectName of the figure
        const char* caption; // drawn left of it
        int column;          // 0 left, 1 right half
        int line;            // 0, 1, 2 from the top
    };
    FigurePanel(const QString& objectName, const QString& heading, const QList<Row>& rows, QWidget* parent);

    QLabel* figure(const QString& objectName) const;
    // Shows a figure's text; screen readers hear its caption with it.
    static void showFigure(QLabel* figure, const QString& text);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QRect captionRect(const Row& row) const;
    QRect figureRect(const Row& row) const;

    QString heading_;
    QList<Row> rows_;
    QList<QLabel*> figures_;
};

} // namespace shell
