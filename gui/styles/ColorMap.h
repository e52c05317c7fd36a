#pragma once

#include <array>
#include <bitset>

#include <QColor>
#include <rapidjson/fwd.h>

#include "gui/styles/StyleVariable.h"

namespace Styling
{
    // "#ffee00": what a role reads as when the theme lacks it, so that a gap is seen at once.
    const QColor& getFallbackColor();

    // Colour parsing of the theme files: any form QColor accepts, the '#' optional.
    QColor colorFromText(QStringView _text);

    // The colour of each role of a theme or wallpaper.
    class ColorMap
    {
    public:
        // The stored colour when the role is present and valid; the fallback colour otherwise.
        const QColor& getColor(StyleVariable _role) const
        {
            const auto index = static_cast<size_t>(_role);
            if (index < colors_.size() && colors_[index].isValid())
                return colors_[index];
            return getFallbackColor();
        }
        // Inserts or overwrites; an invalid colour is kept and reads as the fallback.
        void setColor(StyleVariable _role, const QColor& _color);
        bool contains(StyleVariable _role) const;
        int size() const { return int(present_.count()); }

        // Every member named by a role (exactly, lower case) sets that role; its value is a
        // colour text or an object with a "color" text, anything else an invalid colour. Other
        // members are ignored; roles the object does not name keep their colour.
        void unserialize(const rapidjson::Value& _object);

    private:
        static constexpr size_t slots = size_t(StyleVariable::INVALID) + 1;
        std::array<QColor, slots> colors_;
        std::bitset<slots> present_;
    };
} // namespace Styling
