#pragma once

#include <vector>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPixmap>

#include "gui/controls/tests/controls_fixture.h"

namespace history_testing
{
    // The light theme at scale 1 over the fake core, as the history rows start.
    using HistoryTest = controls_testing::ControlsTest;

    // A paint device that keeps the pixmaps drawn on it, with their target rectangles.
    class RecordingDevice : public QPaintDevice
    {
    public:
        struct Draw
        {
            QRectF target;
            QPixmap pixmap;
        };

        QPaintEngine* paintEngine() const override { return &engine_; }
        const std::vector<Draw>& draws() const { return engine_.draws; }
        void clear() { engine_.draws.clear(); }

    protected:
        int metric(PaintDeviceMetric _metric) const override
        {
            switch (_metric)
            {
            case PdmWidth:
            case PdmHeight:
                return 1000;
            case PdmWidthMM:
            case PdmHeightMM:
                return 264;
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

    private:
        class Engine : public QPaintEngine
        {
        public:
            Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
            bool begin(QPaintDevice*) override { return true; }
            bool end() override { return true; }
            void updateState(const QPaintEngineState&) override {}
            void drawPixmap(const QRectF& _r, const QPixmap& _pm, const QRectF&) override { draws.push_back({_r, _pm}); }
            Type type() const override { return QPaintEngine::User; }

            std::vector<Draw> draws;
        };
        mutable Engine engine_;
    };
} // namespace history_testing
