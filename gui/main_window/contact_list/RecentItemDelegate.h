#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QModelIndex>
#include <QPixmap>
#include <QString>

#include "gui/main_window/contact_list/AbstractItemDelegateWithRegim.h"
#include "gui/main_window/contact_list/RecentItemWidget.h"

namespace Data
{
    class DlgState;
}

namespace Ui
{
    // Rendered rows by key, oldest insertion dropped first; reading does not refresh an entry.
    class RowPixmapCache
    {
    public:
        explicit RowPixmapCache(int _maxSize) : maxSize_(_maxSize) {}

        void insert(const QString& _key, const QPixmap& _pixmap);
        bool find(const QString& _key, QPixmap& _pixmap) const;
        void clear();
        int size() const { return int(order_.size()); }
        bool contains(const QString& _key) const { return pixmaps_.contains(_key); }

    private:
        int maxSize_;
        std::vector<QString> order_;
        QHash<QString, QPixmap> pixmaps_;
    };

    // The chat list's delegate: fills an off-screen row widget for each row and renders it, from a
    // small picture cache for rows that are neither selected, hovered nor under a drag.
    class RecentItemDelegate : public Logic::AbstractItemDelegateWithRegim
    {
        Q_OBJECT

    public Q_SLOTS:
        void onContactSelected(const QString& _aimId);
        void onItemClicked(const QString& _aimId);
        void dlgStateChanged(const Data::DlgState& _dlgState);
        void refreshAll();

    public:
        explicit RecentItemDelegate(QObject* _parent);
        ~RecentItemDelegate() override;

        void paint(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index) const override;
        QSize sizeHint(const QStyleOptionViewItem& _option, const QModelIndex& _index) const override;
        bool editorEvent(QEvent* _event, QAbstractItemModel* _model, const QStyleOptionViewItem& _option,
                         const QModelIndex& _index) override;

        void setRegim(int _regim) override;
        void setFixedWidth(int _width) override;
        void blockState(bool _value) override;
        void setDragIndex(const QModelIndex& _index) override;

        const QString& selectedAimId() const { return selectedAimId_; }
        int cachedCount() const { return cache_.size(); }
        bool isCached(int _row) const { return cache_.contains(QString::number(_row)); }
        // How many times a row widget was rendered, into the view or into the cache.
        int renderCount() const { return renderCount_; }
        double storedRatio() const { return dpr_; }
        // The widget serving an id, or null while none was made.
        RecentItemBase* rowWidgetFor(const QString& _aimId) const;

        // The device pixel ratio of the view's screen; nullopt without a screen. Tests stand in
        // for screens with another ratio.
        using RatioLookup = std::function<std::optional<double>(const QWidget*)>;
        void setRatioLookup(RatioLookup _lookup) { ratioLookup_ = std::move(_lookup); }

    private:
        std::unique_ptr<RecentItemBase>& slotFor(const QString& _aimId) const;
        static std::unique_ptr<RecentItemBase> makeRowWidget(const Data::DlgState& _state);
        void onFriendlyChanged(const QString& _aimId);
        void clearCache();
        int rowStateFor(const QStyleOptionViewItem& _option, const QModelIndex& _index, const QString& _aimId) const;

        RecentRowParams params_;
        mutable int rowState_ = 0;
        QPersistentModelIndex dragIndex_;
        QString selectedAimId_;
        bool touchScrolling_ = false;
        mutable std::unique_ptr<RecentItemBase> unknownsItem_;
        mutable std::unique_ptr<RecentItemBase> archiveItem_;
        mutable std::unique_ptr<RecentItemBase> chatItem_;
        // ids between "~" other than the strangers' and the archive's: a service row of their own
        mutable std::unique_ptr<RecentItemBase> serviceItem_;
        mutable RowPixmapCache cache_;
        mutable double dpr_ = 1.0;
        mutable int viewWidth_ = 0;
        mutable int renderCount_ = 0;
        RatioLookup ratioLookup_;
    };
} // namespace Ui
