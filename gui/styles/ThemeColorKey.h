#pragma once

#include <optional>
#include <variant>

#include <QColor>
#include <QString>

#include "gui/styles/StyleVariable.h"

namespace Styling
{
    // A colour role in a chat (empty aimId: the global wallpaper), with an optional alpha.
    class ThemeColorKey
    {
    public:
        ThemeColorKey() = default;
        ThemeColorKey(StyleVariable _style, const QString& _aimId = QString()) : aimId_(_aimId), style_(_style) {}
        ThemeColorKey(StyleVariable _style, double _alpha, const QString& _aimId = QString())
            : aimId_(_aimId), alpha_(_alpha), style_(_style)
        {
        }

        const QString& aimId() const { return aimId_; }
        const std::optional<double>& alpha() const { return alpha_; }
        StyleVariable style() const { return style_; }
        bool isValid() const { return style_ != StyleVariable::INVALID; }

        void setAlpha(double _alpha) { alpha_ = _alpha; }
        void setAimId(const QString& _aimId) { aimId_ = _aimId; }
        void setStyle(StyleVariable _style) { style_ = _style; }

        bool operator==(const ThemeColorKey& _other) const
        {
            return aimId_ == _other.aimId_ && alpha_ == _other.alpha_ && style_ == _other.style_;
        }
        bool operator!=(const ThemeColorKey& _other) const { return !(*this == _other); }

    private:
        QString aimId_;
        std::optional<double> alpha_;
        StyleVariable style_ = StyleVariable::INVALID;
    };

    // What widgets accept as a colour: a key that follows the theme (alternative 0) or a fixed
    // colour (alternative 1).
    class ColorParameter : public std::variant<ThemeColorKey, QColor>
    {
    public:
        ColorParameter() : variant(QColor()) {}
        ColorParameter(const ThemeColorKey& _key) : variant(_key) {}
        ColorParameter(const QColor& _color) : variant(_color) {}

        bool isKey() const { return index() == 0; }
        // The default key (INVALID) for a fixed colour.
        ThemeColorKey key() const { return isKey() ? std::get<ThemeColorKey>(*this) : ThemeColorKey(); }
        // An invalid colour for a key.
        QColor fixedColor() const { return isKey() ? QColor() : std::get<QColor>(*this); }

        bool operator==(const ColorParameter& _other) const
        {
            return static_cast<const variant&>(*this) == static_cast<const variant&>(_other);
        }
        bool operator!=(const ColorParameter& _other) const { return !(*this == _other); }
    };

    // Remembers the theme hash of a chat, to tell when its colours must be resolved again.
    class ThemeChecker
    {
    public:
        // Holds hash 0 and looks nothing up: for containers of a fixed colour.
        ThemeChecker() = default;
        explicit ThemeChecker(const QString& _aimId);

        // Stores the current hash; true when it differs from the stored one.
        bool checkAndUpdateHash();
        bool isOutdated() const;

        const QString& aimId() const { return aimId_; }
        int hash() const { return hash_; }

    private:
        friend class ColorContainer;
        QString aimId_;
        int hash_ = 0;
    };

    // A resolved colour that is resolved again only after the theme or wallpaper of its chat
    // changed.
    class ColorContainer
    {
    public:
        ColorContainer();
        ColorContainer(const ThemeColorKey& _key);
        ColorContainer(const ColorParameter& _parameter);
        ColorContainer(const QColor& _color);

        QColor actualColor();
        bool isOutdated() const;
        void updateIfOutdated();
        bool isValid() const;

        const ThemeColorKey& key() const { return key_; }
        const QColor& cachedColor() const { return cached_; }

        bool operator==(const ColorContainer& _other) const;
        bool operator!=(const ColorContainer& _other) const { return !(*this == _other); }

    private:
        ThemeColorKey key_;
        ThemeChecker checker_;
        QColor cached_;
    };

    // Colours of a widget's normal, hovered and pressed states.
    class StateColors
    {
    public:
        StateColors() = default;
        StateColors(StyleVariable _normal, StyleVariable _hovered, StyleVariable _pressed);

        QColor normalColor() { return normal_.actualColor(); }
        QColor hoveredColor() { return hovered_.actualColor(); }
        QColor pressedColor() { return pressed_.actualColor(); }
        ThemeColorKey normalKey() const { return normal_.key(); }
        ThemeColorKey hoveredKey() const { return hovered_.key(); }
        ThemeColorKey pressedKey() const { return pressed_.key(); }

        // The colour a painter uses: pressed while down (unless no pressed role is set), hovered
        // while the mouse is over it, normal otherwise.
        QColor stateColor(bool _pressed, bool _hovered);

        bool operator==(const StateColors& _other) const
        {
            return normal_ == _other.normal_ && hovered_ == _other.hovered_ && pressed_ == _other.pressed_;
        }
        bool operator!=(const StateColors& _other) const { return !(*this == _other); }

    private:
        ColorContainer normal_;
        ColorContainer hovered_;
        ColorContainer pressed_;
    };
} // namespace Styling
