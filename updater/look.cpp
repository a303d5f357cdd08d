/*
 * Sets one font, the Fusion style and a style sheet for the whole application in place of the
 * desktop's own theme.
 */
#include "look.h"

#include <QApplication>
#include <QFont>

namespace updater {

void applyUpdaterLook(QApplication& app) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // Pixels, not points, to go with the window's fixed pixel layout: a point size would change
    // with the screen's DPI.
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::PreferAntialias);
    app.setFont(font);
    app.setStyle(QStringLiteral("Fusion"));
    // The #TForm1 rule needs the window's object name and the primary rules need the button's
    // dynamic property, both set in TForm1's constructor; without them the rules silently stop
    // matching.
    app.setStyleSheet(QStringLiteral(R"(
QWidget#TForm1 { background: #F4F7F6; }
QGroupBox { border: 1px solid #C9DDD7; border-radius: 4px; margin-top: 10px; background: #FFFFFF; color: #1F5A4D; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }
QPlainTextEdit { border: 1px solid #DCE8E4; color: #26332F; }
QPushButton { background: #FFFFFF; border: 1px solid #9CC5BA; border-radius: 4px; padding: 2px 8px; }
QPushButton:hover { background: #E6F2EE; border-color: #2E7D6B; }
QPushButton:disabled { color: #9AA5A2; border-color: #D5DEDB; }
QPushButton[primary="true"] { background: #2E7D6B; color: #FFFFFF; border-color: #1F5A4D; }
QPushButton[primary="true"]:hover { background: #37917D; }
QPushButton[primary="true"]:disabled { background: #9FC3BA; }
QProgressBar { border: 1px solid #9CC5BA; border-radius: 4px; background: #FFFFFF; text-align: center; }
QProgressBar::chunk { background: #4CAF7D; border-radius: 3px; }
)"));
}

} // namespace updater
