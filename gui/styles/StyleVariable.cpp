#include "gui/styles/StyleVariable.h"

#include <QHash>
#include <QMetaEnum>

namespace Styling
{
    namespace
    {
        namespace style_variable_detail
        {
            struct NameTable
            {
                StyleVariableNames names;
                QHash<QString, StyleVariable> byName;
            };

            const NameTable& table()
            {
                static const NameTable instance = []
                {
                    NameTable t;
                    const auto meta = QMetaEnum::fromType<StyleVariable>();
                    for (int i = 0; i < meta.keyCount(); ++i)
                    {
                        const auto role = static_cast<StyleVariable>(meta.value(i));
                        if (role == StyleVariable::INVALID)
                            continue;
                        const QString name = QString::fromLatin1(meta.key(i)).toLower();
                        t.names.emplace_back(role, name);
                        t.byName.insert(name, role);
                    }
                    return t;
                }();
                return instance;
            }
        } // namespace style_variable_detail
    }     // namespace

    const StyleVariableNames& getStyleVariableNames()
    {
        return style_variable_detail::table().names;
    }

    std::optional<StyleVariable> findStyleVariable(QStringView _name)
    {
        const auto& byName = style_variable_detail::table().byName;
        const auto it = byName.constFind(_name.toString());
        if (it == byName.cend())
            return std::nullopt;
        return *it;
    }

    StyleVariable styleVariableFromName(QStringView _name)
    {
        return findStyleVariable(_name).value_or(StyleVariable::BASE);
    }

    QString styleVariableName(StyleVariable _role)
    {
        const auto index = static_cast<int>(_role);
        const auto& names = getStyleVariableNames();
        if (index < 0 || index >= int(names.size()))
            return QString();
        return names[size_t(index)].second;
    }
} // namespace Styling
