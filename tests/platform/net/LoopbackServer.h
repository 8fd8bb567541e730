/*
 * Accepts one connection at a time on its own thread, reads the request head, and sends back
 * whatever the route function gives for its path. The constructor opens the socket and a pipe
 * before it starts the thread; the destructor wakes the thread through the pipe, joins it and then
 * closes the descriptors. The hit counts are read by the test while the thread writes them, so a
 * mutex guards them. The list of held connections needs no lock, as the destructor touches it
 * after the join.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the tests: one thread, a port chosen by the system, and a
// route table from path to a canned reply (or to silence, for time-outs).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tr {

class LoopbackServer {
  public:
    // Returns the whole reply, or nullopt to hold the connection open without answering.
    using Route = std::optional<std::string> (*)(const std::string& path);

    static std::string reply(int status, const std::string& reason, const std::string& body,
                             const std::string& headers = "") {
        // The blank line follows the extra headers directly, so each of them must end in its own
        // line break, as in "Location: /hello\r\n".
        return "HTTP/1.1 " + std::to_string(status) + " " + reason +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + headers +
               "\r\n" + body;
    }

    explicit LoopbackServer(Route route) : route_(route) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        // Any failure leaves port_ at 0 and starts no thread, so running() is false. The
        // destructor still closes whatever was opened.
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(stop_) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // Started in the body, when all members are built, because serve uses members declared
        // after thread_.
        thread_ = std::thread([this] { serve(); });
    }

    ~LoopbackServer() {
        if (thread_.joinable()) {
            // One byte makes the pipe readable, which ends a poll that has no time limit of its
            // own.
            char byte = 0;
            (void)!::write(stop_[1], &byte, 1);
            thread_.join();
        }
        for (int fd : held_)
            ::close(fd);
        for (int fd : {listen_, stop_[0], stop_[1]})
            if (fd >= 0) ::close(fd);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const { return port_ != 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto found = hits_.find(path);
        return found == hits_.end() ? 0 : found->second;
    }

  private:
    static constexpr int kRequestWaitMs = 2000;

    void serve() {
        for (;;) {
            pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            // Looked at before the listening socket, so a stop wins over a connection that is also
            // waiting.
            if (fds[1].revents) return;
            int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::optional<std::string> path = readPath(client);
            std::optional<std::string> answer = path ? route_(*path) : std::nullopt;
            if (path) {
                std::lock_guard lock(mutex_);
                // Counted before the reply is sent, so a client that has its answer finds its
                // request in hits(). Paths that get no answer are counted too.
                ++hits_[*path];
            }
            if (!answer) {
                // Kept open until the destructor, so the client sees silence and not a closed
                // connection.
                held_.push_back(client);
                continue;
            }
            for (size_t sent = 0; sent < answer->size();) {
                // send may take part of the data, hence the loop. MSG_NOSIGNAL turns a client that
                // has gone into an error return; without it SIGPIPE could end the test program.
                ssize_t put = ::send(client, answer->data() + sent, answer->size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += size_t(put);
            }
            ::close(client);
        }
    }

    // The path of "GET /path HTTP/1.1", once the whole head has arrived.
    static std::optional<std::string> readPath(int client) {
        std::string head;
        char chunk[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd fd{client, POLLIN, 0};
            // The limit is for each wait, not for the whole head.
            if (::poll(&fd, 1, kRequestWaitMs) <= 0) return std::nullopt;
            ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got <= 0) return std::nullopt;
            head.append(chunk, size_t(got));
        }
        size_t start = head.find(' ');
        // In "GET /hello HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters
        // from index 4.
        size_t end = head.find(' ', start + 1);
        if (start == std::string::npos || end == std::string::npos) return std::nullopt;
        return head.substr(start + 1, end - start - 1);
    }

    Route route_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    std::vector<int> held_;
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
};

}  // namespace tr
