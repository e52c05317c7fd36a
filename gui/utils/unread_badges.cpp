#include "gui/utils/unread_badges.h"

#include <cmath>
#include <map>
#include <vector>

#include <QFontMetrics>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/styles/ThemeColorKey.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace unread_badges_detail
{
    int renderedCounters = 0;

    int countersRendered()
    {
        return renderedCounters;
    }

    Styling::ThemeColorKey styleKey(Utils::UnreadBadgeStyle _style)
    {
        switch (_style)
        {
        case Utils::UnreadBadgeStyle::Attention:
            return Styling::ThemeColorKey(Styling::StyleVariable::SECONDARY_ATTENTION);
        case Utils::UnreadBadgeStyle::Primary:
            return Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY);
        case Utils::UnreadBadgeStyle::Secondary:
            break;
        }
        return Styling::ThemeColorKey(Styling::StyleVariable::BASE_TERTIARY);
    }

    QString badgePath(int _chars, bool _tab)
    {
        static const QString paths[2][3] = {
            {QStringLiteral(":/controls/badge_1"), QStringLiteral(":/controls/badge_2"), QStringLiteral(":/controls/badge_3")},
            {QStringLiteral(":/controls/tab_badge_1"), QStringLiteral(":/controls/tab_badge_2"), QStringLiteral(":/controls/tab_badge_3")},
        };
        return paths[_tab ? 1 : 0][_chars - 1];
    }

    // Badge bodies by [tab][style][length - 1]; they follow the theme by themselves, and are made
    // again only when the scale changes (tests switch it; the program fixes it at start-up).
    using Bodies = std::array<std::array<std::array<Utils::LayeredPixmap, 3>, 3>, 2>;

    Bodies& badgeBodies()
    {
        static Bodies bodies;
        static double builtAt = 0;
        if (builtAt != Utils::getScaleCoefficient())
        {
            builtAt = Utils::getScaleCoefficient();
            for (int tab = 0; tab < 2; ++tab)
            {
                for (int style = 0; style < 3; ++style)
                {
                    const Styling::ColorParameter border =
                        tab ? Styling::ColorParameter(QColor(Qt::transparent))
                            : Styling::ColorParameter(Styling::ThemeColorKey(Styling::StyleVariable::BASE_GLOBALWHITE));
                    const Styling::ColorParameter bg = styleKey(Utils::UnreadBadgeStyle(style));
                    for (int n = 1; n <= 3; ++n)
                    {
                        bodies[size_t(tab)][size_t(style)][size_t(n - 1)] =
                            Utils::LayeredPixmap(badgePath(n, tab), {{QStringLiteral("border"), border}, {QStringLiteral("bg"), bg}});
                    }
                }
            }
        }
        return bodies;
    }

    // Cached pictures are dropped after a theme change or a change of scale.
    class CacheGuard
    {
    public:
        bool outdated()
        {
            const bool themeChanged = checker_.checkAndUpdateHash();
            const bool scaleChanged = scale_ != Utils::getScaleCoefficient();
            scale_ = Utils::getScaleCoefficient();
            return themeChanged || scaleChanged;
        }

    private:
        Styling::ThemeChecker checker_{QString()};
        double scale_ = Utils::getScaleCoefficient();
    };

    struct CounterPicture
    {
        QColor color;
        QSize size;
        QPixmap pixmap;
    };

    // Bearings of the first and last character plus the tight width: the ink width of the text.
    struct TextInk
    {
        QRect tight;
        int width = 0;
    };

    TextInk textInk(const QFontMetrics& _fm, const QString& _text)
    {
        TextInk ink;
        ink.tight = _fm.tightBoundingRect(_text);
        ink.width = _fm.leftBearing(_text.front()) + _fm.rightBearing(_text.back()) + ink.tight.width();
        return ink;
    }
} // namespace unread_badges_detail

namespace Utils
{
    using namespace unread_badges_detail;

    QString getUnreadsBadgeText(int _count)
    {
        if (_count <= 0)
            return QString();
        if (_count < 1000)
            return QString::number(_count);
        if (_count < 10000)
            return QString::number(_count / 1000) + QLatin1Char('k');
        return QStringLiteral("9k+");
    }

    QSize getUnreadsBadgeSize(int _chars, bool _tab)
    {
        switch (_chars)
        {
        case 1:
            return scaleSize(QSize(18, 18));
        case 2:
            return scaleSize(QSize(_tab ? 24 : 22, 18));
        case 3:
            return scaleSize(QSize(_tab ? 32 : 26, 18));
        default:
            return QSize();
        }
    }

    QPixmap getBadgePixmap(int _chars, UnreadBadgeStyle _style, bool _tab)
    {
        if (_chars < 1 || _chars > 3)
            return QPixmap();
        const auto style = std::clamp(int(_style), 0, 2);
        return badgeBodies()[_tab ? 1 : 0][size_t(style)][size_t(_chars - 1)].actualPixmap();
    }

    std::array<QPixmap, 3> getTabBadgeBorders(const QColor& _color)
    {
        static std::map<QRgb, std::array<QPixmap, 3>> borders;
        static CacheGuard guard;
        if (guard.outdated())
            borders.clear();
        auto& entry = borders[_color.rgba()];
        if (entry[0].isNull())
        {
            for (int n = 1; n <= 3; ++n)
                entry[size_t(n - 1)] = renderSvgLayered(badgePath(n, true), {{QStringLiteral("border"), _color}});
        }
        return entry;
    }

    int drawUnreadsBadge(const std::unique_ptr<Ui::TextRendering::TextUnit>& _unit, QPainter& _p, int _x, int _y, UnreadBadgeStyle _style,
                         const QColor& _border, bool _tab)
    {
        const int n = _unit ? int(_unit->getSourceText().string().size()) : 0;
        if (n < 1 || n > 3)
            return 0;

        _p.save();
        _unit->evaluateDesiredSize();
        _p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

        const auto size = getUnreadsBadgeSize(n, _tab);
        const int left = _x - size.width();
        const int t = _tab ? 1 : 0;
        _unit->setOffsets(left + (size.width() + t - _unit->desiredWidth()) / 2, _y + size.height() / 2 - t);

        if (_tab)
        {
            const auto white = Styling::getColor(Styling::StyleVariable::BASE_GLOBALWHITE);
            if (_border != white)
                _p.drawPixmap(left, _y, getTabBadgeBorders(white)[size_t(n - 1)]);
            if (_border.alpha() != 0)
                _p.drawPixmap(left, _y, getTabBadgeBorders(_border)[size_t(n - 1)]);
        }
        _p.drawPixmap(left, _y, getBadgePixmap(n, _style, _tab));
        _unit->draw(_p, Ui::TextRendering::ANCHOR_MIDDLE);

        _p.restore();
        return size.width();
    }

    int drawUnreadsBadge(const std::unique_ptr<Ui::TextRendering::TextUnit>& _unit, QPainter& _p, int _x, int _y, UnreadBadgeStyle _style)
    {
        return drawUnreadsBadge(_unit, _p, _x, _y, _style, Styling::getColor(Styling::StyleVariable::BASE_GLOBALWHITE), false);
    }

    QSize getUnreadsSize(int _count, int _height)
    {
        const auto proportional = [_height](const QSize& _design)
        {
            const auto s = scaleSize(_design);
            return QSize(int(double(s.width()) / s.height() * _height), _height);
        };
        switch (getUnreadsBadgeText(_count).size())
        {
        case 1:
            return QSize(_height, _height);
        case 2:
            return proportional(QSize(28, 20));
        case 3:
            return proportional(QSize(32, 20));
        default:
            return QSize(scaleValue(20), scaleValue(20));
        }
    }

    QPixmap getUnreadsPixmap(int _count, const QColor& _color, int _height)
    {
        static const QString paths[] = {QStringLiteral(":/controls/unreads_x_counter"), QStringLiteral(":/controls/unreads_xx_counter"),
                                        QStringLiteral(":/controls/unreads_xxx_counter")};
        const int n = int(getUnreadsBadgeText(_count).size());
        if (n < 1 || n > 3)
            return QPixmap();
        return renderSvg(paths[n - 1], getUnreadsSize(_count, _height), _color, Qt::KeepAspectRatio);
    }

    int drawUnreads(QPainter& _p, const QFont& _font, const QColor& _bg, const QColor& _text, int _count, int _height, int _x, int _y)
    {
        if (_count < 1)
            return 0;
        _p.save();

        const auto text = getUnreadsBadgeText(_count);
        const auto ink = textInk(QFontMetrics(_font), text);

        static std::vector<CounterPicture> pictures;
        static CacheGuard guard;
        if (guard.outdated())
            pictures.clear();
        const auto size = getUnreadsSize(_count, _height);
        auto it =
            std::find_if(pictures.begin(), pictures.end(), [&](const CounterPicture& _c) { return _c.color == _bg && _c.size == size; });
        if (it == pictures.end())
        {
            pictures.push_back({_bg, size, getUnreadsPixmap(_count, _bg, _height)});
            ++renderedCounters;
            it = std::prev(pictures.end());
        }
        _p.drawPixmap(_x, _y, it->pixmap);

        _p.setFont(_font);
        _p.setPen(_text);
        const float tx = std::floor((float(size.width()) - float(ink.width)) * 0.5f + float(_x));
        const float ty = std::ceil((float(size.height()) + float(ink.tight.height())) * 0.5f + float(_y));
        _p.drawText(QPointF(tx, ty), text);

        _p.restore();
        return size.width();
    }

    QSize getUnreadsRectSize(const QFont& _font, bool _border, int _count, int _height)
    {
        const auto text = getUnreadsBadgeText(_count);
        const QFontMetrics fm(_font);
        const int w = text.size() < 2 ? _height : textInk(fm, text).width + fm.height();
        const int e = _border ? scaleValue(2) : 0;
        return QSize(w + e, _height + e);
    }

    int drawUnreadsRect(QPainter* _p, const QFont& _font, const QColor& _bg, const QColor& _text, const QColor& _border, int _count,
                        int _height, int _x, int _y, QPainter::CompositionMode _borderMode)
    {
        if (!_p || _count < 1)
            return 0;
        const auto text = getUnreadsBadgeText(_count);
        const QFontMetrics fm(_font);
        const auto ink = textInk(fm, text);
        const int w = text.size() < 2 ? _height : ink.width + fm.height();
        const int r = _height / 2;

        _p->save();
        _p->setPen(Qt::NoPen);
        _p->setRenderHint(QPainter::Antialiasing);
        const auto mode = _p->compositionMode();
        if (_border.isValid())
        {
            _p->setCompositionMode(_borderMode);
            _p->setBrush(_border);
            _p->setPen(_border);
            const int b = scaleValue(1);
            _p->drawRoundedRect(QRect(_x - b, _y - b, w + 2 * b, _height + 2 * b), r, r);
        }
        _p->setCompositionMode(mode);
        _p->setBrush(_bg);
        _p->drawRoundedRect(QRect(_x, _y, w, _height), r, r);

        _p->setFont(_font);
        _p->setPen(_text);
        const float tx = std::floor((float(w) - float(ink.width)) * 0.5f + float(_x));
        const float ty = std::ceil((float(ink.tight.height()) + float(_height)) * 0.5f + float(_y));
        _p->drawText(QPointF(tx, ty), text);

        _p->restore();
        return w;
    }
} // namespace Utils
