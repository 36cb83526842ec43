// Linux: the kernel names the running executable through /proc/self/exe.
#include "platform/ExecutablePath.h"

#include <unistd.h>

#include <vector>

std::string executablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        // A result that fills the buffer may have been cut short: grow and ask again.
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}
