#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QString>

namespace Logic
{
    // The base of every list model of the contact and chat lists: what views and delegates may ask
    // about a row without knowing the concrete model, and the check marks of the selection dialogs.
    class CustomAbstractListModel : public QAbstractListModel
    {
        Q_OBJECT

    Q_SIGNALS:
        // Rows loaded with their check mark already set.
        void containsPreCheckedItems(const std::vector<QString>& _names);

    public:
        explicit CustomAbstractListModel(QObject* _parent = nullptr);

        // Header and service rows: drawn differently, not chats.
        virtual bool isServiceItem(const QModelIndex& _index) const;
        virtual bool isClickableItem(const QModelIndex& _index) const;
        // Dropped files and text go only to such rows.
        virtual bool isDropableItem(const QModelIndex& _index) const;
        virtual bool contains(const QString& _aimId) const;

        virtual void clearCheckedItems();
        // -1: the model has no check marks.
        virtual int getCheckedItemsCount() const;
        virtual void setCheckedItem(const QString& _aimId, bool _value);
        virtual bool isCheckedItem(const QString& _aimId) const;

        // Tells the views that every row changed.
        virtual void refreshList();

        // Every row has the same flags; the index is not examined.
        Qt::ItemFlags flags(const QModelIndex& _index) const override;

        void refreshItems(int _first, int _last);

        void setFlag(int _flag);
        void unsetFlag(int _flag);
        int getFlags() const { return flags_; }

        bool isSelectEnabled() const { return selectEnabled_; }
        void setSelectEnabled(bool _value);

    private Q_SLOTS:
        // Redraws this model only; asks addressed to another model are ignored.
        void forceRefreshList(QAbstractItemModel* _model, bool _value);

    private:
        int flags_ = 0;
        bool selectEnabled_ = true;
    };
} // namespace Logic
