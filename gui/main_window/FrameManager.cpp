#include "gui/main_window/FrameManager.h"

#include "gui/main_window/MainPage.h"

namespace Logic
{
    FrameManager::FrameManager(QObject* _parent) : QObject(_parent)
    {
        qRegisterMetaType<Ui::FrameCountMode>("Ui::FrameCountMode");
        qRegisterMetaType<Ui::OneFrameMode>("Ui::OneFrameMode");
    }

    void FrameManager::setCurrentToPrevOneFrameMode()
    {
        if (prevOneFrameMode_ != oneFrameMode_)
            std::swap(prevOneFrameMode_, oneFrameMode_);
    }

    void FrameManager::incFrameCountMode()
    {
        auto mode = frameCountMode_;
        if (mode == Ui::FrameCountMode::One)
            mode = Ui::FrameCountMode::Two;
        else if (mode == Ui::FrameCountMode::Two || mode == Ui::FrameCountMode::Three)
            mode = Ui::FrameCountMode::Three;
        // the page ignores an unchanged mode
        if (Ui::MainPage::hasInstance())
            Ui::MainPage::instance()->setFrameCountMode(mode);
    }

    void FrameManager::decFrameCountMode()
    {
        auto mode = frameCountMode_;
        if (mode == Ui::FrameCountMode::One || mode == Ui::FrameCountMode::Two)
            mode = Ui::FrameCountMode::One;
        else if (mode == Ui::FrameCountMode::Three)
            mode = Ui::FrameCountMode::Two;
        if (Ui::MainPage::hasInstance())
            Ui::MainPage::instance()->setFrameCountMode(mode);
    }

    void FrameManager::setOneFrameMode(Ui::OneFrameMode _mode)
    {
        if (_mode == oneFrameMode_)
            return;
        prevOneFrameMode_ = oneFrameMode_;
        oneFrameMode_ = _mode;
    }

    bool FrameManager::setFrameCountMode(Ui::FrameCountMode _mode)
    {
        if (_mode == frameCountMode_)
            return false;
        frameCountMode_ = _mode;
        Q_EMIT frameCountModeChanged(_mode);
        return _mode == Ui::FrameCountMode::One;
    }

    void FrameManager::resetPrevOneFrameMode()
    {
        if (isOneFrameMode())
            prevOneFrameMode_ = Ui::OneFrameMode::Tab;
    }

    void FrameManager::resetToTabFrame()
    {
        prevOneFrameMode_ = oneFrameMode_;
        if (isOneFrameMode())
        {
            if (oneFrameMode_ == Ui::OneFrameMode::Tab)
                return;
            Q_EMIT switchToTabFrame();
        }
        if (oneFrameMode_ != Ui::OneFrameMode::Tab)
        {
            prevOneFrameMode_ = oneFrameMode_;
            oneFrameMode_ = Ui::OneFrameMode::Tab;
        }
    }
} // namespace Logic
