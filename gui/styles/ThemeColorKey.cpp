#include "gui/styles/ThemeColorKey.h"

#include "gui/styles/ThemeParameters.h"

namespace Styling
{
    ThemeChecker::ThemeChecker(const QString& _aimId) : aimId_(_aimId), hash_(getParameters(_aimId).getHash()) {}

    bool ThemeChecker::checkAndUpdateHash()
    {
        const int current = getParameters(aimId_).getHash();
        if (current == hash_)
            return false;
        hash_ = current;
        return true;
    }

    bool ThemeChecker::isOutdated() const
    {
        return getParameters(aimId_).getHash() != hash_;
    }

    ColorContainer::ColorContainer() = default;

    ColorContainer::ColorContainer(const ThemeColorKey& _key)
        : key_(_key), checker_(_key.isValid() ? ThemeChecker(_key.aimId()) : ThemeChecker()),
          cached_(_key.isValid() ? getColor(_key) : QColor())
    {
    }

    ColorContainer::ColorContainer(const ColorParameter& _parameter)
        : ColorContainer(_parameter.isKey() ? ColorContainer(_parameter.key()) : ColorContainer(_parameter.fixedColor()))
    {
    }

    ColorContainer::ColorContainer(const QColor& _color) : cached_(_color) {}

    QColor ColorContainer::actualColor()
    {
        if (!key_.isValid())
            return cached_;
        if (checker_.checkAndUpdateHash())
            cached_ = getColor(key_);
        return cached_;
    }

    bool ColorContainer::isOutdated() const
    {
        return key_.isValid() && checker_.isOutdated();
    }

    void ColorContainer::updateIfOutdated()
    {
        if (key_.isValid() && checker_.checkAndUpdateHash())
            cached_ = getColor(key_);
    }

    bool ColorContainer::isValid() const
    {
        return key_.isValid() || cached_.isValid();
    }

    bool ColorContainer::operator==(const ColorContainer& _other) const
    {
        if (!key_.isValid() && !_other.key_.isValid())
            return cached_ == _other.cached_;
        return key_ == _other.key_;
    }

    StateColors::StateColors(StyleVariable _normal, StyleVariable _hovered, StyleVariable _pressed)
        : normal_(ThemeColorKey(_normal)), hovered_(ThemeColorKey(_hovered)), pressed_(ThemeColorKey(_pressed))
    {
    }

    QColor StateColors::stateColor(bool _pressed, bool _hovered)
    {
        if (_pressed && pressed_.key().isValid())
            return pressedColor();
        if (_hovered && !_pressed)
            return hoveredColor();
        return normalColor();
    }
} // namespace Styling
