#pragma once

class QApplication;

namespace updater {

// The updater's look: the bookkeeping program's font (Chinese shapes whatever the locale) and
// colours, set on its own because the updater links nothing of that program.
void applyUpdaterLook(QApplication& app);

} // namespace updater
