#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/utils/utils.h"

using Fonts::FontFamily;
using Fonts::FontWeight;

namespace
{
    constexpr int noWeight = -1;

    struct FontCase
    {
        FontFamily family;
        FontWeight weight;
        const char* familyName;
        int weightValue; // noWeight: the default font's weight stays
        bool hinting;
    };

    // Application fonts as the running program has them.
    void loadAppFonts()
    {
        static const bool loaded = []
        {
            Fonts::initFontResources();
            for (const auto& resource : Fonts::fontResources())
                EXPECT_GE(QFontDatabase::addApplicationFont(resource), 0) << resource.toStdString();
            return true;
        }();
        (void)loaded;
    }

    class AppFontSettings : public ::testing::Test
    {
    protected:
        void SetUp() override { Ui::getGuiSettings()->clear(); }
        void TearDown() override { Ui::getGuiSettings()->clear(); }
    };
} // namespace

TEST(AppFonts, familyWeightAndHintingByTable)
{
    const int defaultWeight = QFont().weight();
    const FontCase cases[] = {
        {FontFamily::SOURCE_SANS_PRO, FontWeight::Light, "Source Sans Pro", 25, false},
        {FontFamily::SOURCE_SANS_PRO, FontWeight::Normal, "Source Sans Pro", 50, false},
        {FontFamily::SOURCE_SANS_PRO, FontWeight::Medium, "Source Sans Pro Semibold", noWeight, false},
        {FontFamily::SOURCE_SANS_PRO, FontWeight::SemiBold, "Source Sans Pro Semibold", noWeight, false},
        {FontFamily::SOURCE_SANS_PRO, FontWeight::Bold, "Source Sans Pro", 75, false},
        {FontFamily::SEGOE_UI, FontWeight::Light, "Segoe UI Light", noWeight, false},
        {FontFamily::SEGOE_UI, FontWeight::SemiBold, "Segoe UI Semibold", noWeight, false},
        {FontFamily::SEGOE_UI, FontWeight::Bold, "Segoe UI", noWeight, false},
        {FontFamily::ROUNDED_MPLUS, FontWeight::Light, "Rounded Mplus 1c Bold", 75, false},
        {FontFamily::ROUNDED_MPLUS, FontWeight::Min, "Rounded Mplus 1c Bold", 75, false},
        {FontFamily::ROBOTO_MONO, FontWeight::Light, "Roboto Mono", 50, false},
        {FontFamily::ROBOTO_MONO, FontWeight::Medium, "Roboto Mono", 57, true},
        {FontFamily::ROBOTO_MONO, FontWeight::SemiBold, "Roboto Mono", 75, true},
        {FontFamily::SF_PRO_TEXT, FontWeight::Light, "SF Pro Text", 25, false},
        {FontFamily::SF_PRO_TEXT, FontWeight::SemiBold, "SF Pro Text", 63, true},
        {FontFamily::SF_MONO, FontWeight::Medium, "SF Mono", 57, true},
        {FontFamily::SF_MONO, FontWeight::SemiBold, "SF Mono", 75, false},
        {FontFamily::SF_MONO, FontWeight::Bold, "SF Mono", 75, false},
        {FontFamily::SOURCE_SANS_PRO, FontWeight::Max, "Source Sans Pro", noWeight, false},
    };
    Utils::setScaleCoefficient(1.5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.familyName << " " << int(c.weight));
        const auto font = Fonts::appFontScaledWithFamily(14, c.family, c.weight);
        EXPECT_EQ(font.family(), QString::fromLatin1(c.familyName));
        EXPECT_EQ(font.weight(), c.weightValue == noWeight ? defaultWeight : c.weightValue);
        EXPECT_EQ(bool(font.resolve() & QFont::WeightResolved), c.weightValue != noWeight) << "whether a weight is set at all";
        EXPECT_EQ(font.hintingPreference(), c.hinting ? QFont::PreferVerticalHinting : QFont::PreferDefaultHinting);
        EXPECT_EQ(font.pixelSize(), 21) << "the size goes through the interface scale";
    }
    Utils::setScaleCoefficient(1.0);

    EXPECT_EQ(Fonts::appFont(12), Fonts::appFont(12, FontFamily::SOURCE_SANS_PRO, FontWeight::Normal));
    EXPECT_EQ(Fonts::appFont(12, FontWeight::Bold).weight(), 75);
    EXPECT_EQ(Fonts::defaultAppFont().pixelSize(), 15);
    EXPECT_EQ(Fonts::defaultMonospaceAppFont().family(), QStringLiteral("Roboto Mono"));
}

TEST(AppFonts, namedFamiliesDrawWithTheShippedFaces)
{
    loadAppFonts();
    struct Face
    {
        FontFamily family;
        FontWeight weight;
        const char* drawnFamily;
        const char* style;
    };
    const Face faces[] = {
        {FontFamily::SOURCE_SANS_PRO, FontWeight::Normal, "Noto Sans", "Regular"},
        {FontFamily::SOURCE_SANS_PRO, FontWeight::Light, "Noto Sans", "Light"},
        {FontFamily::SOURCE_SANS_PRO, FontWeight::SemiBold, "Noto Sans SemiBold", "SemiBold"},
        {FontFamily::SOURCE_SANS_PRO, FontWeight::Bold, "Noto Sans", "Bold"},
        {FontFamily::SEGOE_UI, FontWeight::Normal, "Noto Sans", "Regular"},
        {FontFamily::SF_PRO_TEXT, FontWeight::Normal, "Noto Sans", "Regular"},
        {FontFamily::ROBOTO_MONO, FontWeight::Normal, "Noto Sans Mono", "Regular"},
        {FontFamily::SF_MONO, FontWeight::Bold, "Noto Sans Mono", "Bold"},
        {FontFamily::ROUNDED_MPLUS, FontWeight::Normal, "M PLUS 1", "Bold"},
    };
    for (const auto& f : faces)
    {
        const QFontInfo info(Fonts::appFont(20, f.family, f.weight));
        SCOPED_TRACE(testing::Message() << int(f.family) << " " << int(f.weight));
        EXPECT_EQ(info.family(), QString::fromLatin1(f.drawnFamily));
        EXPECT_EQ(info.styleName(), QString::fromLatin1(f.style));
    }
}

TEST_F(AppFontSettings, textSizeAndBoldTextAdjust)
{
    const std::pair<int, int> sizes[] = {{0, 14}, {1, 15}, {2, 17}, {5, 15}, {-1, 15}};
    for (const auto& [setting, size] : sizes)
    {
        SCOPED_TRACE(setting);
        Ui::getGuiSettings()->setIntValue(QStringLiteral("appearance_text_size"), setting);
        EXPECT_EQ(Fonts::adjustFontSize(15), size);
        EXPECT_EQ(int(Fonts::getFontSizeSetting()), setting == 0 || setting == 2 ? setting : 1);
    }
    Ui::getGuiSettings()->clear();
    EXPECT_EQ(Fonts::adjustFontSize(15), 15) << "unset is medium";
    EXPECT_EQ(Fonts::getFontSizeSetting(), Fonts::FontSize::Medium);
    Fonts::setFontSizeSetting(Fonts::FontSize::Large);
    EXPECT_EQ(Ui::getGuiSettings()->getIntValue("appearance_text_size", -1), 2);

    EXPECT_EQ(Fonts::adjustFontWeight(FontWeight::Light), FontWeight::Light) << "bold text is off by default";
    Fonts::setFontBoldSetting(true);
    EXPECT_TRUE(Fonts::getFontBoldSetting());
    const std::pair<FontWeight, FontWeight> weights[] = {
        {FontWeight::Light, FontWeight::Normal},  {FontWeight::Normal, FontWeight::Medium}, {FontWeight::Medium, FontWeight::SemiBold},
        {FontWeight::SemiBold, FontWeight::Bold}, {FontWeight::Bold, FontWeight::Bold},     {FontWeight::Max, FontWeight::Max},
    };
    for (const auto& [in, out] : weights)
        EXPECT_EQ(Fonts::adjustFontWeight(in), out) << int(in);
}

TEST(AppFonts, styleSheetTokens)
{
    EXPECT_EQ(Fonts::appFontWeightQss(FontWeight::Medium), QStringLiteral("400"));
    EXPECT_EQ(Fonts::appFontWeightQss(FontWeight::SemiBold), QStringLiteral("600"));
    EXPECT_EQ(Fonts::appFontWeightQss(FontWeight::Min), QStringLiteral("400"));
    EXPECT_EQ(Fonts::fillQssFontTokens(
                  QStringLiteral("a{font-family: %FONT_FAMILY_MEDIUM%; font-weight: %FONT_WEIGHT_MEDIUM%;}"
                                 "b{font-family: %FONT_FAMILY%, %FONT_FAMILY_LIGHT%; font-weight: %FONT_WEIGHT% %FONT_WEIGHT_LIGHT%;}")),
              QStringLiteral("a{font-family: Source Sans Pro; font-weight: 600;}"
                             "b{font-family: Source Sans Pro, Source Sans Pro; font-weight: 400 300;}"));
    EXPECT_EQ(Fonts::appFontFamilyName(Fonts::defaultAppFontFamily(), FontWeight::Bold), QStringLiteral("Source Sans Pro"));
    EXPECT_EQ(Fonts::appFontFamilyName(FontFamily::SEGOE_UI, FontWeight::Light), QStringLiteral("Segoe UI Light"));
}
