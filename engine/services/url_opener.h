#pragma once
// Opening a web address in the system's browser, as a phone's "open URL" does. Only http and
// https addresses with a host are opened; anything else (javascript:, file:, data:, an empty or
// malformed text, embedded white space) is refused with a warning. Every request, opened or
// refused, is recorded in memory and appended to opened_urls.jsonl in the data folder. Nothing is
// launched unless the app installs a launcher (a desktop app installs XdgOpen) or the
// "url_opener.launch" setting is true (then XdgOpen is used when no launcher is installed).

#include <functional>
#include <string>
#include <vector>

namespace snip {

/// One request to open an address.
struct OpenedUrl {
    /// Unscaled game seconds of the current world (0 without one).
    double time = 0.0;
    std::string url;
    bool accepted = false;
    /// Why it was refused; empty when accepted.
    std::string reason;
    /// True when a launcher was installed and reported that it started.
    bool launched = false;
};

class UrlOpener {
  public:
    /// Starts the system opener for an accepted address; true when it started.
    using Launcher = std::function<bool(const std::string& url)>;

    /// Opens `url` when it is acceptable (recorded, and handed to the launcher if one is set);
    /// refuses it otherwise with a warning that names the reason but not the address.
    /// Returns whether it was accepted.
    static bool OpenURL(const std::string& url);
    /// Why `url` would be refused; empty when it would be opened.
    static std::string RefusalReason(const std::string& url);

    /// Installs the launcher (null: none, the default; requests are then only recorded, unless
    /// "url_opener.launch" is true).
    static void SetLauncher(Launcher launcher);
    /// Runs "xdg-open <url>" through posix_spawnp, without a shell; the child is reaped by a
    /// detached thread. True when the process started.
    static bool XdgOpen(const std::string& url);

    /// Every request since the start or the last Reset, oldest first.
    static std::vector<OpenedUrl> Requests();
    /// Forgets the requests and the launcher, and closes the record file (tests).
    static void Reset();
};

}  // namespace snip
