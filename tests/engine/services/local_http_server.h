#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for the web-request tests: each path answers
// as its route says (a status and body, a body larger than any limit, or no answer at all).
// One thread accepts, one thread serves each connection; the destructor stops them all.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace snip::test {

class LocalHttpServer {
  public:
    struct Route {
        int status = 200;
        std::string body;
        /// Sends this many bytes of 'x' instead of `body` (an oversize answer).
        size_t repeatBytes = 0;
        /// Sends a Content-Length header (off: the body ends when the connection closes).
        bool declareLength = true;
        /// Reads the request and never answers.
        bool stall = false;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Add(const std::string& path, Route route);
    /// "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;
    /// Requests received for `path` so far.
    int Hits(const std::string& path) const;

  private:
    void AcceptLoop();
    void Serve(int fd);

    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::map<std::string, Route> routes;
    std::map<std::string, int> hits;
    std::thread acceptor;
    std::vector<std::thread> connections;
};

}  // namespace snip::test
