#pragma once

#include <QString>

namespace store {

class Database;

inline constexpr const char* StartingMemberName = "管理员";
inline constexpr const char* StartingMemberPassword = "123456";

// Writes the schema into an open, empty database.
void createSchema(Database& db);

// Creates a new mxq.dll with the schema and the starting data (system row, one member whose
// password is stored hashed, two accounts, everyday categories with their budget rows).
// Refuses to overwrite an existing file.
void createStartingDatabase(const QString& path, const QString& key);

} // namespace store
