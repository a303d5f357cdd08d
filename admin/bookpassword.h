#pragma once

#include "backupfiles.h"

#include "store/bookkey.h"

#include <QString>
#include <functional>

namespace store {
class Database;
class Settings;
} // namespace store

// Protecting the book with a book password (数据密码), changing it and taking it off. Each re-keys
// a checked copy of the book and swaps it in (replaceBook()), so that a failure at any point leaves
// the book opening with its old key. sys_set.ini is changed in an order the start-up can always
// follow: a text key there is tried first, and when it fails beside the book's `.kdf` file the
// password is asked for.
namespace admin::bookpassword {

struct Options {
    backups::RunCopy run;            // runs the slow steps aside, under a progress window
    std::function<void()> afterSwap; // test seam, see BookReplacement
};

// Derives the key from `password` with `limits` (written beside the book) and a new salt, re-keys
// the book with it, and leaves sys_set.ini saying only that the book is protected.
void protect(store::Database& db, store::Settings& s, const QString& password, const store::bookkey::Limits& limits,
             const Options& o = {});
// A new password (and salt) for a protected book, with the limits it has.
void change(store::Database& db, const QString& password, const Options& o = {});
// Back to a text key in sys_set.ini: a new random one, not the published first key.
void remove(store::Database& db, store::Settings& s, const Options& o = {});

} // namespace admin::bookpassword
