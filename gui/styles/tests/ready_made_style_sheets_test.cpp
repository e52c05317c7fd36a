#include <map>
#include <utility>

#include <QFile>
#include <QJsonArray>
#include <QWidget>
#include <gtest/gtest.h>

#include "gui/gui_settings.h"
#include "gui/styles/ReadyMadeStyleSheets.h"
#include "gui/styles/StyleSheetContainer.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/utils/utils.h"
#include "tests/support/source_tree.h"

using Styling::StyleVariable;

namespace
{
    // The templates as written down once, by name ("== name" then the text on one line).
    const std::map<QString, QString>& sheetTemplates()
    {
        static const auto templates = []
        {
            std::map<QString, QString> result;
            QFile file(testing_support::source_path(QStringLiteral("gui/styles/tests/data/ready_made_style_sheets.txt")));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            const auto lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i + 1 < lines.size(); i += 2)
                result[lines[i].mid(3)] = lines[i + 1];
            return result;
        }();
        return templates;
    }

    QString sheet(const char* _name)
    {
        const auto it = sheetTemplates().find(QString::fromLatin1(_name));
        EXPECT_NE(it, sheetTemplates().end()) << _name;
        return it == sheetTemplates().end() ? QString() : it->second;
    }

    QString filled(QString _text, const std::vector<std::pair<const char*, QString>>& _fills)
    {
        for (const auto& [token, value] : _fills)
            _text.replace(QLatin1String(token), value);
        return _text;
    }

    class ReadyMadeSheets : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Styling::setSystemDarkModeProvider([] { return false; });
            Ui::getGuiSettings()->clear();
            Styling::resetThemesContainerForTests();
            deliver("themes/settings", 0, {{"values", QJsonArray()}});
            ASSERT_EQ(Styling::getThemesContainer().getCurrentThemeId(), QStringLiteral("default"));
        }

        void TearDown() override
        {
            Styling::resetThemesContainerForTests();
            Styling::setSystemDarkModeProvider({});
            DispatcherTest::TearDown();
        }

        static QString hex(StyleVariable _role) { return Styling::getParameters().getColorHex(_role); }
        static QString hex(StyleVariable _role, double _alpha) { return Styling::getParameters().getColorHex(_role, _alpha); }
    };
} // namespace

TEST_F(ReadyMadeSheets, textsFilledFromTheParameters)
{
    const auto p = Styling::getParameters();
    const QString transparent = QStringLiteral("transparent");
    const QString attention = hex(StyleVariable::SECONDARY_ATTENTION);
    const QString primary = hex(StyleVariable::PRIMARY);
    const QString bright = hex(StyleVariable::BASE_BRIGHT);
    const QString white = hex(StyleVariable::BASE_GLOBALWHITE);
    const QString lineEdit = sheet("lineEditNormal") + sheet("lineEditFocus");

    struct Case
    {
        const char* what;
        QString actual;
        QString expected;
    };
    const Case cases[] = {
        {"line edit", p.getLineEditQss(false, 48, StyleVariable::BASE_BRIGHT, 0.4),
         filled(lineEdit, {{"%BORDER_COLOR_FOCUS%", primary},
                           {"%BORDER_COLOR%", hex(StyleVariable::BASE_BRIGHT, 0.4)},
                           {"%BACKGROUND_FOCUS%", transparent},
                           {"%BACKGROUND%", transparent},
                           {"%HEIGHT%", "48"}})},
        {"line edit with an error: the role and alpha do not count", p.getLineEditQss(true, 32, StyleVariable::BASE_BRIGHT, 0.4),
         filled(lineEdit, {{"%BORDER_COLOR_FOCUS%", attention},
                           {"%BORDER_COLOR%", attention},
                           {"%BACKGROUND_FOCUS%", transparent},
                           {"%BACKGROUND%", transparent},
                           {"%HEIGHT%", "32"}})},
        {"line edit without borders", p.getLineEditCustomQss(StyleVariable::INVALID, StyleVariable::INVALID, 48),
         filled(lineEdit, {{"%BORDER_COLOR_FOCUS%", transparent},
                           {"%BORDER_COLOR%", transparent},
                           {"%BACKGROUND_FOCUS%", transparent},
                           {"%BACKGROUND%", transparent},
                           {"%HEIGHT%", "48"}})},
        {"line edit with custom borders", p.getLineEditCustomQss(StyleVariable::PRIMARY, StyleVariable::BASE_BRIGHT, 40),
         filled(lineEdit, {{"%BORDER_COLOR_FOCUS%", primary},
                           {"%BORDER_COLOR%", bright},
                           {"%BACKGROUND_FOCUS%", transparent},
                           {"%BACKGROUND%", transparent},
                           {"%HEIGHT%", "40"}})},
        {"disabled line edit", p.getLineEditDisabledQss(32, StyleVariable::BASE_SECONDARY, 0.4),
         filled(sheet("lineEditNormal"),
                {{"%BORDER_COLOR%", hex(StyleVariable::BASE_SECONDARY, 0.4)}, {"%BACKGROUND%", transparent}, {"%HEIGHT%", "32"}})},
        {"text input with height", p.getTextInputWithHeightQss(false, 40),
         filled(sheet("textInputWithHeightNormal") + sheet("textInputWithHeightFocus"), {{"%BORDER_COLOR_FOCUS%", primary},
                                                                                         {"%BORDER_COLOR%", bright},
                                                                                         {"%BACKGROUND_FOCUS%", transparent},
                                                                                         {"%BACKGROUND%", transparent},
                                                                                         {"%HEIGHT%", "40"}})},
        {"text input with an error", p.getTextInputQss(true),
         filled(sheet("textInputNormal") + sheet("textInputFocus"), {{"%BORDER_COLOR_FOCUS%", attention},
                                                                     {"%BORDER_COLOR%", attention},
                                                                     {"%BACKGROUND_FOCUS%", transparent},
                                                                     {"%BACKGROUND%", transparent}})},
        {"text browser with its border", p.getTextBrowserQss(true, StyleVariable::BASE_BRIGHT),
         filled(sheet("transparentTextBrowser"), {{"%BORDER_COLOR%", bright}, {"%BORDER_FOCUS_COLOR%", primary}})},
        {"text browser without border", p.getTextBrowserQss(false, StyleVariable::BASE_BRIGHT),
         filled(sheet("transparentTextBrowser"), {{"%BORDER_COLOR%", white}, {"%BORDER_FOCUS_COLOR%", white}})},
        {"text browser with an error", p.getTextBrowserErrorQss(),
         filled(sheet("transparentTextBrowser"), {{"%BORDER_COLOR%", attention}, {"%BORDER_FOCUS_COLOR%", attention}})},
        {"text edit box", p.getTextEditBoxQss(),
         filled(sheet("textEditBox"), {{"%BORDER_COLOR%", bright}, {"%BORDER_FOCUS_COLOR%", primary}})},
        {"emoji picker", p.getSmilesMenuQss(), sheet("smilesMenu").arg(white, hex(StyleVariable::BASE_BRIGHT_INVERSE))},
        {"sticker pack window: its font tokens stay", p.getStickerPackInfoQss(),
         sheet("stickerPackInfo").arg(white, hex(StyleVariable::BASE_SECONDARY), white)},
        {"feedback form", p.getContactUsQss(), sheet("contactUs")},
        {"push button with menu", p.getButtonWithMenuQss(), sheet("buttonWithMenu")},
        {"window icon", p.getTitleBarQss(), sheet("titleBar")},
        {"thin scroll bar", p.getThinScrollBarQss(), sheet("thinScrollBar")},
        {"context menu without colours", Styling::makeContextMenuQss(36, 12, 20, 8, QStringLiteral(":/arrow")),
         filled(sheet("contextMenu"), {{"%ITEM_HEIGHT%", "36"},
                                       {"%PADDING_LEFT%", "12"},
                                       {"%PADDING_RIGHT%", "20"},
                                       {"%ICON_PADDING%", "8"},
                                       {"%ARROW_URL%", ":/arrow"}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString()) << c.what;

    EXPECT_TRUE(sheet("stickerPackInfo").contains(QLatin1String("%FONT_FAMILY_MEDIUM%")));
    EXPECT_TRUE(p.getStickerPackInfoQss().contains(QLatin1String("%FONT_FAMILY_MEDIUM%")));
    EXPECT_EQ(sheet("thinScrollBar").left(12), QStringLiteral("            ")) << "its blanks are kept";
}

TEST_F(ReadyMadeSheets, generatorsFollowTheTheme)
{
    const auto p = Styling::getParameters();
    const auto menuColours = []
    {
        return std::vector<std::pair<const char*, QString>>{
            {"%BACKGROUND_SELECTED%", hex(StyleVariable::BASE_BRIGHT_INVERSE)}, {"%BACKGROUND%", hex(StyleVariable::BASE_GLOBALWHITE)},
            {"%BORDER_COLOR%", hex(StyleVariable::BASE_BRIGHT_INVERSE)},        {"%SEPARATOR%", hex(StyleVariable::BASE_BRIGHT)},
            {"%FONT_DISABLED_COLOR%", hex(StyleVariable::BASE_TERTIARY)},       {"%FONT_COLOR%", hex(StyleVariable::TEXT_SOLID)},
        };
    };
    const auto menu = p.getContextMenuQss(36, 12, 20, 8);
    const auto lightMenu = Styling::makeContextMenuQss(36, 12, 20, 8, QStringLiteral(":/context_menu/cascade_arrow_100"));
    EXPECT_EQ(menu->generate(), filled(lightMenu, menuColours()));

    const auto combo = p.getComboBoxQss();
    const auto scroll = p.getScrollBarQss(4, 0, false);
    const auto darkScroll = p.getScrollBarQss(8, 4, true);
    const auto tree = p.getTreeViewQss();
    const auto flat = p.getFlatMenuQss(StyleVariable::PRIMARY);
    const auto login = p.getLoginPageQss();
    const auto expectedScroll = [](int _width, int _margin, bool _dark)
    {
        return sheet("scrollBar")
            .arg(QString::number(_margin), QString::number(_width), hex(StyleVariable::GHOST_LIGHT_INVERSE),
                 hex(_dark ? StyleVariable::DARK_BASE_TERTIARY : StyleVariable::GHOST_SECONDARY_INVERSE),
                 hex(_dark ? StyleVariable::DARK_BASE_TERTIARY : StyleVariable::GHOST_SECONDARY_INVERSE_HOVER));
    };
    const auto checkGenerators = [&]
    {
        EXPECT_EQ(combo->generate(),
                  sheet("comboBox")
                      .arg(hex(StyleVariable::BASE_GLOBALWHITE), hex(StyleVariable::BASE_BRIGHT), hex(StyleVariable::BASE_BRIGHT_INVERSE),
                           hex(StyleVariable::TEXT_SOLID), hex(StyleVariable::BASE_PRIMARY)));
        EXPECT_EQ(scroll->generate(), expectedScroll(4, 0, false));
        EXPECT_EQ(darkScroll->generate(), expectedScroll(8, 4, true));
        EXPECT_EQ(tree->generate(), expectedScroll(8, 4, false) +
                                        sheet("treeView").arg(hex(StyleVariable::BASE_GLOBALWHITE), hex(StyleVariable::TEXT_SOLID)));
        EXPECT_EQ(flat->generate(), sheet("flatMenu")
                                        .arg(hex(StyleVariable::BASE_GLOBALWHITE), hex(StyleVariable::PRIMARY),
                                             hex(StyleVariable::BASE_BRIGHT_INVERSE), hex(StyleVariable::TEXT_SOLID)));
        EXPECT_EQ(login->generate(), sheet("loginPage").arg(hex(StyleVariable::BASE_GLOBALWHITE), hex(StyleVariable::TEXT_SOLID)));
    };
    checkGenerators();
    const auto lightCombo = combo->generate();

    Styling::getThemesContainer().switchColorScheme();
    ASSERT_EQ(Styling::getThemesContainer().getCurrentThemeId(), QStringLiteral("dark_default"));
    checkGenerators();
    EXPECT_NE(combo->generate(), lightCombo);
    // the arrow was chosen when the menu's sheet was made; its colours follow
    EXPECT_EQ(menu->generate(), filled(lightMenu, menuColours()));
    EXPECT_TRUE(Styling::getParameters().getContextMenuQss(36, 12, 20, 8)->generate().contains(QLatin1String("cascade_arrow_100_dark)")));

    const auto dark = Styling::getParameters().getContextMenuDarkQss(30, 0, 0, 0);
    EXPECT_EQ(dark->generate(), filled(Styling::makeContextMenuQss(30, 0, 0, 0, QStringLiteral(":/context_menu/cascade_arrow_100_dark")),
                                       {{"%BACKGROUND_SELECTED%", hex(StyleVariable::BACKGROUND_CONTEXT_MENU_HOVER_THEMED)},
                                        {"%BACKGROUND%", hex(StyleVariable::BACKGROUND_CALL_TOOLTIP)},
                                        {"%BORDER_COLOR%", hex(StyleVariable::BASE_GLOBALWHITE_PERMANENT_HOVER)},
                                        {"%SEPARATOR%", hex(StyleVariable::STROKE_CALL)},
                                        {"%FONT_DISABLED_COLOR%", hex(StyleVariable::ICON_CONTEXT_MENU_THEMED)},
                                        {"%FONT_COLOR%", hex(StyleVariable::TEXT_SOLID_PERMANENT)}}));
}

TEST_F(ReadyMadeSheets, lengthsAsTheWidgetGetsThem)
{
    Utils::setScaleCoefficient(2);
    const auto p = Styling::getParameters();
    QWidget menu;
    Styling::setStyleSheet(&menu, p.getContextMenuQss(36, 12, 20, 8));
    EXPECT_TRUE(menu.styleSheet().contains(QLatin1String("height: 36;padding-left: 12;"))) << "the item sizes are not scaled";
    EXPECT_TRUE(menu.styleSheet().contains(QLatin1String("padding-top: 8px;padding-bottom: 8px;")));
    EXPECT_TRUE(menu.styleSheet().contains(QLatin1String("image: url(:/context_menu/cascade_arrow_200);")));

    QWidget bar;
    Styling::setStyleSheet(&bar, p.getScrollBarQss(4, 0, false));
    EXPECT_TRUE(bar.styleSheet().startsWith(
        QStringLiteral("QScrollBar:vertical{background-color: %1;width: 8px;margin-top: 0px;margin-bottom: 0px;margin-right: 0px;}")
            .arg(hex(StyleVariable::GHOST_LIGHT_INVERSE))))
        << bar.styleSheet().toStdString();

    QWidget edit;
    Utils::applyStyle(&edit, p.getLineEditCustomQss(StyleVariable::INVALID, StyleVariable::INVALID, 48));
    EXPECT_EQ(edit.styleSheet().count(QLatin1String("min-height: 96px; max-height: 96px;")), 2) << "both states";
    EXPECT_EQ(edit.styleSheet().count(QLatin1String("border-bottom-color: transparent;")), 2);
    Utils::setScaleCoefficient(1);
}
