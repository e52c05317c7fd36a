#include "gui/fonts.h"

#include <map>
#include <mutex>

#include <QStringList>

#include "gui/gui_settings.h"
#include "gui/utils/utils.h"

// Q_INIT_RESOURCE declares the loader at the scope it is used in: the global one.
static void palvexFontsInitResource()
{
    Q_INIT_RESOURCE(palvex_fonts);
}

namespace Fonts
{
    namespace fonts_detail
    {
        constexpr auto sourceSansPro = "Source Sans Pro";
        constexpr auto sourceSansProSemibold = "Source Sans Pro Semibold";
        constexpr auto segoeUi = "Segoe UI";
        constexpr auto segoeUiLight = "Segoe UI Light";
        constexpr auto segoeUiSemibold = "Segoe UI Semibold";
        constexpr auto roundedMplus = "Rounded Mplus 1c Bold";
        constexpr auto robotoMono = "Roboto Mono";
        constexpr auto sfProText = "SF Pro Text";
        constexpr auto sfMono = "SF Mono";

        // The Debian faces the font resources hold.
        constexpr auto notoSans = "Noto Sans";
        constexpr auto notoSansMono = "Noto Sans Mono";
        constexpr auto mplus = "M PLUS 1";

        constexpr auto textSizeKey = "appearance_text_size";
        constexpr auto boldTextKey = "appearance_bold_text";

        const char* familyName(FontFamily _family)
        {
            switch (_family)
            {
            case FontFamily::SOURCE_SANS_PRO:
                return sourceSansPro;
            case FontFamily::SEGOE_UI:
                return segoeUi;
            case FontFamily::ROUNDED_MPLUS:
                return roundedMplus;
            case FontFamily::ROBOTO_MONO:
                return robotoMono;
            case FontFamily::SF_PRO_TEXT:
                return sfProText;
            case FontFamily::SF_MONO:
                return sfMono;
            default:
                return nullptr;
            }
        }

        void setWeightAndHinting(QFont& _font, int _weight, bool _hinting)
        {
            _font.setWeight(_weight);
            if (_hinting)
                _font.setHintingPreference(QFont::PreferVerticalHinting);
        }

        void applyWeight(QFont& _font, FontFamily _family, FontWeight _weight)
        {
            switch (_family)
            {
            case FontFamily::SOURCE_SANS_PRO:
                switch (_weight)
                {
                case FontWeight::Light:
                    _font.setWeight(25);
                    break;
                case FontWeight::Normal:
                    _font.setWeight(50);
                    break;
                case FontWeight::Medium:
                case FontWeight::SemiBold:
                    // a family of its own, at the default weight
                    _font.setFamily(QString::fromLatin1(sourceSansProSemibold));
                    break;
                case FontWeight::Bold:
                    _font.setWeight(75);
                    break;
                default:
                    break;
                }
                break;
            case FontFamily::SEGOE_UI:
                if (_weight == FontWeight::Light)
                    _font.setFamily(QString::fromLatin1(segoeUiLight));
                else if (_weight == FontWeight::SemiBold)
                    _font.setFamily(QString::fromLatin1(segoeUiSemibold));
                break;
            case FontFamily::ROUNDED_MPLUS:
                _font.setWeight(75);
                break;
            case FontFamily::ROBOTO_MONO:
            case FontFamily::SF_PRO_TEXT:
            case FontFamily::SF_MONO:
            {
                const bool sfText = _family == FontFamily::SF_PRO_TEXT;
                const bool sfMonoFamily = _family == FontFamily::SF_MONO;
                switch (_weight)
                {
                case FontWeight::Light:
                    _font.setWeight(sfText ? 25 : 50);
                    break;
                case FontWeight::Normal:
                    _font.setWeight(50);
                    break;
                case FontWeight::Medium:
                    setWeightAndHinting(_font, 57, true);
                    break;
                case FontWeight::SemiBold:
                    setWeightAndHinting(_font, sfText ? 63 : 75, !sfMonoFamily);
                    break;
                case FontWeight::Bold:
                    setWeightAndHinting(_font, 75, !sfMonoFamily);
                    break;
                default:
                    break;
                }
                break;
            }
            default:
                break;
            }
        }

        const std::map<FontWeight, QString>& weightTexts()
        {
            static const std::map<FontWeight, QString> texts = {
                {FontWeight::Light, QStringLiteral("300")},
                {FontWeight::Normal, QStringLiteral("400")},
                {FontWeight::SemiBold, QStringLiteral("600")},
                {FontWeight::Bold, QStringLiteral("700")},
            };
            return texts;
        }
    } // namespace fonts_detail

    QFont appFont(int _sizePx)
    {
        return appFont(_sizePx, FontFamily::SOURCE_SANS_PRO, FontWeight::Normal);
    }

    QFont appFont(int _sizePx, FontWeight _weight)
    {
        return appFont(_sizePx, FontFamily::SOURCE_SANS_PRO, _weight);
    }

    QFont appFont(int _sizePx, FontFamily _family, FontWeight _weight)
    {
        insertFamilySubstitutions();
        QFont font;
        font.setPixelSize(_sizePx);
        if (const auto name = fonts_detail::familyName(_family))
            font.setFamily(QString::fromLatin1(name));
        fonts_detail::applyWeight(font, _family, _weight);
        return font;
    }

    QFont appFontScaled(int _sizePx)
    {
        return appFont(Utils::scaleValue(_sizePx));
    }

    QFont appFontScaledWithWeight(int _sizePx, FontWeight _weight)
    {
        return appFont(Utils::scaleValue(_sizePx), _weight);
    }

    QFont appFontScaledWithFamily(int _sizePx, FontFamily _family, FontWeight _weight)
    {
        return appFont(Utils::scaleValue(_sizePx), _family, _weight);
    }

    QFont defaultAppFont()
    {
        return appFontScaled(15);
    }

    QFont defaultMonospaceAppFont()
    {
        insertFamilySubstitutions();
        QFont font;
        font.setFamily(QString::fromLatin1(fonts_detail::robotoMono));
        font.setPixelSize(Utils::scaleValue(14));
        font.setWeight(50);
        return font;
    }

    FontFamily defaultAppFontFamily()
    {
        return FontFamily::SOURCE_SANS_PRO;
    }

    FontFamily monospaceAppFontFamily()
    {
        return FontFamily::ROBOTO_MONO;
    }

    FontWeight defaultAppFontWeight()
    {
        return FontWeight::Normal;
    }

    int adjustFontSize(int _size)
    {
        switch (Ui::getGuiSettings()->getIntValue(fonts_detail::textSizeKey, int(FontSize::Medium)))
        {
        case int(FontSize::Small):
            return _size - 1;
        case int(FontSize::Large):
            return _size + 2;
        default:
            return _size;
        }
    }

    FontWeight adjustFontWeight(FontWeight _weight)
    {
        if (!getFontBoldSetting())
            return _weight;
        switch (_weight)
        {
        case FontWeight::Light:
            return FontWeight::Normal;
        case FontWeight::Normal:
            return FontWeight::Medium;
        case FontWeight::Medium:
            return FontWeight::SemiBold;
        case FontWeight::SemiBold:
            return FontWeight::Bold;
        default:
            return _weight;
        }
    }

    FontSize getFontSizeSetting()
    {
        const int stored = Ui::getGuiSettings()->getIntValue(fonts_detail::textSizeKey, int(FontSize::Medium));
        // a value of no size reads as the one it acts as
        return stored == int(FontSize::Small) || stored == int(FontSize::Large) ? FontSize(stored) : FontSize::Medium;
    }

    void setFontSizeSetting(FontSize _size)
    {
        Ui::getGuiSettings()->setIntValue(QString::fromLatin1(fonts_detail::textSizeKey), int(_size));
    }

    bool getFontBoldSetting()
    {
        return Ui::getGuiSettings()->getBoolValue(fonts_detail::boldTextKey, false);
    }

    void setFontBoldSetting(bool _isBold)
    {
        Ui::getGuiSettings()->setBoolValue(QString::fromLatin1(fonts_detail::boldTextKey), _isBold);
    }

    QString appFontFamilyName(FontFamily _family, FontWeight _weight)
    {
        switch (_family)
        {
        case FontFamily::SEGOE_UI:
            if (_weight == FontWeight::Light)
                return QString::fromLatin1(fonts_detail::segoeUiLight);
            if (_weight == FontWeight::SemiBold)
                return QString::fromLatin1(fonts_detail::segoeUiSemibold);
            return QString::fromLatin1(fonts_detail::segoeUi);
        case FontFamily::SOURCE_SANS_PRO:
        case FontFamily::MIN:
        case FontFamily::MAX:
            return QString::fromLatin1(fonts_detail::sourceSansPro);
        default:
            return QString::fromLatin1(fonts_detail::familyName(_family));
        }
    }

    QString appFontWeightQss(FontWeight _weight)
    {
        const auto& texts = fonts_detail::weightTexts();
        const auto it = texts.find(_weight);
        return it != texts.end() ? it->second : texts.at(FontWeight::Normal);
    }

    QString fillQssFontTokens(QString _qss)
    {
        const auto family = appFontFamilyName(defaultAppFontFamily(), FontWeight::Normal);
        _qss.replace(QLatin1String("%FONT_FAMILY%"), family);
        _qss.replace(QLatin1String("%FONT_FAMILY_MEDIUM%"), family);
        _qss.replace(QLatin1String("%FONT_FAMILY_LIGHT%"), family);
        _qss.replace(QLatin1String("%FONT_WEIGHT%"), appFontWeightQss(FontWeight::Normal));
        _qss.replace(QLatin1String("%FONT_WEIGHT_MEDIUM%"), appFontWeightQss(FontWeight::SemiBold));
        _qss.replace(QLatin1String("%FONT_WEIGHT_LIGHT%"), appFontWeightQss(FontWeight::Light));
        return _qss;
    }

    QStringList substituteFamilies(const QString& _family)
    {
        using namespace fonts_detail;
        const auto sans = QString::fromLatin1(notoSans);
        const auto mono = QString::fromLatin1(notoSansMono);
        // a face of its own first where the family name stands for one weight
        static const std::map<QString, QStringList> faces = {
            {QString::fromLatin1(sourceSansPro), {sans}},
            {QString::fromLatin1(sourceSansProSemibold), {QStringLiteral("Noto Sans SemiBold"), sans}},
            {QString::fromLatin1(segoeUi), {sans}},
            {QString::fromLatin1(segoeUiLight), {QStringLiteral("Noto Sans Light"), sans}},
            {QString::fromLatin1(segoeUiSemibold), {QStringLiteral("Noto Sans SemiBold"), sans}},
            {QString::fromLatin1(sfProText), {sans}},
            {QString::fromLatin1(robotoMono), {mono}},
            {QString::fromLatin1(sfMono), {mono}},
            {QString::fromLatin1(roundedMplus), {QString::fromLatin1(mplus)}},
        };
        const auto it = faces.find(_family);
        return it != faces.end() ? it->second : QStringList();
    }

    void insertFamilySubstitutions()
    {
        static std::once_flag once;
        std::call_once(once,
                       []
                       {
                           using namespace fonts_detail;
                           for (const auto name : {sourceSansPro, sourceSansProSemibold, segoeUi, segoeUiLight, segoeUiSemibold, sfProText,
                                                   robotoMono, sfMono, roundedMplus})
                           {
                               const auto family = QString::fromLatin1(name);
                               QFont::insertSubstitutions(family, substituteFamilies(family));
                           }
                       });
    }

    void initFontResources()
    {
        // the resources sit in a static library: nothing else pulls them into the program
        static std::once_flag once;
        std::call_once(once, [] { palvexFontsInitResource(); });
    }

    const QStringList& fontResources()
    {
        static const QStringList resources = {
            QStringLiteral(":/fonts/SourceSansPro_Light"),    QStringLiteral(":/fonts/SourceSansPro_Regular"),
            QStringLiteral(":/fonts/SourceSansPro_SemiBold"), QStringLiteral(":/fonts/SourceSansPro_Bold"),
            QStringLiteral(":/fonts/RoundedMplus_Bold"),      QStringLiteral(":/fonts/RobotoMono_Regular"),
            QStringLiteral(":/fonts/RobotoMono_Medium"),      QStringLiteral(":/fonts/RobotoMono_Bold"),
            QStringLiteral(":/fonts/RobotoMono_Italic"),      QStringLiteral(":/fonts/RobotoMono_MediumItalic"),
            QStringLiteral(":/fonts/RobotoMono_BoldItalic"),
        };
        return resources;
    }
} // namespace Fonts
