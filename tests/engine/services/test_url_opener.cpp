/*
 * Checks which web addresses may be opened, what is recorded about each request and how an
 * accepted one reaches the system. OpenURL first applies the refusal rules, then hands an accepted
 * address to the installed launcher, or to xdg-open when the launch setting is on and no launcher
 * is installed. Its return value tells only whether the address was accepted; whether the launch
 * worked is in the record. Accepted and refused requests alike are kept in memory and written to
 * opened_urls.jsonl.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/services/url_opener.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

using UrlOpenerTest = ServiceTest;

// RefusalReason gives the first rule an address breaks, or empty text if it breaks none, and
// OpenURL must come to the same verdict for each row.
TEST_F(UrlOpenerTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        // A std::string, because one row holds a zero byte, at which a C string would end.
        std::string url;
        const char* reason;  // empty: accepted
    };
    // Schemes are compared in small letters, so "HTTPS" passes and "JavaScript" is reported as
    // 'javascript'. "1http" counts as no scheme, since a scheme starts with a letter. The address
    // with both a backslash and an @ is refused for the backslash, so that rule comes first. The
    // length 22 covers 21 characters and the zero byte after them. The last row has 8 + 9000 + 5 =
    // 9013 characters, above the limit of 8192.
    const Case cases[] = {
        {"https://example.test", ""},
        {"http://localhost:8080/path?q=1#top", ""},
        {"HTTPS://Example.TEST/Store/apps/details?id=com.tavrik.snipwell", ""},
        {"http://[::1]:80/", ""},
        {"https://example.test/a;b&c|d$(id)`x`", ""},
        {"", "the address is empty"},
        {"javascript:alert(1)", "the scheme 'javascript' is not http or https"},
        {"JavaScript://example.test/%0Aalert(1)", "the scheme 'javascript' is not http or https"},
        {"file:///etc/passwd", "the scheme 'file' is not http or https"},
        {"data:text/html,<script>alert(1)</script>", "the scheme 'data' is not http or https"},
        {"ftp://example.test/file", "the scheme 'ftp' is not http or https"},
        {"mailto:someone@example.test", "the scheme 'mailto' is not http or https"},
        {"example.test", "the address has no scheme"},
        {"//example.test/path", "the address has no scheme"},
        {"1http://example.test", "the address has no scheme"},
        {"http:example.test", "the address has no host"},
        {"http://", "the address has no host"},
        {"https:///path", "the address has no host"},
        {"http://:80/", "the address has no host"},
        {"https://exa mple.test", "the address contains white space or control characters"},
        {"https://example.test/\nSet-Cookie: x", "the address contains white space or control characters"},
        {"https://example.test/\r", "the address contains white space or control characters"},
        {"https://example.test/\t", "the address contains white space or control characters"},
        {std::string("https://example.test/\0x", 22),
         "the address contains white space or control characters"},
        {"https://example.test\\@evil.test", "the address contains a backslash"},
        {"https://example.test@evil.test/", "the address carries user information"},
        {"http://user:pw@example.test/", "the address carries user information"},
        {"http://example.test:99999/", "the address has a malformed port"},
        {"http://example.test:8o/", "the address has a malformed port"},
        {"http://example.test:/", "the address has a malformed port"},
        {"http://[::1/", "the address has a malformed host"},
        {"http://exa!mple.test/", "the address has a malformed host"},
        {"http://-bad.test/", "the address has a malformed host"},
        {"http://bad..test/", "the address has a malformed host"},
        {"https://" + std::string(9000, 'a') + ".test", "the address is longer than 8192 characters"},
    };
    int refused = 0;
    for (const Case& c : cases) {
        // Cut to 80 characters so that the row with 9000 letters does not flood a failure message.
        SCOPED_TRACE(c.url.substr(0, 80));
        EXPECT_EQ(UrlOpener::RefusalReason(c.url), c.reason);
        const bool accepted = UrlOpener::OpenURL(c.url);
        EXPECT_EQ(accepted, std::string(c.reason).empty());
        refused += accepted ? 0 : 1;
    }
    // Each refusal logs exactly one line, and accepted addresses add none.
    EXPECT_EQ(log.Count("A web address was not opened: "), refused);
    EXPECT_EQ(log.Text().find("evil.test"), std::string::npos)
        << "a refused address is not echoed to the log";
    EXPECT_EQ(UrlOpener::Requests().size(), std::size(cases))
        << "every request is recorded, refused ones too";
}

// The launcher here is a lambda that notes each address and can be told to report failure, so no
// browser is involved.
TEST_F(UrlOpenerTest, RequestsAreRecordedAndHandedToTheLauncher) {
    std::vector<std::string> launched;
    bool launcherWorks = true;
    UrlOpener::SetLauncher([&](const std::string& url) {
        launched.push_back(url);
        return launcherWorks;
    });
    // Moves the clock away from zero, so that the recorded time can be told from an unset one.
    AdvanceSeconds(1.0);
    EXPECT_TRUE(UrlOpener::OpenURL("https://example.test/store"));
    EXPECT_FALSE(UrlOpener::OpenURL("javascript:void(0)"));
    launcherWorks = false;
    // The address is accepted, so the call returns true although the launcher fails; the failure
    // shows in the log and in the launched flag.
    EXPECT_TRUE(UrlOpener::OpenURL("http://example.test/broken-browser"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The system could not open a web address"));

    // The javascript address is missing here because a refused request never gets as far as the
    // launcher.
    EXPECT_EQ(launched,
              (std::vector<std::string>{"https://example.test/store", "http://example.test/broken-browser"}));
    const auto requests = UrlOpener::Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].accepted && requests[0].launched);
    EXPECT_NEAR(requests[0].time, 1.0, 1.0 / 60.0);
    EXPECT_FALSE(requests[1].accepted || requests[1].launched);
    EXPECT_EQ(requests[1].reason, "the scheme 'javascript' is not http or https");
    EXPECT_TRUE(requests[2].accepted && !requests[2].launched);

    const auto lines = ReadJsonLines("opened_urls.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["url"], "https://example.test/store");
    EXPECT_EQ(lines[1]["accepted"], false);
    EXPECT_EQ(lines[1]["reason"], "the scheme 'javascript' is not http or https");
    EXPECT_EQ(lines[2]["launched"], false);

    // Taking the launcher out also ends its use of the locals it captured by reference.
    UrlOpener::SetLauncher(nullptr);
    EXPECT_TRUE(UrlOpener::OpenURL("https://example.test/again"));
    EXPECT_FALSE(UrlOpener::Requests().back().launched) << "without a launcher requests are only recorded";
    EXPECT_EQ(launched.size(), 2u);
}

TEST_F(UrlOpenerTest, XdgOpenPassesTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open first on PATH writes its arguments to a file.
    const std::filesystem::path bin = dataDir / "bin";
    const std::filesystem::path out = dataDir / "argv.txt";
    std::filesystem::create_directories(bin);
    {
        // The inner block closes the script before it is run: its text must be on disk, and Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // The script writes the number of its arguments and the first of them to a .part file and
        // then renames it. The rename makes argv.txt appear complete, so the wait below cannot
        // read half an answer.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << ".part' && mv '"
               << out.string() << ".part' '" << out.string() << "'\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    // PATH is copied because setenv may invalidate the pointer that getenv returned, and that
    // pointer is null if PATH is unset.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

    // A shell would split this address at the semicolon and run touch; ${IFS} stands in for the
    // blank that the address rules forbid.
    const std::string url = "https://example.test/a;touch${IFS}pwned&b=$(id)|c`x`";
    ServiceSettings::Set("url_opener", "launch", true);  // XdgOpen, as no launcher is installed
    // The outcome is kept and asserted only after PATH is restored, so a failure cannot leave the
    // changed PATH to later tests.
    const bool opened = UrlOpener::OpenURL(url);
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(UrlOpener::Requests().back().launched);

    // The script runs as a process of its own and may finish after OpenURL has returned, so its
    // output is awaited for up to five seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading 1 is the argument count: the whole address arrived as one argument, with no
    // character changed.
    EXPECT_EQ(written, "1|" + url);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "pwned"));
}

}  // namespace
}  // namespace snip::test
