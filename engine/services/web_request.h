#pragma once
// A GET of an http or https address, done by libcurl on a worker thread and polled on the main
// thread: start it, check IsDone() each frame (or co_await WaitUntil), then read the result.
// Addresses are never logged: they may carry a service's key.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace snip {

enum class WebRequestResult {
    InProgress,
    Success,
    /// No answer: unknown host, refused connection, unsupported address, no internet, aborted.
    ConnectionError,
    /// The server answered with an HTTP status of 400 or more; the body is still kept.
    ProtocolError,
    /// The answer could not be taken: a body over the size limit.
    DataProcessingError,
    /// No complete answer within the time-out.
    Timeout,
};

struct WebRequestOptions {
    /// Longest whole-request bound: a day. Longer would only mean "never", and 1e300 s once came
    /// out as 1 ms on its way into curl's millisecond count.
    static constexpr double kMaxTimeoutSeconds = 86400.0;
    /// Largest body limit (256 MiB): the body is held in memory.
    static constexpr int64_t kMaxBodyBytes = int64_t{1} << 28;

    /// Whole-request bound in real seconds (connect, wait, download); 1 ms to kMaxTimeoutSeconds.
    double timeoutSeconds = 10.0;
    /// Bodies larger than this are refused and the transfer is aborted.
    size_t maxBodyBytes = size_t{1} << 20;
    /// Sent as the User-Agent header; "snipwell/" and the application's version by default.
    std::string userAgent = DefaultUserAgent();

    /// The defaults above overridden by the "web_request" settings (timeout_seconds,
    /// max_body_bytes, user_agent).
    static WebRequestOptions FromSettings();
    static std::string DefaultUserAgent();
};

class WebRequest {
  public:
    /// Starts a GET of `url` with the settings' options. The request runs until done or destroyed.
    static std::unique_ptr<WebRequest> Get(const std::string& url);
    static std::unique_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options);

    /// Aborts a running transfer and waits for its thread (a few milliseconds).
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// True once the result, code, body and error are final.
    bool IsDone() const;
    /// InProgress until done.
    WebRequestResult result() const;
    /// Empty on success; otherwise a short reason ("HTTP 404", "Request timeout", ...).
    const std::string& error() const;
    /// The HTTP status of the answer, 0 when none arrived.
    long responseCode() const;
    /// The body as received (also for error statuses); empty until done.
    const std::string& text() const;
    /// Stops a running transfer; it ends as a connection error "Request aborted".
    void Abort();

    /// Blocks until no request of the process is still running, or `limitSeconds` of real time
    /// passed (each request also ends by its own time-out); true when none is running. The
    /// headless runner calls it between frames, so an answer lands on the same frame however
    /// long the network takes.
    static bool WaitWhileInFlight(double limitSeconds);

    /// "Success", "ConnectionError", ... for logs and records.
    static const char* ResultName(WebRequestResult result);

    struct Shared;

  private:
    WebRequest() = default;

    std::shared_ptr<Shared> shared;
    std::thread worker;
};

}  // namespace snip
