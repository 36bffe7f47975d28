// The feed client against a local HTTPS server that only this test trusts:
// what it sends, and how it reads or refuses each kind of answer.
#include "update/fetch.h"

#include "platform/curl_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <stop_token>
#include <thread>

#include "build_info.h"
#include "update/tls_server.h"

namespace tidewell::update {
namespace {

using namespace std::chrono_literals;
using testing::HttpReply;
using testing::Reply;
using testing::TlsServer;
using ::testing::HasSubstr;

// Served in the first test, which then checks that the request target arrives exactly as this
// path, with no query added.
const char* const kFeedPath = "/app/tidecalc/version.php";
// Passed as the user-agent argument to every Fetch here; the first test checks that the server
// receives exactly this text in User-Agent.
const char* const kAgent = "Tidewell/1.0.0 (Linux; 6.1.0; hr-HR)";

// Reads the whole fixture as bytes. A missing file fails the current test through EXPECT_TRUE but
// still returns an empty string, so that case goes on with an empty body.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TIDEWELL_FIXTURES) + "/update/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A valid feed answer padded with a long note to exactly size bytes.
std::string answerOfSize(size_t size) {
    // The head is 30 characters and the tail 2, so answerOfSize(65536) holds a note of 65504 'n's,
    // the size AnswersUpTo64KiBAreRead checks.
    const std::string head = R"({"latest":"1.3.0","notes_en":")";
    const std::string tail = R"("})";
    return head + std::string(size - head.size() - tail.size(), 'n') + tail;
}

// All tests share one TlsServer. Each reply gets a path of its own so routes from earlier tests do
// not clash, and request and connection counts are compared with a snapshot taken first, because
// the server's record keeps growing across tests.
class FetchTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the proxies are gone before any Fetch.
    static void SetUpTestSuite() {
        // A proxy from the environment would take the requests away from 127.0.0.1.
        for (const char* v : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
        server_ = new TlsServer();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // The constructor cannot fail loudly, so each test stops here with the server's own error when
    // it did not start.
    void SetUp() override { ASSERT_TRUE(server_->Ok()) << server_->Error(); }

    // Trusts only the server's freshly made self-signed certificate through its CA file.
    HTTPClient client(std::chrono::milliseconds timeout = 5000ms) const { return {timeout, server_->CAFile()}; }

    // Serves reply at a path of its own and fetches it.
    FetchResult fetchReply(const std::string& path, Reply reply, std::chrono::milliseconds timeout = 5000ms,
                           std::chrono::milliseconds deadline = 5000ms) {
        server_->Route(path, std::move(reply));
        // The deadline is an absolute steady_clock time and the timeout is the client's own limit.
        // They are set apart so a test can make either one the shorter.
        return Fetch(std::chrono::steady_clock::now() + deadline, client(timeout), server_->URL(path), kAgent);
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite, whose
    // destructor joins the server's threads.
    static TlsServer* server_;
};

TlsServer* FetchTest::server_ = nullptr;

TEST_F(FetchTest, ReadsTheAnswerAndSendsOnlyTheTwoHeaders) {
    // A link on the build's own host is kept as sent, unlike the other-site fixture in
    // FixtureAnswers, whose link becomes DefaultDownloadPage().
    const std::string download = "https://www." + std::string(build::kHost) + "/tidecalc/1.2.0";
    // The padded version is expected back unchanged, and the unknown "extra" field must not make
    // the answer fail.
    const std::string body = R"({"latest":" 1.2.0 ","url":")" + download +
                             R"(","notes_hr":"Novo","notes_en":"New","extra":[1,2]})";
    const size_t before = server_->Requests().size();
    const FetchResult r = fetchReply(kFeedPath, {HttpReply(200, body, {{"Set-Cookie", "id=1"}}), {}});

    // The streamed *r.error is evaluated only when the assertion fails, that is when an error is
    // present, so the dereference never sees an empty optional.
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.info, (Info{" 1.2.0 ", download, "Novo", "New"}));

    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto& req = requests.back();
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.target, kFeedPath);  // no query
    EXPECT_EQ(req.body, "");
    // The map serves lookups by name; the count below uses the raw vector, so a header sent twice
    // would still be counted twice.
    std::map<std::string, std::string> headers;
    for (const auto& [k, v] : req.headers) headers[k] = v;
    EXPECT_EQ(req.headers.size(), 3u);  // Host, which HTTP itself needs, and our two
    EXPECT_EQ(headers["Host"], "127.0.0.1:" + std::to_string(server_->Port()));
    EXPECT_EQ(headers["User-Agent"], kAgent);
    EXPECT_EQ(headers["Accept"], "application/json");
}

// The redirect sets a cookie; the request that follows it must carry no Cookie header.
TEST_F(FetchTest, ACookieSetOnTheWayIsNotSentBack) {
    server_->Route("/after-cookie", {HttpReply(200, R"({"latest":"1.0.0"})"), {}});
    const FetchResult r = fetchReply(
        "/cookie", {HttpReply(302, "", {{"Set-Cookie", "visitor=abc; Path=/"}, {"Location", server_->URL("/after-cookie")}}),
                    {}});
    ASSERT_FALSE(r.error) << *r.error;
    const auto requests = server_->Requests();
    ASSERT_FALSE(requests.empty());
    // The last recorded request being the target shows that the redirect was followed.
    EXPECT_EQ(requests.back().target, "/after-cookie");
    // Header names are recorded exactly as sent, so this compares them case-sensitively.
    for (const auto& [k, v] : requests.back().headers) EXPECT_NE(k, "Cookie") << v;
}

TEST_F(FetchTest, FixtureAnswers) {
    struct Case {
        const char* file;
        const char* error;  // nullptr: accepted; otherwise a part of the error text
        Info info;
    };
    const Case cases[] = {
        // The version is still announced; only the link on another site is replaced.
        {"answer_other_site.json", nullptr,
         {"1.2.0", DefaultDownloadPage(), "Nova stranica za CO2 i brže računanje.", "A new CO2 page and faster sums."}},
        {"nulls.json", nullptr, {"2.0.0", DefaultDownloadPage(), "", ""}},
        {"version_two_parts.json", "update: bad version", {}},
        {"latest_missing.json", "update: bad version", {}},
        {"latest_not_text.json", "must be string", {}},
        {"not_an_object.json", "not a JSON object", {}},
        {"malformed.json", "parse error", {}},
    };
    // Each fixture is served at its own file name, so every case gets a distinct path.
    for (const auto& c : cases) {
        const FetchResult r = fetchReply(std::string("/") + c.file, {HttpReply(200, fixture(c.file)), {}});
        if (c.error == nullptr) {
            EXPECT_FALSE(r.error) << c.file << ": " << *r.error;
        } else {
            // ASSERT ends the whole test at the first refused case that yields no error, and the
            // later cases do not run.
            ASSERT_TRUE(r.error) << c.file;
            EXPECT_THAT(*r.error, HasSubstr(c.error)) << c.file;
        }
        // Checked in both branches: a refused answer must leave info at its default, which is what
        // those cases hold.
        EXPECT_EQ(r.info, c.info) << c.file;
    }
}

TEST_F(FetchTest, StatusOtherThan200Fails) {
    // At status 200 the nulls.json body is accepted (see FixtureAnswers), so only the status can
    // cause these errors. 204 and 301 fail as well, and the 301 has no Location to follow.
    for (int status : {404, 500, 204, 301}) {
        const FetchResult r =
            fetchReply("/status" + std::to_string(status), {HttpReply(status, fixture("nulls.json")), {}});
        ASSERT_TRUE(r.error) << status;
        EXPECT_EQ(*r.error, "update: status " + std::to_string(status));
        EXPECT_EQ(r.info, Info{});
    }
}

TEST_F(FetchTest, StatusIsReportedWithoutWaitingForTheBody) {
    // Announces a body that never comes: the status alone decides.
    std::string head = "HTTP/1.1 404 Not Found\r\nContent-Length: 1000\r\n\r\n{";
    const auto start = std::chrono::steady_clock::now();
    // Both limits are 5 s, above the 3 s hold, so returning under 2 s shows that the status alone
    // ended the request.
    const FetchResult r = fetchReply("/404-stall", {head, 3000ms}, 5000ms, 5000ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error, "update: status 404");
}

TEST_F(FetchTest, AnswersUpTo64KiBAreRead) {
    const std::string body = answerOfSize(65536);
    ASSERT_EQ(body.size(), 65536u);
    const FetchResult r = fetchReply("/64k", {HttpReply(200, body), {}});
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.info.Latest, "1.3.0");
    // 65536 minus the 30-byte head and 2-byte tail.
    EXPECT_EQ(r.info.NotesEN.size(), 65536u - 30u - 2u);
}

TEST_F(FetchTest, LargerAnswersFail) {
    // One byte over the limit and far over it both give the same error and an empty info.
    for (size_t size : {65537u, 4u * 1024 * 1024}) {
        const FetchResult r = fetchReply("/big" + std::to_string(size), {HttpReply(200, answerOfSize(size)), {}});
        ASSERT_TRUE(r.error) << size;
        EXPECT_EQ(*r.error, "update: answer too large");
        EXPECT_EQ(r.info, Info{});
    }
}

TEST_F(FetchTest, AStalledAnswerEndsAtTheDeadlineOrTheClientTimeout) {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 200\r\n\r\n{\"latest\":";
    struct Case {
        std::chrono::milliseconds timeout, deadline;
    };
    // First the deadline is the shorter limit, then the client timeout. Either way the request
    // ends after about 700 ms, well before the 5 s hold.
    for (const Case c : {Case{10000ms, 700ms}, Case{700ms, 10000ms}}) {
        const auto start = std::chrono::steady_clock::now();
        const FetchResult r = fetchReply("/stall", {head, 5000ms}, c.timeout, c.deadline);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(r.error);
        EXPECT_THAT(*r.error, HasSubstr("timed out"));
        EXPECT_EQ(r.info, Info{});
        // The lower bound is a little under 700 ms to allow for clock granularity.
        EXPECT_GE(took, 600ms);
        EXPECT_LT(took, 3s);
    }
}

// The program closing while an answer stalls: the request ends soon after it
// is asked to stop, long before its own time limit; one stopped before it
// starts sends nothing.
TEST_F(FetchTest, AStopEndsAStalledRequestAndOneStoppedEarlySendsNothing) {
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 200\r\n\r\n{\"latest\":";
    server_->Route("/stall-stop", {head, 20000ms});
    std::stop_source stop;
    // Fetch runs on another thread so this thread can stop it in the middle of the stall.
    auto pending = std::async(std::launch::async, [&] {
        return Fetch(std::chrono::steady_clock::now() + 20s, client(20000ms), server_->URL("/stall-stop"), kAgent,
                     stop.get_token());
    });
    // The server records a request only after reading its whole head, so waiting for it here
    // ensures the stop comes during the stall, not before sending.
    const auto asked = [&] {
        for (const auto& r : server_->Requests())
            if (r.target == "/stall-stop") return true;
        return false;
    };
    // Waits at most 500 × 10 ms = 5 s for the request to arrive.
    for (int i = 0; i < 500 && !asked(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(asked());
    const auto stopped = std::chrono::steady_clock::now();
    stop.request_stop();
    const FetchResult r = pending.get();
    const auto took = std::chrono::steady_clock::now() - stopped;
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error, "update: cancelled");
    EXPECT_EQ(r.info, Info{});
    EXPECT_LT(took, 5s);  // the stall and the limits are 20 s

    const int before = server_->Connections();
    // The stop source was already stopped above, so this call sees a stopped token from the start.
    const FetchResult early = Fetch(std::chrono::steady_clock::now() + 5s, client(), server_->URL("/stall-stop"),
                                    kAgent, stop.get_token());
    ASSERT_TRUE(early.error);
    EXPECT_EQ(*early.error, "update: cancelled");
    // Connections are counted at accept, so an unchanged count proves no connection was opened at
    // all.
    EXPECT_EQ(server_->Connections(), before);
}

TEST_F(FetchTest, NothingIsSentPastTheDeadlineOrToAPlainAddress) {
    server_->Route("/plain", {HttpReply(200, fixture("nulls.json")), {}});
    const int before = server_->Connections();
    const std::string plain = "http://127.0.0.1:" + std::to_string(server_->Port()) + "/plain";
    for (const std::string& endpoint : {plain, std::string("HTTPS://127.0.0.1/plain"), std::string("")}) {
        const FetchResult r = Fetch(std::chrono::steady_clock::now() + 5s, client(), endpoint, kAgent);
        ASSERT_TRUE(r.error) << endpoint;
        EXPECT_EQ(*r.error, "update: endpoint must be https") << endpoint;
    }
    // The deadline passed 1 ms ago, so Fetch must fail before connecting.
    const FetchResult late = Fetch(std::chrono::steady_clock::now() - 1ms, client(), server_->URL("/plain"), kAgent);
    ASSERT_TRUE(late.error);
    EXPECT_EQ(late.info, Info{});
    EXPECT_EQ(server_->Connections(), before);
}

TEST_F(FetchTest, RedirectsStayOnHttpsAndAreFew) {
    const std::string ok = R"({"latest":"1.4.0"})";
    server_->Route("/target", {HttpReply(200, ok), {}});
    server_->Route("/hop", {HttpReply(302, "", {{"Location", server_->URL("/target")}}), {}});
    // Two redirects are followed: /hop2 (301) to /hop (302) to /target.
    const FetchResult followed = fetchReply("/hop2", {HttpReply(301, "", {{"Location", server_->URL("/hop")}}), {}});
    ASSERT_FALSE(followed.error) << *followed.error;
    EXPECT_EQ(followed.info.Latest, "1.4.0");

    const std::string plain = "http://127.0.0.1:" + std::to_string(server_->Port()) + "/target";
    const FetchResult toHttp = fetchReply("/to-http", {HttpReply(302, "", {{"Location", plain}}), {}});
    ASSERT_TRUE(toHttp.error);
    // The error names the refused scheme in quotes.
    EXPECT_THAT(*toHttp.error, HasSubstr("\"http\""));
    EXPECT_EQ(toHttp.info, Info{});

    const size_t before = server_->Requests().size();
    // The route redirects to itself, so only the redirect limit ends the request.
    const FetchResult loop = fetchReply("/loop", {HttpReply(302, "", {{"Location", server_->URL("/loop")}}), {}});
    ASSERT_TRUE(loop.error);
    EXPECT_THAT(*loop.error, HasSubstr("redirects"));
    EXPECT_EQ(loop.info, Info{});
    EXPECT_EQ(server_->Requests().size() - before, 4u);  // the request and three redirects
}

TEST_F(FetchTest, AServerTheClientDoesNotTrustIsRefused) {
    server_->Route("/trusted", {HttpReply(200, R"({"latest":"1.0.0"})"), {}});
    // An empty CA file means the client does not trust the test certificate, so the handshake is
    // refused.
    const FetchResult r = Fetch(std::chrono::steady_clock::now() + 5s, HTTPClient{5000ms, ""},
                                server_->URL("/trusted"), kAgent);
    ASSERT_TRUE(r.error);
    EXPECT_THAT(*r.error, HasSubstr("certificate"));
    EXPECT_EQ(r.info, Info{});
}


// Without a usable libcurl (not installed, or a library that is not libcurl
// under that name) the check fails with a clear reason and connects nowhere.
TEST_F(FetchTest, AnHTTPLibraryThatCannotBeLoadedIsAClearFailure) {
    server_->Route("/nolib", {HttpReply(200, fixture("nulls.json")), {}});
    const int before = server_->Connections();
    struct Case {
        const char* library;
        const char* reason;
    };
    // One library file that does not exist, and one real library that lacks curl_global_init.
    for (const Case& c : {Case{"libcurl-missing.so.4", "libcurl-missing.so.4: cannot open shared object file"},
                          Case{"libm.so.6", "libm.so.6 has no curl_global_init"}}) {
        // api is local to this iteration; withLibrary.Library points to it only for the Fetch
        // below.
        const platform::CurlAPI api = platform::LoadCurl(c.library);
        HTTPClient withLibrary = client();
        withLibrary.Library = &api;
        const FetchResult r =
            Fetch(std::chrono::steady_clock::now() + 5s, withLibrary, server_->URL("/nolib"), kAgent);
        ASSERT_TRUE(r.error) << c.library;
        EXPECT_THAT(*r.error, ::testing::StartsWith("update: cannot load the HTTP client: ")) << c.library;
        EXPECT_THAT(*r.error, HasSubstr(c.reason));
        EXPECT_EQ(r.info, Info{});
    }
    // Neither case reaches the server.
    EXPECT_EQ(server_->Connections(), before);
}
}  // namespace
}  // namespace tidewell::update
