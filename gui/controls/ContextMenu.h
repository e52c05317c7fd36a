#pragma once

#include <QIcon>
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
        // An action icon of the SVG at _size (design pixels) in the theme's colour, paler when disabled.
        static QIcon makeIcon(const QString& _path, const QSize& _size);

        // A themed action carrying _data (a command map, say) for the menu's triggered handler.
        QAction* addActionWithIcon(const QString& _iconPath, const QString& _text, const QVariant& _data);

        // Opens the menu at the global point, which the menu keeps as its anchor.
        void popup(const QPoint& _pos, QAction* _at = nullptr);
        QPoint position() const { return pos_; }

    private:
        QPoint pos_;
    };
} // namespace Ui
