#pragma once

#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace Ui
{
    // The chat list limited to the chats of one folder: while filtering is on, only rows whose
    // chat id (the filter role) is in the set pass.
    class FolderFilterProxyModel : public QSortFilterProxyModel
    {
        Q_OBJECT

    public:
        explicit FolderFilterProxyModel(QObject* _parent = nullptr);

        void setChats(const QStringList& _chats);
        // Always filters again, so a new chat set takes effect.
        void setFilterEnabled(bool _enabled);
        bool isFilterEnabled() const { return enabled_; }

        // Whether the folder holds the chat; every chat while filtering is off.
        bool containsChat(const QString& _aimId) const;
        // The proxy row of a chat, invalid when the chat is not shown.
        QModelIndex indexOfChat(const QString& _aimId) const;

    protected:
        bool filterAcceptsRow(int _sourceRow, const QModelIndex& _sourceParent) const override;

    private:
        QSet<QString> chats_;
        bool enabled_ = false;
    };
} // namespace Ui
