// The tests' loopback service reading what a client sends: the request line and query, form bodies
// and multipart bodies (parts, plain fields and files), over a real connection. The first input
// byte chooses how the rest is sent: as the body of a multipart form post, of a form post, or as
// the whole request.
#include "FuzzSupport.h"
#include "support/LoopbackService.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cerrno>

namespace {

std::string request(std::uint8_t mode, std::string_view rest) {
    auto post = [&](std::string_view contentType) {
        return "POST /app/index.php?i=1&c=entry&do=login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " +
               std::string(contentType) + "\r\nContent-Length: " + std::to_string(rest.size()) +
               "\r\nConnection: close\r\n\r\n" + std::string(rest);
    };
    switch (mode % 3) {
    case 0: return post("multipart/form-data; boundary=----mivo-boundary");
    case 1: return post("application/x-www-form-urlencoded");
    default: return std::string(rest);
    }
}

// A connection to the service. The service closes first, so its side of each connection may wait
// in TIME_WAIT and hold the client's port: a fast run (thousands of inputs a second) can use up the
// loopback's ephemeral ports. Connecting then fails with EADDRNOTAVAIL, and waits for a port to
// come free instead of counting as a crash; any other failure is one.
int connectTo(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) std::abort();
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
        const int error = errno;
        close(fd);
        if (error != EADDRNOTAVAIL) break;
        usleep(10'000);
    }
    std::abort();
}

// Sends the request, half-closes, and reads until the service closes. The connection ends with a
// reset, so that the client's side leaves no port in TIME_WAIT.
void exchange(int port, const std::string& bytes) {
    const int fd = connectTo(port);
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the service may close early on a broken request
        sent += static_cast<std::size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    char buffer[4096];
    while (recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
    linger reset{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* service = [] {
        auto* s = new support::LoopbackService();
        s->on({.do_ = "login"}).reply({{"status", 1}});
        return s;
    }();
    if (size == 0) return 0;
    exchange(service->port(), request(data[0], fuzz::text(data + 1, size - 1)));
    for (const auto& r : service->requests()) {
        fuzz::keep(r.field("do"));
        fuzz::keep(r.header("Content-Type"));
    }
    service->clear();
    return 0;
}
