#include "gui/controls/WidgetsNavigator.h"

#include <algorithm>

namespace Ui
{
    WidgetsNavigator::WidgetsNavigator(QWidget* _parent) : QStackedWidget(_parent) {}

    WidgetsNavigator::~WidgetsNavigator() = default;

    int WidgetsNavigator::addWidget(QWidget* _widget)
    {
        insertWidget(100, _widget);
        return 100;
    }

    void WidgetsNavigator::insertWidget(int _level, QWidget* _widget)
    {
        if (!_widget)
            return;
        levelOf_.emplace(_widget, _level);
        QStackedWidget::insertWidget(_level, _widget);
        levels_[_level].emplace_back(_widget);
    }

    void WidgetsNavigator::removeWidget(QWidget* _widget)
    {
        // a page inserted under several levels leaves all of them
        for (auto it = levels_.begin(); it != levels_.end();)
        {
            auto& pages = it->second;
            pages.erase(std::remove_if(pages.begin(), pages.end(), [_widget](const QPointer<QWidget>& _p) { return !_p || _p == _widget; }),
                        pages.end());
            it = pages.empty() ? levels_.erase(it) : std::next(it);
        }
        levelOf_.erase(_widget);
        QStackedWidget::removeWidget(_widget);
    }

    QWidget* WidgetsNavigator::rootWidget() const
    {
        for (const auto& [level, pages] : levels_)
        {
            for (const auto& page : pages)
            {
                if (page)
                    return page;
            }
        }
        return nullptr;
    }

    void WidgetsNavigator::push(QWidget* _widget)
    {
        if (!_widget || currentWidget() == _widget)
            return;
        setCurrentWidget(_widget);
        history_.emplace_back(_widget);
    }

    void WidgetsNavigator::pop()
    {
        if (!history_.empty())
            history_.pop_back();
        while (!history_.empty() && !history_.back())
            history_.pop_back();
        if (!history_.empty())
        {
            setCurrentWidget(history_.back());
            return;
        }
        if (auto root = rootWidget())
            setCurrentWidget(root);
    }

    void WidgetsNavigator::poproot()
    {
        history_.clear();
        if (auto root = rootWidget())
            setCurrentWidget(root);
    }
} // namespace Ui
