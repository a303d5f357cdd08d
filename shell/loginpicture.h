#pragma once

#include <QPixmap>
#include <QSize>

namespace shell {

// The login window's background: title, the captions of the two fields and the two buttons
// ("关闭" at 96,152 and "登录" at 200,152, each 97 × 33), drawn in the program's colours.
QPixmap loginPicture(QSize size, qreal dpr);

} // namespace shell
