/*
 * Gives the application its look in one pass: picture resources, default font, base style, then
 * the style sheet. Widgets are matched by class, object name or dynamic property; Toolbar, for
 * example, gets its panel colours by setting role to "toolbar". Such properties are read when a
 * widget is polished, so changing one later needs a repolish to show. skin::font() supplies both
 * the default font and the fonts for drawn text, which keeps the family the same.
 */
#include "skin.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

// The skin's pictures live in this static library: register them before the first style sheet.
static void initSkinResources() {
    // The macro declares a global function, so it has to be expanded outside any namespace.
    // Without this reference the linker may drop the resource data from the static library, and
    // the arrow images would not be found.
    Q_INIT_RESOURCE(skin);
}

namespace ui {

// The size is in pixels, not points, so it does not follow the screen's logical DPI. It must be
// above zero, as Qt ignores other values with a warning.
QFont skin::font(int pixelSize, bool bold) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void applySkin(QApplication& app) {
    initSkinResources();
    // WenQuanYi Micro Hei has Chinese shapes whatever the locale; Noto CJK falls back to Japanese
    // ones under LANG=C.
    QFont font = skin::font(12);
    // Applies to this copy only; fonts that other callers get from skin::font() keep the default
    // strategy.
    font.setStyleStrategy(QFont::PreferAntialias);
    app.setFont(font);
    // Fusion is drawn by Qt itself and replaces the platform's style; it covers what the rules
    // below leave open.
    app.setStyle(QStringLiteral("Fusion"));
    // Order matters where selectors weigh the same: QPushButton[primary="true"] ties with
    // QPushButton:hover, :pressed and :disabled, and wins by coming later. The subnav focus rule
    // trades padding for border, 2 + 0 instead of 1 + 1 pixels, so a button's content does not
    // shift when it gains the focus. Several colours repeat the constants in skin.h, such as
    // #2E7D6B for Primary, and have to be changed in both places.
    app.setStyleSheet(QStringLiteral(R"(
QWidget { color: #26332F; }
QDialog, QFrame#sPanel1[role="record"] { background: #FFFFFF; }
QFrame[role="toolbar"] { background: #EEF5F2; border: 1px solid #C9DDD7; border-radius: 4px; }
QPushButton { background: #FFFFFF; border: 1px solid #9CC5BA; border-radius: 4px; padding: 2px 8px; }
QPushButton:hover { background: #E6F2EE; border-color: #2E7D6B; }
QPushButton:pressed, QPushButton:checked { background: #CFE6DF; }
QPushButton:disabled { color: #9AA5A2; border-color: #D5DEDB; }
QPushButton[primary="true"] { background: #2E7D6B; color: #FFFFFF; border-color: #1F5A4D; }
QPushButton[primary="true"]:hover { background: #37917D; }
QLineEdit, QDateEdit, QComboBox, QSpinBox { background: #FFFFFF; border: 1px solid #B8CFC8; border-radius: 3px;
    padding: 1px 4px; min-height: 20px; }
QLineEdit:focus, QDateEdit:focus, QComboBox:focus, QSpinBox:focus { border-color: #2E7D6B; }
QDateEdit, QComboBox, QSpinBox { padding-right: 18px; }
QDateEdit::drop-down, QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 18px;
    border: none; border-left: 1px solid #DCE8E4; }
QDateEdit::down-arrow, QComboBox::down-arrow, QSpinBox::down-arrow { image: url(:/skin/skin/arrow-down.png); }
QSpinBox::up-arrow { image: url(:/skin/skin/arrow-up.png); }
QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: border; width: 16px; border: none;
    border-left: 1px solid #DCE8E4; }
QSpinBox::up-button { subcontrol-position: top right; }
QSpinBox::down-button { subcontrol-position: bottom right; }
QDateEdit::drop-down:hover, QComboBox::drop-down:hover, QSpinBox::up-button:hover, QSpinBox::down-button:hover {
    background: #E6F2EE; }
QTableView { background: #FFFFFF; alternate-background-color: #F5FAF8; gridline-color: #DCE8E4;
    selection-background-color: #CFE8E1; selection-color: #1B2B27; border: 1px solid #C9DDD7; }
QHeaderView::section { background: #E4EFEB; color: #1F5A4D; border: none; border-right: 1px solid #C9DDD7;
    border-bottom: 1px solid #C9DDD7; padding: 2px 4px; font-weight: bold; }
QGroupBox { border: 1px solid #C9DDD7; border-radius: 4px; margin-top: 10px; background: #FFFFFF; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #1F5A4D; }
QTabWidget::pane { border: 1px solid #C9DDD7; background: #FFFFFF; }
QTabBar::tab { background: #EEF5F2; border: 1px solid #C9DDD7; padding: 3px 12px; }
QTabBar::tab:selected { background: #FFFFFF; color: #1F5A4D; font-weight: bold; }
QToolTip { background: #FFFBEA; color: #26332F; border: 1px solid #E0C97A; border-radius: 6px; padding: 4px; }
QMenu { background: #FFFFFF; border: 1px solid #9CC5BA; border-radius: 4px; padding: 4px 0; }
QMenu::item { padding: 5px 28px 5px 20px; }
QMenu::item:selected { background: #E6F2EE; color: #1F5A4D; }
QMenu::separator { height: 1px; background: #DCE8E4; margin: 3px 10px; }
QFrame[role="pageHost"] { background: #FFFFFF; border: 1px solid #AFC9C1; }
QFrame[role="subnav"] { background: #F1F7F5; border: 1px solid #C9DDD7; border-radius: 6px; }
QFrame[role="subnav"] QToolButton { border: 1px solid transparent; border-radius: 6px; color: #1F5A4D; padding: 1px; }
QFrame[role="subnav"] QToolButton:hover { background: #E0EFEA; border-color: #B8D6CD; }
QFrame[role="subnav"] QToolButton:checked { background: #FCE9CC; border-color: #F2A541; color: #8A4B0F;
    font-weight: bold; }
QFrame[role="subnav"] QToolButton:focus { border: 2px solid #2E7D6B; padding: 0px; }
QLabel[role="navCaption"] { color: #FFFFFF; background: transparent; }
QFrame[role="homeBack"] { background: #F4F7F6; }
QFrame[role="card"] { background: #FFFFFF; border: 1px solid #C9DDD7; border-radius: 8px; }
QFrame[role="figures"] { background: transparent; border: none; }
QLabel[role="figure"] { color: #C8372D; font-weight: bold; font-size: 15px; background: transparent; }
QLabel[role="period"] { background: #F2A541; color: #FFFFFF; border-radius: 9px; font-weight: bold; }
QLabel[role="chartTitle"] { color: #1F5A4D; font-weight: bold; font-size: 14px; background: transparent; }
QFrame[role="popup"] { background: #FFFFFF; border: 1px solid #9CC5BA; border-radius: 6px; }
QFrame[role="popup"] QLabel { color: #1F5A4D; }
)"));
}

} // namespace ui
