// The browser's form of WebRequest in a page, against routes of the test server
// (tests/web/browser_tests.mjs): an answer, an error status with its body, a body over the limit
// (declared, and streamed without a length), the time-out, refused addresses and an abort whose
// transfer ends later. Prints one line per case and "request checks: ..." at the end.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/web_request.h"

namespace {

using snip::WebRequest;
using snip::WebRequestOptions;
using snip::WebRequestResult;

struct Case {
    std::string name;
    std::string url;
    double timeout = 0;
    size_t limit = 0;
    WebRequestResult result = WebRequestResult::InProgress;
    long code = 0;
    std::string text;   // expected body ("*" any)
    std::string error;  // expected error ("*" any)
    bool abort = false;
    std::unique_ptr<WebRequest> request{};
};

std::vector<Case> gCases;
double gStarted = 0;
int gFailures = 0;

void Finish() {
    for (Case& c : gCases) {
        const bool ok = c.request->IsDone() && c.request->result() == c.result && c.request->responseCode() == c.code &&
                        (c.text == "*" || c.request->text() == c.text) &&
                        (c.error == "*" || c.request->error() == c.error);
        if (!ok) ++gFailures;
        std::printf("%s  %s: %s code %ld error \"%s\" body %zu bytes\n", ok ? "ok  " : "FAIL", c.name.c_str(),
                    WebRequest::ResultName(c.request->result()), c.request->responseCode(), c.request->error().c_str(),
                    c.request->text().size());
    }
    std::printf(gFailures ? "request checks: %d failed\n" : "request checks: all passed\n", gFailures);
    std::fflush(stdout);
}

void Frame() {
    bool done = true;
    for (Case& c : gCases) done = done && c.request->IsDone();
    // The aborted transfer's answer comes after 2 s; the page runs on past it, so a late callback
    // into the ended request would show.
    if (!done || emscripten_get_now() - gStarted < 3500) return;
    emscripten_cancel_main_loop();
    Finish();
}

}  // namespace

void Add(std::string name, std::string url, double timeout, WebRequestResult result, long code, std::string text,
         std::string error, bool abort = false) {
    Case c;
    c.name = std::move(name);
    c.url = std::move(url);
    c.timeout = timeout;
    c.limit = 1000;
    c.result = result;
    c.code = code;
    c.text = std::move(text);
    c.error = std::move(error);
    c.abort = abort;
    gCases.push_back(std::move(c));
}

int main() {
    using R = WebRequestResult;
    const std::string tooLarge = "Response body exceeds the limit of 1000 bytes";
    Add("an answer", "/test/ok", 5, R::Success, 200, "hello", "");
    Add("an error status keeps its body", "/test/missing", 5, R::ProtocolError, 404, "nope", "HTTP 404");
    Add("a declared length over the limit", "/test/big-declared", 5, R::DataProcessingError, 200, "", tooLarge);
    Add("a streamed body over the limit", "/test/big-streamed", 5, R::DataProcessingError, 200, "", tooLarge);
    Add("the time-out", "/test/slow", 0.5, R::Timeout, 0, "", "Request timeout");
    Add("another scheme", "ftp://127.0.0.1/x", 5, R::ConnectionError, 0, "", "Unsupported protocol");
    Add("white space in the address", "http://127.0.0.1/a b", 5, R::ConnectionError, 0, "", "Malformed address");
    Add("a refused connection", "http://127.0.0.1:9/", 5, R::ConnectionError, 0, "", "*");
    Add("an abort", "/test/slow", 30, R::ConnectionError, 0, "", "Request aborted", true);
    const std::string origin = emscripten_run_script_string("location.origin");
    for (Case& c : gCases) {
        WebRequestOptions o;
        o.timeoutSeconds = c.timeout;
        o.maxBodyBytes = c.limit;
        const std::string url = c.url[0] == '/' ? origin + c.url : c.url;
        c.request = WebRequest::Get(url, o);
        if (c.abort) c.request->Abort();
    }
    gStarted = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
