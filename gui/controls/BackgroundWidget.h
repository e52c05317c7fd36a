#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

namespace Ui
{
    // The wallpaper of a chat behind its history: a plain colour, a picture that covers the
    // area, or a tiled picture. It darkens while messages of its chat are being multi-selected.
    class BackgroundWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void wallpaperChanged();

    public:
        BackgroundWidget(QWidget* _parent, bool _dimOnMultiselect);

        // Follows the chat's wallpaper; a picture not loaded yet shows its colour until asked again.
        void updateWallpaper(const QString& _aimId, bool _isThread = false);
        void setColor(const QColor& _color);
        void setPixmap(const QPixmap& _pixmap, bool _tiled);
        // The area the picture is fitted to; an empty one means the whole widget.
        void setViewRect(const QRect& _rect);

        const QString& getAimId() const { return aimId_; }
        bool isColorWallpaper() const { return color_.isValid(); }

        const QPixmap& wallpaper() const { return wallpaper_; }
        const QColor& color() const { return color_; }
        bool isTiled() const { return tiled_; }

    protected:
        void paintEvent(QPaintEvent* _event) override;

    private:
        bool tiled_ = false;
        bool dimOnMultiselect_;
        QPixmap wallpaper_;
        QColor color_;
        QRect viewRect_;
        QString aimId_;
        bool isThread_ = false;
    };
} // namespace Ui
