#pragma once

#include <optional>
#include <set>

#include <QString>

#include "gui/types/link_metadata.h"

namespace Ui
{
    // The process-wide store of link previews. For now it only remembers the links whose previews
    // were taken out of messages, so that a rebuilt message shows them as text again; it fetches
    // no metadata yet.
    class SnippetCache
    {
    public:
        static SnippetCache& instance();

        // No metadata is held yet, so nothing is ever found.
        std::optional<Data::LinkMetadata> get(const QString& _link) const;

        void markRemoved(const QString& _link);
        bool isRemoved(const QString& _link) const;
        std::set<QString> getRemovedLinks() const { return removedLinks_; }

        // The links stay for the whole run; tests start from an empty set.
        void clearRemovedForTests() { removedLinks_.clear(); }

    private:
        SnippetCache() = default;

        std::set<QString> removedLinks_;
    };
} // namespace Ui
