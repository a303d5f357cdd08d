#pragma once

#include <QStringList>

namespace store {

// The data folder and the files of the book in it that other users of this computer can read
// (or, for the folder, list and enter): the folder itself, the book, its engine side files and
// the settings file. Empty when everything is its owner's only.
QStringList filesOthersCanRead(const QString& bookPath);

// Makes them the owner's only: the folder 0700, the files 0600; links are left alone. Returns the
// ones that could not be changed.
QStringList makeFilesPrivate(const QString& bookPath);

} // namespace store
