// The text forms of the packed file's records, as the tools and tests print an entry: every byte
// of a name stays visible.
#pragma once

#include <string>

#include "Files/Packed.h"

// "File {f_name = \"...\", f_hash = ..., f_format = Format {...}, f_len = n, f_offset = n}",
// in parentheses when `precedence` is 11 or more.
std::string showFile(const File& entry, int precedence = 0);

// "Format {isEncrypted = True, isCompressed = False}", in parentheses at precedence 11 or more.
std::string showFormat(Format format, int precedence = 0);
