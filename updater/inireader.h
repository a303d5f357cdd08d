#pragma once

#include <QString>
#include <optional>

namespace updater {

// Reads values from an ini file (UTF-8, optional BOM, CRLF or LF). Section and key names match
// without regard to letter case; a value is the text after the first "=", as written. The file is
// read once, when the reader is made; a missing or unreadable file has no values. Read-only: the
// updater never writes the settings file.
class IniReader {
public:
    explicit IniReader(const QString& path);

    std::optional<QString> value(const QString& section, const QString& key) const;
    QString text(const QString& section, const QString& key, const QString& def) const;

private:
    QString text_;
};

} // namespace updater
