// The parts of WebRequest that do not depend on how the bytes are fetched.
#include <cctype>

#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/services/reachability.h"
#include "engine/services/service_settings.h"
#include "engine/services/web_request.h"
#include "engine/services/web_request_address.h"

namespace snip {
namespace {

// The scheme of `url` in lower case, or empty when it has none.
std::string SchemeOf(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

}  // namespace

std::string detail::RefusedAddress(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") {
        Log::Warning("A web request was refused: only http and https addresses are fetched");
        return "Unsupported protocol";
    }
    if (url.find_first_of(" \t\r\n") != std::string::npos) {
        Log::Warning("A web request was refused: the address contains white space");
        return "Malformed address";
    }
    // Checked last, so a bad address gets its own reason even when offline.
    if (Reachability::internetReachability() == NetworkReachability::NotReachable) return "No internet connection";
    return {};
}

WebRequestOptions WebRequestOptions::FromSettings() {
    WebRequestOptions o;
    // A value out of range is replaced by the default, not clamped: 0 gives 10 seconds, not 0.001.
    o.timeoutSeconds = ServiceSettings::Number<double>("web_request", "timeout_seconds", o.timeoutSeconds,
                                                       0.001, kMaxTimeoutSeconds);
    // The range is checked while the number is still signed, so -1 falls back to the default of
    // 1048576 instead of wrapping to a huge size_t.
    o.maxBodyBytes = static_cast<size_t>(ServiceSettings::Number<int64_t>(
        "web_request", "max_body_bytes", static_cast<int64_t>(o.maxBodyBytes), 1, kMaxBodyBytes));
    o.userAgent = ServiceSettings::Get<std::string>("web_request", "user_agent", o.userAgent);
    return o;
}

std::string WebRequestOptions::DefaultUserAgent() { return std::string("snipwell/") + AppInfo::Version(); }

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    // Settings are read anew for each request, so a changed value applies from the next Get on; a
    // running request keeps its own copy.
    return Get(url, WebRequestOptions::FromSettings());
}

}  // namespace snip
