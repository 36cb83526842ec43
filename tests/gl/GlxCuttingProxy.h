// An X connection that breaks while the window library opens the display, at the same request
// every time: a forwarder to a test's own X server that closes the connection the moment its
// client first names the GLX extension (glutInit asking whether the server has GL), before the
// server hears it.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

class GlxCuttingProxy {
public:
    // Forwards the local X server `target` (":N") from 127.0.0.1, on the first free display
    // number from 100 on (TCP port 6000 + number).
    explicit GlxCuttingProxy(const std::string& target) : gp_serverSocket("/tmp/.X11-unix/X" + target.substr(1)) {
        gp_listener = socket(AF_INET, SOCK_STREAM, 0);
        if (gp_listener < 0) return;
        for (int number = 100; number < 400; ++number) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(gp_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                if (listen(gp_listener, 4) != 0) return;
                gp_name = "127.0.0.1:" + std::to_string(number);
                gp_thread = std::thread([this] { serve(); });
                return;
            }
        }
    }
    ~GlxCuttingProxy() {
        gp_stop = true;
        if (gp_thread.joinable()) gp_thread.join();
        if (gp_listener >= 0) close(gp_listener);
    }
    GlxCuttingProxy(const GlxCuttingProxy&) = delete;
    GlxCuttingProxy& operator=(const GlxCuttingProxy&) = delete;

    // The display name its clients use ("127.0.0.1:N"); empty when it could not listen.
    const std::string& name() const { return gp_name; }
    // Whether a client's connection was cut where it named GLX.
    bool cut() const { return gp_cut; }

private:
    static constexpr int pollMs = 100;

    bool waitReadable(pollfd* fds, int count) {
        while (!gp_stop) {
            const int ready = poll(fds, static_cast<nfds_t>(count), pollMs);
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
        return false;
    }

    static bool sendAll(int fd, const char* bytes, ssize_t length) {
        while (length > 0) {
            const ssize_t sent = send(fd, bytes, static_cast<std::size_t>(length), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes += sent;
            length -= sent;
        }
        return true;
    }

    // Relays one client's connection until either side closes it or the client names GLX.
    void relay(int client) {
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, gp_serverSocket.c_str(), sizeof address.sun_path - 1);
        if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (server >= 0) close(server);
            return;
        }
        std::string heard;
        char buffer[65536];
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        while (waitReadable(fds, 2)) {
            if (fds[0].revents != 0) {
                const ssize_t got = recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                heard.append(buffer, static_cast<std::size_t>(got));
                if (heard.find("GLX") != std::string::npos) {
                    gp_cut = true;
                    break;
                }
                if (!sendAll(server, buffer, got)) break;
            }
            if (fds[1].revents != 0) {
                const ssize_t got = recv(server, buffer, sizeof buffer, 0);
                if (got <= 0 || !sendAll(client, buffer, got)) break;
            }
        }
        close(server);
    }

    void serve() {
        pollfd listening{gp_listener, POLLIN, 0};
        while (waitReadable(&listening, 1)) {
            const int client = accept(gp_listener, nullptr, nullptr);
            if (client < 0) continue;
            relay(client);
            close(client);
        }
    }

    std::string gp_serverSocket;
    std::string gp_name;
    int gp_listener = -1;
    std::atomic<bool> gp_stop{false};
    std::atomic<bool> gp_cut{false};
    std::thread gp_thread;
};
