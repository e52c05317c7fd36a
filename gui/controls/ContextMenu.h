#pragma once

#include <QMenu>

namespace Ui
{
    // A QMenu in the GUI's menu style.
    class ContextMenu : public QMenu
    {
        Q_OBJECT

    public:
        explicit ContextMenu(QWidget* _parent);

        // Styles any menu as a context menu: theme colours, font of _fontSize, rows of _itemHeight.
        static void applyStyle(QMenu* _menu, bool _withPadding, int _fontSize, int _itemHeight, const QSize& _iconSize);
        // Where a submenu opens; Qt places it already, so this only reads the screen.
        static void placeSubmenu(const QRect& _entryRect);
    };
} // namespace Ui
