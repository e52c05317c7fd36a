#include "gui/main_window/contact_list/RecentItemDelegate.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/StatusContainer.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentItemService.h"
#include "gui/main_window/contact_list/RecentsParams.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/types/dlg_state.h"

namespace recent_delegate_detail
{
    constexpr int cacheSize = 12;
    const QString archiveId = QStringLiteral("~archive~");
    const QString unknownsId = QStringLiteral("~unknowns~");

    bool isServiceId(const QString& _aimId)
    {
        return _aimId.size() >= 2 && _aimId.startsWith(QLatin1Char('~')) && _aimId.endsWith(QLatin1Char('~'));
    }

    std::optional<double> screenRatio(const QWidget* _widget)
    {
        const auto window = _widget->window() ? _widget->window()->windowHandle() : nullptr;
        QScreen* screen = window ? window->screen() : _widget->screen();
        if (!screen)
            return std::nullopt;
        return screen->devicePixelRatio();
    }
} // namespace recent_delegate_detail

namespace Ui
{
    namespace rdd = recent_delegate_detail;

    void RowPixmapCache::insert(const QString& _key, const QPixmap& _pixmap)
    {
        if (!pixmaps_.contains(_key))
        {
            order_.push_back(_key);
            pixmaps_.insert(_key, _pixmap);
        }
        while (int(order_.size()) >= maxSize_)
        {
            const auto oldest = std::find_if(order_.begin(), order_.end(), [&_key](const QString& _k) { return _k != _key; });
            if (oldest == order_.end())
                break;
            pixmaps_.remove(*oldest);
            order_.erase(oldest);
        }
    }

    bool RowPixmapCache::find(const QString& _key, QPixmap& _pixmap) const
    {
        const auto it = pixmaps_.constFind(_key);
        if (it == pixmaps_.constEnd())
            return false;
        _pixmap = it.value();
        return true;
    }

    void RowPixmapCache::clear()
    {
        order_.clear();
        pixmaps_.clear();
    }

    RecentItemDelegate::RecentItemDelegate(QObject* _parent) : AbstractItemDelegateWithRegim(_parent), cache_(rdd::cacheSize)
    {
        const auto model = Logic::GetContactListModel();
        connect(model, &Logic::ContactListModel::select, this, &RecentItemDelegate::onContactSelected);
        connect(model, &Logic::ContactListModel::selectedContactChanged, this, &RecentItemDelegate::onItemClicked);
        connect(Logic::GetFriendlyContainer(), &Logic::FriendlyContainer::friendlyChanged, this, &RecentItemDelegate::onFriendlyChanged);
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &RecentItemDelegate::clearCache);
        // the cache is keyed by row, and a new picture, name or status reaches the model as a row
        // change only: without this the row keeps its old picture until the next batch
        connect(Logic::GetAvatarStorage(), &Logic::AvatarStorage::avatarChanged, this, &RecentItemDelegate::clearCache);
        connect(Logic::GetFriendlyContainer(), &Logic::FriendlyContainer::friendlyChanged, this, &RecentItemDelegate::clearCache);
        connect(Logic::GetStatusContainer(), &Logic::StatusContainer::statusChanged, this, &RecentItemDelegate::clearCache);
    }

    RecentItemDelegate::~RecentItemDelegate() = default;

    void RecentItemDelegate::onContactSelected(const QString& _aimId)
    {
        if (_aimId != rdd::archiveId)
            selectedAimId_ = _aimId;
    }

    void RecentItemDelegate::onItemClicked(const QString& _aimId)
    {
        if (_aimId != rdd::archiveId)
            selectedAimId_ = _aimId;
    }

    void RecentItemDelegate::dlgStateChanged(const Data::DlgState& _dlgState)
    {
        if (auto& item = slotFor(_dlgState.aimId))
            item->update();
        clearCache();
    }

    void RecentItemDelegate::refreshAll()
    {
        unknownsItem_.reset();
        archiveItem_.reset();
        chatItem_.reset();
        serviceItem_.reset();
        clearCache();
    }

    void RecentItemDelegate::onFriendlyChanged(const QString& _aimId)
    {
        if (auto& item = slotFor(_aimId))
            item->update();
    }

    void RecentItemDelegate::clearCache()
    {
        cache_.clear();
    }

    std::unique_ptr<RecentItemBase>& RecentItemDelegate::slotFor(const QString& _aimId) const
    {
        if (_aimId == rdd::unknownsId)
            return unknownsItem_;
        if (_aimId == rdd::archiveId)
            return archiveItem_;
        if (rdd::isServiceId(_aimId))
            return serviceItem_;
        return chatItem_;
    }

    RecentItemBase* RecentItemDelegate::rowWidgetFor(const QString& _aimId) const
    {
        return slotFor(_aimId).get();
    }

    std::unique_ptr<RecentItemBase> RecentItemDelegate::makeRowWidget(const Data::DlgState& _state)
    {
        if (_state.aimId == rdd::archiveId)
            return std::make_unique<ArchiveItemWidget>();
        if (rdd::isServiceId(_state.aimId))
            return std::make_unique<RecentItemService>(_state);
        return std::make_unique<RecentItemWidget>(false, false);
    }

    void RecentItemDelegate::paint(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index) const
    {
        if (!_index.isValid())
            return;
        const auto state = _index.data(Qt::DisplayRole).value<Data::DlgState>();
        if (state.aimId.isEmpty())
            return;

        if (const auto widget = _option.widget)
        {
            const auto ratio = ratioLookup_ ? ratioLookup_(widget) : rdd::screenRatio(widget);
            if (!ratio)
            {
                qWarning() << "failed to update dpr: nullptr window screen";
            }
            else if (*ratio != dpr_)
            {
                dpr_ = *ratio;
                cache_.clear();
            }
            if (widget->width() != viewWidth_)
                cache_.clear();
            viewWidth_ = widget->width();
        }

        auto& item = slotFor(state.aimId);
        if (!item)
            item = makeRowWidget(state);

        rowState_ = rowStateFor(_option, _index, state.aimId);

        if (rowState_ & (RowSelected | RowHovered | RowDragTarget))
        {
            item->updateFromIndex(_index, _option, params_, rowState_);
            _painter->save();
            _painter->translate(_option.rect.topLeft());
            item->render(_painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
            _painter->restore();
            ++renderCount_;
            return;
        }

        const QString key = QString::number(_index.row());
        QPixmap pixmap;
        if (!cache_.find(key, pixmap))
        {
            item->updateFromIndex(_index, _option, params_, rowState_);
            pixmap = QPixmap(int(std::lround(_option.rect.width() * dpr_)), int(std::lround(_option.rect.height() * dpr_)));
            pixmap.setDevicePixelRatio(dpr_);
            pixmap.fill(Qt::transparent);
            item->render(&pixmap, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
            ++renderCount_;
            cache_.insert(key, pixmap);
        }
        _painter->drawPixmap(_option.rect.topLeft(), pixmap);
    }

    int RecentItemDelegate::rowStateFor(const QStyleOptionViewItem& _option, const QModelIndex& _index, const QString& _aimId) const
    {
        const bool selected = _aimId == selectedAimId_;
        const bool dragTarget = dragIndex_.isValid() && QModelIndex(dragIndex_) == _index;
        const bool hovered = (_option.state & QStyle::State_MouseOver) && !touchScrolling_ && !selected && !dragIndex_.isValid();
        int state = 0;
        if (selected)
            state |= RowSelected;
        if (hovered)
            state |= RowHovered;
        if (dragTarget)
            state |= RowDragTarget;
        if (isKeyboardNavigation())
            state |= RowBaseFlag;
        return state;
    }

    QSize RecentItemDelegate::sizeHint(const QStyleOptionViewItem& _option, const QModelIndex&) const
    {
        return QSize(_option.rect.width(), getRecentsParams().itemHeight());
    }

    bool RecentItemDelegate::editorEvent(QEvent* _event, QAbstractItemModel* _model, const QStyleOptionViewItem& _option,
                                         const QModelIndex& _index)
    {
        const auto state = _index.data(Qt::DisplayRole).value<Data::DlgState>();
        if (state.aimId.isEmpty())
            return false;
        auto& item = slotFor(state.aimId);
        if (!item)
            return false;
        auto view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(_option.widget));
        if (view && view->viewport())
        {
            item->move(view->viewport()->mapToGlobal(_option.rect.topLeft()));
            if (_event->type() == QEvent::MouseMove)
            {
                // the one widget holds whichever row was painted last: the row under the mouse
                // is filled in first, so its name and marks decide the tooltip
                if (item->getAimId() != state.aimId)
                    item->updateFromIndex(_index, _option, params_, rowStateFor(_option, _index, state.aimId) | RowHovered);
                item->processEvent(_event, _index, _option, view);
                view->viewport()->update(_option.rect);
                return false;
            }
        }
        return QItemDelegate::editorEvent(_event, _model, _option, _index);
    }

    void RecentItemDelegate::setRegim(int _regim)
    {
        params_.regim = _regim;
    }

    void RecentItemDelegate::setFixedWidth(int _width)
    {
        params_.fixedWidth = _width;
    }

    void RecentItemDelegate::blockState(bool _value)
    {
        touchScrolling_ = _value;
    }

    void RecentItemDelegate::setDragIndex(const QModelIndex& _index)
    {
        dragIndex_ = _index;
    }
} // namespace Ui
