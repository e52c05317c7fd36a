#pragma once

#include <utility>
#include <vector>

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "gui/styles/ThemeColorKey.h"

namespace Utils
{
    // SVG element ids with the colour each is painted in.
    using SvgLayers = std::vector<std::pair<QString, QColor>>;
    // The same with colours that may follow the theme.
    using StyledSvgLayers = std::vector<std::pair<QString, Styling::ColorParameter>>;

    // The SVG at _size (its own size times the interface scale when empty) on a transparent
    // pixmap; with Qt::KeepAspectRatio a differently shaped SVG is fitted and centred. A valid
    // colour replaces the drawn pixels' colour and keeps their alpha. Null for a missing file or
    // when neither size is known.
    QPixmap renderSvg(const QString& _path, const QSize& _size = QSize(), const QColor& _color = QColor(),
                      Qt::AspectRatioMode _aspectMode = Qt::KeepAspectRatio);
    // The same with _size given in design pixels.
    QPixmap renderSvgScaled(const QString& _path, const QSize& _size = QSize(), const QColor& _color = QColor(),
                            Qt::AspectRatioMode _aspectMode = Qt::KeepAspectRatio);
    // The SVG with each listed element painted in its colour; without layers the whole SVG as it
    // is. Layers that are fully transparent or name no element are left out.
    QPixmap renderLayeredSvg(const QString& _path, const SvgLayers& _layers = {}, const QSize& _size = QSize());
    inline QPixmap renderSvgLayered(const QString& _path, const SvgLayers& _layers = {}, const QSize& _size = QSize())
    {
        return renderLayeredSvg(_path, _layers, _size);
    }

    // A picture owned through a unique pointer; the styled kinds render themselves again after
    // the theme changed.
    class BasePixmap
    {
    public:
        BasePixmap() = default;
        explicit BasePixmap(const QPixmap& _pixmap) : pixmap_(_pixmap) {}
        virtual ~BasePixmap() = default;

        virtual QPixmap actualPixmap() { return pixmap_; }

    protected:
        QPixmap pixmap_;
    };

    class BaseStyledPixmap : public BasePixmap
    {
    public:
        BaseStyledPixmap() = default;
        BaseStyledPixmap(const QString& _path, const QSize& _size) : path_(_path), size_(_size) {}

        // Renders again first when the theme's colours changed since the last rendering.
        QPixmap actualPixmap() override;
        void update();

        const QString& path() const { return path_; }
        const QSize& size() const { return size_; }

    protected:
        virtual bool needUpdate() const = 0;
        virtual QPixmap render() = 0;

        QString path_;
        QSize size_;
    };

    // An SVG tinted with one colour.
    class StyledPixmap : public BaseStyledPixmap
    {
    public:
        StyledPixmap() = default;
        StyledPixmap(const QString& _path, const QSize& _size, const Styling::ColorParameter& _color = {},
                     Qt::AspectRatioMode _aspectMode = Qt::KeepAspectRatio);

        // _size in design pixels.
        static StyledPixmap scaled(const QString& _path, const QSize& _size, const Styling::ColorParameter& _color = {},
                                   Qt::AspectRatioMode _aspectMode = Qt::KeepAspectRatio);

        bool operator==(const StyledPixmap& _other) const;
        bool operator!=(const StyledPixmap& _other) const { return !(*this == _other); }

    protected:
        bool needUpdate() const override;
        QPixmap render() override;

    private:
        Styling::ColorContainer color_;
        Qt::AspectRatioMode aspectMode_ = Qt::KeepAspectRatio;
    };

    // An SVG whose named elements are tinted each with its own colour.
    class LayeredPixmap : public BaseStyledPixmap
    {
    public:
        LayeredPixmap() = default;
        LayeredPixmap(const QString& _path, const StyledSvgLayers& _layers, const QSize& _size = QSize());

    protected:
        bool needUpdate() const override;
        QPixmap render() override;

    private:
        SvgLayers actualLayers();

        std::vector<std::pair<QString, Styling::ColorContainer>> layers_;
    };
} // namespace Utils
