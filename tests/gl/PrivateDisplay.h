// A private X server for tests that run whole programs on a screen of their own.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// An X server of the test's own: keys sent there reach no other test's window, and its screen has
// the size the test asks for. Xvfb picks a free display number itself and tells it through a pipe,
// so tests starting servers at the same time never race for one. It never resets when its last
// client leaves: a reset between two runs of a test drops the connections being made meanwhile.
class PrivateDisplay {
public:
    explicit PrivateDisplay(const std::string& screen = "1280x1024") {
        // Made before the fork: the child of a threaded process must not allocate.
        const std::string screenSpec = screen + "x24";
        int ready[2];
        if (pipe(ready) != 0) return;
        const std::string fd = std::to_string(ready[1]);
        pd_server = fork();
        if (pd_server == 0) {
            close(ready[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screenSpec.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        char ch;
        while (read(ready[0], &ch, 1) == 1 && ch != '\n') number += ch;
        close(ready[0]);
        if (!number.empty()) pd_name = ":" + number;
    }
    ~PrivateDisplay() {
        if (pd_server > 0) {
            kill(pd_server, SIGTERM);
            waitpid(pd_server, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    // ":N", or empty when the server did not start.
    const std::string& name() const { return pd_name; }

private:
    pid_t pd_server = -1;
    std::string pd_name;
};
