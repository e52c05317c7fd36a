#include "gui/main_window/contact_list/AbstractSearchModel.h"

namespace Logic
{
    AbstractSearchModel::AbstractSearchModel(QObject* _parent) : CustomAbstractListModel(_parent) {}

    void AbstractSearchModel::repeatSearch()
    {
        // a copy: the subclass may clear or replace the stored pattern while it searches
        const QString pattern = searchPattern_;
        setSearchPattern(pattern);
    }

    void AbstractSearchModel::clearResults() {}

    void AbstractSearchModel::addTemporarySearchData(const QString&) {}

    void AbstractSearchModel::removeTemporarySearchData(const QString&) {}

    void AbstractSearchModel::removeAllTemporarySearchData() {}
} // namespace Logic
