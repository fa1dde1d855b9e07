/*
 * Runs web requests against a local HTTP server and checks the result, status code, body and error
 * text that each kind of ending leaves behind. The fixture registers canned answers before each
 * test; a test starts requests with Get, waits for them to end and then reads the outcome. Waiting
 * goes through WaitDone in real time, or through TickUntil where the world has to advance as well.
 * Timeouts, size limits and reachability come from ServiceSettings, so each test sets them before
 * the Get they must affect. The server's hit counts tell a request that arrived from one that was
 * refused beforehand.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/time.h"
#include "engine/services/web_request.h"
#include "tests/engine/services/local_http_server.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

using Clock = std::chrono::steady_clock;

// Waits in real time; the request runs on its own thread whatever the world does.
bool WaitDone(const WebRequest& r, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = Clock::now() + limit;
    // Completion is tested before the deadline on each pass, so a request that ends during the
    // last sleep still counts as done. False means the limit ran out, and callers assert on it
    // before reading any result.
    while (!r.IsDone()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A loopback port with nobody listening on it.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The port stays zero from the initialiser above, which makes bind pick a free one;
    // getsockname then tells which.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    // The socket was bound but never put into listening, and it is closed by now, so a connection
    // to this port is refused unless another process takes it in the meantime.
    return ntohs(a.sin_port);
}

class WebRequestTest : public ServiceTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, then the answers are registered, so every path is
        // known before a test body sends its first request.
        ServiceTest::SetUp();
        server.Add("/country/", {200, "DE"});
        server.Add("/missing", {404, "no such page"});
        server.Add("/broken", {500, "oops"});
        // 2u << 20 is 2097152 bytes, twice the 1048576 that the expected error text names as the
        // limit. The two big answers differ only in their first flag, so both ways of meeting the
        // limit are covered.
        server.Add("/big", {200, "", 2u << 20, true});
        server.Add("/big-undeclared", {200, "", 2u << 20, false});
        server.Add("/stall", {200, "", 0, true, true});
    }
    LocalHttpServer server;
};

TEST_F(WebRequestTest, AnswersMapToResults) {
    struct Case {
        const char* path;
        WebRequestResult result;
        long code;
        const char* body;
        const char* error;
    };
    // An HTTP error keeps its code and its body, so callers can still read the server's message.
    // An oversized body is dropped whole instead of being cut at the limit, though the code stays
    // 200.
    const Case cases[] = {
        {"/country/", WebRequestResult::Success, 200, "DE", ""},
        {"/missing", WebRequestResult::ProtocolError, 404, "no such page", "HTTP 404"},
        {"/broken", WebRequestResult::ProtocolError, 500, "oops", "HTTP 500"},
        {"/big", WebRequestResult::DataProcessingError, 200, "",
         "Response body exceeds the limit of 1048576 bytes"},
        {"/big-undeclared", WebRequestResult::DataProcessingError, 200, "",
         "Response body exceeds the limit of 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = WebRequest::Get(server.Url(c.path));
        ASSERT_TRUE(WaitDone(*r));
        EXPECT_EQ(r->result(), c.result) << WebRequest::ResultName(r->result()) << ": " << r->error();
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_EQ(r->text(), c.body);
        EXPECT_EQ(r->error(), c.error);
        // One hit per path shows that a failed answer, such as the 500, is not silently retried.
        EXPECT_EQ(server.Hits(c.path), 1);
    }
}

TEST_F(WebRequestTest, AStalledAnswerTimesOut) {
    // Set before Get, and short so that the test does not have to sit through the normal timeout.
    ServiceSettings::Set("web_request", "timeout_seconds", 0.3);
    const auto start = Clock::now();
    auto r = WebRequest::Get(server.Url("/stall"));
    EXPECT_FALSE(r->IsDone());
    EXPECT_EQ(r->result(), WebRequestResult::InProgress);
    ASSERT_TRUE(WaitDone(*r));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_EQ(r->result(), WebRequestResult::Timeout);
    EXPECT_EQ(r->error(), "Request timeout");
    // No answer was completed, so the code stays 0 and cannot be mistaken for an HTTP status.
    EXPECT_EQ(r->responseCode(), 0);
    // The lower bound sits 50 ms under the 300 ms timeout to allow for timer slack, and proves
    // that the request really waited. The upper bound is loose for busy machines, yet below
    // WaitDone's five seconds.
    EXPECT_GE(took.count(), 250);
    EXPECT_LT(took.count(), 3000);
}

TEST_F(WebRequestTest, SettingsBoundTheBodySize) {
    // The body "DE" is two bytes, so a limit of 1 is one too few and a limit of 2 fits exactly.
    // The pair pins the comparison as "greater than", not "greater or equal".
    ServiceSettings::Set("web_request", "max_body_bytes", 1);
    auto r = WebRequest::Get(server.Url("/country/"));
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_EQ(r->result(), WebRequestResult::DataProcessingError);
    EXPECT_TRUE(r->text().empty());

    ServiceSettings::Set("web_request", "max_body_bytes", 2);
    auto exact = WebRequest::Get(server.Url("/country/"));
    ASSERT_TRUE(WaitDone(*exact));
    EXPECT_EQ(exact->result(), WebRequestResult::Success) << "a body of exactly the limit is taken";
}

TEST_F(WebRequestTest, RequestsThatNeverReachTheServer) {
    struct Case {
        std::string url;
        const char* error;
    };
    // Four addresses fail on their scheme, the empty one included. The last has a proper scheme
    // and a live server but a space in its path, so only the address check can stop it.
    const Case cases[] = {
        {"ftp://127.0.0.1/file", "Unsupported protocol"},   {"file:///etc/hostname", "Unsupported protocol"},
        {"javascript:alert(1)", "Unsupported protocol"},    {"", "Unsupported protocol"},
        {server.Url("/country/ now"), "Malformed address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = WebRequest::Get(c.url);
        EXPECT_TRUE(r->IsDone()) << "refused at once, no thread started";
        EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(r->error(), c.error);
    }
    EXPECT_EQ(server.Hits("/country/"), 0);
    EXPECT_EQ(log.Count("A web request was refused"), 5);
    EXPECT_EQ(log.Text().find("127.0.0.1"), std::string::npos) << "addresses are never logged";
}

TEST_F(WebRequestTest, ConnectionFailures) {
    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/country/");
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
    // The wording is left open here and only its presence is checked, unlike the fixed texts
    // elsewhere.
    EXPECT_FALSE(refused->error().empty());
    EXPECT_EQ(refused->responseCode(), 0);

    // Set only after the first request has ended, since it makes Get fail at once, before any
    // connection is tried.
    ServiceSettings::Set("network", "reachability", "none");
    auto offline = WebRequest::Get(server.Url("/country/"));
    EXPECT_TRUE(offline->IsDone());
    EXPECT_EQ(offline->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(offline->error(), "No internet connection");
    EXPECT_EQ(server.Hits("/country/"), 0);
}

TEST_F(WebRequestTest, AbortAndDestructionEndAStalledTransferPromptly) {
    auto r = WebRequest::Get(server.Url("/stall"));
    // Waits until the server has seen the request, so that Abort interrupts a transfer under way
    // and not one that has yet to connect.
    ASSERT_TRUE(TickUntil([&] { return server.Hits("/stall") == 1; }));
    const auto start = Clock::now();
    r->Abort();
    ASSERT_TRUE(WaitDone(*r, std::chrono::milliseconds(500)));
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");

    auto again = WebRequest::Get(server.Url("/stall"));
    ASSERT_TRUE(TickUntil([&] { return server.Hits("/stall") == 2; }));
    // Dropping the last handle must end the running transfer by itself, without an Abort and
    // without sitting out the timeout.
    again.reset();
    // The clock started before the first Abort, so the 500 ms cover both endings together.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 500);
}

// The headless runner's wait between frames: until every running request has ended, bounded.
TEST_F(WebRequestTest, WaitingWhileInFlightEndsWithTheLastRequest) {
    EXPECT_TRUE(WebRequest::WaitWhileInFlight(0.0)) << "nothing running";
    // The times are staggered: a wait of 0.05 s gives up well before the 0.4 s timeout, and one of
    // 5 s comfortably outlasts it.
    ServiceSettings::Set("web_request", "timeout_seconds", 0.4);
    auto quick = WebRequest::Get(server.Url("/country/"));
    auto stalled = WebRequest::Get(server.Url("/stall"));
    EXPECT_FALSE(WebRequest::WaitWhileInFlight(0.05)) << "the stalled one still runs";
    EXPECT_TRUE(WebRequest::WaitWhileInFlight(5.0));
    EXPECT_TRUE(quick->IsDone());
    EXPECT_TRUE(stalled->IsDone());
    EXPECT_EQ(stalled->result(), WebRequestResult::Timeout);
    // Refused requests start no transfer, so there is nothing to wait for.
    auto refused = WebRequest::Get("ftp://127.0.0.1/file");
    EXPECT_TRUE(WebRequest::WaitWhileInFlight(0.0));
}

// The way game code waits: a routine polls the request once per frame.
class CountryFetcher : public Behaviour {
  public:
    std::string url;
    std::string answer;
    bool finished = false;
    int64_t finishedFrame = 0;

    // The request lives in the coroutine's frame, so the lambda's reference to it stays valid
    // across the suspended frames. On failure the answer stays empty, but finished is still set,
    // so a waiting test does not hang.
    Routine IeFetch() {
        auto request = WebRequest::Get(url);
        co_await WaitUntil([&request] { return request->IsDone(); });
        if (request->result() == WebRequestResult::Success) answer = request->text();
        finished = true;
        finishedFrame = Time::frameCount();
    }
};

TEST_F(WebRequestTest, ARoutineWaitsForTheAnswerFrameByFrame) {
    auto* fetcher = Make("fetcher")->AddComponent<CountryFetcher>();
    fetcher->url = server.Url("/country/");
    // Moves the world on one frame before the routine starts, so the frame check at the end
    // compares against a known beginning.
    Tick();
    fetcher->StartRoutine(fetcher->IeFetch());
    EXPECT_FALSE(fetcher->finished) << "the answer never arrives inside the starting call";
    ASSERT_TRUE(TickUntil([&] { return fetcher->finished; }));
    EXPECT_EQ(fetcher->answer, "DE");
    EXPECT_GT(fetcher->finishedFrame, 1);
}

}  // namespace
}  // namespace snip::test
