// Names that come from files (entry names, paths) are shown in messages in a form that is safe on
// a terminal: one line, no control sequences, nothing that is not UTF-8.
#pragma once

#include <string>
#include <string_view>

// The name as it may be printed: printable ASCII and well-formed UTF-8 stay as they are; control
// bytes (C0, DEL, C1) and bytes that are not well-formed UTF-8 become \xHH (two upper-case
// hexadecimal digits); an empty name is "(empty name)".
std::string printableName(std::string_view name);
