#include "gui/styles/ReadyMadeStyleSheets.h"

#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"

namespace Styling
{
    namespace ready_qss
    {
        const QLatin1String lineEditNormal(
            R"qss(QLineEdit {min-height: %HEIGHT%dip; max-height: %HEIGHT%dip;background-color: %BACKGROUND%;border-style: none;border-bottom-color: %BORDER_COLOR%;border-bottom-width: 1dip;border-bottom-style: solid; })qss");
        const QLatin1String lineEditFocus(
            R"qss(QLineEdit:focus {min-height: %HEIGHT%dip; max-height: %HEIGHT%dip;background-color: %BACKGROUND_FOCUS%;border-style: none;border-bottom-color: %BORDER_COLOR_FOCUS%;border-bottom-width: 1dip;border-bottom-style: solid;})qss");
        const QLatin1String textInputWithHeightNormal(
            R"qss(QTextBrowser {min-height: %HEIGHT%dip; max-height: %HEIGHT%dip;background-color: %BACKGROUND%;border-style: none;border-bottom-color: %BORDER_COLOR%;border-bottom-width: 1dip;border-bottom-style: solid; })qss");
        const QLatin1String textInputWithHeightFocus(
            R"qss(QTextBrowser:focus {min-height: %HEIGHT%dip; max-height: %HEIGHT%dip;background-color: %BACKGROUND_FOCUS%;border-style: none;border-bottom-color: %BORDER_COLOR_FOCUS%;border-bottom-width: 1dip;border-bottom-style: solid;})qss");
        const QLatin1String textInputNormal(
            R"qss(QTextBrowser {background-color: %BACKGROUND%;border-style: none;border-bottom-color: %BORDER_COLOR%;border-bottom-width: 1dip;border-bottom-style: solid; })qss");
        const QLatin1String textInputFocus(
            R"qss(QTextBrowser:focus {background-color: %BACKGROUND_FOCUS%;border-style: none;border-bottom-color: %BORDER_COLOR_FOCUS%;border-bottom-width: 1dip;border-bottom-style: solid;})qss");
        const QLatin1String transparentTextBrowser(
            R"qss(QTextBrowser {background-color: transparent;border-style: none;border-bottom-color: %BORDER_COLOR%;border-bottom-width: 1dip;border-bottom-style: solid;}QTextBrowser:focus {background-color: transparent;border-style: none;border-bottom-color: %BORDER_FOCUS_COLOR%;border-bottom-width: 1dip;border-bottom-style: solid; })qss");
        const QLatin1String textEditBox(
            R"qss(Ui--TextEditBox {background-color: transparent;border-style: none;border-bottom-color: %BORDER_COLOR%;border-bottom-width: 1dip;border-bottom-style: solid;}Ui--TextEditBox:focus {background-color: transparent;border-style: none;border-bottom-color: %BORDER_FOCUS_COLOR%;border-bottom-width: 1dip;border-bottom-style: solid; })qss");
        const QLatin1String contextMenu(
            R"qss(QMenu{background-color: %BACKGROUND%;border: 1px solid %BORDER_COLOR%;padding-top: 4dip;padding-bottom: 4dip;border-radius: 0;}QMenu::item{background-color: %BACKGROUND%;height: %ITEM_HEIGHT%;padding-left: %PADDING_LEFT%;padding-right: %PADDING_RIGHT%;color: %FONT_COLOR%;}QMenu::item:selected{background-color: %BACKGROUND_SELECTED%;}QMenu::item:disabled{background-color: %BACKGROUND%;color: %FONT_DISABLED_COLOR%;}QMenu::item:disabled:selected{background-color: %BACKGROUND%;color: %FONT_DISABLED_COLOR%;}QMenu::icon{padding-left: %ICON_PADDING%;}QMenu::separator{background-color: %SEPARATOR%;height: 1dip;margin-top: 4dip;margin-bottom: 4dip;}QMenu::right-arrow{image: url(%ARROW_URL%);padding-right: 16dip;height: 20dip;width: 20dip;})qss");
        const QLatin1String flatMenu(
            R"qss(QMenu {background-color: %1;border: 2px solid %2;}QMenu::item { background: transparent;height: 28dip;padding-left: 20dip;padding-right: 64dip;padding-top: 4dip;padding-bottom: 4dip;color: %4;}QMenu::item:selected { background: %3; })qss");
        const QLatin1String comboBox(
            R"qss(QComboBox{background-color: %1;border-bottom: 1px solid %5;min-height: 24dip;margin-bottom: 8dip;height: 26dip;color: %5}QComboBox::on{background-color: %1;border-bottom: 1px solid %5;margin-bottom: 8dip;color: %5}QComboBox::drop-down {border: 0px;}QComboBox QAbstractItemView {border: 2px solid %2;background-color: %1;color: %4;selection-background-color: %3;selection-color: %4;outline: none;}QComboBox::down-arrow{image: url(:/controls/arrow_a_100);border: 0px;outline: none;width: 12dip;height: 8dip; })qss");
        const QLatin1String scrollBar(
            R"qss(QScrollBar:vertical{background-color: %3;width: %2dip;margin-top: %1dip;margin-bottom: %1dip;margin-right: %1dip;}QScrollBar:horizontal{background-color: %3;height: %2dip;margin-bottom: %1dip;margin-right: %1dip;margin-left: %1dip; }QScrollBar:hover:vertical{background-color: %3;margin-top: %1dip;margin-bottom: %1dip;margin-right: %1dip; }QScrollBar:hover:horizontal{background-color: %3;margin-bottom: %1dip;margin-right: %1dip;margin-left: %1dip; }QScrollBar::handle:vertical{background-color: %4;min-height: 50dip; }QScrollBar::handle:horizontal{background-color: %4;min-width: 50dip; }QScrollBar::handle:hover:vertical{background-color: %5;min-height: 50dip; }QScrollBar::handle:hover:horizontal{background-color: %5;min-width: 50dip; }QScrollBar::add-line, QScrollBar::sub-line{background-color: transparent; }QScrollBar::sub-page, QScrollBar::add-page{background: none; })qss");
        const QLatin1String treeView(R"qss(QTreeView { background: %1; color: %2;})qss");
        const QLatin1String loginPage(
            R"qss(Ui--LoginPage{background-color: %1;color: %2;}QLabel#hint{color: %2;}QWidget#mainWidget{background-color: transparent;}QWidget#errorWidget{min-height: 30dip;})qss");
        const QLatin1String smilesMenu(
            R"qss(Ui--Smiles--AddButton{padding : 0;margin : 0;}Ui--Smiles--TabButton{padding : 0;margin : 0;border: none;}Ui--Smiles--Toolbar{padding : 0;margin : 0;background-color: %1;border-color: %2;border-width: 1dip;border-style: solid;border-right: none;border-left: none;border-top: none;}Ui--Smiles--Toolbar#smiles_cat_selector{border-bottom: none;}QWidget#scroll_area_widget{background-color: %1;}QTableView{background-color: %1;border: none; }QScrollArea{border: none;background-color: %1;}Ui--Smiles--SmilesMenu{background-color: %1;})qss");
        const QLatin1String stickerPackInfo(
            R"qss(QScrollArea{border-width: 1dip;border-style: solid;border-color: %1;border-left: none;border-right: none;}QLabel#loading_state{font-size: 14dip;font-family: %FONT_FAMILY_MEDIUM%;font-weight: %FONT_WEIGHT_MEDIUM%;color: %2;}QWidget#scroll_area_widget{background-color: %3;border: none;}Ui--PackWidget{background-color: %3;border: none;}Ui--StickerPackInfo{background-color: %3;border: none;})qss");
        const QLatin1String contactUs(
            R"qss(QWidget[fileWidget="true"]{background-color: transparent;border-radius: 8dip;border-style: none;padding-left: 15dip;padding-right: 15dip;padding-top: 12dip;padding-bottom: 10dip;}QPushButton#successImage{outline: none;border-image: url(:/placeholders/good_100);})qss");
        const QLatin1String buttonWithMenu(
            R"qss(QWidget{background-color: transparent;border: none;}QPushButton{font-size: 15dip;}QPushButton::menu-indicator{image: url(:/controls/arrow_a_100);width: 12dip;height: 8dip;subcontrol-origin: padding;subcontrol-position: center right;})qss");
        const QLatin1String
            titleBar(R"qss(QLabel#windowIcon{margin-top: 6dip;margin-bottom: 6dip;margin-left: 12dip;width: 16dip;height: 16dip;})qss");
        const QLatin1String thinScrollBar(
            R"qss(            QScrollBar:vertical            {                width: 4dip;                margin-top: 0px;                margin-bottom: 0px;                margin-right: 0px;            })qss");

        const QString transparent = QStringLiteral("transparent");

        // fills the height and colour tokens of a line-edit or text-input template
        QString fillTokens(QString _text, std::initializer_list<std::pair<QLatin1String, QString>> _fills)
        {
            for (const auto& [token, value] : _fills)
                _text.replace(token, value);
            return _text;
        }
    } // namespace ready_qss

    QString makeContextMenuQss(int _itemHeight, int _paddingLeft, int _paddingRight, int _iconPadding, const QString& _arrowPath)
    {
        return ready_qss::fillTokens(ready_qss::contextMenu, {
                                                                 {QLatin1String("%ITEM_HEIGHT%"), QString::number(_itemHeight)},
                                                                 {QLatin1String("%PADDING_LEFT%"), QString::number(_paddingLeft)},
                                                                 {QLatin1String("%PADDING_RIGHT%"), QString::number(_paddingRight)},
                                                                 {QLatin1String("%ICON_PADDING%"), QString::number(_iconPadding)},
                                                                 {QLatin1String("%ARROW_URL%"), _arrowPath},
                                                             });
    }

    QString ThemeParameters::getLineEditQss(bool _error, int _height, StyleVariable _border, double _alpha) const
    {
        const auto border = _error ? getColorHex(StyleVariable::SECONDARY_ATTENTION) : getColorHex(_border, _alpha);
        const auto focus = getColorHex(_error ? StyleVariable::SECONDARY_ATTENTION : StyleVariable::PRIMARY);
        return ready_qss::fillTokens(QString(ready_qss::lineEditNormal) + ready_qss::lineEditFocus,
                                     {
                                         {QLatin1String("%BORDER_COLOR%"), border},
                                         {QLatin1String("%BORDER_COLOR_FOCUS%"), focus},
                                         {QLatin1String("%BACKGROUND%"), ready_qss::transparent},
                                         {QLatin1String("%BACKGROUND_FOCUS%"), ready_qss::transparent},
                                         {QLatin1String("%HEIGHT%"), QString::number(_height)},
                                     });
    }

    QString ThemeParameters::getLineEditCustomQss(StyleVariable _focus, StyleVariable _border, int _height) const
    {
        const auto colorOrTransparent = [this](StyleVariable _role)
        { return _role == StyleVariable::INVALID ? ready_qss::transparent : getColorHex(_role); };
        return ready_qss::fillTokens(QString(ready_qss::lineEditNormal) + ready_qss::lineEditFocus,
                                     {
                                         {QLatin1String("%BORDER_COLOR%"), colorOrTransparent(_border)},
                                         {QLatin1String("%BORDER_COLOR_FOCUS%"), colorOrTransparent(_focus)},
                                         {QLatin1String("%BACKGROUND%"), ready_qss::transparent},
                                         {QLatin1String("%BACKGROUND_FOCUS%"), ready_qss::transparent},
                                         {QLatin1String("%HEIGHT%"), QString::number(_height)},
                                     });
    }

    QString ThemeParameters::getLineEditDisabledQss(int _height, StyleVariable _border, double _alpha) const
    {
        return ready_qss::fillTokens(ready_qss::lineEditNormal, {
                                                                    {QLatin1String("%BACKGROUND%"), ready_qss::transparent},
                                                                    {QLatin1String("%BORDER_COLOR%"), getColorHex(_border, _alpha)},
                                                                    {QLatin1String("%HEIGHT%"), QString::number(_height)},
                                                                });
    }

    QString ThemeParameters::getTextInputWithHeightQss(bool _error, int _height) const
    {
        QString text = QString(ready_qss::textInputWithHeightNormal) + ready_qss::textInputWithHeightFocus;
        fillTextInputQss(text, _error);
        return text.replace(QLatin1String("%HEIGHT%"), QString::number(_height));
    }

    QString ThemeParameters::getTextInputQss(bool _error) const
    {
        QString text = QString(ready_qss::textInputNormal) + ready_qss::textInputFocus;
        fillTextInputQss(text, _error);
        return text;
    }

    void ThemeParameters::fillTextInputQss(QString& _text, bool _error) const
    {
        _text.replace(QLatin1String("%BORDER_COLOR%"),
                      getColorHex(_error ? StyleVariable::SECONDARY_ATTENTION : StyleVariable::BASE_BRIGHT));
        _text.replace(QLatin1String("%BORDER_COLOR_FOCUS%"),
                      getColorHex(_error ? StyleVariable::SECONDARY_ATTENTION : StyleVariable::PRIMARY));
        _text.replace(QLatin1String("%BACKGROUND%"), ready_qss::transparent);
        _text.replace(QLatin1String("%BACKGROUND_FOCUS%"), ready_qss::transparent);
    }

    QString ThemeParameters::getTextBrowserQss(bool _showBorder, StyleVariable _border) const
    {
        const auto border = getColorHex(_showBorder ? _border : StyleVariable::BASE_GLOBALWHITE);
        const auto focus = getColorHex(_showBorder ? StyleVariable::PRIMARY : StyleVariable::BASE_GLOBALWHITE);
        return ready_qss::fillTokens(ready_qss::transparentTextBrowser,
                                     {{QLatin1String("%BORDER_COLOR%"), border}, {QLatin1String("%BORDER_FOCUS_COLOR%"), focus}});
    }

    QString ThemeParameters::getTextBrowserErrorQss() const
    {
        const auto error = getColorHex(StyleVariable::SECONDARY_ATTENTION);
        return ready_qss::fillTokens(ready_qss::transparentTextBrowser,
                                     {{QLatin1String("%BORDER_COLOR%"), error}, {QLatin1String("%BORDER_FOCUS_COLOR%"), error}});
    }

    QString ThemeParameters::getTextEditBoxQss() const
    {
        return ready_qss::fillTokens(ready_qss::textEditBox,
                                     {
                                         {QLatin1String("%BORDER_COLOR%"), getColorHex(StyleVariable::BASE_BRIGHT)},
                                         {QLatin1String("%BORDER_FOCUS_COLOR%"), getColorHex(StyleVariable::PRIMARY)},
                                     });
    }

    QString ThemeParameters::getSmilesMenuQss() const
    {
        return QString(ready_qss::smilesMenu)
            .arg(getColorHex(StyleVariable::BASE_GLOBALWHITE), getColorHex(StyleVariable::BASE_BRIGHT_INVERSE));
    }

    QString ThemeParameters::getStickerPackInfoQss() const
    {
        return QString(ready_qss::stickerPackInfo)
            .arg(getColorHex(StyleVariable::BASE_GLOBALWHITE), getColorHex(StyleVariable::BASE_SECONDARY),
                 getColorHex(StyleVariable::BASE_GLOBALWHITE));
    }

    QString ThemeParameters::getContactUsQss() const
    {
        return ready_qss::contactUs;
    }

    QString ThemeParameters::getButtonWithMenuQss() const
    {
        return ready_qss::buttonWithMenu;
    }

    QString ThemeParameters::getTitleBarQss() const
    {
        return ready_qss::titleBar;
    }

    QString ThemeParameters::getThinScrollBarQss() const
    {
        return ready_qss::thinScrollBar;
    }

    StyleSheetGeneratorPtr ThemeParameters::getContextMenuQss(int _itemHeight, int _paddingLeft, int _paddingRight, int _iconPadding) const
    {
        // the arrow is chosen now; the colours follow the theme
        const auto current = getThemesContainer().getCurrentTheme();
        const bool dark = current && current->isDark();
        const auto arrow =
            dark ? QStringLiteral(":/context_menu/cascade_arrow_100_dark") : QStringLiteral(":/context_menu/cascade_arrow_100");
        return std::make_unique<MapStyleSheetGenerator>(makeContextMenuQss(_itemHeight, _paddingLeft, _paddingRight, _iconPadding, arrow),
                                                        MapStyleSheetGenerator::TokenList{
                                                            {QStringLiteral("%BACKGROUND%"), StyleVariable::BASE_GLOBALWHITE},
                                                            {QStringLiteral("%BACKGROUND_SELECTED%"), StyleVariable::BASE_BRIGHT_INVERSE},
                                                            {QStringLiteral("%BORDER_COLOR%"), StyleVariable::BASE_BRIGHT_INVERSE},
                                                            {QStringLiteral("%SEPARATOR%"), StyleVariable::BASE_BRIGHT},
                                                            {QStringLiteral("%FONT_COLOR%"), StyleVariable::TEXT_SOLID},
                                                            {QStringLiteral("%FONT_DISABLED_COLOR%"), StyleVariable::BASE_TERTIARY},
                                                        });
    }

    StyleSheetGeneratorPtr ThemeParameters::getContextMenuDarkQss(int _itemHeight, int _paddingLeft, int _paddingRight,
                                                                  int _iconPadding) const
    {
        return std::make_unique<MapStyleSheetGenerator>(
            makeContextMenuQss(_itemHeight, _paddingLeft, _paddingRight, _iconPadding,
                               QStringLiteral(":/context_menu/cascade_arrow_100_dark")),
            MapStyleSheetGenerator::TokenList{
                {QStringLiteral("%BACKGROUND%"), StyleVariable::BACKGROUND_CALL_TOOLTIP},
                {QStringLiteral("%BACKGROUND_SELECTED%"), StyleVariable::BACKGROUND_CONTEXT_MENU_HOVER_THEMED},
                {QStringLiteral("%BORDER_COLOR%"), StyleVariable::BASE_GLOBALWHITE_PERMANENT_HOVER},
                {QStringLiteral("%SEPARATOR%"), StyleVariable::STROKE_CALL},
                {QStringLiteral("%FONT_COLOR%"), StyleVariable::TEXT_SOLID_PERMANENT},
                {QStringLiteral("%FONT_DISABLED_COLOR%"), StyleVariable::ICON_CONTEXT_MENU_THEMED},
            });
    }

    StyleSheetGeneratorPtr ThemeParameters::getFlatMenuQss(StyleVariable _border) const
    {
        return std::make_unique<ArrayStyleSheetGenerator>(
            ready_qss::flatMenu, std::vector<ThemeColorKey>{StyleVariable::BASE_GLOBALWHITE, _border, StyleVariable::BASE_BRIGHT_INVERSE,
                                                            StyleVariable::TEXT_SOLID});
    }

    StyleSheetGeneratorPtr ThemeParameters::getComboBoxQss() const
    {
        return std::make_unique<ArrayStyleSheetGenerator>(ready_qss::comboBox, std::vector<ThemeColorKey>{
                                                                                   StyleVariable::BASE_GLOBALWHITE,
                                                                                   StyleVariable::BASE_BRIGHT,
                                                                                   StyleVariable::BASE_BRIGHT_INVERSE,
                                                                                   StyleVariable::TEXT_SOLID,
                                                                                   StyleVariable::BASE_PRIMARY,
                                                                               });
    }

    StyleSheetGeneratorPtr ThemeParameters::getScrollBarQss(int _width, int _margin, bool _dark) const
    {
        auto text = QString(ready_qss::scrollBar).arg(QString::number(_margin), QString::number(_width));
        return std::make_unique<ArrayStyleSheetGenerator>(
            std::move(text), std::vector<ThemeColorKey>{
                                 StyleVariable::GHOST_LIGHT_INVERSE,
                                 _dark ? StyleVariable::DARK_BASE_TERTIARY : StyleVariable::GHOST_SECONDARY_INVERSE,
                                 _dark ? StyleVariable::DARK_BASE_TERTIARY : StyleVariable::GHOST_SECONDARY_INVERSE_HOVER,
                             });
    }

    StyleSheetGeneratorPtr ThemeParameters::getTreeViewQss() const
    {
        std::vector<StyleSheetGeneratorPtr> parts;
        parts.push_back(getScrollBarQss(8, 4, false));
        parts.push_back(std::make_unique<ArrayStyleSheetGenerator>(
            ready_qss::treeView, std::vector<ThemeColorKey>{StyleVariable::BASE_GLOBALWHITE, StyleVariable::TEXT_SOLID}));
        return std::make_unique<CombinedStyleSheetGenerator>(std::move(parts));
    }

    StyleSheetGeneratorPtr ThemeParameters::getLoginPageQss() const
    {
        return std::make_unique<ArrayStyleSheetGenerator>(
            ready_qss::loginPage, std::vector<ThemeColorKey>{StyleVariable::BASE_GLOBALWHITE, StyleVariable::TEXT_SOLID});
    }
} // namespace Styling
