#include "forms/window_list_states.h"

// X11: the states are properties of the window that Qt has no API for.

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace forms {

namespace {

struct StateAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
};

// The three atoms in one round trip; the application has one connection.
StateAtoms InternAtoms(xcb_connection_t* connection) {
    constexpr std::array<std::string_view, 3> names{"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                                    "_NET_WM_STATE_SKIP_PAGER"};
    std::array<xcb_intern_atom_cookie_t, 3> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(names[i].size()), names[i].data());
    }
    std::array<xcb_atom_t, 3> atoms{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
        std::free(reply);
    }
    return {atoms[0], atoms[1], atoms[2]};
}

xcb_connection_t* ConnectionOf(const QWidget& window) {
    // Other platforms may offer an X11 connection too (offscreen does),
    // but only xcb's windows are X11 windows.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.isWindow()) {
        return nullptr;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

const StateAtoms& AtomsOf(xcb_connection_t* connection) {
    static const StateAtoms atoms = InternAtoms(connection);
    return atoms;
}

}  // namespace

void SkipTaskbarAndPager(QWidget& window) {
    xcb_connection_t* connection = ConnectionOf(window);
    if (connection == nullptr) {
        return;
    }
    const StateAtoms& atoms = AtomsOf(connection);
    if (atoms.state == XCB_ATOM_NONE) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());

    // Qt merges its own states into what the unmapped window already
    // carries when it maps it, so ours are kept; keep any already there too.
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, atoms.state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            states.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (const xcb_atom_t wanted : {atoms.skipTaskbar, atoms.skipPager}) {
        if (std::find(states.begin(), states.end(), wanted) == states.end()) {
            states.push_back(wanted);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
}

// A mapped window's states are the window manager's: they change by a
// request to the root window (EWMH's _NET_WM_STATE message).
void ListWhileMinimised(QWidget& window, bool minimised) {
    xcb_connection_t* connection = ConnectionOf(window);
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const StateAtoms& atoms = AtomsOf(connection);
    if (atoms.state == XCB_ATOM_NONE) {
        return;
    }
    constexpr uint32_t Remove = 0;
    constexpr uint32_t Add = 1;
    constexpr uint32_t FromApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = atoms.state;
    message.data.data32[0] = minimised ? Remove : Add;
    message.data.data32[1] = atoms.skipTaskbar;
    message.data.data32[2] = atoms.skipPager;
    message.data.data32[3] = FromApplication;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// An X11 window manager lists every window not kept off the taskbar.
void KeepInTaskbar(QWidget&) {}

}  // namespace forms
