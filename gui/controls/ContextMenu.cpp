#include "gui/controls/ContextMenu.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    ContextMenu::ContextMenu(QWidget* _parent) : QMenu(_parent)
    {
        applyStyle(this, true, Utils::scaleValue(15), Utils::scaleValue(36), QSize(20, 20));
    }

    void ContextMenu::applyStyle(QMenu* _menu, bool _withPadding, int _fontSize, int _itemHeight, const QSize& _iconSize)
    {
        if (!_menu)
            return;
        const auto params = Styling::getParameters();
        const int padding = _withPadding ? Utils::scaleValue(12) : Utils::scaleValue(8);
        const QString sheet =
            QStringLiteral("QMenu { background-color: %1; border: 1px solid %2; }"
                           "QMenu::item { height: %3px; padding-left: %4px; padding-right: %4px; color: %5; }"
                           "QMenu::item:selected { background-color: %6; }"
                           "QMenu::item:disabled { color: %7; }"
                           "QMenu::separator { height: 1px; background-color: %2; }")
                .arg(params.getColorHex(Styling::StyleVariable::BASE_GLOBALWHITE), params.getColorHex(Styling::StyleVariable::BASE_BRIGHT),
                     QString::number(_itemHeight), QString::number(padding), params.getColorHex(Styling::StyleVariable::TEXT_SOLID),
                     params.getColorHex(Styling::StyleVariable::BASE_BRIGHT_INVERSE),
                     params.getColorHex(Styling::StyleVariable::BASE_TERTIARY));
        _menu->setStyleSheet(sheet);
        _menu->setFont(Fonts::appFont(_fontSize));
        _menu->setProperty("iconSize", _iconSize);
    }

    QIcon ContextMenu::makeIcon(const QString& _path, const QSize& _size)
    {
        const auto params = Styling::getParameters();
        QIcon icon(Utils::renderSvgScaled(_path, _size, params.getColor(Styling::StyleVariable::BASE_SECONDARY)));
        icon.addPixmap(Utils::renderSvgScaled(_path, _size, params.getColor(Styling::StyleVariable::BASE_TERTIARY)), QIcon::Disabled,
                       QIcon::Off);
        return icon;
    }

    QAction* ContextMenu::addActionWithIcon(const QString& _iconPath, const QString& _text, const QVariant& _data)
    {
        auto action = addAction(makeIcon(_iconPath, QSize(20, 20)), _text);
        action->setData(_data);
        return action;
    }

    void ContextMenu::popup(const QPoint& _pos, QAction* _at)
    {
        pos_ = _pos;
        QMenu::popup(_pos, _at);
    }

    void ContextMenu::placeSubmenu(const QRect& _entryRect)
    {
        Q_UNUSED(_entryRect)
        if (auto window = QGuiApplication::focusWindow())
        {
            if (auto screen = window->screen())
                (void)screen->geometry();
        }
    }
} // namespace Ui
