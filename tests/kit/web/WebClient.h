#pragma once
// A small blocking HTTP/1.1 client over one socket, for the web screen's tests and benchmark (and
// chromedriver's API): it sends exactly the bytes it is given, so a test can also send a header a
// line at a time, a body in chunks, or go away before the answer.
//
//   webtest::Connection c(port);
//   c.send(webtest::request("GET", "/screen?since=0", port, {{"Authorization", "Bearer " + token}}));
//   webtest::Reply r = c.read(std::chrono::seconds(5));   // status 0: no answer (closed, or time up)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace webtest {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Reply {
    int status = 0;  // 0: no answer
    std::string body;
    Headers headers;  // as sent
    std::string header(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                })) {
                return value;
            }
        }
        return {};
    }
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// The bytes of a request to 127.0.0.1:`port` (Host added unless `headers` has one; a body gets its
// Content-Length unless `headers` say it comes in chunks, which then follow).
inline std::string request(const std::string& method, const std::string& target, int port, const Headers& headers = {},
                           const std::string& body = {}, const std::string& type = {}) {
    std::string out = method + " " + target + " HTTP/1.1\r\n";
    bool host = false, chunked = false;
    for (const auto& [name, value] : headers) {
        host = host || name == "Host";
        chunked = chunked || name == "Transfer-Encoding";
        out += name + ": " + value + "\r\n";
    }
    if (!host) out += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    if (!type.empty()) out += "Content-Type: " + type + "\r\n";
    if (!chunked && (method == "POST" || !body.empty())) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

class Connection {
public:
    explicit Connection(int port) : port_(port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) close();
        int yes = 1;
        if (fd_ >= 0) ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    }
    ~Connection() { close(); }
    Connection(Connection&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), port_(other.port_), in_(std::move(other.in_)), ended_(other.ended_) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return fd_ >= 0; }
    int port() const { return port_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Goes away at once: the connection ends with a reset, as a killed browser tab's may.
    void abandon() {
        if (fd_ < 0) return;
        linger off{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &off, sizeof off);
        close();
    }

    bool send(const std::string& bytes) {
        std::size_t sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            const auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return fd_ >= 0;
    }

    // Whether the server closed the connection (waiting up to `timeout` for it).
    bool closedByServer(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (fd_ >= 0) {
            char buffer[4096];
            if (!readable(end)) return false;
            const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return true;
            in_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    // One answer, waiting up to `timeout` for it (0: only what has come already). An answer not
    // whole yet stays to be read on.
    Reply read(std::chrono::milliseconds timeout) { return readAnswer(timeout, false); }
    // The answer to a HEAD request: its headers only, whatever length they announce.
    Reply readHead(std::chrono::milliseconds timeout) { return readAnswer(timeout, true); }
    int fd() const { return fd_; }

private:
    Reply readAnswer(std::chrono::milliseconds timeout, bool head) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto reply = parse(false, head)) return *reply;
            if (!fill(end)) return ended_ ? parse(true, head).value_or(Reply{}) : Reply{};
        }
    }
    // The answer at the front of what came, taken out of it; nullopt while it is not whole. At the
    // end of the stream (`ended`), an answer without a length ends there; a HEAD answer (`headOnly`)
    // has none.
    std::optional<Reply> parse(bool ended, bool headOnly) {
        const std::size_t headEnd = in_.find("\r\n\r\n");
        if (headEnd == std::string::npos) return std::nullopt;
        const std::string head = in_.substr(0, headEnd);
        if (head.size() < 12 || !head.starts_with("HTTP/1.")) return Reply{};
        Reply reply;
        reply.status = std::atoi(head.c_str() + 9);
        for (std::size_t at = head.find("\r\n"); at != std::string::npos;) {
            const auto next = head.find("\r\n", at + 2);
            const std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                const auto value = line.find_first_not_of(' ', colon + 1);
                reply.headers.emplace_back(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
            }
            at = next;
        }
        std::size_t at = headEnd + 4;
        if (headOnly) {
            // No body.
        } else if (!reply.header("Content-Length").empty()) {
            const std::size_t length = std::stoul(reply.header("Content-Length"));
            if (in_.size() < at + length) return std::nullopt;
            reply.body = in_.substr(at, length);
            at += length;
        } else if (reply.header("Transfer-Encoding").find("chunked") != std::string::npos) {
            for (;;) {
                const std::size_t line = in_.find("\r\n", at);
                if (line == std::string::npos) return std::nullopt;
                const std::size_t size = std::stoul(in_.substr(at, line - at), nullptr, 16);
                if (in_.size() < line + 2 + size + 2) return std::nullopt;
                reply.body += in_.substr(line + 2, size);
                at = line + 2 + size + 2;
                if (size == 0) break;
            }
        } else {
            if (!ended) return std::nullopt;
            reply.body = in_.substr(at);
            at = in_.size();
        }
        in_.erase(0, at);
        return reply;
    }
    bool readable(std::chrono::steady_clock::time_point end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count()))) > 0;
    }
    bool fill(std::chrono::steady_clock::time_point end) {
        if (fd_ < 0 || !readable(end)) return false;
        char buffer[16 * 1024];
        const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        in_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    int port_ = 0;
    std::string in_;
    bool ended_ = false;  // the server closed its side
};

// One request on a connection of its own.
inline Reply exchange(int port, const std::string& method, const std::string& target, const Headers& headers = {},
                      const std::string& body = {}, const std::string& type = {},
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    Connection c(port);
    if (!c.send(request(method, target, port, headers, body, type))) return {};
    return c.read(timeout);
}

}  // namespace webtest
