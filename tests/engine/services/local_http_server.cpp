/*
 * Answers HTTP requests over loopback sockets with the replies a test has registered. The
 * constructor has the port ready before it starts the accept thread, so addresses can be built as
 * soon as it returns. A serving thread reads to the end of the headers, counts the hit, copies the
 * route and writes the answer, then closes. One mutex guards routes, hit counts and the thread
 * list, and an atomic flag, looked at between short polls, ends the loops.
 */
#include "tests/engine/services/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace snip::test {
namespace {

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A send may take only part of the data, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a client that hung up into an error return; otherwise SIGPIPE could
        // end the whole test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which it was.
    address.sin_port = 0;
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    ::listen(listenFd, 16);
    acceptor = std::thread(&LocalHttpServer::AcceptLoop, this);
}

LocalHttpServer::~LocalHttpServer() {
    stopping = true;
    // The accept thread is joined first, so no connection can be added after the list is taken.
    acceptor.join();
    std::vector<std::thread> serving;
    {
        std::lock_guard lock(mutex);
        // The list is moved out under the lock and joined without it, because a serving thread
        // needs the same mutex to look up its route and would otherwise never finish.
        serving.swap(connections);
    }
    for (auto& t : serving) t.join();
    ::close(listenFd);
}

void LocalHttpServer::Add(const std::string& path, Route route) {
    std::lock_guard lock(mutex);
    routes[path] = std::move(route);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

int LocalHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto it = hits.find(path);
    return it == hits.end() ? 0 : it->second;
}

void LocalHttpServer::AcceptLoop() {
    while (!stopping) {
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex);
        // Finished threads stay in the list until the destructor joins them.
        connections.emplace_back(&LocalHttpServer::Serve, this, fd);
    }
}

void LocalHttpServer::Serve(int fd) {
    std::string request;
    char buffer[4096];
    // The whole request is searched each time, since the blank line that ends the headers may be
    // split between two reads.
    while (!stopping && request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Route route{404, "no route", 0, true, false};
    {
        std::lock_guard lock(mutex);
        ++hits[path];
        // The route is copied, so the answer can be sent without holding the lock.
        if (auto it = routes.find(path); it != routes.end()) route = it->second;
    }
    if (route.stall) {
        // Hold the connection open without a word until the client gives up.
        while (!stopping) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
        }
        ::close(fd);
        return;
    }
    const size_t length = route.repeatBytes > 0 ? route.repeatBytes : route.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
                       "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (route.declareLength) head += "Content-Length: " + std::to_string(length) + "\r\n";
    head += "\r\n";
    bool ok = SendAll(fd, head.data(), head.size());
    if (route.repeatBytes > 0) {
        const std::string chunk(16384, 'x');
        // The last chunk is cut to fit: 40000 bytes go out as 16384, 16384 and 7232.
        for (size_t sent = 0; ok && sent < route.repeatBytes && !stopping; sent += chunk.size())
            ok = SendAll(fd, chunk.data(), std::min(chunk.size(), route.repeatBytes - sent));
    } else if (ok) {
        SendAll(fd, route.body.data(), route.body.size());
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace snip::test
