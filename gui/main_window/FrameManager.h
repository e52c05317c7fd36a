#pragma once

#include <QObject>

namespace Ui
{
    // How many frames the messenger page shows side by side.
    enum class FrameCountMode
    {
        One = 0,
        Two = 1,
        Three = 2,
    };

    // The frame shown while only one fits.
    enum class OneFrameMode
    {
        Tab = 0,
        Content = 1,
        Sidebar = 2,
    };
} // namespace Ui

Q_DECLARE_METATYPE(Ui::FrameCountMode)
Q_DECLARE_METATYPE(Ui::OneFrameMode)

namespace Logic
{
    // The messenger page's frame bookkeeping: the frame count and, in one-frame mode, which frame
    // is shown and which was shown before. The page shows and hides the widgets.
    class FrameManager : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void switchToContentFrame();
        void switchToTabFrame();
        void frameCountModeChanged(Ui::FrameCountMode _mode);

    public Q_SLOTS:
        void setCurrentToPrevOneFrameMode();
        void incFrameCountMode();
        void decFrameCountMode();
        void setOneFrameMode(Ui::OneFrameMode _mode);

    public:
        explicit FrameManager(QObject* _parent = nullptr);

        Ui::FrameCountMode getFrameCountMode() const { return frameCountMode_; }
        Ui::OneFrameMode getOneFrameMode() const { return oneFrameMode_; }
        Ui::OneFrameMode getPrevOneFrameMode() const { return prevOneFrameMode_; }

        bool isOneFrameMode() const { return frameCountMode_ == Ui::FrameCountMode::One; }
        bool isOneFrameTab() const { return isOneFrameMode() && oneFrameMode_ == Ui::OneFrameMode::Tab; }
        bool isOneFrameNotTab() const { return isOneFrameMode() && oneFrameMode_ != Ui::OneFrameMode::Tab; }
        bool isOneFrameSidebar() const { return isOneFrameMode() && oneFrameMode_ == Ui::OneFrameMode::Sidebar; }

        // False for the current mode; otherwise whether the new mode is one frame.
        bool setFrameCountMode(Ui::FrameCountMode _mode);
        void resetPrevOneFrameMode();
        // Makes the tab frame current, through the page while one frame is shown.
        void resetToTabFrame();

    private:
        Ui::FrameCountMode frameCountMode_ = Ui::FrameCountMode::One;
        Ui::OneFrameMode oneFrameMode_ = Ui::OneFrameMode::Tab;
        Ui::OneFrameMode prevOneFrameMode_ = Ui::OneFrameMode::Tab;
    };
} // namespace Logic
