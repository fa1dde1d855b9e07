/*
 * Decides whether a web address may be opened, optionally hands it to a launcher, and records the
 * outcome. OpenURL drives this: RefusalReason judges the text, a launcher copied from the shared
 * state runs without the lock, and the finished record goes to the file and to memory under the
 * lock. The shared state lasts for the whole process until Reset clears it.
 */
#include "engine/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/service_record.h"
#include "engine/services/service_settings.h"

extern char** environ;

namespace snip {
namespace {

constexpr size_t kMaxLength = 8192;

// `mutex` guards the other fields, including `file`, which has no locking of its own.
struct State {
    std::mutex mutex;
    std::vector<OpenedUrl> requests;
    UrlOpener::Launcher launcher;
    JsonLinesFile file{"opened_urls.jsonl"};
};

State& S() {
    static State s;
    return s;
}

// The cast matters because std::isalnum is undefined for negative values, which a plain char can
// hold.
bool HostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string UrlOpener::RefusalReason(const std::string& url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxLength) return "the address is longer than 8192 characters";
    for (char c : url) {
        // Compared as unsigned, bytes of 0x80 and above pass this test instead of looking negative
        // and so below 0x20; in a host, HostCharacter still judges them.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return "the address contains white space or control characters";
        if (c == '\\') return "the address contains a backslash";
    }
    // scheme = letter *(letter / digit / "+" / "-" / ".")
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return "the address has no scheme";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return "the address has no scheme";
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (scheme != "http" && scheme != "https") return "the scheme '" + scheme + "' is not http or https";
    // `colon + 1` is at most the length, so compare cannot throw; a bare "http:" compares an empty
    // text and is refused.
    if (url.compare(colon + 1, 2, "//") != 0) return "the address has no host";

    const size_t authorityStart = colon + 3;
    const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    const std::string authority =
        url.substr(authorityStart,
                   authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    if (authority.find('@') != std::string::npos) return "the address carries user information";
    std::string host = authority;
    std::string port;
    // A bracketed host is an IPv6 literal whose own colons are not port separators, so the port is
    // looked for only after the closing bracket. `close == 1` is the empty "[]".
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return "the address has a malformed host";
        for (size_t i = 1; i < close; ++i) {
            const char c = host[i];
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return "the address has a malformed host";
        }
        const std::string after = host.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return "the address has a malformed host";
            port = after.substr(1);
            if (port.empty()) return "the address has a malformed port";
        }
    } else {
        // The last colon starts the port. In "a:1:2" the host becomes "a:1", and its remaining
        // colon fails HostCharacter below.
        if (const size_t p = host.rfind(':'); p != std::string::npos) {
            port = host.substr(p + 1);
            host.resize(p);
            if (port.empty()) return "the address has a malformed port";
        }
        if (host.empty()) return "the address has no host";
        for (char c : host)
            if (!HostCharacter(c)) return "the address has a malformed host";
        if (host.front() == '.' || host.front() == '-' || host.find("..") != std::string::npos)
            return "the address has a malformed host";
    }
    if (!port.empty()) {
        // At most five digits keeps std::stoi within int: 99999 converts and is then refused by
        // the range check.
        if (port.size() > 5) return "the address has a malformed port";
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return "the address has a malformed port";
        if (std::stoi(port) > 65535) return "the address has a malformed port";
    }
    return {};
}

bool UrlOpener::OpenURL(const std::string& url) {
    OpenedUrl request;
    if (World* w = World::Current()) request.time = w->UnscaledTimeSeconds();
    // Only the recorded copy is cut. RefusalReason sees the full text and refuses it for its
    // length, so a shortened address does not reach the launcher.
    request.url = url.size() > kMaxLength ? url.substr(0, kMaxLength) : url;
    request.reason = RefusalReason(url);
    request.accepted = request.reason.empty();
    if (!request.accepted) Log::Warning("A web address was not opened: " + request.reason);

    // A copy is taken so that SetLauncher or Reset on another thread cannot replace the function
    // while it runs.
    Launcher launcher;
    {
        std::lock_guard lock(S().mutex);
        launcher = S().launcher;
    }
    // An installed launcher takes precedence; the setting is read again for each request made
    // without one.
    if (!launcher && ServiceSettings::Get<bool>("url_opener", "launch", false))
        launcher = &UrlOpener::XdgOpen;
    // The launcher runs outside the lock: it may log, and a slow one must not block readers.
    if (request.accepted && launcher) {
        request.launched = launcher(url);
        if (!request.launched) Log::Warning("The system could not open a web address");
    }
    State& s = S();
    // One lock covers both the append and the push, so the file and the list keep the same order
    // when requests come from several threads.
    std::lock_guard lock(s.mutex);
    // The line must be written before the move below takes the strings out of `request`.
    s.file.Append({{"time", request.time},
                   {"url", request.url},
                   {"accepted", request.accepted},
                   {"reason", request.reason},
                   {"launched", request.launched}});
    s.requests.push_back(std::move(request));
    return s.requests.back().accepted;
}

void UrlOpener::SetLauncher(Launcher launcher) {
    std::lock_guard lock(S().mutex);
    S().launcher = std::move(launcher);
}

// The return value covers only the start of the process; whether a browser then shows the page is
// not known here.
bool UrlOpener::XdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    // argv needs writable char pointers, hence the local strings. The address is one argument, so
    // characters such as '&' have no shell meaning.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number directly, with 0 for success.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // The opener usually hands over to a browser and exits; reap it so no zombie stays.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::vector<OpenedUrl> UrlOpener::Requests() {
    // The list is copied under the lock, so the caller's vector is unaffected by later requests.
    std::lock_guard lock(S().mutex);
    return S().requests;
}

void UrlOpener::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.requests.clear();
    s.launcher = nullptr;
    // Lines already written stay on disk; the next request reopens the file in the data folder of
    // that moment.
    s.file.Close();
}

}  // namespace snip
