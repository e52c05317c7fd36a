#include "gui/main_window/contact_list/SearchModel.h"

namespace Logic
{
    SearchModel::SearchModel(QObject* _parent) : AbstractSearchModel(_parent) {}

    int SearchModel::rowCount(const QModelIndex&) const
    {
        return 0;
    }

    QVariant SearchModel::data(const QModelIndex&, int) const
    {
        return {};
    }

    void SearchModel::setSearchPattern(const QString& _pattern)
    {
        searchPattern_ = _pattern;
    }
} // namespace Logic
