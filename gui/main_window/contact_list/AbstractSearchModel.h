#pragma once

#include "gui/main_window/contact_list/CustomAbstractListModel.h"

namespace Logic
{
    // The base of the search models: the pattern, the signals that drive the views' spinner and
    // empty-result placeholder, and rows added by id.
    class AbstractSearchModel : public CustomAbstractListModel
    {
        Q_OBJECT

    Q_SIGNALS:
        // The composed rows are ready and not empty.
        void results();
        void showSearchSpinner();
        void hideSearchSpinner();
        void showNoSearchResults();
        void hideNoSearchResults();

    public Q_SLOTS:
        // Searches again for the stored pattern, under the subclass's rules.
        void repeatSearch();

    public:
        explicit AbstractSearchModel(QObject* _parent = nullptr);

        virtual void clearResults();
        virtual void setSearchPattern(const QString& _pattern) = 0;
        // A row for an id the local contact list does not hold.
        virtual void addTemporarySearchData(const QString& _aimId);
        virtual void removeTemporarySearchData(const QString& _aimId);
        virtual void removeAllTemporarySearchData();

        QString getSearchPattern() const { return searchPattern_; }

        bool isServerSearchEnabled() const { return isServerSearchEnabled_; }
        void setServerSearchEnabled(bool _enabled) { isServerSearchEnabled_ = _enabled; }

    protected:
        QString searchPattern_;
        bool isServerSearchEnabled_ = false;
    };
} // namespace Logic
