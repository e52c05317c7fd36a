#include "gui/utils/draw_utils.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLine>
#include <QPainter>
#include <QVBoxLayout>
#include <QX11Info>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

#include "gui/main_window/MainWindow.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"

namespace Utils
{
    namespace draw_utils_detail
    {
        template <typename Layout> Layout* emptyLayout(QWidget* _parent)
        {
            auto layout = new Layout(_parent);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            return layout;
        }

        xcb_atom_t internAtom(xcb_connection_t* _connection, const char* _name)
        {
            const auto cookie = xcb_intern_atom(_connection, 1, uint16_t(strlen(_name)), _name);
            auto reply = xcb_intern_atom_reply(_connection, cookie, nullptr);
            if (!reply)
                return XCB_ATOM_NONE;
            const auto atom = reply->atom;
            free(reply);
            return atom;
        }

        // The atoms of a window's property of type ATOM or WINDOW (both 32-bit); empty when unset.
        std::vector<uint32_t> readIdProperty(xcb_connection_t* _connection, xcb_window_t _window, xcb_atom_t _property, xcb_atom_t _type)
        {
            std::vector<uint32_t> values;
            if (_property == XCB_ATOM_NONE)
                return values;
            const auto cookie = xcb_get_property(_connection, 0, _window, _property, _type, 0, 1024);
            auto reply = xcb_get_property_reply(_connection, cookie, nullptr);
            if (!reply)
                return values;
            if (reply->format == 32 && reply->type == _type)
            {
                const auto data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
                const int count = xcb_get_property_value_length(reply) / 4;
                values.assign(data, data + count);
            }
            free(reply);
            return values;
        }
    } // namespace draw_utils_detail

    QGridLayout* emptyGridLayout(QWidget* _parent)
    {
        return draw_utils_detail::emptyLayout<QGridLayout>(_parent);
    }

    QHBoxLayout* emptyHLayout(QWidget* _parent)
    {
        return draw_utils_detail::emptyLayout<QHBoxLayout>(_parent);
    }

    QVBoxLayout* emptyVLayout(QWidget* _parent)
    {
        return draw_utils_detail::emptyLayout<QVBoxLayout>(_parent);
    }

    void emptyContentsMargins(QWidget* _widget)
    {
        _widget->setContentsMargins(0, 0, 0, 0);
    }

    QRect mainWindowAvailableGeometry()
    {
        const auto window = InterConnector::instance().getMainWindow(false);
        return window ? window->screenAvailableGeometry() : QRect();
    }

    QRect mainWindowScreenRect()
    {
        const auto window = InterConnector::instance().getMainWindow(false);
        return window ? window->getScreenGeometry() : QRect();
    }

    QSize maxScreenSideSize()
    {
        static const QSize size = []()
        {
            const auto window = InterConnector::instance().getMainWindow(false);
            const auto screen = window ? window->getScreenGeometry().size() : QSize();
            const int side = std::max(screen.width(), screen.height());
            return QSize(side, side);
        }();
        return size;
    }

    void drawText(QPainter* _painter, const QPointF& _point, int _align, const QString& _text, QRectF* _boundingRect)
    {
        constexpr double size = 32767.0;
        constexpr double half = size / 2.0;

        double left = _point.x();
        if (_align & Qt::AlignHCenter)
            left -= half;
        else if (_align & Qt::AlignRight)
            left -= size;

        double top = _point.y();
        if (_align & Qt::AlignVCenter)
        {
            top -= half;
        }
        else if (!(_align & Qt::AlignTop))
        {
            top -= size;
            _align |= Qt::AlignBottom;
        }
        _painter->drawText(QRectF(left, top, size, size), _align, _text, _boundingRect);
    }

    void drawBackgroundWithBorders(QPainter* _painter, const QRect& _rect, const QColor& _bg, const QColor& _border,
                                   Qt::Alignment _borderSides, int _borderWidth)
    {
        _painter->save();
        _painter->setPen(Qt::NoPen);
        if (_bg.isValid())
            _painter->fillRect(_rect, _bg);
        if (_border.isValid())
        {
            // the strips lie inside the rectangle wherever it is, not at the origin
            const QRect horizontal(_rect.topLeft(), QSize(_rect.width(), _borderWidth));
            const QRect vertical(_rect.topLeft(), QSize(_borderWidth, _rect.height()));
            if (_borderSides & Qt::AlignTop)
                _painter->fillRect(horizontal, _border);
            if (_borderSides & Qt::AlignBottom)
                _painter->fillRect(horizontal.translated(0, _rect.height() - _borderWidth), _border);
            if (_borderSides & Qt::AlignLeft)
                _painter->fillRect(vertical, _border);
            if (_borderSides & Qt::AlignRight)
                _painter->fillRect(vertical.translated(_rect.width() - _borderWidth, 0), _border);
        }
        _painter->restore();
    }

    void drawRoundedBorder(QPainter* _painter, const QRectF& _rect, const QColor& _color, int _penWidth, int _radius)
    {
        _painter->save();
        _painter->setPen(QPen(QBrush(_color), _penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

        const int e = getScaleCoefficient() == 2.0 ? 1 : 0;
        const int t = 1 - e;
        const int p = _penWidth;
        const int r = _radius;
        const QRect rect(int(_rect.x()), int(_rect.y()) + 1, int(_rect.width()), int(_rect.height()) - p - 1 + e);
        const int x = rect.x();
        const int y = rect.y();
        const int w = rect.width();
        const int h = rect.height();

        _painter->setRenderHint(QPainter::Antialiasing, false);
        _painter->setRenderHint(QPainter::TextAntialiasing, false);
        const QLine lines[] = {
            QLine(x + r + p, y - t, x + w - r - p, y - t),
            QLine(x + w, y + r + p, x + w, y + h - r - p),
            QLine(x + r + p, y + h, x + w - r - p, y + h),
            QLine(x - t, y + r + p, x - t, y + h - r - p),
        };
        for (const auto& line : lines)
            _painter->drawLines(&line, 1);

        _painter->setRenderHint(QPainter::Antialiasing, true);
        _painter->setRenderHint(QPainter::TextAntialiasing, true);
        const int d = 2 * r;
        _painter->drawArc(QRectF(x, y, d, d), 1440, 1440);
        _painter->drawArc(QRectF(x + w - d, y, d, d), 0, 1440);
        _painter->drawArc(QRectF(x + w - d, y + h - d, d, d), 0, -1440);
        _painter->drawArc(QRectF(x, y + h - d, d, d), 2880, 1440);
        _painter->restore();
    }

    void elideText(QString& _text, int _maxLength)
    {
        if (_text.size() > _maxLength)
        {
            int cut = std::max(0, _maxLength);
            // never keep half of a surrogate pair: the cut moves back before the pair
            if (cut > 0 && _text.at(cut - 1).isHighSurrogate() && _text.at(cut).isLowSurrogate())
                --cut;
            _text.truncate(cut);
            _text += QLatin1String("...");
        }
    }

    QWindow* createFakeParentWindow()
    {
        return nullptr;
    }

    bool foregroundWindowIsFullScreen()
    {
        if (!QX11Info::isPlatformX11())
            return false;
        auto connection = QX11Info::connection();
        if (!connection)
            return false;
        using namespace draw_utils_detail;
        const auto active = readIdProperty(connection, xcb_window_t(QX11Info::appRootWindow()),
                                           internAtom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        if (active.empty() || active.front() == XCB_WINDOW_NONE)
            return false;
        const auto fullScreen = internAtom(connection, "_NET_WM_STATE_FULLSCREEN");
        if (fullScreen == XCB_ATOM_NONE)
            return false;
        const auto states = readIdProperty(connection, active.front(), internAtom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM);
        return std::find(states.begin(), states.end(), fullScreen) != states.end();
    }
} // namespace Utils
