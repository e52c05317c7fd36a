#include "gui/main_window/history_control/HistoryView.h"

#include <QEvent>
#include <QVBoxLayout>

#include "gui/controls/BackgroundWidget.h"
#include "gui/main_window/history_control/DateInserter.h"
#include "gui/main_window/history_control/HeadContainer.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/MessageReader.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/history_control/history/ItemFactories.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/AutomationQuery.h"

namespace Ui
{
    namespace history_view_detail
    {
        // The oldest and newest message keys among the area's rows; date plates are not messages.
        std::optional<std::pair<Logic::MessageKey, Logic::MessageKey>> messageBounds(const QVector<Logic::MessageKey>& _keys)
        {
            std::optional<Logic::MessageKey> oldest;
            std::optional<Logic::MessageKey> newest;
            for (const auto& key : _keys)
            {
                if (key.isDateItem())
                    continue;
                if (!oldest || key < *oldest)
                    oldest = key;
                if (!newest || *newest < key)
                    newest = key;
            }
            if (!oldest)
                return std::nullopt;
            return std::make_pair(*oldest, *newest);
        }
    } // namespace history_view_detail

    HistoryView::HistoryView(const Utils::ContactKey& _key, QWidget* _parent)
        : HistoryControlPage(_key.aimId_, _parent), history_(new hist::History(_key, this)),
          dateInserter_(new hist::DateInserter(_key.aimId_, this)), background_(new BackgroundWidget(this, false)),
          area_(new MessagesScrollArea(background_, nullptr, dateInserter_, _key)), reader_(new hist::MessageReader(_key.aimId_, this)),
          heads_(new Heads::HeadContainer(_key.aimId_, this))
    {
        // the page's own parts stay below: the view covers them until the page shows messages itself
        background_->setGeometry(rect());
        background_->raise();
        auto inner = new QVBoxLayout(background_);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(area_);
        background_->updateWallpaper(_key.aimId_);
        // the wallpaper follows the theme and the chat's own choice
        auto& themes = Styling::getThemesContainer();
        const auto refreshWallpaper = [this] { background_->updateWallpaper(aimId()); };
        connect(&themes, &Styling::ThemesContainer::globalThemeChanged, this, refreshWallpaper);
        connect(&themes, &Styling::ThemesContainer::globalWallpaperChanged, this, refreshWallpaper);
        connect(&themes, &Styling::ThemesContainer::contactWallpaperChanged, this,
                [this](const QString& _aimId)
                {
                    if (_aimId == aimId())
                        background_->updateWallpaper(aimId());
                });
        reader_->setEnabled(false);

        connect(history_, &hist::History::readyInit, this, &HistoryView::onReadyInit);
        connect(history_, &hist::History::canFetch, this, &HistoryView::fetch);
        connect(history_, &hist::History::insertedBuddies, this,
                [this](const Data::MessageBuddies& _records) { insertRecords(_records, Placement::Incoming); });
        connect(history_, &hist::History::dlgStateBuddies, this,
                [this](const Data::MessageBuddies& _records) { insertRecords(_records, Placement::Incoming); });
        connect(history_, &hist::History::clearAll, area_, &MessagesScrollArea::removeAllWidgets);
        connect(history_, &hist::History::deletedBuddies, this,
                [this](const Data::MessageBuddies& _records)
                {
                    QVector<Logic::MessageKey> keys;
                    for (const auto& record : _records)
                    {
                        if (record)
                            keys.push_back(record->toKey());
                    }
                    area_->prepareRemoval(keys);
                    area_->removeWidgets(keys);
                });
        connect(area_, &MessagesScrollArea::fetchRequestedEvent, this,
                [this](bool _older) { fetch(_older ? hist::FetchDirection::toOlder : hist::FetchDirection::toNew); });
        connect(area_, &MessagesScrollArea::itemRead, this, &HistoryView::onItemRead);

        Utils::AutomationQuery::setHistoryTopProvider(this,
                                                      [this]() -> std::optional<Utils::AutomationQuery::HistoryTop>
                                                      {
                                                          const auto top = topVisibleRow();
                                                          if (!top)
                                                              return std::nullopt;
                                                          return Utils::AutomationQuery::HistoryTop{top->id, top->y};
                                                      });
    }

    void HistoryView::followParentSize()
    {
        if (auto parent = parentWidget())
        {
            parent->installEventFilter(this);
            setGeometry(parent->rect());
        }
    }

    bool HistoryView::eventFilter(QObject* _watched, QEvent* _event)
    {
        if (_watched == parentWidget() && _event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return HistoryControlPage::eventFilter(_watched, _event);
    }

    HistoryView::~HistoryView() = default;

    void HistoryView::resizeEvent(QResizeEvent* _e)
    {
        HistoryControlPage::resizeEvent(_e);
        background_->setGeometry(rect());
        background_->raise();
    }

    void HistoryView::open()
    {
        HistoryControlPage::open();
        history_->initForLast();
    }

    void HistoryView::showEvent(QShowEvent* _e)
    {
        HistoryControlPage::showEvent(_e);
        setPageOpen(true);
        reader_->setEnabled(true);
        area_->updateItemsVisibility();
    }

    void HistoryView::hideEvent(QHideEvent* _e)
    {
        setPageOpen(false);
        reader_->setEnabled(false);
        HistoryControlPage::hideEvent(_e);
    }

    void HistoryView::onItemRead(qlonglong _id, bool _visible)
    {
        if (isVisible())
            reader_->onMessageItemRead(_id, _visible);
    }

    void HistoryView::onReadyInit()
    {
        area_->removeAllWidgets();
        insertRecords(history_->getInitBuddies(), Placement::Init);
    }

    void HistoryView::fetch(hist::FetchDirection _direction)
    {
        const auto records = history_->fetchBuddies(_direction);
        if (!records.isEmpty())
            insertRecords(records, _direction == hist::FetchDirection::toOlder ? Placement::Older : Placement::Newer);
    }

    void HistoryView::insertRecords(const Data::MessageBuddies& _records, Placement _placement)
    {
        WidgetsInsertion batch;
        for (const auto& record : _records)
        {
            if (!record)
                continue;
            const auto key = record->toKey();
            // a row already on screen stays as it is
            if (area_->getItemByKey(key))
                continue;
            auto item = hist::makePageItem(*record, area_->width(), area_);
            if (!item)
                continue;
            batch.widgets.push_back({key, item.release()});
        }
        if (batch.widgets.empty())
            return;
        // the chat opens at its end; new messages, and older ones put above, keep a view that was
        // at the bottom there
        if (_placement != Placement::Newer)
        {
            batch.bottomScrollEnabled = true;
            batch.bottomScrollMode = _placement == Placement::Init ? 2 : 1;
        }
        area_->insertWidgets(batch);
        for (auto& entry : batch.widgets)
            delete entry.widget;

        unloadFarRows();
        area_->updateItemsVisibility();
    }

    void HistoryView::unloadFarRows()
    {
        using namespace history_view_detail;
        const auto farAbove = area_->itemsFarAbove();
        const auto farBelow = area_->itemsFarBelow();
        const bool above = !farAbove.isEmpty();
        const bool below = !farBelow.isEmpty();
        if (!above && !below)
            return;
        const auto far = farAbove + farBelow;
        area_->prepareRemoval(far);
        area_->removeWidgets(far);
        // the oldest row left gets its date plate back
        WidgetsInsertion dates;
        area_->insertWidgets(dates);

        // the window shows only what is left
        const auto bounds = messageBounds(area_->messagesLayout()->getKeys());
        if (!bounds)
            return;
        if (above)
            history_->setTopBound(bounds->first, hist::History::CheckViewLock::Yes);
        if (below)
            history_->setBottomBound(bounds->second, hist::History::CheckViewLock::Yes);
    }

    std::optional<HistoryView::TopRow> HistoryView::topVisibleRow() const
    {
        const auto layout = area_->messagesLayout();
        const int viewTop = layout->getViewportAbsY();
        std::optional<TopRow> best;
        int bestTop = 0;
        layout->enumerateWidgets(
            [&](QWidget* _w, bool)
            {
                auto item = qobject_cast<HistoryControlPageItem*>(_w);
                if (!item || item->getId() <= 0)
                    return true;
                const auto rect = layout->absoluteGeometry(_w);
                if (rect.bottom() < viewTop || rect.top() >= viewTop + layout->getViewportHeight())
                    return true;
                if (!best || rect.top() < bestTop)
                {
                    bestTop = rect.top();
                    best = TopRow{item->getId(), rect.top() - viewTop};
                }
                return true;
            },
            false);
        return best;
    }

    int HistoryView::rowCount() const
    {
        return area_->messagesLayout()->getItemsCount();
    }
} // namespace Ui
