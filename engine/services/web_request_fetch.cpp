// The browser's form of WebRequest: emscripten's fetch (an XMLHttpRequest under it) on the main
// thread, answered by the browser's event loop between frames. The same rules as the libcurl
// form: http and https only, no white space, no request without a network, the same time-out
// (a timer of our own, so it is told apart from a failed connection) and the same body limit
// (a declared length over it is refused before the body arrives, a longer body on the way).
// Browsers send their own User-Agent; the option is kept for the interface and ignored here.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/services/reachability.h"
#include "engine/services/service_settings.h"
#include "engine/services/web_request.h"
#include "engine/services/web_request_address.h"

// emscripten_fetch_close of a running fetch frees it but leaves its XMLHttpRequest running, and
// that request writes into the freed fetch when it ends; it is stopped first.
EM_JS(void, snip_abort_fetch_xhr, (unsigned int id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
});

namespace snip {

struct WebRequest::Shared {
    std::string url;
    WebRequestOptions options;
    std::atomic<bool> done{false};
    WebRequestResult result = WebRequestResult::InProgress;
    std::string error;
    long responseCode = 0;
    std::string body;
    emscripten_fetch_t* fetch = nullptr;
    long timer = 0;
    // Keeps this alive while the browser may still call back; dropped when the fetch ends.
    std::shared_ptr<Shared> self;
};

namespace {

const std::string kEmpty;
int gInFlight = 0;

void Finish(WebRequest::Shared& s, WebRequestResult result, std::string error) {
    s.result = result;
    s.error = std::move(error);
    s.done.store(true);
}

// Ends a running fetch (its callbacks do not come again) and lets go of the request's state.
void Release(WebRequest::Shared& s) {
    if (s.timer) {
        emscripten_clear_timeout(s.timer);
        s.timer = 0;
    }
    if (s.fetch) {
        emscripten_fetch_t* f = s.fetch;
        s.fetch = nullptr;
        f->userData = nullptr;
        snip_abort_fetch_xhr(f->id);
        emscripten_fetch_close(f);
        --gInFlight;
    }
    s.self.reset();  // may destroy `s`: the last thing done with it
}

// emscripten_fetch copies the attributes' userData into the fetch's own field.
WebRequest::Shared* Of(emscripten_fetch_t* f) { return static_cast<WebRequest::Shared*>(f->userData); }

std::string TooLarge(const WebRequest::Shared& s) {
    return "Response body exceeds the limit of " + std::to_string(s.options.maxBodyBytes) + " bytes";
}

void OnSuccess(emscripten_fetch_t* f) {
    WebRequest::Shared* s = Of(f);
    if (!s) return;
    s->responseCode = f->status;
    if (f->numBytes > s->options.maxBodyBytes) {
        Finish(*s, WebRequestResult::DataProcessingError, TooLarge(*s));
    } else {
        s->body.assign(f->data, static_cast<size_t>(f->numBytes));
        Finish(*s, WebRequestResult::Success, "");
    }
    Release(*s);
}

void OnError(emscripten_fetch_t* f) {
    WebRequest::Shared* s = Of(f);
    if (!s) return;
    const long status = f->status;
    if (status >= 400 && status < 600) {
        // An error status still brings its body, as libcurl's does.
        s->responseCode = status;
        if (f->numBytes > s->options.maxBodyBytes) {
            Finish(*s, WebRequestResult::DataProcessingError, TooLarge(*s));
        } else {
            if (f->data) s->body.assign(f->data, static_cast<size_t>(f->numBytes));
            Finish(*s, WebRequestResult::ProtocolError, "HTTP " + std::to_string(status));
        }
    } else {
        // The browser tells no more than that no answer came (refused, unknown host, CORS).
        Finish(*s, WebRequestResult::ConnectionError, "Cannot connect to destination host");
    }
    Release(*s);
}

void OnProgress(emscripten_fetch_t* f) {
    WebRequest::Shared* s = Of(f);
    if (!s) return;
    const uint64_t limit = s->options.maxBodyBytes;
    if (f->totalBytes > limit || f->dataOffset + f->numBytes > limit) {
        s->responseCode = f->status;
        Finish(*s, WebRequestResult::DataProcessingError, TooLarge(*s));
        Release(*s);
    }
}

void OnTimeout(void* user) {
    auto* s = static_cast<WebRequest::Shared*>(user);
    s->timer = 0;
    if (s->done.load()) return;
    s->body.clear();
    Finish(*s, WebRequestResult::Timeout, "Request timeout");
    Release(*s);
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebRequestOptions& options) {
    std::unique_ptr<WebRequest> request(new WebRequest());
    request->shared = std::make_shared<Shared>();
    Shared& s = *request->shared;
    s.url = url;
    s.options = options;
    if (std::string refused = detail::RefusedAddress(url); !refused.empty()) {
        Finish(s, WebRequestResult::ConnectionError, std::move(refused));
        return request;
    }
    // Options made in code skip the settings' range check; the bound holds here too.
    const double seconds =
        std::isfinite(options.timeoutSeconds)
            ? std::clamp(options.timeoutSeconds, 0.001, WebRequestOptions::kMaxTimeoutSeconds)
            : WebRequestOptions::kMaxTimeoutSeconds;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // REPLACE: straight to the network; without it emscripten looks in its IndexedDB cache first.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = &s;
    s.self = request->shared;
    s.fetch = emscripten_fetch(&attr, url.c_str());
    if (!s.fetch) {
        s.self.reset();
        Finish(s, WebRequestResult::ConnectionError, "Cannot start a transfer");
        return request;
    }
    ++gInFlight;
    s.timer = emscripten_set_timeout(OnTimeout, seconds * 1000.0, &s);
    return request;
}

// Nothing can be waited for on the browser's main thread: its answers arrive between frames.
bool WebRequest::WaitWhileInFlight(double) { return gInFlight == 0; }

WebRequest::~WebRequest() { Abort(); }

bool WebRequest::IsDone() const { return shared->done.load(); }

WebRequestResult WebRequest::result() const { return IsDone() ? shared->result : WebRequestResult::InProgress; }

const std::string& WebRequest::error() const { return IsDone() ? shared->error : kEmpty; }

long WebRequest::responseCode() const { return IsDone() ? shared->responseCode : 0; }

const std::string& WebRequest::text() const { return IsDone() ? shared->body : kEmpty; }

void WebRequest::Abort() {
    if (IsDone()) return;
    shared->body.clear();
    Finish(*shared, WebRequestResult::ConnectionError, "Request aborted");
    Release(*shared);
}

const char* WebRequest::ResultName(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress: return "InProgress";
        case WebRequestResult::Success: return "Success";
        case WebRequestResult::ConnectionError: return "ConnectionError";
        case WebRequestResult::ProtocolError: return "ProtocolError";
        case WebRequestResult::DataProcessingError: return "DataProcessingError";
        case WebRequestResult::Timeout: return "Timeout";
    }
    return "InProgress";
}

}  // namespace snip
