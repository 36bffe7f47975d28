// Linux file dialogs: the desktop portal's FileChooser (SaveFile, OpenFile)
// over D-Bus through GIO, on a thread of its own that waits for the
// portal's Response while the window keeps running.
#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "platform/file_dialog.h"
#include "platform/gio_api_linux.h"

namespace tidewell::platform {

namespace {

using detail::GioAPI;
using detail::VariantType;

constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
// How long the portal may take to answer the call itself (it may have to be
// started); the user's time in the dialog does not count.
constexpr int kCallTimeoutMs = 10000;

// What the Response signal hands to the waiting loop.
struct Waiting {
    const GioAPI* gio = nullptr;
    GMainLoop* loop = nullptr;
    FileDialogResult result;
};

void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
    auto* w = static_cast<Waiting*>(data);
    const GioAPI& gio = *w->gio;
    guint32 code = 2;
    GVariant* results = nullptr;
    gio.variant_get(parameters, "(u@a{sv})", &code, &results);
    if (code == 1) {
        w->result = {FileDialogStatus::Cancelled, "", ""};
    } else if (code != 0) {
        w->result = {FileDialogStatus::Unavailable, "", "the file chooser ended without an answer"};
    } else {
        const gchar** uris = nullptr;
        std::string path;
        if (results && gio.variant_lookup(results, "uris", "^a&s", &uris)) {
            if (uris && uris[0]) {
                if (gchar* p = gio.filename_from_uri(uris[0], nullptr, nullptr)) {
                    path = p;
                    gio.free(p);
                }
            }
            gio.free(uris);
        }
        if (path.empty())
            w->result = {FileDialogStatus::Unavailable, "", "the file chooser gave no local file"};
        else
            w->result = {FileDialogStatus::Chosen, path, ""};
    }
    if (results) gio.variant_unref(results);
    gio.main_loop_quit(w->loop);
}

// The options of the call: the token of its request, the button's label,
// the filter, and a save's suggested name.
GVariant* callParameters(const GioAPI& gio, const FileDialogRequest& r, const std::string& token, bool save) {
    GVariantBuilder* options = gio.variant_builder_new(VariantType("a{sv}"));
    gio.variant_builder_add(options, "{sv}", "handle_token", gio.variant_new("s", token.c_str()));
    if (!r.AcceptLabel.empty())
        gio.variant_builder_add(options, "{sv}", "accept_label", gio.variant_new("s", r.AcceptLabel.c_str()));
    gio.variant_builder_add(options, "{sv}", "modal", gio.variant_new("b", TRUE));
    if (!r.Extension.empty()) {
        const std::string glob = "*." + r.Extension;
        const std::string mime = "text/" + r.Extension;
        GVariantBuilder* patterns = gio.variant_builder_new(VariantType("a(us)"));
        gio.variant_builder_add(patterns, "(us)", 0u, glob.c_str());
        gio.variant_builder_add(patterns, "(us)", 1u, mime.c_str());
        GVariantBuilder* filters = gio.variant_builder_new(VariantType("a(sa(us))"));
        gio.variant_builder_add(filters, "(sa(us))", r.FilterName.c_str(), patterns);
        gio.variant_builder_add(options, "{sv}", "filters", gio.variant_new("a(sa(us))", filters));
        gio.variant_builder_unref(filters);
        gio.variant_builder_unref(patterns);
    }
    if (save && !r.SuggestedName.empty())
        gio.variant_builder_add(options, "{sv}", "current_name", gio.variant_new("s", r.SuggestedName.c_str()));
    // No parent window: the toolkit does not hand out the X11 or Wayland
    // handle, so the desktop places the dialog over the window itself.
    GVariant* params = gio.variant_new("(ssa{sv})", "", r.Title.c_str(), options);
    gio.variant_builder_unref(options);
    return params;
}

// The whole exchange, on the calling thread: the call, then the loop that
// waits for its Response.
FileDialogResult askPortal(const GioAPI& gio, const FileDialogRequest& r, bool save) {
    if (gio.error) return {FileDialogStatus::Unavailable, "", *gio.error};
    GMainContext* ctx = gio.main_context_new();
    gio.main_context_push_thread_default(ctx);
    FileDialogResult result{FileDialogStatus::Unavailable, "", "no session bus"};
    if (GDBusConnection* c = detail::ConnectSessionBus(gio)) {
        static std::atomic<unsigned> calls{0};
        const std::string token = "tidewell" + std::to_string(++calls);
        Waiting w;
        w.gio = &gio;
        w.loop = gio.main_loop_new(ctx, FALSE);
        // Subscribed before the call, so that an answer as fast as the
        // call's own reply is not missed.
        const char* unique = gio.dbus_connection_get_unique_name(c);
        std::string request = PortalRequestPath(unique ? unique : "", token);
        guint sub = gio.dbus_connection_signal_subscribe(c, detail::kPortalName, kRequestInterface, "Response",
                                                         request.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                         onResponse, &w, nullptr);
        GError* error = nullptr;
        GVariant* reply = gio.dbus_connection_call_sync(c, detail::kPortalName, detail::kPortalPath, kChooserInterface,
                                                        save ? "SaveFile" : "OpenFile",
                                                        callParameters(gio, r, token, save), VariantType("(o)"),
                                                        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
        if (!reply) {
            result.Reason = "no desktop portal answers";
            if (error) gio.error_free(error);
        } else {
            const gchar* handle = nullptr;
            gio.variant_get(reply, "(&o)", &handle);
            // An older portal names its own request object.
            if (handle && request != handle) {
                gio.dbus_connection_signal_unsubscribe(c, sub);
                request = handle;
                sub = gio.dbus_connection_signal_subscribe(c, detail::kPortalName, kRequestInterface, "Response",
                                                           request.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                           onResponse, &w, nullptr);
            }
            gio.variant_unref(reply);
            gio.main_loop_run(w.loop);
            result = w.result;
        }
        gio.dbus_connection_signal_unsubscribe(c, sub);
        gio.main_loop_unref(w.loop);
        gio.object_unref(c);
    }
    gio.main_context_pop_thread_default(ctx);
    gio.main_context_unref(ctx);
    return result;
}

void choose(const FileDialogRequest& request, FileDialogDone done, bool save) {
    try {
        std::thread([request, done, save] { done(askPortal(detail::Gio(), request, save)); }).detach();
    } catch (const std::system_error&) {
        done({FileDialogStatus::Unavailable, "", "no thread to wait for the file chooser"});
    }
}

}  // namespace

void ChooseFileToSave(const FileDialogRequest& request, FileDialogDone done) { choose(request, std::move(done), true); }

void ChooseFileToOpen(const FileDialogRequest& request, FileDialogDone done) {
    choose(request, std::move(done), false);
}

}  // namespace tidewell::platform
