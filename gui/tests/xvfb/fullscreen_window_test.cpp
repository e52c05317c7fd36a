// Whether the window manager's active window is full screen, read from the properties a window
// manager keeps on the root window and on that window. The display has no window manager, so the
// test writes those properties itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include "gui/utils/draw_utils.h"

namespace
{
    xcb_atom_t fullscreenTestAtom(const char* _name)
    {
        auto c = QX11Info::connection();
        auto reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(_name)), _name), nullptr);
        const auto atom = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return atom;
    }

    void setIds(xcb_window_t _window, const char* _property, xcb_atom_t _type, std::vector<uint32_t> _values)
    {
        auto c = QX11Info::connection();
        if (_values.empty())
            xcb_delete_property(c, _window, fullscreenTestAtom(_property));
        else
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, _window, fullscreenTestAtom(_property), _type, 32, uint32_t(_values.size()),
                                _values.data());
        xcb_flush(c);
        // a round trip: the server has applied the change before the next query
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
} // namespace

TEST(ForegroundWindow, fullScreenStateOfTheActiveWindow)
{
    ASSERT_TRUE(QX11Info::isPlatformX11());
    const auto root = xcb_window_t(QX11Info::appRootWindow());
    EXPECT_FALSE(Utils::foregroundWindowIsFullScreen());

    QWidget window;
    window.resize(100, 100);
    window.show();
    const auto id = xcb_window_t(window.winId());
    const auto fullscreen = fullscreenTestAtom("_NET_WM_STATE_FULLSCREEN");
    const auto above = fullscreenTestAtom("_NET_WM_STATE_ABOVE");

    setIds(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {id});
    setIds(id, "_NET_WM_STATE", XCB_ATOM_ATOM, {above});
    EXPECT_FALSE(Utils::foregroundWindowIsFullScreen());
    setIds(id, "_NET_WM_STATE", XCB_ATOM_ATOM, {above, fullscreen});
    EXPECT_TRUE(Utils::foregroundWindowIsFullScreen());
    // no active window
    setIds(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {XCB_WINDOW_NONE});
    EXPECT_FALSE(Utils::foregroundWindowIsFullScreen());
    setIds(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {});
    EXPECT_FALSE(Utils::foregroundWindowIsFullScreen());
}
