#pragma once

class QApplication;
class QFont;

namespace ui {

// The program's one look: a CJK font set explicitly and one style sheet for every window.
void applySkin(QApplication& app);

// Palette of the skin, for pictures drawn in code.
namespace skin {
inline constexpr unsigned Primary = 0x2E7D6B;     // jade green
inline constexpr unsigned PrimaryDark = 0x1F5A4D;
inline constexpr unsigned Accent = 0xF2A541;      // warm amber
inline constexpr unsigned Background = 0xF4F7F6;
inline constexpr unsigned Line = 0xC9DDD7;
inline constexpr unsigned Income = 0xD9534F;      // red: income in Chinese convention
inline constexpr unsigned Expense = 0x3C9D5D;     // green

// The program's font at a pixel size, for text drawn in code and in charts.
QFont font(int pixelSize, bool bold = false);
} // namespace skin

} // namespace ui
