#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace store {

// Raised when the settings file cannot be written; the text is a Chinese sentence naming the file
// and what to check.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The ini file sys_set.ini beside the database. Section and key names match without regard to
// letter case; values are kept as written (UTF-8). Nothing is read until a key is asked for, and
// every write goes to the file at once. A missing or unreadable file reads as defaults.
class Settings {
public:
    static constexpr const char* MainSection = "Main_set";

    explicit Settings(QString path);

    QString path() const { return path_; }

    // A missing file, section or key, or a value that is not a whole number, reads as def.
    int readInt(const QString& key, int def, const QString& section = QLatin1String(MainSection)) const;
    QString readText(const QString& key, const QString& def, const QString& section = QLatin1String(MainSection)) const;
    // Every non-zero number is true; anything that is not a number reads as def.
    bool readBool(const QString& key, bool def, const QString& section = QLatin1String(MainSection)) const;

    // Creates the file and the section when missing. Throws SettingsError when the write is refused.
    void writeInt(const QString& key, int value, const QString& section = QLatin1String(MainSection));
    void writeText(const QString& key, const QString& value, const QString& section = QLatin1String(MainSection));
    void writeBool(const QString& key, bool value, const QString& section = QLatin1String(MainSection));
    // Takes the key out of the file; nothing is written when it is not there.
    void remove(const QString& key, const QString& section = QLatin1String(MainSection));

private:
    void rewrite(const QString& key, const std::optional<QString>& value, const QString& section);
    std::optional<QString> value(const QString& section, const QString& key) const;

    QString path_;
};

} // namespace store
