#include "window_utils.h"

#include <cstdlib>
#include <memory>

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

// The stacking order of top-level windows comes from the X server: the root window's children, bottom first.
// Other window systems (Wayland) do not tell a client about other windows.
namespace common::utils::detail
{
    namespace
    {
        template <typename T> using reply_ptr = std::unique_ptr<T, decltype(&std::free)>;

        template <typename T> reply_ptr<T> take(T* _reply)
        {
            return reply_ptr<T>(_reply, &std::free);
        }

        xcb_connection_t* connection()
        {
            static xcb_connection_t* const conn = []() -> xcb_connection_t*
            {
                auto c = xcb_connect(nullptr, nullptr);
                if (xcb_connection_has_error(c))
                {
                    xcb_disconnect(c);
                    return nullptr;
                }
                return c;
            }();
            return conn;
        }

        QRect geometry_of(xcb_connection_t* _conn, xcb_get_geometry_cookie_t _cookie)
        {
            const auto g = take(xcb_get_geometry_reply(_conn, _cookie, nullptr));
            if (!g)
                return {};
            const int border = 2 * g->border_width;
            return QRect(g->x, g->y, g->width + border, g->height + border);
        }
    } // namespace

    bool windows_above(QWidget* _widget, QRect& _window, std::vector<stacked_window>& _above)
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        const auto conn = connection();
        if (!conn)
            return false;

        // The window manager puts our window inside a frame: find the child of the root that holds it.
        auto top = static_cast<xcb_window_t>(_widget->window()->winId());
        xcb_window_t root = XCB_NONE;
        for (int depth = 0; depth < 64; ++depth)
        {
            const auto tree = take(xcb_query_tree_reply(conn, xcb_query_tree(conn, top), nullptr));
            if (!tree)
                return false;
            root = tree->root;
            if (tree->parent == tree->root || tree->parent == XCB_NONE)
                break;
            top = tree->parent;
        }

        const auto tree = take(xcb_query_tree_reply(conn, xcb_query_tree(conn, root), nullptr));
        if (!tree)
            return false;
        const auto children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        int own = -1;
        for (int i = 0; i < count; ++i)
        {
            if (children[i] == top)
                own = i;
        }
        if (own < 0)
            return false;

        _window = geometry_of(conn, xcb_get_geometry(conn, top));

        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        std::vector<xcb_get_geometry_cookie_t> geometries;
        for (int i = count - 1; i > own; --i)
        {
            attributes.push_back(xcb_get_window_attributes(conn, children[i]));
            geometries.push_back(xcb_get_geometry(conn, children[i]));
        }
        _above.clear();
        for (size_t i = 0; i < attributes.size(); ++i)
        {
            const auto a = take(xcb_get_window_attributes_reply(conn, attributes[i], nullptr));
            stacked_window w;
            w.rect = geometry_of(conn, geometries[i]);
            // Input-only windows draw nothing.
            w.visible = a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
            _above.push_back(w);
        }
        return true;
    }
} // namespace common::utils::detail
