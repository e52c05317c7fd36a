#include "gui/styles/ColorMap.h"

#include <rapidjson/document.h>

namespace Styling
{
    const QColor& getFallbackColor()
    {
        static const QColor fallback(QStringLiteral("#ffee00"));
        return fallback;
    }

    QColor colorFromText(QStringView _text)
    {
        if (_text.isEmpty())
            return QColor();
        QString text = _text.toString();
        if (!text.startsWith(QLatin1Char('#')))
            text.prepend(QLatin1Char('#'));
        // checked first: an unknown name is quietly invalid
        if (!QColor::isValidColor(text))
            return QColor();
        return QColor(text);
    }

    void ColorMap::setColor(StyleVariable _role, const QColor& _color)
    {
        const auto index = static_cast<size_t>(_role);
        if (index >= colors_.size())
            return;
        colors_[index] = _color;
        present_.set(index);
    }

    bool ColorMap::contains(StyleVariable _role) const
    {
        const auto index = static_cast<size_t>(_role);
        return index < present_.size() && present_.test(index);
    }

    void ColorMap::unserialize(const rapidjson::Value& _object)
    {
        if (!_object.IsObject())
            return;
        for (const auto& member : _object.GetObject())
        {
            const auto name = QString::fromUtf8(member.name.GetString(), int(member.name.GetStringLength()));
            const auto role = findStyleVariable(name);
            if (!role)
                continue;
            const rapidjson::Value* value = &member.value;
            if (value->IsObject())
            {
                const auto it = value->FindMember("color");
                value = it != value->MemberEnd() ? &it->value : nullptr;
            }
            QColor color;
            if (value && value->IsString())
                color = colorFromText(QString::fromUtf8(value->GetString(), int(value->GetStringLength())));
            setColor(*role, color);
        }
    }
} // namespace Styling
