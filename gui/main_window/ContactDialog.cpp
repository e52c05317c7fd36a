#include "gui/main_window/ContactDialog.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/history_control/HistoryControl.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    ContactDialog::ContactDialog(QWidget* _parent)
        : BackgroundWidget(_parent, true), IEscapeCancellable(this), historyControl_(new HistoryControl(this))
    {
        historyControl_->setFrameCountMode(0);

        layout_ = Utils::emptyVLayout(this);
        Testing::markForAutomation(historyControl_, QStringLiteral("AS Dialog historyControlWidget"));
        layout_->addWidget(historyControl_);

        connect(historyControl_, &HistoryControl::setTopWidget, this, &ContactDialog::onSetTopWidget);
        connect(historyControl_, &HistoryControl::removeTopWidget, this, &ContactDialog::onRemoveTopWidget);
        connect(historyControl_, &HistoryControl::needUpdateWallpaper, this,
                [this](const Utils::ContactKey& _key) { updateWallpaper(_key.aimId_, false); });
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &ContactDialog::onGlobalThemeChanged);

        addChild(historyControl_->escCancel());
        updateWallpaper(QString(), false);
    }

    QString ContactDialog::shownName() const
    {
        const auto aimId = currentContactKey().aimId_;
        return aimId.isEmpty() ? QString() : Logic::GetFriendlyContainer()->getFriendly(aimId);
    }

    void ContactDialog::notifyApplicationWindowActive(bool _active)
    {
        historyControl_->notifyApplicationWindowActive(_active);
        if (!_active)
            Q_EMIT Utils::InterConnector::instance().stopPttRecord();
    }

    void ContactDialog::notifyUIActive(bool _active)
    {
        historyControl_->setUIActive(_active);
    }

    void ContactDialog::setFrameCountMode(int _mode)
    {
        historyControl_->setFrameCountMode(_mode);
    }

    int ContactDialog::getFrameCountMode() const
    {
        return historyControl_->getFrameCountMode();
    }

    Utils::ContactKey ContactDialog::currentContactKey() const
    {
        return historyControl_->currentContactKey();
    }

    QString ContactDialog::threadOriginChat(const QString& _feedId, const QString& _threadId) const
    {
        return historyControl_->threadParentFromFeed(_feedId, _threadId);
    }

    void ContactDialog::setGoBackVisible(bool _visible)
    {
        historyControl_->setReturnToPrevApp(_visible);
    }

    void ContactDialog::hideTopWidget()
    {
        if (topWidgetStack_)
            topWidgetStack_->hide();
    }

    void ContactDialog::onContactSelected(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights, bool _ignoreScroll)
    {
        selection_ = {_aimId, _messageId, _highlights, _ignoreScroll};
        historyControl_->contactSelected(_aimId, _messageId, _highlights, _ignoreScroll);
    }

    void ContactDialog::onContactSelected(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights)
    {
        onContactSelected(_aimId, _messageId, _highlights, false);
    }

    void ContactDialog::onGlobalThemeChanged()
    {
        updateWallpaper(currentContactKey().aimId_, false);
    }

    void ContactDialog::onSetTopWidget(const Ui::PageKey& _key, QWidget* _widget)
    {
        if (!_widget)
            return;
        if (!topWidgetStack_)
        {
            topWidgetStack_ = new QStackedWidget(this);
            topWidgetStack_->setFixedHeight(Utils::topPanelHeight());
            Testing::markForAutomation(topWidgetStack_, QStringLiteral("AS Dialog topWidget"));
            layout_->insertWidget(0, topWidgetStack_);
        }
        if (!topWidgets_.contains(_key))
        {
            topWidgets_.insert(_key, _widget);
            Testing::markForAutomation(_widget, QStringLiteral("AS Dialog widget"));
            topWidgetStack_->addWidget(_widget);
        }
        topWidgetStack_->setCurrentWidget(topWidgets_.value(_key));
        topWidgetStack_->show();
    }

    void ContactDialog::onRemoveTopWidget(const Ui::PageKey& _key, bool _isHistoryPage, bool _isCurrent)
    {
        if (!topWidgetStack_)
            return;
        if (auto widget = topWidgets_.value(_key))
        {
            topWidgetStack_->removeWidget(widget);
            widget->deleteLater();
            topWidgets_.remove(_key);
        }
        if (!topWidgetStack_->currentWidget())
            topWidgetStack_->hide();
        if (_isHistoryPage)
            Q_EMIT Utils::InterConnector::instance().dialogClosed(_key.aimId_, _isCurrent);
    }
} // namespace Ui
