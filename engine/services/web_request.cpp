/*
 * Each GET that passes the address check runs on its own thread through a libcurl multi handle,
 * while the owner polls for the outcome. Get starts Run, Transfer drives the handle, and Finish
 * publishes the outcome by setting `done`; until then the accessors return neutral values. Abort
 * raises a flag and wakes the worker's poll. A process-wide count of workers backs
 * WaitWhileInFlight.
 */
#include "engine/services/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/services/reachability.h"
#include "engine/services/service_settings.h"
#include "engine/services/web_request_address.h"

namespace snip {

// Written by the worker until `done` is set (release); read by the main thread after it (acquire).
struct WebRequest::Shared {
    std::string url;
    WebRequestOptions options;
    std::atomic<bool> done{false};
    std::atomic<bool> abortRequested{false};
    bool bodyTooLarge = false;
    WebRequestResult result = WebRequestResult::InProgress;
    std::string error;
    long responseCode = 0;
    std::string body;
    // Guards `multi` so Abort can wake the worker's poll while it exists.
    std::mutex multiMutex;
    // Null before the handle is set up and again before it is freed; Abort then leaves just its
    // flag.
    CURLM* multi = nullptr;
};

namespace {

const std::string kEmpty;

// Transfers whose worker has not finished, process-wide, for WaitWhileInFlight.
std::mutex gInFlightMutex;
std::condition_variable gInFlightEnded;
int gInFlight = 0;

void InitCurlOnce() {
    // Requests may start on several threads, and the global set-up has to be complete before the
    // first handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<WebRequest::Shared*>(user);
    const size_t n = size * count;
    // Catches bodies sent without a declared length. With a limit of 10 and 8 bytes held, a chunk
    // of 2 still fits, while a chunk of 3 is turned away whole.
    if (s->body.size() + n > s->options.maxBodyBytes) {
        s->bodyTooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    s->body.append(data, n);
    return n;
}

void Finish(WebRequest::Shared& s, WebRequestResult result, std::string error) {
    s.result = result;
    s.error = std::move(error);
    // Must stay the last write: the release store is what makes the plain fields visible to a
    // thread that sees `done` as true.
    s.done.store(true, std::memory_order_release);
}

void Transfer(WebRequest::Shared& s) {
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        Finish(s, WebRequestResult::ConnectionError, "Cannot start a transfer");
        return;
    }
    // Options made in code skip the settings' range check; the bound holds here too.
    const double seconds =
        std::isfinite(s.options.timeoutSeconds)
            ? std::clamp(s.options.timeoutSeconds, 0.001, WebRequestOptions::kMaxTimeoutSeconds)
            : WebRequestOptions::kMaxTimeoutSeconds;
    // Fractions of a millisecond are cut, so 0.0025 s becomes 2 ms. The floor of 1 matters because
    // libcurl takes 0 as no time limit.
    const long timeoutMs = std::max(1L, static_cast<long>(seconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so the scheme limit has to cover their targets too.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for time-outs, which do not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, s.options.userAgent.c_str());
    // A declared length over the limit is refused before any of the body is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &s);
    curl_multi_add_handle(multi, easy);
    {
        // An Abort that came before this point found no handle to wake; the loop below still sees
        // its flag after the first perform.
        std::lock_guard lock(s.multiMutex);
        s.multi = multi;
    }

    int running = 1;
    bool aborted = false;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (!running) break;
        if (s.abortRequested.load()) {
            aborted = true;
            break;
        }
        // Sleeps until there is network activity, a wakeup from Abort or one second has passed.
        // The flag is tested again afterwards so that an abort does not go through another
        // perform.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        if (s.abortRequested.load()) {
            aborted = true;
            break;
        }
    }

    CURLcode code = CURLE_OK;
    bool haveCode = false;
    int left = 0;
    // The transfer's own result arrives as a message. If the loop ended early there may be none,
    // and `haveCode` stays false.
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE) {
            code = msg->data.result;
            haveCode = true;
        }
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    {
        // Taken before the clean-up so that Abort cannot be waking the handle while it is freed.
        std::lock_guard lock(s.multiMutex);
        s.multi = nullptr;
    }
    // The easy handle has to leave the multi handle before either is cleaned up.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);

    s.responseCode = status;
    // Tested first, since an aborted transfer usually has no result message and would otherwise be
    // reported as ended without one.
    if (aborted) return Finish(s, WebRequestResult::ConnectionError, "Request aborted");
    if (!haveCode) return Finish(s, WebRequestResult::ConnectionError, "Transfer ended without a result");
    if (code == CURLE_OK) {
        // libcurl counts a 404 as a completed transfer, so the status decides here. The body is
        // kept for the caller.
        if (status >= 400)
            return Finish(s, WebRequestResult::ProtocolError, "HTTP " + std::to_string(status));
        return Finish(s, WebRequestResult::Success, "");
    }
    // A write error alone does not prove the body was too large; OnBody's flag does.
    if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && s.bodyTooLarge)) {
        s.body.clear();
        return Finish(
            s, WebRequestResult::DataProcessingError,
            "Response body exceeds the limit of " + std::to_string(s.options.maxBodyBytes) + " bytes");
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        s.body.clear();
        return Finish(s, WebRequestResult::Timeout, "Request timeout");
    }
    s.body.clear();
    Finish(s, WebRequestResult::ConnectionError, curl_easy_strerror(code));
}

void Run(std::shared_ptr<WebRequest::Shared> shared) {
    Transfer(*shared);
    {
        // Transfer has called Finish on every path by now, so a waiter released by the count finds
        // this worker's result ready.
        std::lock_guard lock(gInFlightMutex);
        --gInFlight;
    }
    gInFlightEnded.notify_all();
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebRequestOptions& options) {
    std::unique_ptr<WebRequest> request(new WebRequest());
    request->shared = std::make_shared<Shared>();
    Shared& s = *request->shared;
    s.url = url;
    s.options = options;
    // A refused request comes back already done and without a thread, so callers handle it like
    // any other failure.
    if (std::string refused = detail::RefusedAddress(url); !refused.empty()) {
        Finish(s, WebRequestResult::ConnectionError, std::move(refused));
        return request;
    }
    InitCurlOnce();
    {
        std::lock_guard lock(gInFlightMutex);
        // Counted before the thread exists; otherwise a wait right after Get could see zero and
        // return too early.
        ++gInFlight;
    }
    try {
        request->worker = std::thread(Run, request->shared);
    } catch (const std::system_error&) {
        // No thread, no transfer: nothing is in flight for it.
        {
            std::lock_guard lock(gInFlightMutex);
            --gInFlight;
        }
        gInFlightEnded.notify_all();
        Finish(s, WebRequestResult::ConnectionError, "Cannot start a transfer");
    }
    return request;
}

bool WebRequest::WaitWhileInFlight(double limitSeconds) {
    std::unique_lock lock(gInFlightMutex);
    // The count is tested before any waiting, so a limit of zero or less just asks whether
    // anything is running.
    return gInFlightEnded.wait_for(lock, std::chrono::duration<double>(std::max(0.0, limitSeconds)),
                                   [] { return gInFlight == 0; });
}

WebRequest::~WebRequest() {
    // Destroying a joinable std::thread would end the process. Aborting first keeps the join from
    // lasting until the request's time-out.
    if (worker.joinable()) {
        Abort();
        worker.join();
    }
}

bool WebRequest::IsDone() const {
    return shared->done.load(std::memory_order_acquire);
}

WebRequestResult WebRequest::result() const {
    return IsDone() ? shared->result : WebRequestResult::InProgress;
}

const std::string& WebRequest::error() const {
    return IsDone() ? shared->error : kEmpty;
}

long WebRequest::responseCode() const {
    return IsDone() ? shared->responseCode : 0;
}

const std::string& WebRequest::text() const {
    return IsDone() ? shared->body : kEmpty;
}

void WebRequest::Abort() {
    if (IsDone()) return;
    // The flag goes up before the handle is looked at, so the worker notices the abort whether or
    // not there is a poll to wake.
    shared->abortRequested.store(true);
    std::lock_guard lock(shared->multiMutex);
    if (shared->multi) curl_multi_wakeup(shared->multi);
}

const char* WebRequest::ResultName(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress:
            return "InProgress";
        case WebRequestResult::Success:
            return "Success";
        case WebRequestResult::ConnectionError:
            return "ConnectionError";
        case WebRequestResult::ProtocolError:
            return "ProtocolError";
        case WebRequestResult::DataProcessingError:
            return "DataProcessingError";
        case WebRequestResult::Timeout:
            return "Timeout";
    }
    return "InProgress";
}

}  // namespace snip
