#pragma once

#include <vector>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

// Keeps what a painter was asked to draw, in device coordinates: text items with their position
// and pen colour, filled rectangles with their brush colour (invalid without a brush), images,
// dots, lines and the outlines of paths and polygons. Tests check these instead of pixels.
namespace text_rendering_testing
{
    class RecordingEngine : public QPaintEngine
    {
    public:
        struct Text
        {
            QString text;
            QPointF pos;
            QColor color;
        };
        struct Fill
        {
            QRectF rect;
            QColor color;
        };

        RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& _state) override
        {
            if (_state.state() & DirtyPen)
                pen_ = _state.pen();
            if (_state.state() & DirtyBrush)
                brush_ = _state.brush();
            if (_state.state() & DirtyTransform)
                transform_ = _state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF& _rect, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
        {
            images.push_back(transform_.mapRect(_rect));
        }
        void drawTextItem(const QPointF& _pos, const QTextItem& _item) override
        {
            texts.push_back({_item.text(), transform_.map(_pos), pen_.color()});
        }
        void drawRects(const QRectF* _rects, int _count) override
        {
            for (int i = 0; i < _count; ++i)
                fills.push_back({transform_.mapRect(_rects[i]), brush_.style() == Qt::NoBrush ? QColor() : brush_.color()});
        }
        void drawRects(const QRect* _rects, int _count) override
        {
            for (int i = 0; i < _count; ++i)
            {
                const QRectF r(_rects[i]);
                drawRects(&r, 1);
            }
        }
        void drawEllipse(const QRectF& _rect) override { dots.push_back(transform_.mapRect(_rect)); }
        void drawPath(const QPainterPath& _path) override { paths.push_back(transform_.map(_path).boundingRect()); }
        void drawPolygon(const QPointF* _points, int _count, PolygonDrawMode) override
        {
            QPolygonF polygon;
            for (int i = 0; i < _count; ++i)
                polygon << _points[i];
            paths.push_back(transform_.map(polygon).boundingRect());
        }
        void drawLines(const QLineF* _lines, int _count) override
        {
            for (int i = 0; i < _count; ++i)
                lines.push_back(transform_.map(_lines[i]));
        }

        // the painted words in paint order, blanks left out
        QStringList words() const
        {
            QStringList out;
            for (const auto& t : texts)
            {
                if (!t.text.trimmed().isEmpty())
                    out.push_back(t.text.trimmed());
            }
            return out;
        }

        std::vector<Text> texts;
        std::vector<Fill> fills;
        std::vector<QRectF> images;
        std::vector<QRectF> dots;
        std::vector<QRectF> paths;
        std::vector<QLineF> lines;

    private:
        QPen pen_;
        QBrush brush_;
        QTransform transform_;
    };

    class RecordingDevice : public QPaintDevice
    {
    public:
        QPaintEngine* paintEngine() const override { return &engine; }
        int metric(PaintDeviceMetric _metric) const override
        {
            switch (_metric)
            {
            case PdmWidth:
            case PdmHeight:
                return 2000;
            case PdmWidthMM:
            case PdmHeightMM:
                return 500;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 0;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            }
            return 0;
        }

        mutable RecordingEngine engine;
    };
} // namespace text_rendering_testing
