#include "gui/utils/svg_utils.h"

#include <cmath>
#include <limits>

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "gui/utils/utils.h"

namespace Utils
{
    namespace svg_utils_detail
    {
        void tint(QPixmap& _pixmap, const QRectF& _rect, const QColor& _color)
        {
            QPainter painter(&_pixmap);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(_rect, _color);
        }
    } // namespace svg_utils_detail

    QPixmap renderSvg(const QString& _path, const QSize& _size, const QColor& _color, Qt::AspectRatioMode _aspectMode)
    {
        if (!QFile::exists(_path))
            return QPixmap();
        QSvgRenderer renderer(_path);
        const QSize defaultSize = renderer.defaultSize();
        if (_size.isEmpty() && defaultSize.isEmpty())
            return QPixmap();

        QSize pixmapSize;
        QRectF target;
        if (_size.isEmpty())
        {
            pixmapSize = scaleSize(defaultSize);
            target = QRectF(QPointF(0, 0), pixmapSize);
        }
        else
        {
            pixmapSize = _size * scaleBitmapRatio();
            target = QRectF(QPointF(0, 0), pixmapSize);
            const double byWidth = double(defaultSize.width()) / _size.width();
            const double byHeight = double(defaultSize.height()) / _size.height();
            if (_aspectMode == Qt::KeepAspectRatio && std::fabs(byWidth - byHeight) > std::numeric_limits<double>::epsilon())
            {
                const QSizeF fitted = QSizeF(defaultSize).scaled(QSizeF(pixmapSize), Qt::KeepAspectRatio);
                target = QRectF(QPointF((pixmapSize.width() - fitted.width()) / 2, (pixmapSize.height() - fitted.height()) / 2), fitted);
            }
        }
        if (pixmapSize.isEmpty())
            return QPixmap();

        QPixmap pixmap(pixmapSize);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            renderer.render(&painter, target);
        }
        if (_color.isValid())
            svg_utils_detail::tint(pixmap, target, _color);
        return pixmap;
    }

    QPixmap renderSvgScaled(const QString& _path, const QSize& _size, const QColor& _color, Qt::AspectRatioMode _aspectMode)
    {
        return renderSvg(_path, scaleSize(_size), _color, _aspectMode);
    }

    QPixmap renderLayeredSvg(const QString& _path, const SvgLayers& _layers, const QSize& _size)
    {
        if (!QFile::exists(_path))
            return QPixmap();
        QSvgRenderer renderer(_path);
        const double k = getScaleCoefficient();
        const QSize defaultSize = scaleSize(renderer.defaultSize());
        if (_size.isEmpty() && defaultSize.isEmpty())
            return QPixmap();

        const QSize size = _size.isEmpty() ? defaultSize : _size;
        QPixmap result(size);
        result.fill(Qt::transparent);

        QTransform transform;
        if (!_size.isEmpty() && _size != defaultSize && defaultSize.width() > 0)
        {
            const double factor = double(size.width()) / defaultSize.width();
            transform.scale(factor, factor);
        }

        QPainter painter(&result);
        if (_layers.empty())
        {
            renderer.render(&painter, QRectF(QPointF(0, 0), size));
            return result;
        }
        for (const auto& [id, color] : _layers)
        {
            if (!color.isValid() || color.alpha() == 0 || !renderer.elementExists(id))
                continue;
            QRectF bounds = renderer.transformForElement(id).mapRect(renderer.boundsOnElement(id));
            bounds.setSize(bounds.size() * k);
            bounds = transform.mapRect(bounds);
            bounds.moveTopLeft(bounds.topLeft() * k);

            QPixmap layer(size);
            layer.fill(Qt::transparent);
            {
                QPainter layerPainter(&layer);
                renderer.render(&layerPainter, id, bounds);
            }
            svg_utils_detail::tint(layer, QRectF(QPointF(0, 0), size), color);
            painter.drawPixmap(0, 0, layer);
        }
        return result;
    }

    QPixmap BaseStyledPixmap::actualPixmap()
    {
        update();
        return pixmap_;
    }

    void BaseStyledPixmap::update()
    {
        if (needUpdate())
            pixmap_ = render();
    }

    StyledPixmap::StyledPixmap(const QString& _path, const QSize& _size, const Styling::ColorParameter& _color,
                               Qt::AspectRatioMode _aspectMode)
        : BaseStyledPixmap(_path, _size), color_(_color), aspectMode_(_aspectMode)
    {
        pixmap_ = renderSvg(path_, size_, color_.cachedColor(), aspectMode_);
    }

    StyledPixmap StyledPixmap::scaled(const QString& _path, const QSize& _size, const Styling::ColorParameter& _color,
                                      Qt::AspectRatioMode _aspectMode)
    {
        return StyledPixmap(_path, scaleSize(_size), _color, _aspectMode);
    }

    bool StyledPixmap::operator==(const StyledPixmap& _other) const
    {
        return path_ == _other.path_ && pixmap_.size() == _other.pixmap_.size() && color_ == _other.color_ &&
               aspectMode_ == _other.aspectMode_;
    }

    bool StyledPixmap::needUpdate() const
    {
        return color_.isOutdated();
    }

    QPixmap StyledPixmap::render()
    {
        return renderSvg(path_, size_, color_.actualColor(), aspectMode_);
    }

    LayeredPixmap::LayeredPixmap(const QString& _path, const StyledSvgLayers& _layers, const QSize& _size) : BaseStyledPixmap(_path, _size)
    {
        layers_.reserve(_layers.size());
        for (const auto& [id, color] : _layers)
            layers_.emplace_back(id, Styling::ColorContainer(color));
        pixmap_ = renderLayeredSvg(path_, actualLayers(), size_);
    }

    SvgLayers LayeredPixmap::actualLayers()
    {
        SvgLayers layers;
        layers.reserve(layers_.size());
        for (auto& [id, container] : layers_)
            layers.emplace_back(id, container.actualColor());
        return layers;
    }

    bool LayeredPixmap::needUpdate() const
    {
        for (const auto& layer : layers_)
        {
            if (layer.second.isOutdated())
                return true;
        }
        return false;
    }

    QPixmap LayeredPixmap::render()
    {
        return renderLayeredSvg(path_, actualLayers(), size_);
    }
} // namespace Utils
