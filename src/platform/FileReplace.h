// Files that appear whole or not at all: a temporary file made under a name nobody else holds,
// then moved over the target in one step. One implementation per system family.
#pragma once

#include <cstdio>
#include <string>
#include <system_error>

// Creates and opens the file at `path` for writing in binary mode, only when nothing at all lies
// under that name (a file, a directory, a link, even a dangling one): null otherwise, with errno
// EEXIST when something is there, and another error number when the file cannot be made.
std::FILE* createNewFile(const std::string& path);

// Renames the file `from` to `to` in one step, replacing a file that already lies at `to` (the
// name itself, never what a link there points to); the error when it cannot be done.
std::error_code replaceFileWith(const std::string& from, const std::string& to);
