#include "settings.h"

#include "password.h"

#include "trust/safefile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace store {

namespace {

// The file's lines; they may hold the database key, so every copy is wiped when it goes.
struct Lines {
    QStringList list;
    Lines() = default;
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    ~Lines() {
        for (QString& line : list)
            wipe(line);
    }
};

// A missing file reads as no lines. One that is there but cannot be read (no right to it, or a
// FIFO or device, refused without blocking) reads as no lines too and sets `unreadable`.
void readLines(const QString& path, Lines& out, bool* unreadable = nullptr) {
    QFile f;
    if (!trust::files::openRegular(f, path).isEmpty()) {
        if (unreadable) {
            const QFileInfo info(path);
            *unreadable = info.exists() || info.isSymLink();
        }
        return;
    }
    QByteArray raw = f.readAll();
    QString text = QString::fromUtf8(raw);
    wipe(raw);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.list = text.split(QLatin1Char('\n'));
    wipe(text);
    if (!out.list.isEmpty() && out.list.last().isEmpty())
        out.list.removeLast();
}

// "[name]" -> name, anything else -> null
QString sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool isKeyLine(const QString& line, const QString& key, QString* value) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1);
    return true;
}

// An existing file keeps its rights; a new one is readable by its owner only.
QFileDevice::Permissions settingsFileRights(const QString& path) {
    const QFileInfo existing(path);
    if (existing.isFile() && !existing.isSymLink())
        return existing.permissions();
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

} // namespace

Settings::Settings(QString path) : path_(std::move(path)) {}

std::optional<QString> Settings::value(const QString& section, const QString& key) const {
    bool inSection = false;
    Lines lines;
    readLines(path_, lines);
    for (const QString& line : lines.list) {
        const QString s = sectionOf(line);
        if (!s.isNull()) {
            inSection = s.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString v;
        if (inSection && isKeyLine(line, key, &v)) {
            v.detach(); // a copy of its own: the line is wiped
            return v;
        }
    }
    return std::nullopt;
}

int Settings::readInt(const QString& key, int def, const QString& section) const {
    const auto v = value(section, key);
    if (!v)
        return def;
    bool ok = false;
    const int n = v->trimmed().toInt(&ok);
    return ok ? n : def;
}

QString Settings::readText(const QString& key, const QString& def, const QString& section) const {
    return value(section, key).value_or(def);
}

bool Settings::readBool(const QString& key, bool def, const QString& section) const {
    return readInt(key, def ? 1 : 0, section) != 0;
}

void Settings::writeText(const QString& key, const QString& value, const QString& section) {
    rewrite(key, value, section);
}

void Settings::remove(const QString& key, const QString& section) {
    rewrite(key, std::nullopt, section);
}

void Settings::rewrite(const QString& key, const std::optional<QString>& value, const QString& section) {
    bool unreadable = false;
    Lines held;
    readLines(path_, held, &unreadable);
    // Written over, a file we cannot read would lose every other setting in it.
    if (unreadable)
        throw SettingsError(QStringLiteral("无法保存设置：设置文件 %1 不能读取，为了不丢失其中的其它设置，这次更改没有保存。"
                                           "请让当前用户可以读取该文件，然后再试一次。")
                                .arg(QDir::toNativeSeparators(path_)));
    QStringList& lines = held.list;
    int sectionStart = -1;
    int insertAt = -1;
    bool written = false;
    for (int i = 0; i < lines.size() && !written; ++i) {
        const QString s = sectionOf(lines[i]);
        if (!s.isNull()) {
            if (sectionStart >= 0)
                break; // past our section
            if (s.compare(section, Qt::CaseInsensitive) == 0) {
                sectionStart = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (!lines[i].trimmed().isEmpty())
            insertAt = i + 1;
        QString old;
        if (isKeyLine(lines[i], key, &old)) {
            wipe(old);
            if (value) {
                const int eq = lines[i].indexOf(QLatin1Char('='));
                lines[i] = lines[i].left(eq + 1) + *value;
            } else {
                wipe(lines[i]);
                lines.removeAt(i);
            }
            written = true;
        }
    }
    if (!value && !written)
        return; // nothing to remove
    if (!written) {
        if (sectionStart < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            insertAt = lines.size();
        }
        lines.insert(insertAt, key + QLatin1Char('=') + *value);
    }

    // Written beside the file and renamed over it: a link planted at sys_set.ini is replaced,
    // never written through.
    QString joined = lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    QByteArray data = joined.toUtf8();
    wipe(joined);
    const QString failed = trust::files::replaceWith(path_, data, settingsFileRights(path_));
    wipe(data);
    if (!failed.isEmpty())
        throw SettingsError(
            QStringLiteral("无法保存设置：设置文件 %1 不能写入。"
                           "请检查该文件和它所在的文件夹是否只读、磁盘是否已满，然后再试一次。")
                .arg(QDir::toNativeSeparators(path_)));
}

void Settings::writeInt(const QString& key, int value, const QString& section) {
    writeText(key, QString::number(value), section);
}

void Settings::writeBool(const QString& key, bool value, const QString& section) {
    writeText(key, value ? QStringLiteral("1") : QStringLiteral("0"), section);
}

} // namespace store
