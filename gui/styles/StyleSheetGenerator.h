#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include "gui/styles/ThemeColorKey.h"

namespace Styling
{
    // Makes a style-sheet text from a template, reading the theme anew on every call.
    class BaseStyleSheetGenerator
    {
    public:
        virtual ~BaseStyleSheetGenerator() = default;
        virtual QString generate() const = 0;
    };

    using StyleSheetGeneratorPtr = std::unique_ptr<BaseStyleSheetGenerator>;

    // Each key, in order, fills the lowest-numbered "%N" marker left, at every occurrence.
    class ArrayStyleSheetGenerator : public BaseStyleSheetGenerator
    {
    public:
        ArrayStyleSheetGenerator(QString _template, std::vector<ThemeColorKey> _keys);
        QString generate() const override;

    private:
        QString template_;
        std::vector<ThemeColorKey> keys_;
    };

    // Each token ("%BACKGROUND%") is replaced, case-sensitively, by its role's colour in the
    // global theme parameters.
    class MapStyleSheetGenerator : public BaseStyleSheetGenerator
    {
    public:
        using TokenList = std::vector<std::pair<QString, StyleVariable>>;
        MapStyleSheetGenerator(QString _template, TokenList _tokens);
        QString generate() const override;

    private:
        QString template_;
        TokenList tokens_;
    };

    // The texts of its generators, one after another.
    class CombinedStyleSheetGenerator : public BaseStyleSheetGenerator
    {
    public:
        explicit CombinedStyleSheetGenerator(std::vector<StyleSheetGeneratorPtr> _generators);
        QString generate() const override;

    private:
        std::vector<StyleSheetGeneratorPtr> generators_;
    };
} // namespace Styling
