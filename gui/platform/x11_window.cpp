#include "gui/platform/x11_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

namespace platform::x11
{
    namespace x11_window_detail
    {
        struct free_deleter
        {
            void operator()(void* _p) const { std::free(_p); }
        };
        template <typename T> using reply_ptr = std::unique_ptr<T, free_deleter>;

        // _NET_WM_MOVERESIZE directions
        constexpr uint32_t move_pointer = 8;
        constexpr uint32_t size_keyboard = 9;
        constexpr uint32_t move_keyboard = 10;

        constexpr uint32_t state_remove = 0;
        constexpr uint32_t state_add = 1;

        xcb_connection_t* connection()
        {
            return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
        }

        xcb_atom_t atom(xcb_connection_t* _c, const char* _name)
        {
            reply_ptr<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(_c, xcb_intern_atom(_c, 0, uint16_t(std::strlen(_name)), _name), nullptr));
            return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }

        QByteArray atom_name(xcb_connection_t* _c, xcb_atom_t _atom)
        {
            reply_ptr<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(_c, xcb_get_atom_name(_c, _atom), nullptr));
            if (!reply)
                return {};
            return QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
        }

        std::vector<uint32_t> property_values(xcb_connection_t* _c, xcb_window_t _window, xcb_atom_t _property, xcb_atom_t _type)
        {
            reply_ptr<xcb_get_property_reply_t> reply(
                xcb_get_property_reply(_c, xcb_get_property(_c, 0, _window, _property, _type, 0, 1024), nullptr));
            std::vector<uint32_t> values;
            if (reply && reply->format == 32 && reply->type == _type)
            {
                const auto data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
                values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
            }
            return values;
        }

        xcb_window_t root_window()
        {
            return xcb_window_t(QX11Info::appRootWindow());
        }

        bool supported_by_wm(xcb_connection_t* _c, const char* _name)
        {
            if (!window_manager_running())
                return false;
            const auto supported = property_values(_c, root_window(), atom(_c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
            return std::find(supported.begin(), supported.end(), atom(_c, _name)) != supported.end();
        }

        void send_to_root(xcb_connection_t* _c, xcb_window_t _window, xcb_atom_t _type, const uint32_t (&_data)[5])
        {
            xcb_client_message_event_t ev;
            std::memset(&ev, 0, sizeof(ev));
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = _window;
            ev.type = _type;
            std::memcpy(ev.data.data32, _data, sizeof(_data));
            xcb_send_event(_c, 0, root_window(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&ev));
            xcb_flush(_c);
        }

        bool start_move_resize(QWindow* _window, uint32_t _direction, const QPoint& _pos, uint32_t _button)
        {
            auto c = connection();
            if (!c || !_window || !_window->handle() || !supported_by_wm(c, "_NET_WM_MOVERESIZE"))
                return false;
            // source indication 1: a normal application
            const uint32_t data[5] = {uint32_t(_pos.x()), uint32_t(_pos.y()), _direction, _button, 1};
            xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
            send_to_root(c, xcb_window_t(_window->winId()), atom(c, "_NET_WM_MOVERESIZE"), data);
            return true;
        }

        bool is_mapped(xcb_connection_t* _c, xcb_window_t _window)
        {
            reply_ptr<xcb_get_window_attributes_reply_t> reply(
                xcb_get_window_attributes_reply(_c, xcb_get_window_attributes(_c, _window), nullptr));
            return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
        }
    } // namespace x11_window_detail

    using namespace x11_window_detail;

    bool window_manager_running()
    {
        auto c = connection();
        if (!c)
            return false;
        // the check window names itself; a stale property left by a window manager that died does not
        const auto check = atom(c, "_NET_SUPPORTING_WM_CHECK");
        const auto fromRoot = property_values(c, root_window(), check, XCB_ATOM_WINDOW);
        if (fromRoot.empty() || fromRoot.front() == XCB_WINDOW_NONE)
            return false;
        const auto fromChild = property_values(c, fromRoot.front(), check, XCB_ATOM_WINDOW);
        return !fromChild.empty() && fromChild.front() == fromRoot.front();
    }

    bool compositing_manager_running()
    {
        return connection() && QX11Info::isCompositingManagerRunning();
    }

    bool start_system_move(QWindow* _window, const QPoint& _pressedAt)
    {
        // Qt's own system move counts from the pointer's position now and would drop the distance
        // the drag has already gone
        if (connection())
            return start_move_resize(_window, move_pointer, _pressedAt, XCB_BUTTON_INDEX_1);
        return _window && _window->startSystemMove();
    }

    bool start_system_resize(QWindow* _window, Qt::Edges _edges)
    {
        return _window && _edges && _window->startSystemResize(_edges);
    }

    bool start_keyboard_move(QWindow* _window)
    {
        return _window && start_move_resize(_window, move_keyboard, QCursor::pos(_window->screen()), 0);
    }

    bool start_keyboard_resize(QWindow* _window)
    {
        return _window && start_move_resize(_window, size_keyboard, QCursor::pos(_window->screen()), 0);
    }

    void set_skip_taskbar(QWindow* _window, bool _skip)
    {
        auto c = connection();
        if (!c || !_window)
            return;
        const auto id = xcb_window_t(_window->winId());
        const auto state = atom(c, "_NET_WM_STATE");
        const auto skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
        if (is_mapped(c, id))
        {
            // the window manager owns the property of a mapped window
            const uint32_t data[5] = {_skip ? state_add : state_remove, skip, 0, 1, 0};
            send_to_root(c, id, state, data);
            return;
        }
        auto values = property_values(c, id, state, XCB_ATOM_ATOM);
        values.erase(std::remove(values.begin(), values.end(), skip), values.end());
        if (_skip)
            values.push_back(skip);
        if (values.empty())
            xcb_delete_property(c, id, state);
        else
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(values.size()), values.data());
        xcb_flush(c);
    }

    std::vector<QByteArray> net_wm_state(QWindow* _window)
    {
        std::vector<QByteArray> names;
        auto c = connection();
        if (!c || !_window || !_window->handle())
            return names;
        for (auto a : property_values(c, xcb_window_t(_window->winId()), atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM))
            names.push_back(atom_name(c, a));
        return names;
    }

    std::vector<screen_area> screens()
    {
        std::vector<screen_area> result;
        for (auto s : QGuiApplication::screens())
            result.push_back({s->geometry(), s->availableGeometry()});
        return result;
    }

    std::optional<QRect> work_area_at(const QPoint& _point, const std::vector<screen_area>& _screens)
    {
        for (const auto& s : _screens)
        {
            if (s.geometry.contains(_point))
                return s.available;
        }
        return std::nullopt;
    }

    std::optional<QRect> work_area_of(const QRect& _window, const std::vector<screen_area>& _screens)
    {
        const screen_area* best = nullptr;
        qint64 bestArea = 0;
        for (const auto& s : _screens)
        {
            const auto part = s.geometry.intersected(_window);
            const auto area = qint64(part.width()) * part.height();
            if (area > bestArea)
            {
                bestArea = area;
                best = &s;
            }
        }
        if (!best)
            return std::nullopt;
        return best->available;
    }
} // namespace platform::x11
