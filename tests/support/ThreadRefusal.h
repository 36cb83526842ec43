// Threads refused the way the system refuses them when processes or memory run out, for the tests
// of what the program does then.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "base/ThreadStart.h"

// The system's refusal of a thread: EAGAIN, "Resource temporarily unavailable".
inline std::exception_ptr systemThreadRefusal() {
    return std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)));
}

// While it lives, the k-th thread startThread starts from now on (1: the first) is refused with
// `refusal` raised where std::thread would raise it; the others start as before.
class ThreadRefusal {
public:
    explicit ThreadRefusal(int k, std::exception_ptr refusal = systemThreadRefusal())
        : tr_previous(threadStarterVar.get()) {
        auto started = std::make_shared<int>(0);
        threadStarterVar.set([=, previous = tr_previous](std::function<void()> body) {
            if (++*started == k) std::rethrow_exception(refusal);
            return previous(std::move(body));
        });
    }
    ~ThreadRefusal() { threadStarterVar.set(std::move(tr_previous)); }
    ThreadRefusal(const ThreadRefusal&) = delete;
    ThreadRefusal& operator=(const ThreadRefusal&) = delete;

private:
    ThreadStarter tr_previous;
};
