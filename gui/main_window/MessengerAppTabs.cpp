#include "gui/main_window/MessengerAppTabs.h"

#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/main_window/contact_list/RecentsTab.h"
#include "gui/main_window/contact_list/SearchWidget.h"
#include "gui/main_window/contact_list/TopPanel.h"
#include "gui/main_window/settings/GeneralSettingsWidget.h"
#include "gui/main_window/settings/SettingsHeader.h"
#include "gui/utils/utils.h"

namespace Ui
{
    RecentsTab* makeRecentsTab(QWidget* _parent)
    {
        return new RecentsTab(_parent);
    }

    RecentsPage::RecentsPage(MessengerTabs* _tabs, QWidget* _parent)
        : QWidget(_parent), tabs_(_tabs), topPanel_(new TopPanelWidget(this)), spacer_(new QWidget(this)), recentsTab_(makeRecentsTab(this))
    {
        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(topPanel_);
        spacer_->setFixedHeight(Utils::scaleValue(8));
        layout->addWidget(spacer_);
        layout->addWidget(recentsTab_, 1);
        Testing::markForAutomation(topPanel_, QStringLiteral("AS RecentsTab topPanel"));
    }

    bool RecentsPage::isChatListShown() const
    {
        return recentsTab_->isRecentsShown();
    }

    bool RecentsPage::isArchiveShown() const
    {
        return recentsTab_->isArchiveShown();
    }

    bool RecentsPage::isUnknownsShown() const
    {
        return recentsTab_->isUnknownsShown();
    }

    bool RecentsPage::isSearchResultsShown() const
    {
        return recentsTab_->isSearchPageShown();
    }

    SearchWidget* RecentsPage::getSearchWidget() const
    {
        return topPanel_->getSearchWidget();
    }

    void RecentsPage::setTopPanelState(int _state)
    {
        topPanel_->setState(_state);
    }

    int RecentsPage::topPanelState() const
    {
        return topPanel_->getState();
    }

    void RecentsPage::enterSearch()
    {
        setTopPanelState(TopPanelWidget::Search);
    }

    void RecentsPage::clearSearchInput()
    {
        getSearchWidget()->clearInput();
    }

    void RecentsPage::showSpacer(bool _show)
    {
        spacer_->setVisible(_show);
    }

    bool RecentsPage::isSpacerShown() const
    {
        return !spacer_->isHidden();
    }

    SettingsPage::SettingsPage(QWidget* _parent)
        : QObject(_parent), header_(new SettingsHeader(_parent)), settings_(new GeneralSettingsWidget(_parent))
    {
        Testing::markForAutomation(header_, QStringLiteral("AS SettingsTab headerWidget"));
        Testing::markForAutomation(settings_, QStringLiteral("AS Settings"));
        header_->setFixedHeight(Utils::topPanelHeight());
        header_->hide();
        connect(header_, &SettingsHeader::backClicked, this, &SettingsPage::backClicked);
    }

    bool SettingsPage::handleBack()
    {
        return settings_->goBack();
    }

    void SettingsPage::updateHeaderForContentFrame(bool _settingsTabShown)
    {
        if (_settingsTabShown)
            header_->show();
    }
} // namespace Ui
