#include "gui/styles/StyleSheetGenerator.h"

#include "gui/styles/ThemeParameters.h"

namespace Styling
{
    ArrayStyleSheetGenerator::ArrayStyleSheetGenerator(QString _template, std::vector<ThemeColorKey> _keys)
        : template_(std::move(_template)), keys_(std::move(_keys))
    {
    }

    QString ArrayStyleSheetGenerator::generate() const
    {
        QString result = template_;
        for (const auto& key : keys_)
            result = result.arg(getColorHex(key));
        return result;
    }

    MapStyleSheetGenerator::MapStyleSheetGenerator(QString _template, TokenList _tokens)
        : template_(std::move(_template)), tokens_(std::move(_tokens))
    {
    }

    QString MapStyleSheetGenerator::generate() const
    {
        const auto parameters = getParameters();
        QString result = template_;
        for (const auto& [token, role] : tokens_)
            result.replace(token, parameters.getColorHex(role));
        return result;
    }

    CombinedStyleSheetGenerator::CombinedStyleSheetGenerator(std::vector<StyleSheetGeneratorPtr> _generators)
        : generators_(std::move(_generators))
    {
    }

    QString CombinedStyleSheetGenerator::generate() const
    {
        QString result;
        for (const auto& generator : generators_)
        {
            if (generator)
                result += generator->generate();
        }
        return result;
    }
} // namespace Styling
