#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// An error reported by the database engine (or by our checks around it); what() holds the
// engine's message in UTF-8, ready to be shown to the user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace store
