// The feed client built for Windows (libcurl over Schannel) against a local
// HTTPS server that the test runner starts (tests/windows/with_tls_server.sh):
// the answer is read, and a certificate of another authority or for another
// name is refused. The certificate authorities are given as a file, so this
// runs curl's own check of the chain and the name through the Windows
// certificate functions; the system store's automatic check is Windows' own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "update/fetch.h"

namespace tidewell::update {
namespace {

using namespace std::chrono_literals;

const char* const kAgent = "Tidewell/1.0.0 (Windows 10; 10.0.19045; en-GB)";

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

class FetchWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (env("TIDEWELL_TLS_PORT").empty()) GTEST_SKIP() << "no test server (run through with_tls_server.sh)";
    }
    static std::string url(const std::string& host) {
        return "https://" + host + ":" + env("TIDEWELL_TLS_PORT") + "/feed";
    }
    static FetchResult fetch(const std::string& host, const std::string& caFile) {
        return Fetch(std::chrono::steady_clock::now() + 10s, HTTPClient{10000ms, caFile}, url(host), kAgent);
    }
};

TEST_F(FetchWindows, ReadsTheFeedFromAServerOfTheTrustedAuthority) {
    const FetchResult r = fetch("localhost", env("TIDEWELL_TLS_CA"));
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.info, (Info{"1.3.0", "https://tidewell.example/download/", "Ispravci", "Fixes"}));
}

TEST_F(FetchWindows, RefusesACertificateOfAnotherAuthority) {
    const FetchResult r = fetch("localhost", env("TIDEWELL_TLS_OTHER_CA"));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.info, Info{});
}

TEST_F(FetchWindows, RefusesACertificateForAnotherName) {
    // The certificate names localhost only.
    const FetchResult r = fetch("127.0.0.1", env("TIDEWELL_TLS_CA"));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.info, Info{});
}

}  // namespace
}  // namespace tidewell::update
