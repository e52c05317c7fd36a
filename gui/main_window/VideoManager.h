#pragma once

#include <QObject>

namespace Ui
{
    // The entry point for calls. Calls come with the call layer; until then there is no call
    // window, so every query about it is false.
    class VideoManager : public QObject
    {
        Q_OBJECT

    public:
        using QObject::QObject;

        bool isVideoWindowActive() const { return false; }
        bool isVideoWindowMinimized() const { return false; }
        bool isVideoWindowShown() const { return false; }
        void raiseVideoWindow() {}
    };

    // The single instance, made on first use.
    VideoManager* getVideoManager();
} // namespace Ui
