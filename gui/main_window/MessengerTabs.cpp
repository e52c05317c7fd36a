#include "gui/main_window/MessengerTabs.h"

#include <algorithm>

#include <QPointer>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/controls/LabelEx.h"
#include "gui/main_window/contact_list/RecentsTab.h"
#include "gui/main_window/settings/SettingsTab.h"
#include "gui/utils/utils.h"

namespace Ui
{
    MessengerTabs::MessengerTabs(QWidget* _page) : QObject(_page), page_(_page), column_(new QWidget(_page)), spare_(new QWidget(_page))
    {
        column_->setMinimumWidth(Utils::scaleValue(280));
        column_->setMaximumWidth(Utils::scaleValue(400));
    }

    void MessengerTabs::initTabs(QWidget* _recentsPage)
    {
        if (tabs_)
            return;
        recentsPage_ = _recentsPage ? _recentsPage : new QWidget(page_);
        recentsPage_->setMinimumWidth(Utils::scaleValue(280));
        recentsPage_->setMaximumWidth(Utils::scaleValue(400));

        auto layout = new QVBoxLayout(column_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        tabs_ = new StackedWidget(page_);
        layout->addWidget(tabs_);
        Testing::markForAutomation(tabs_, QStringLiteral("AS Tab widget"));

        auto calls = new QWidget();
        Testing::markForAutomation(calls, QStringLiteral("AS CallsTab"));
        tabs_->addTab(calls);
        auto contacts = new QWidget();
        Testing::markForAutomation(contacts, QStringLiteral("AS ContactsTab"));
        tabs_->addTab(contacts);
        tabs_->addTab(recentsPage_);
        Testing::markForAutomation(recentsPage_, QStringLiteral("AS RecentsTab"));
        settingsTab_ = new SettingsTab();
        tabs_->addTab(settingsTab_);
        Testing::markForAutomation(settingsTab_, QStringLiteral("AS SettingsTab"));
    }

    void MessengerTabs::setRecentsTab(RecentsTab* _tab)
    {
        QPointer<RecentsTab> tab(_tab);
        setSwitchToRecents(
            [tab]()
            {
                if (tab)
                    tab->switchToRecents();
            });
        setRecentsItemWidth(
            [tab](int _width)
            {
                if (tab)
                    tab->setItemWidth(_width);
            });
    }

    void MessengerTabs::setCurrentIndex(int _index)
    {
        if (tabs_)
            tabs_->setCurrentIndex(_index);
    }

    int MessengerTabs::currentIndex() const
    {
        return tabs_ ? tabs_->currentIndex() : -1;
    }

    void MessengerTabs::showRecents()
    {
        if (switchToRecents_)
            switchToRecents_();
    }

    void MessengerTabs::selectSettings(const QString& _id)
    {
        if (settingsTab_)
            settingsTab_->select(_id);
    }

    void MessengerTabs::updateSettingsSelection()
    {
        if (settingsTab_)
            settingsTab_->selectCurrent();
    }

    void MessengerTabs::setCompactLayout(bool _compact)
    {
        if (!_compact)
            spare_->setFixedWidth(0);
        if (settingsTab_)
            settingsTab_->setCompactMode(_compact);
    }

    void MessengerTabs::setClWidth(int _width)
    {
        if (recentsItemWidth_)
            recentsItemWidth_(_width);
        if (recentsPage_)
            recentsPage_->resize(_width, recentsPage_->height());
        column_->resize(_width, column_->height());
    }

    void MessengerTabs::setClWidthRange(int _min, int _max)
    {
        column_->setMinimumWidth(_min);
        column_->setMaximumWidth(_max);
        if (recentsPage_)
        {
            recentsPage_->setMinimumWidth(_min);
            recentsPage_->setMaximumWidth(_max);
        }
    }

    void MessengerTabs::resizeClColumn(int _width)
    {
        column_->resize(_width, column_->height());
    }

    void MessengerTabs::setClColumnWidth(int _width)
    {
        if (column_->layout())
            column_->layout()->invalidate();
        column_->resize(_width, column_->height());
        column_->updateGeometry();
    }

    void MessengerTabs::rememberClWidth()
    {
        rememberedWidth_ = column_->width();
    }

    void MessengerTabs::restoreClWidth()
    {
        resizeClColumn(std::clamp(rememberedWidth_, Utils::scaleValue(280), Utils::scaleValue(400)));
    }
} // namespace Ui
