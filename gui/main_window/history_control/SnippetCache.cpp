#include "gui/main_window/history_control/SnippetCache.h"

namespace Ui
{
    SnippetCache& SnippetCache::instance()
    {
        static SnippetCache cache;
        return cache;
    }

    std::optional<Data::LinkMetadata> SnippetCache::get(const QString&) const
    {
        return std::nullopt;
    }

    void SnippetCache::markRemoved(const QString& _link)
    {
        removedLinks_.insert(_link);
    }

    bool SnippetCache::isRemoved(const QString& _link) const
    {
        return removedLinks_.count(_link) != 0;
    }
} // namespace Ui
