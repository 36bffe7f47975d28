// The Linux file dialogs against a stand-in FileChooser portal on a private
// session bus: what the portal is asked, the file it answers with, a
// cancel, and no portal or no bus at all.
#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include "platform/file_dialog.h"
#include "platform/private_bus_linux.h"

namespace tidewell::platform {
namespace {

using testutil::EnvGuard;

// Answers SaveFile and OpenFile with the request object the caller expects
// and then, from there, the Response set in it.
class FakeChooser {
public:
    // The bus is the last member, so code_, uri_ and the mutex exist before any call can arrive
    // through onCall. code and uri fix the Response that every call gets.
    FakeChooser(std::uint32_t code, std::string uri) : code_(code), uri_(std::move(uri)), bus_(kXML, onCall, this) {}
    bool ok() const { return bus_.ok(); }
    const std::string& address() const { return bus_.address(); }

    struct Call {
        std::string method, parent, title, token, acceptLabel, currentName, filters;
    };
    // Returns a copy taken under the lock, because onCall may append while the test reads.
    std::vector<Call> Calls() {
        std::lock_guard<std::mutex> lock(m_);
        return calls_;
    }

private:
    // Introspection data for the two methods. Each takes the parent window, a title and an options
    // dictionary, and returns an object path.
    static constexpr const char* kXML =
        "<node><interface name='org.freedesktop.portal.FileChooser'>"
        "<method name='SaveFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
        "<method name='OpenFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
        "</interface></node>";

    // A string option is returned as it is; any other type is printed in GVariant text form, which
    // is how the filters are compared. A missing key gives an empty string.
    static std::string text(GVariant* options, const char* key) {
        GVariant* v = g_variant_lookup_value(options, key, nullptr);
        if (!v) return "";
        std::string out = g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) ? g_variant_get_string(v, nullptr)
                                                                          : g_variant_print(v, FALSE);
        g_variant_unref(v);
        return out;
    }

    // Handles both methods alike. It records the call, replies with the request path built from
    // the caller's unique name and its handle_token, then emits Response on that path. The reply
    // is sent before the signal, so the caller receives them in that order.
    static void onCall(GDBusConnection* c, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                       GVariant* params, GDBusMethodInvocation* inv, gpointer data) {
        auto* self = static_cast<FakeChooser*>(data);
        const gchar *parent = nullptr, *title = nullptr;
        GVariant* options = nullptr;
        // "&s" borrows the strings from params, so they are copied into the Call at once. "@a{sv}"
        // gives a new reference to the options, which is released just below.
        g_variant_get(params, "(&s&s@a{sv})", &parent, &title, &options);
        Call call{method, parent, title, text(options, "handle_token"), text(options, "accept_label"),
                  text(options, "current_name"), text(options, "filters")};
        g_variant_unref(options);
        {
            std::lock_guard<std::mutex> lock(self->m_);
            self->calls_.push_back(call);
        }
        // The path must be the one PortalRequestPath gives, because the caller is told to listen
        // for the Response there.
        const std::string handle = PortalRequestPath(sender, call.token);
        g_dbus_method_invocation_return_value(inv, g_variant_new("(o)", handle.c_str()));
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
        // With an empty uri the results hold no uris key; the tests use this for a cancel and for
        // an answer without a file.
        if (!self->uri_.empty()) {
            const gchar* uris[] = {self->uri_.c_str(), nullptr};
            g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
        }
        // The sender is the destination, so only the caller receives the signal. The results come
        // from the builder.
        g_dbus_connection_emit_signal(c, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(ua{sv})", self->code_, &results), nullptr);
    }

    std::uint32_t code_;
    std::string uri_;
    std::mutex m_;
    std::vector<Call> calls_;
    testutil::PrivateBus bus_;  // last: the rest is set before it serves
};

FileDialogRequest csvRequest() {
    FileDialogRequest r;
    r.Title = "Export the diary of Living room";
    r.AcceptLabel = "Export";
    r.SuggestedName = "Living room.csv";
    r.FilterName = "CSV files";
    r.Extension = "csv";
    return r;
}

// Runs a chooser and waits (at most 10 s) for its answer.
FileDialogResult ask(void (*choose)(const FileDialogRequest&, FileDialogDone), const FileDialogRequest& r) {
    // The promise is shared with the callback, so it stays alive even if the callback runs after
    // this function has given up. A 10 s wait without an answer is reported as Unavailable.
    auto answer = std::make_shared<std::promise<FileDialogResult>>();
    auto result = answer->get_future();
    choose(r, [answer](FileDialogResult res) { answer->set_value(std::move(res)); });
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return {FileDialogStatus::Unavailable, "", "no answer in 10 s"};
    return result.get();
}

// The private bus needs dbus-daemon on the PATH; without it the bus tests are skipped.
bool haveDBus() { return std::system("command -v dbus-daemon >/dev/null 2>&1") == 0; }

TEST(PortalRequestPath, IsTheSendersNameWithUnderscoresAndTheToken) {
    // The leading colon is dropped and each dot becomes an underscore, so ":1.42" gives "1_42",
    // and the token is the last path element.
    EXPECT_EQ(PortalRequestPath(":1.42", "tidewell3"), "/org/freedesktop/portal/desktop/request/1_42/tidewell3");
    EXPECT_EQ(PortalRequestPath(":1.2.3", "t"), "/org/freedesktop/portal/desktop/request/1_2_3/t");
}

TEST(FileDialogs, TheChosenFileComesBackAsALocalPath) {
    if (!haveDBus()) GTEST_SKIP() << "no dbus-daemon";
    // The URI is percent-encoded. The chooser must decode %20 to a space and the two escaped bytes
    // to one UTF-8 letter to give the expected path.
    FakeChooser portal(0, "file:///tmp/Moj%20akvarij/dnevnik-%C4%8D.csv");
    ASSERT_TRUE(portal.ok());
    EnvGuard env;
    // EnvGuard restores the environment when it goes out of scope, so the address points at the
    // fake portal only for this test.
    env.Set("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str());

    const FileDialogResult saved = ask(ChooseFileToSave, csvRequest());
    EXPECT_EQ(saved.Status, FileDialogStatus::Chosen) << saved.Reason;
    EXPECT_EQ(saved.Path, "/tmp/Moj akvarij/dnevnik-č.csv");
    const FileDialogResult opened = ask(ChooseFileToOpen, csvRequest());
    EXPECT_EQ(opened.Status, FileDialogStatus::Chosen) << opened.Reason;
    EXPECT_EQ(opened.Path, "/tmp/Moj akvarij/dnevnik-č.csv");

    const auto calls = portal.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "SaveFile");
    EXPECT_EQ(calls[0].title, "Export the diary of Living room");
    EXPECT_EQ(calls[0].acceptLabel, "Export");
    EXPECT_EQ(calls[0].currentName, "Living room.csv");
    // The filter as GVariant text: one named filter holding a glob pattern and a MIME type, both
    // built from the request's extension csv.
    EXPECT_EQ(calls[0].filters, "[('CSV files', [(0, '*.csv'), (1, 'text/csv')])]");
    EXPECT_EQ(calls[1].method, "OpenFile");
    EXPECT_EQ(calls[1].currentName, "");  // an open dialog suggests no name
    // Each call has a token of its own, so that answers are not mixed up.
    EXPECT_NE(calls[0].token, calls[1].token);
}

TEST(FileDialogs, ACancelIsNoChoiceAndNoError) {
    if (!haveDBus()) GTEST_SKIP() << "no dbus-daemon";
    // Response code 1 with no uris must read as a cancel, with no path.
    FakeChooser portal(1, "");
    ASSERT_TRUE(portal.ok());
    EnvGuard env;
    env.Set("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str());
    const FileDialogResult r = ask(ChooseFileToSave, csvRequest());
    EXPECT_EQ(r.Status, FileDialogStatus::Cancelled);
    EXPECT_EQ(r.Path, "");
}

// A portal that ends the dialog some other way, or answers with something
// that is not a local file, leaves the caller to ask for a path itself.
TEST(FileDialogs, AnAnswerWithoutALocalFileIsNoChooser) {
    if (!haveDBus()) GTEST_SKIP() << "no dbus-daemon";
    // Three answers that carry no local file: code 2 without uris, success without uris, and
    // success with a URI that is not file:. Each gets a fresh portal and environment inside the
    // loop body.
    for (const auto& [code, uri] : std::vector<std::pair<std::uint32_t, std::string>>{
             {2, ""}, {0, ""}, {0, "https://example.org/x.csv"}}) {
        FakeChooser portal(code, uri);
        ASSERT_TRUE(portal.ok());
        EnvGuard env;
        env.Set("DBUS_SESSION_BUS_ADDRESS", portal.address().c_str());
        const FileDialogResult r = ask(ChooseFileToSave, csvRequest());
        EXPECT_EQ(r.Status, FileDialogStatus::Unavailable) << code << " " << uri;
        EXPECT_FALSE(r.Reason.empty());
    }
}

TEST(FileDialogs, WithoutAPortalOrABusTheCallerAsksItself) {
    if (!haveDBus()) GTEST_SKIP() << "no dbus-daemon";
    // A bus that serves no object: the dialog finds the bus but no portal on it.
    testutil::PrivateBus empty(nullptr, nullptr, nullptr);
    ASSERT_TRUE(empty.ok());
    {
        EnvGuard env;
        env.Set("DBUS_SESSION_BUS_ADDRESS", empty.address().c_str());
        const FileDialogResult r = ask(ChooseFileToSave, csvRequest());
        EXPECT_EQ(r.Status, FileDialogStatus::Unavailable);
        EXPECT_EQ(r.Reason, "no desktop portal answers");
    }
    EnvGuard env;
    // With no bus address and a runtime folder that does not exist, no session bus can be found,
    // and the reason says so.
    env.Set("DBUS_SESSION_BUS_ADDRESS", nullptr);
    env.Set("XDG_RUNTIME_DIR", "/nonexistent");
    const FileDialogResult r = ask(ChooseFileToOpen, csvRequest());
    EXPECT_EQ(r.Status, FileDialogStatus::Unavailable);
    EXPECT_EQ(r.Reason, "no session bus");
}

}  // namespace
}  // namespace tidewell::platform
