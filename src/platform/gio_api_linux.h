// The GIO functions of the desktop-appearance, file-dialog and screen-reader
// code, reached through a table filled when first needed: the program does
// not link GIO, GLib and GObject, so they cost nothing at start-up.
#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>

#include "platform/platform.h"

namespace tidewell::platform::detail {

// Each name stands for g_<name> of GIO or of GLib and GObject beneath it.
#define TIDEWELL_GIO_FUNCTIONS(X)                                                                  \
    X(error_free)                                                                                  \
    X(object_unref)                                                                                \
    X(variant_ref) X(variant_unref) X(variant_is_of_type) X(variant_get_variant) X(variant_get)    \
    X(variant_new) X(variant_get_uint32) X(variant_get_int32) X(variant_get_boolean)               \
    X(main_context_new) X(main_context_unref) X(main_context_push_thread_default)                  \
    X(main_context_pop_thread_default) X(main_loop_new) X(main_loop_run)                           \
    X(dbus_connection_new_for_address_sync) X(dbus_connection_call_sync)                           \
    X(dbus_connection_signal_subscribe) X(dbus_connection_signal_unsubscribe)                      \
    X(dbus_connection_get_unique_name) X(main_loop_quit) X(main_loop_unref)                        \
    X(variant_builder_new) X(variant_builder_add) X(variant_builder_unref) X(variant_lookup)       \
    X(filename_from_uri) X(free)                                                                   \
    X(malloc0) X(strdup) X(main_context_invoke) X(variant_n_children) X(variant_get_child_value)   \
    X(variant_get_child) X(dbus_connection_call) X(dbus_connection_call_finish)                    \
    X(dbus_connection_close_sync) X(dbus_connection_emit_signal)                                   \
    X(dbus_connection_register_object) X(dbus_connection_unregister_object)                        \
    X(dbus_connection_register_subtree) X(dbus_connection_unregister_subtree)                      \
    X(dbus_node_info_new_for_xml) X(dbus_node_info_unref) X(dbus_interface_info_ref)               \
    X(dbus_method_invocation_return_value) X(dbus_method_invocation_return_dbus_error)

struct GioAPI {
    // Why GIO cannot be used; every function below is null while it is set.
    std::optional<std::string> error;
#define TIDEWELL_GIO_MEMBER(name) decltype(&::g_##name) name = nullptr;
    TIDEWELL_GIO_FUNCTIONS(TIDEWELL_GIO_MEMBER)
#undef TIDEWELL_GIO_MEMBER
};

// The versioned GIO library the program loads.
inline constexpr const char* kGioLibrary = "libgio-2.0.so.0";

// A table of the library of that file name, loaded now.
GioAPI LoadGio(const std::string& library);

// The program's table, loaded by the first call from any thread.
const GioAPI& Gio();

// GVariantType strings spelled out: the G_VARIANT_TYPE macro would call a
// checking function of GLib, which is not linked.
inline const GVariantType* VariantType(const char* text) { return reinterpret_cast<const GVariantType*>(text); }

// The desktop portal's service and object.
inline constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// A connection to the session bus, or null without a bus or without GIO.
GDBusConnection* ConnectSessionBus(const GioAPI& gio);

// The desktop's light or dark preference read through the given GIO; light
// when it cannot be loaded, as without a session bus.
Appearance DesktopAppearanceWith(const GioAPI& gio);

}  // namespace tidewell::platform::detail
