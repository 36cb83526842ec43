// Where the running program lives; one implementation per operating system under platform/<os>/.
#pragma once

#include <string>

// The full path of the running executable file, or an empty text when the system cannot say.
std::string executablePath();
