// Build-time generator of the GUI's icons: reads the list of icons.txt and writes an SVG for each,
// PNG renderings for raster names, and the resource collection file that names them all.
// Usage: make_icons <list> <output folder>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextStream>

namespace
{
    struct Icon
    {
        QString name; // resource name without ":/"
        QString shape;
        double width = 0;
        double height = 0;
        double extent = 0;
        double stroke = 1.5;
        std::vector<std::pair<QString, QString>> layers; // id, colour
        int line = 0;
        bool png = false; // rendered to PNG under its own name (format=png)
    };

    const int scales[] = {100, 125, 150, 200};

    QString num(double _value)
    {
        return QString::number(_value, 'g', 6);
    }

    [[noreturn]] void fail(const QString& _text)
    {
        std::fprintf(stderr, "make_icons: %s\n", qPrintable(_text));
        std::exit(1);
    }

    QString colourOf(const Icon& _icon, const QString& _layer)
    {
        for (const auto& [id, colour] : _icon.layers)
        {
            if (id == _layer)
                return colour;
        }
        return QString();
    }

    QString strokePath(const QString& _id, const QString& _colour, const QString& _d, double _stroke)
    {
        return QStringLiteral("  <path id=\"%1\" d=\"%2\" fill=\"none\" stroke=\"%3\" stroke-width=\"%4\" stroke-linecap=\"round\" "
                              "stroke-linejoin=\"round\"/>\n")
            .arg(_id, _d, _colour, num(_stroke));
    }

    QString polyline(const std::vector<QPointF>& _points)
    {
        QString d;
        for (size_t i = 0; i < _points.size(); ++i)
            d += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L")) + num(_points[i].x()) + QLatin1Char(' ') + num(_points[i].y());
        return d;
    }

    // A chevron of arm span 2a and depth a, centred; a fits the box less the stroke, or the extent.
    QString chevron(const Icon& _icon, const QString& _colour)
    {
        const double w = _icon.width;
        const double h = _icon.height;
        const double m = _icon.stroke;
        const bool vertical = _icon.shape == QLatin1String("chevron_down") || _icon.shape == QLatin1String("chevron_up");
        double a = vertical ? std::min((w - 2 * m) / 2, h - 2 * m) : std::min(w - 2 * m, (h - 2 * m) / 2);
        if (_icon.extent > 0)
            a = std::min(a, _icon.extent / 2);
        const double cx = w / 2;
        const double cy = h / 2;
        std::vector<QPointF> points;
        if (_icon.shape == QLatin1String("chevron_down"))
            points = {{cx - a, cy - a / 2}, {cx, cy + a / 2}, {cx + a, cy - a / 2}};
        else if (_icon.shape == QLatin1String("chevron_up"))
            points = {{cx - a, cy + a / 2}, {cx, cy - a / 2}, {cx + a, cy + a / 2}};
        else if (_icon.shape == QLatin1String("chevron_right"))
            points = {{cx - a / 2, cy - a}, {cx + a / 2, cy}, {cx - a / 2, cy + a}};
        else
            points = {{cx + a / 2, cy - a}, {cx - a / 2, cy}, {cx + a / 2, cy + a}};
        return strokePath(QStringLiteral("bg"), _colour, polyline(points), _icon.stroke);
    }

    QString checkMark(const Icon& _icon, const QString& _id, const QString& _colour)
    {
        const double w = _icon.width;
        const double h = _icon.height;
        return strokePath(_id, _colour, polyline({{w * 0.28, h * 0.52}, {w * 0.44, h * 0.68}, {w * 0.73, h * 0.36}}), _icon.stroke);
    }

    QString cross(const Icon& _icon, const QString& _colour, bool _plus)
    {
        const double w = _icon.width;
        const double h = _icon.height;
        const double r = (_icon.extent > 0 ? _icon.extent : std::min(w, h) - 2 * _icon.stroke) / 2;
        const double cx = w / 2;
        const double cy = h / 2;
        QString d;
        if (_plus)
            d = polyline({{cx - r, cy}, {cx + r, cy}}) + QLatin1Char(' ') + polyline({{cx, cy - r}, {cx, cy + r}});
        else
        {
            const double k = r / std::sqrt(2.0);
            d = polyline({{cx - k, cy - k}, {cx + k, cy + k}}) + QLatin1Char(' ') + polyline({{cx - k, cy + k}, {cx + k, cy - k}});
        }
        return strokePath(QStringLiteral("bg"), _colour, d, _icon.stroke);
    }

    // Window-control glyphs of a title bar: a bar, one frame, or two overlapping frames.
    QString windowGlyph(const Icon& _icon, const QString& _colour)
    {
        const double a = _icon.extent > 0 ? _icon.extent : std::min(_icon.width, _icon.height) / 2;
        const double x = (_icon.width - a) / 2;
        const double y = (_icon.height - a) / 2;
        auto box = [](double _x, double _y, double _w) -> QString {
            return polyline({{_x, _y}, {_x + _w, _y}, {_x + _w, _y + _w}, {_x, _y + _w}}) + QStringLiteral(" Z");
        };
        QString d;
        if (_icon.shape == QLatin1String("minus"))
            d = polyline({{x, _icon.height / 2}, {x + a, _icon.height / 2}});
        else if (_icon.shape == QLatin1String("window"))
            d = box(x, y, a);
        else
        {
            const double k = a * 0.25;
            d = box(x, y + k, a - k) + QLatin1Char(' ') +
                polyline({{x + k, y + k}, {x + k, y}, {x + a, y}, {x + a, y + a - k}, {x + a - k, y + a - k}});
        }
        return strokePath(QStringLiteral("bg"), _colour, d, _icon.stroke);
    }

    // borderbg: the whole area; border: a ring of the stroke width; bg: what the ring encloses.
    QString framed(const Icon& _icon, bool _round)
    {
        const double w = _icon.width;
        const double h = _icon.height;
        const double s = _icon.stroke;
        auto area = [&](double _inset)
        {
            const double rw = w - 2 * _inset;
            const double rh = h - 2 * _inset;
            const double radius = _round ? std::min(rw, rh) / 2 : std::min(rw, rh) / 5;
            // a rounded rectangle as a path, so that a ring is two of them with the even-odd rule
            const double x = _inset;
            const double y = _inset;
            return QStringLiteral("M%1 %2 H%3 A%4 %4 0 0 1 %5 %6 V%7 A%4 %4 0 0 1 %3 %8 H%1 A%4 %4 0 0 1 %9 %7 V%6 A%4 %4 0 0 1 %1 %2 Z")
                .arg(num(x + radius), num(y), num(x + rw - radius), num(radius), num(x + rw), num(y + radius), num(y + rh - radius),
                     num(y + rh), num(x));
        };
        QString out;
        auto fill = [&](const QString& _id, const QString& _d)
        {
            const auto colour = colourOf(_icon, _id);
            if (!colour.isEmpty())
                out += QStringLiteral("  <path id=\"%1\" d=\"%2\" fill=\"%3\" fill-rule=\"evenodd\"/>\n").arg(_id, _d, colour);
        };
        fill(QStringLiteral("borderbg"), area(0));
        fill(QStringLiteral("border"), area(0) + QLatin1Char(' ') + area(s));
        fill(QStringLiteral("bg"), area(s));
        return out;
    }

    QStringList layersOfShape(const QString& _shape)
    {
        static const std::map<QString, QStringList> shapes = {
            {QStringLiteral("chevron_down"), {QStringLiteral("bg")}},
            {QStringLiteral("chevron_up"), {QStringLiteral("bg")}},
            {QStringLiteral("chevron_left"), {QStringLiteral("bg")}},
            {QStringLiteral("chevron_right"), {QStringLiteral("bg")}},
            {QStringLiteral("check"), {QStringLiteral("bg")}},
            {QStringLiteral("cross"), {QStringLiteral("bg")}},
            {QStringLiteral("plus"), {QStringLiteral("bg")}},
            {QStringLiteral("minus"), {QStringLiteral("bg")}},
            {QStringLiteral("window"), {QStringLiteral("bg")}},
            {QStringLiteral("windows"), {QStringLiteral("bg")}},
            {QStringLiteral("check_circle"), {QStringLiteral("bg"), QStringLiteral("check")}},
            {QStringLiteral("circle"), {QStringLiteral("borderbg"), QStringLiteral("border"), QStringLiteral("bg")}},
            {QStringLiteral("rounded_square"), {QStringLiteral("borderbg"), QStringLiteral("border"), QStringLiteral("bg")}},
            {QStringLiteral("tooltip_corner"), {QStringLiteral("borderbg"), QStringLiteral("border"), QStringLiteral("bg")}},
            {QStringLiteral("tooltip_side"), {QStringLiteral("borderbg"), QStringLiteral("border"), QStringLiteral("bg")}},
            {QStringLiteral("tooltip_tongue"), {QStringLiteral("borderbg"), QStringLiteral("border"), QStringLiteral("bg")}},
            {QStringLiteral("tooltip_tongue_big"), {QStringLiteral("border"), QStringLiteral("bg")}},
            {QStringLiteral("disc_star"), {QStringLiteral("bg"), QStringLiteral("star")}},
            {QStringLiteral("disc_at"), {QStringLiteral("bg"), QStringLiteral("dog")}},
        };
        if (_shape.startsWith(QLatin1String("format_")) || _shape.startsWith(QLatin1String("glyph_")))
            return {QStringLiteral("bg")};
        const auto it = shapes.find(_shape);
        return it == shapes.end() ? QStringList() : it->second;
    }

    // The pieces of the tooltip frame: the bubble's edge lies 8 units inside the piece (room for
    // the arrow), its corners have a radius of 6; the arrow pieces cover the edge they sit on.
    QString tooltipPiece(const Icon& _icon)
    {
        const std::map<QString, std::map<QString, QString>> pieces = {
            {QStringLiteral("tooltip_corner"),
             {{QStringLiteral("borderbg"), QStringLiteral("<path id=\"borderbg\" d=\"M8,14 A6,6 0 0 1 14,8 L14,14 Z\" fill=\"%1\"/>")},
              {QStringLiteral("border"),
               QStringLiteral("<path id=\"border\" d=\"M8.5,14 A5.5,5.5 0 0 1 14,8.5\" fill=\"none\" stroke=\"%1\" stroke-width=\"1\"/>")},
              {QStringLiteral("bg"), QStringLiteral("<path id=\"bg\" d=\"M9,14 A5,5 0 0 1 14,9 L14,14 Z\" fill=\"%1\"/>")}}},
            {QStringLiteral("tooltip_side"),
             {{QStringLiteral("borderbg"), QStringLiteral("<rect id=\"borderbg\" x=\"0\" y=\"8\" width=\"1\" height=\"6\" fill=\"%1\"/>")},
              {QStringLiteral("border"), QStringLiteral("<rect id=\"border\" x=\"0\" y=\"8\" width=\"1\" height=\"1\" fill=\"%1\"/>")},
              {QStringLiteral("bg"), QStringLiteral("<rect id=\"bg\" x=\"0\" y=\"9\" width=\"1\" height=\"5\" fill=\"%1\"/>")}}},
            {QStringLiteral("tooltip_tongue"),
             {{QStringLiteral("borderbg"), QStringLiteral("<path id=\"borderbg\" d=\"M0,9 L4,4 L8,9 Z\" fill=\"%1\"/>")},
              {QStringLiteral("border"),
               QStringLiteral("<path id=\"border\" d=\"M0,8.5 L4,4.5 L8,8.5\" fill=\"none\" stroke=\"%1\" stroke-width=\"1\"/>")},
              {QStringLiteral("bg"), QStringLiteral("<path id=\"bg\" d=\"M1.2,10 L4,5.8 L6.8,10 Z\" fill=\"%1\"/>")}}},
            {QStringLiteral("tooltip_tongue_big"),
             {{QStringLiteral("border"), QStringLiteral("<path id=\"border\" d=\"M0,0 L6,6 L12,0 Z\" fill=\"%1\"/>")},
              {QStringLiteral("bg"), QStringLiteral("<path id=\"bg\" d=\"M1.4,0 L6,4.6 L10.6,0 Z\" fill=\"%1\"/>")}}},
        };
        QString body;
        const auto& layers = pieces.at(_icon.shape);
        for (const auto& id : layersOfShape(_icon.shape))
        {
            const auto colour = colourOf(_icon, id);
            if (!colour.isEmpty())
                body += QStringLiteral("  ") + layers.at(id).arg(colour) + QStringLiteral("\n");
        }
        return body;
    }

    // The text-format glyphs, drawn as strokes on a 20 x 20 grid and scaled to the icon.
    QString formatGlyph(const Icon& _icon, const QString& _colour)
    {
        static const std::map<QString, const char*> paths = {
            {QStringLiteral("format_bold"), "M6 4 H11 A3.5 3.5 0 0 1 11 11 H6 Z M6 11 H12 A3.5 3.5 0 0 1 12 18 H6 Z"},
            {QStringLiteral("format_italic"), "M9 3 H15 M5 17 H11 M12 3 L8 17"},
            {QStringLiteral("format_underline"), "M6 3 V9 A4 4 0 0 0 14 9 V3 M5 17 H15"},
            {QStringLiteral("format_strikethrough"), "M14 5 H8.5 A2.5 2.5 0 0 0 8.5 10 H11.5 A2.5 2.5 0 0 1 11.5 15 H6 M3 10 H17"},
            {QStringLiteral("format_monospace"), "M7 5 L3 10 L7 15 M13 5 L17 10 L13 15"},
            {QStringLiteral("format_link"), "M9 7 H6 A3 3 0 0 0 6 13 H9 M11 7 H14 A3 3 0 0 1 14 13 H11 M7 10 H13"},
            {QStringLiteral("format_unordered_list"), "M4 5 H4.5 M4 10 H4.5 M4 15 H4.5 M8 5 H17 M8 10 H17 M8 15 H17"},
            {QStringLiteral("format_ordered_list"), "M3.5 3.5 H4.5 V7.5 M3 12 H5.5 L3 16.5 H5.5 M8 5 H17 M8 10 H17 M8 15 H17"},
            {QStringLiteral("format_quote"), "M4 4 V16 M8 6 H17 M8 10 H17 M8 14 H14"},
            {QStringLiteral("format_code"),
             "M8 3 A2 2 0 0 0 6 5 V8 L4 10 L6 12 V15 A2 2 0 0 0 8 17 M12 3 A2 2 0 0 1 14 5 V8 L16 10 L14 12 V15 A2 2 0 0 1 12 17"},
        };
        const auto it = paths.find(_icon.shape);
        if (it == paths.end())
            fail(QStringLiteral("line %1: unknown shape %2").arg(_icon.line).arg(_icon.shape));
        return QStringLiteral("  <g transform=\"scale(%1 %2)\">\n").arg(num(_icon.width / 20), num(_icon.height / 20)) +
               strokePath(QStringLiteral("bg"), _colour, QString::fromLatin1(it->second), _icon.stroke) + QStringLiteral("  </g>\n");
    }

    // The chat list's line pictures (state marks, message kinds, delivery states), on the same
    // 20 x 20 grid as the glyphs below.
    const char* chatListGlyphPath(const QString& _shape)
    {
        static const std::map<QString, const char*> paths = {
            // a pencil, tip at the bottom left
            {QStringLiteral("glyph_pencil"), "M4 16 L5 12 L13 4 L16 7 L8 15 Z M11.5 5.5 L14.5 8.5"},
            // a ring crossed out
            {QStringLiteral("glyph_ignore"), "M3 10 A7 7 0 1 0 17 10 A7 7 0 1 0 3 10 Z M5.1 5.1 L14.9 14.9"},
            // a sheet with its corner peeled over
            {QStringLiteral("glyph_sticker"), "M4 4 H16 V11 L11 16 H4 Z M16 11 H12 A1 1 0 0 0 11 12 V16 M7.5 9 A3.5 3.5 0 0 0 12 10.5"},
            // a camera body with its lens cone
            {QStringLiteral("glyph_video"), "M3 5.5 H12 A1 1 0 0 1 13 6.5 V13.5 A1 1 0 0 1 12 14.5 H3 A1 1 0 0 1 2 13.5 V6.5 "
                                            "A1 1 0 0 1 3 5.5 Z M13 9 L18 6 V14 L13 11"},
            // a framed landscape with the sun
            {QStringLiteral("glyph_photo"), "M3 4 H17 V16 H3 Z M3 14 L8 9 L12 13 L14 11 L17 14 M12.5 7.5 A1 1 0 1 0 14.5 7.5 "
                                            "A1 1 0 1 0 12.5 7.5 Z"},
            // a microphone on a stand
            {QStringLiteral("glyph_audio"), "M10 2.5 A2.5 2.5 0 0 0 7.5 5 V10 A2.5 2.5 0 0 0 12.5 10 V5 A2.5 2.5 0 0 0 10 2.5 Z "
                                            "M5 9.5 A5 5 0 0 0 15 9.5 M10 14.5 V17.5 M7 17.5 H13"},
            // a page with a folded corner
            {QStringLiteral("glyph_file"), "M5 2.5 H11.5 L15.5 6.5 V17.5 H5 Z M11.5 2.5 V6.5 H15.5"},
            // a head and shoulders
            {QStringLiteral("glyph_contact"), "M7 7 A3 3 0 1 0 13 7 A3 3 0 1 0 7 7 Z M4 17 A6 6 0 0 1 16 17"},
            // a map pin
            {QStringLiteral("glyph_geo"), "M10 18 C6 13.5 4.5 11 4.5 8 A5.5 5.5 0 0 1 15.5 8 C15.5 11 14 13.5 10 18 Z "
                                          "M8 8 A2 2 0 1 0 12 8 A2 2 0 1 0 8 8 Z"},
            // three bars
            {QStringLiteral("glyph_poll"), "M4 16 V10 M10 16 V4 M16 16 V7"},
            // a ticked box
            {QStringLiteral("glyph_task"), "M4 4 H16 V16 H4 Z M7 10 L9.5 12.5 L13.5 7.5"},
            // a clock: still sending
            {QStringLiteral("glyph_clock"), "M3 10 A7 7 0 1 0 17 10 A7 7 0 1 0 3 10 Z M10 6 V10 L13 12"},
            // one tick: the server has it
            {QStringLiteral("glyph_tick"), "M4 10.5 L8 14.5 L16 5.5"},
            // two ticks: the peer's device has it
            {QStringLiteral("glyph_double_tick"), "M1.5 10.5 L5.5 14.5 L13.5 5.5 M9.5 14 L10 14.5 L18 5.5"},
            // a push pin
            {QStringLiteral("glyph_pin"), "M8 3 H12 L11.5 8 L14 11 H6 L8.5 8 Z M10 11 V17"},
            // a paper plane flying right
            {QStringLiteral("glyph_send"), "M3 3.5 L17.5 10 L3 16.5 L5.5 10 Z M5.5 10 H11"},

            // an exclamation mark in a ring: sending failed
            {QStringLiteral("glyph_failed"), "M3 10 A7 7 0 1 0 17 10 A7 7 0 1 0 3 10 Z M10 5.5 V11 M10 13.5 V14.5"},
            // an arrow leaving a box: the button opens something outside
            {QStringLiteral("glyph_button_out"), "M9 5 H3.5 V16.5 H15 V11 M11.5 3 H17 V8.5 M17 3 L9.5 10.5"},
            // a smiling face: the composer's emoji button
            {QStringLiteral("glyph_smile"), "M3 10 A7 7 0 1 0 17 10 A7 7 0 1 0 3 10 Z M7 12 A3.5 3.5 0 0 0 13 12 "
                                            "M7.5 7.5 V8.5 M12.5 7.5 V8.5"},
        };
        const auto it = paths.find(_shape);
        return it == paths.end() ? nullptr : it->second;
    }

    // A filled disc ("bg") with a mark on it: a five-pointed star ("star") or an at sign ("dog").
    QString discMark(const Icon& _icon)
    {
        const double cx = _icon.width / 2;
        const double cy = _icon.height / 2;
        const double radius = std::min(_icon.width, _icon.height) / 2;
        QString body;
        const auto disc = colourOf(_icon, QStringLiteral("bg"));
        if (!disc.isEmpty())
            body +=
                QStringLiteral("  <circle id=\"bg\" cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n").arg(num(cx), num(cy), num(radius), disc);
        if (_icon.shape == QLatin1String("disc_star"))
        {
            const auto colour = colourOf(_icon, QStringLiteral("star"));
            if (!colour.isEmpty())
            {
                const double outer = radius * 0.58;
                const double inner = outer * 0.45;
                std::vector<QPointF> points;
                for (int i = 0; i < 10; ++i)
                {
                    const double angle = -M_PI / 2 + i * M_PI / 5;
                    const double r = (i % 2 == 0) ? outer : inner;
                    points.emplace_back(cx + r * std::cos(angle), cy + radius * 0.06 + r * std::sin(angle));
                }
                body += QStringLiteral(
                            "  <path id=\"star\" d=\"%1 Z\" fill=\"%2\" stroke=\"%2\" stroke-width=\"%3\" stroke-linejoin=\"round\"/>\n")
                            .arg(polyline(points), colour, num(_icon.stroke));
            }
        }
        else
        {
            const auto colour = colourOf(_icon, QStringLiteral("dog"));
            if (!colour.isEmpty())
            {
                // the at sign of the 20 x 20 grid, shrunk to sit inside the disc
                const double side = radius * 1.3;
                const double s = side / 20;
                body +=
                    QStringLiteral("  <g transform=\"translate(%1 %2) scale(%3)\">\n").arg(num(cx - side / 2), num(cy - side / 2), num(s)) +
                    strokePath(QStringLiteral("dog"), colour,
                               QStringLiteral("M13 10 A3 3 0 1 1 7 10 A3 3 0 1 1 13 10 Z M13 7 V11.5 A2 2 0 0 0 17 11.5 V10 "
                                              "A7 7 0 1 0 14 15.6"),
                               _icon.stroke / s) +
                    QStringLiteral("  </g>\n");
            }
        }
        return body;
    }

    // The composer panels' line pictures, on the same 20 x 20 grid as the glyphs below.
    const char* composerPanelGlyphPath(const QString& _shape)
    {
        static const std::map<QString, const char*> paths = {
            // an arrow rising out of an open box
            {QStringLiteral("glyph_share"), "M10 12.5 V3 M6.5 6.5 L10 3 L13.5 6.5 M7 9 H4.5 V17 H15.5 V9 H13"},
            // a bell
            {QStringLiteral("glyph_bell"), "M10 3 A5 5 0 0 0 5 8 V11.5 L3.5 14 H16.5 L15 11.5 V8 A5 5 0 0 0 10 3 Z "
                                           "M8.3 16.5 A1.8 1.8 0 0 0 11.7 16.5"},
            // a waste bin with its lid
            {QStringLiteral("glyph_trash"), "M3.5 5.5 H16.5 M8 5.5 V3.5 H12 V5.5 M5 5.5 L6 17 H14 L15 5.5 M8.5 8.5 V14 M11.5 8.5 V14"},
            // an open padlock
            {QStringLiteral("glyph_unlock"), "M4.5 9 H15.5 V17 H4.5 Z M7 9 V6 A3 3 0 0 1 13 6 M10 12 V14"},
        };
        const auto it = paths.find(_shape);
        return it == paths.end() ? nullptr : it->second;
    }

    // Line pictures drawn as strokes on a 20 x 20 grid, scaled evenly to the extent (or the icon's
    // shorter side) and centred.
    QString lineGlyph(const Icon& _icon, const QString& _colour)
    {
        static const std::map<QString, const char*> paths = {
            // a handset
            {QStringLiteral("glyph_phone"), "M6 2.5 H8.5 L9.8 6.3 L8 8 C8.9 10.2 9.8 11.1 12 12 L13.7 10.2 L17.5 11.5 V14 "
                                            "A3 3 0 0 1 14.5 17.5 C8.5 17 3 11.5 2.5 5.5 A3 3 0 0 1 6 2.5 Z"},
            // a speech bubble with two lines of text
            {QStringLiteral("glyph_message"), "M4 3.5 H16 A1.5 1.5 0 0 1 17.5 5 V12.5 A1.5 1.5 0 0 1 16 14 H9 L5.5 17 V14 H4 "
                                              "A1.5 1.5 0 0 1 2.5 12.5 V5 A1.5 1.5 0 0 1 4 3.5 Z M6 7.5 H14 M6 10.5 H11"},
            // a gear: a ring with eight teeth around a hub
            {QStringLiteral("glyph_gear"), "M4.5 10 A5.5 5.5 0 1 0 15.5 10 A5.5 5.5 0 1 0 4.5 10 Z M7.5 10 A2.5 2.5 0 1 0 12.5 10 "
                                           "A2.5 2.5 0 1 0 7.5 10 Z M10 2 V4.5 M10 15.5 V18 M2 10 H4.5 M15.5 10 H18 M4.3 4.3 L6.1 6.1 "
                                           "M13.9 13.9 L15.7 15.7 M15.7 4.3 L13.9 6.1 M6.1 13.9 L4.3 15.7"},
            // a flag on a pole
            {QStringLiteral("glyph_report"), "M5 18 V2.5 M5 3.5 H15.5 L12.5 7.5 L15.5 11.5 H5"},
            // three quarters of a ring
            {QStringLiteral("glyph_spin"), "M10 3 A7 7 0 1 1 3 10"},
            // a tick in a ring: the logo, which keeps its mark when the whole picture is tinted
            {QStringLiteral("glyph_logo"), "M2.5 10 A7.5 7.5 0 1 0 17.5 10 A7.5 7.5 0 1 0 2.5 10 Z M6.5 10.2 L9 12.7 L13.8 7.6"},
            // a bell struck through
            {QStringLiteral("glyph_mute"), "M10 3 A5 5 0 0 0 5 8 V11.5 L3.5 14 H16.5 L15 11.5 V8 A5 5 0 0 0 10 3 Z "
                                           "M8.3 16.5 A1.8 1.8 0 0 0 11.7 16.5 M3 3 L17 17"},
            // a ring with a plus
            {QStringLiteral("glyph_add_status"), "M2.5 10 A7.5 7.5 0 1 0 17.5 10 A7.5 7.5 0 1 0 2.5 10 Z M10 6.5 V13.5 M6.5 10 H13.5"},
            // a globe
            {QStringLiteral("glyph_globe"), "M2.5 10 A7.5 7.5 0 1 0 17.5 10 A7.5 7.5 0 1 0 2.5 10 Z M2.5 10 H17.5 "
                                            "M10 2.5 C6.5 6 6.5 14 10 17.5 M10 2.5 C13.5 6 13.5 14 10 17.5"},
            // an at sign
            {QStringLiteral("glyph_at"), "M13 10 A3 3 0 1 1 7 10 A3 3 0 1 1 13 10 Z M13 7 V11.5 A2 2 0 0 0 17 11.5 V10 "
                                         "A7 7 0 1 0 14 15.6"},
            // an envelope in the top-left quarter: the mail avatar draws the icon from its own centre
            {QStringLiteral("glyph_mail_corner"), "M1.5 2.5 H8.5 V7.5 H1.5 Z M1.5 2.5 L5 5.2 L8.5 2.5"},
            // a camera with its lens
            {QStringLiteral("glyph_camera"), "M3 6.5 H6 L7.5 4.5 H12.5 L14 6.5 H17 A1 1 0 0 1 18 7.5 V15 A1 1 0 0 1 17 16 H3 "
                                             "A1 1 0 0 1 2 15 V7.5 A1 1 0 0 1 3 6.5 Z M7 11 A3 3 0 1 0 13 11 A3 3 0 1 0 7 11 Z"},
        };
        const auto it = paths.find(_icon.shape);
        const char* path = it != paths.end() ? it->second : chatListGlyphPath(_icon.shape);
        if (!path)
            path = composerPanelGlyphPath(_icon.shape);
        if (!path)
            fail(QStringLiteral("line %1: unknown shape %2").arg(_icon.line).arg(_icon.shape));
        const double side = _icon.extent > 0 ? _icon.extent : std::min(_icon.width, _icon.height);
        const double s = side / 20;
        return QStringLiteral("  <g transform=\"translate(%1 %2) scale(%3)\">\n")
                   .arg(num((_icon.width - side) / 2), num((_icon.height - side) / 2), num(s)) +
               strokePath(QStringLiteral("bg"), _colour, QString::fromLatin1(path), _icon.stroke) + QStringLiteral("  </g>\n");
    }

    QString svgOf(const Icon& _icon)
    {
        QString body;
        const auto& shape = _icon.shape;
        if (shape.startsWith(QLatin1String("chevron_")))
            body = chevron(_icon, colourOf(_icon, QStringLiteral("bg")));
        else if (shape == QLatin1String("check"))
            body = checkMark(_icon, QStringLiteral("bg"), colourOf(_icon, QStringLiteral("bg")));
        else if (shape == QLatin1String("cross") || shape == QLatin1String("plus"))
            body = cross(_icon, colourOf(_icon, QStringLiteral("bg")), shape == QLatin1String("plus"));
        else if (shape == QLatin1String("minus") || shape == QLatin1String("window") || shape == QLatin1String("windows"))
            body = windowGlyph(_icon, colourOf(_icon, QStringLiteral("bg")));
        else if (shape == QLatin1String("check_circle"))
        {
            const auto disc = colourOf(_icon, QStringLiteral("bg"));
            if (!disc.isEmpty())
                body += QStringLiteral("  <circle id=\"bg\" cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
                            .arg(num(_icon.width / 2), num(_icon.height / 2), num(std::min(_icon.width, _icon.height) / 2), disc);
            const auto mark = colourOf(_icon, QStringLiteral("check"));
            if (!mark.isEmpty())
                body += checkMark(_icon, QStringLiteral("check"), mark);
        }
        else if (shape.startsWith(QLatin1String("tooltip_")))
            body = tooltipPiece(_icon);
        else if (shape.startsWith(QLatin1String("format_")))
            body = formatGlyph(_icon, colourOf(_icon, QStringLiteral("bg")));
        else if (shape.startsWith(QLatin1String("glyph_")))
            body = lineGlyph(_icon, colourOf(_icon, QStringLiteral("bg")));
        else if (shape.startsWith(QLatin1String("disc_")))
            body = discMark(_icon);
        else
            body = framed(_icon, shape == QLatin1String("circle"));
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n%3</svg>\n")
            .arg(num(_icon.width), num(_icon.height), body);
    }

    Icon parseLine(const QString& _line, int _number)
    {
        const auto fields = _line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString where = QStringLiteral("line %1: ").arg(_number);
        if (fields.size() < 4)
            fail(where + QStringLiteral("name, shape, size and at least one layer expected"));
        Icon icon;
        icon.line = _number;
        if (!fields[0].startsWith(QLatin1String(":/")) || fields[0].contains(QLatin1String("..")))
            fail(where + QStringLiteral("a resource name starts with \":/\""));
        icon.name = fields[0].mid(2);
        icon.shape = fields[1];
        const auto allowed = layersOfShape(icon.shape);
        if (allowed.isEmpty())
            fail(where + QStringLiteral("unknown shape ") + icon.shape);
        const auto size = fields[2].split(QLatin1Char('x'));
        bool okW = false;
        bool okH = false;
        if (size.size() == 2)
        {
            icon.width = size[0].toDouble(&okW);
            icon.height = size[1].toDouble(&okH);
        }
        if (!okW || !okH || icon.width <= 0 || icon.height <= 0)
            fail(where + QStringLiteral("bad size ") + fields[2]);
        for (int i = 3; i < fields.size(); ++i)
        {
            const int eq = fields[i].indexOf(QLatin1Char('='));
            if (eq <= 0)
                fail(where + QStringLiteral("name=value expected: ") + fields[i]);
            const auto key = fields[i].left(eq);
            const auto value = fields[i].mid(eq + 1);
            if (key == QLatin1String("format") && value == QLatin1String("png"))
                icon.png = true;
            else if (key == QLatin1String("extent") || key == QLatin1String("stroke"))
            {
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (!ok || number <= 0)
                    fail(where + QStringLiteral("bad number ") + fields[i]);
                (key == QLatin1String("extent") ? icon.extent : icon.stroke) = number;
            }
            else if (allowed.contains(key))
            {
                if (!QColor::isValidColor(value))
                    fail(where + QStringLiteral("bad colour ") + fields[i]);
                icon.layers.emplace_back(key, value);
            }
            else
                fail(where + QStringLiteral("shape %1 has no layer %2").arg(icon.shape, key));
        }
        if (icon.layers.empty())
            fail(where + QStringLiteral("no layer"));
        return icon;
    }

    void writeFile(const QString& _path, const QByteArray& _data)
    {
        QDir().mkpath(QFileInfo(_path).path());
        QSaveFile file(_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(_data) != _data.size() || !file.commit())
            fail(QStringLiteral("cannot write ") + _path);
    }

    // The name for a scale, by the rule the GUI applies to find it.
    QString scaledName(const QString& _name, int _percent)
    {
        auto result = _name;
        const auto number = QString::number(_percent);
        result.replace(QLatin1String("_100"), QLatin1Char('_') + number);
        result.replace(QLatin1String("/100/"), QLatin1Char('/') + number + QLatin1Char('/'));
        return result;
    }

    QString escapeXml(QString _text)
    {
        return _text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
            .replace(QLatin1Char('<'), QLatin1String("&lt;"))
            .replace(QLatin1Char('"'), QLatin1String("&quot;"));
    }
} // namespace

int main(int argc, char** argv)
{
    // painting needs the GUI application's font and raster set-up, even without text
    QGuiApplication app(argc, argv);
    if (argc != 3)
        fail(QStringLiteral("usage: make_icons <list> <output folder>"));
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read ") + list.fileName());
    const QString out = QString::fromLocal8Bit(argv[2]);

    std::vector<Icon> icons;
    QTextStream stream(&list);
    for (int number = 1; !stream.atEnd(); ++number)
    {
        const auto line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        icons.push_back(parseLine(line, number));
    }

    QString qrc = QStringLiteral("<RCC>\n<qresource prefix=\"/\">\n");
    std::map<QString, int> aliases;
    auto addAlias = [&](const QString& _alias, const QString& _file, int _line)
    {
        if (!aliases.emplace(_alias, _line).second)
            fail(QStringLiteral("line %1: resource %2 already made by line %3").arg(_line).arg(_alias).arg(aliases[_alias]));
        qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(escapeXml(_alias), escapeXml(_file));
    };

    for (const auto& icon : icons)
    {
        const bool pngName = icon.name.endsWith(QLatin1String(".png"));
        const bool raster = pngName || icon.png;
        const bool folderVariant = icon.name.contains(QLatin1String("/100/"));
        const bool fileVariant = icon.name.contains(QLatin1String("_100"));
        const auto svg = svgOf(icon).toUtf8();
        const auto base = pngName ? icon.name.chopped(4) : icon.name;
        const QString svgFile = QStringLiteral("svg/") + base + QStringLiteral(".svg");
        writeFile(out + QLatin1Char('/') + svgFile, svg);

        if (raster || folderVariant)
        {
            QSvgRenderer renderer(svg);
            if (!renderer.isValid())
                fail(QStringLiteral("line %1: the SVG does not render").arg(icon.line));
            for (const int percent : scales)
            {
                if (percent != 100 && !fileVariant && !folderVariant)
                    break;
                const auto name = scaledName(icon.name, percent);
                const QSize size(int(std::lround(icon.width * percent / 100.0)), int(std::lround(icon.height * percent / 100.0)));
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                renderer.render(&painter, QRectF(QPointF(0, 0), size));
                painter.end();
                const QString pngFile = QStringLiteral("png/") + name + (pngName ? QString() : QStringLiteral(".png"));
                QDir().mkpath(QFileInfo(out + QLatin1Char('/') + pngFile).path());
                QSaveFile file(out + QLatin1Char('/') + pngFile);
                if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
                    fail(QStringLiteral("cannot write ") + pngFile);
                addAlias(name, pngFile, icon.line);
            }
        }
        else if (fileVariant)
        {
            for (const int percent : scales)
                addAlias(scaledName(icon.name, percent), svgFile, icon.line);
        }
        else
        {
            addAlias(icon.name, svgFile, icon.line);
        }
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    writeFile(out + QStringLiteral("/icons.qrc"), qrc.toUtf8());
    return 0;
}
