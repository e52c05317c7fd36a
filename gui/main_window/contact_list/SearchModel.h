#pragma once

#include "gui/main_window/contact_list/AbstractSearchModel.h"

namespace Logic
{
    // The search results of the chat list. Searching is not wired to the core yet, so a pattern
    // is only kept and the results stay empty.
    class SearchModel : public AbstractSearchModel
    {
        Q_OBJECT

    public:
        explicit SearchModel(QObject* _parent = nullptr);

        int rowCount(const QModelIndex& _parent = QModelIndex()) const override;
        QVariant data(const QModelIndex& _index, int _role) const override;

        void setSearchPattern(const QString& _pattern) override;

        // The chat a search is limited to; empty: all chats.
        void setSearchInDialog(const QString& _aimId) { dialogAimId_ = _aimId; }
        const QString& getDialogAimId() const { return dialogAimId_; }
        bool isSearchInDialog() const { return !dialogAimId_.isEmpty(); }

    private:
        QString dialogAimId_;
    };
} // namespace Logic
