// Linux and macOS: a closed descriptor 0, 1 or 2 is given /dev/null, in order, so that each
// open lands on the lowest free number, the one that is missing; and SIGPIPE, which a write to a
// reader that is gone raises, is ignored.
#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

void openMissingStandardStreams() {
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
        // Nowhere to say why: without /dev/null the process cannot keep its numbers apart.
        if (opened != stream) _exit(1);
    }
}

void ignoreLostReaders() { std::signal(SIGPIPE, SIG_IGN); }
