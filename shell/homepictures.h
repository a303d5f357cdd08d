#pragma once

#include <QPixmap>

// Small pictures of the home page's buttons and the welcome page's picture, drawn in code.
namespace shell::homepics {

QPixmap settingsIcon();             // chart settings
QPixmap widenIcon(bool wide);       // image 0: widen, image 1: narrow
QPixmap periodIcon();               // period chooser
QPixmap welcomePicture(QSize size); // TF_welcom's Image1; its lower right part holds the contact card

} // namespace shell::homepics
