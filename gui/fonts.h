#pragma once

#include <QFont>
#include <QObject>
#include <QString>

// Every font the GUI draws with. Widgets ask for a pixel size, a family and a weight here and
// never name a family or a numeric weight themselves.
namespace Fonts
{
    namespace FontFamilyParams
    {
        Q_NAMESPACE
        enum class Family
        {
            MIN,
            SOURCE_SANS_PRO,
            SEGOE_UI,
            ROUNDED_MPLUS,
            ROBOTO_MONO,
            SF_PRO_TEXT,
            SF_MONO,
            MAX,
        };
        Q_ENUM_NS(Family)
    } // namespace FontFamilyParams

    namespace FontWeightParams
    {
        Q_NAMESPACE
        enum class Weight
        {
            Min,
            Light,
            Normal,
            Medium,
            SemiBold,
            Bold,
            Max,
        };
        Q_ENUM_NS(Weight)
    } // namespace FontWeightParams

    using FontFamily = FontFamilyParams::Family;
    using FontWeight = FontWeightParams::Weight;

    // The user's text size, the GUI setting "appearance_text_size".
    enum class FontSize
    {
        Small = 0,
        Medium = 1,
        Large = 2,
    };

    QFont appFont(int _sizePx);
    QFont appFont(int _sizePx, FontWeight _weight);
    QFont appFont(int _sizePx, FontFamily _family, FontWeight _weight = FontWeight::Normal);

    QFont appFontScaled(int _sizePx);
    QFont appFontScaledWithWeight(int _sizePx, FontWeight _weight);
    QFont appFontScaledWithFamily(int _sizePx, FontFamily _family, FontWeight _weight = FontWeight::Normal);

    // The text font of the history and the input editors.
    QFont defaultAppFont();
    // The font of text formatted as code.
    QFont defaultMonospaceAppFont();

    FontFamily defaultAppFontFamily();
    FontFamily monospaceAppFontFamily();
    FontWeight defaultAppFontWeight();

    // A size and a weight as the user's appearance choices change them.
    int adjustFontSize(int _size);
    FontWeight adjustFontWeight(FontWeight _weight);

    FontSize getFontSizeSetting();
    void setFontSizeSetting(FontSize _size);
    bool getFontBoldSetting();
    void setFontBoldSetting(bool _isBold);

    QString appFontFamilyName(FontFamily _family, FontWeight _weight);
    // The weight as a style sheet writes it ("300", "400", ...).
    QString appFontWeightQss(FontWeight _weight);
    // Replaces the %FONT_FAMILY...% and %FONT_WEIGHT...% tokens of a style sheet.
    QString fillQssFontTokens(QString _qss);

    // The families the code names are not installed here: they map once onto the faces of the
    // font resources ("Source Sans Pro" -> "Noto Sans", ...). Idempotent.
    void insertFamilySubstitutions();
    // Makes the font resources (":/fonts/...") readable; idempotent.
    void initFontResources();
    // The font resources, the names the shell registers.
    const QStringList& fontResources();
    // The faces this build puts under a family name the code uses, in the order tried.
    QStringList substituteFamilies(const QString& _family);
} // namespace Fonts
