#pragma once

#include <optional>

#include <QHash>
#include <QString>

namespace SpellChecking
{
    // Check results by word (true: misspelled). A rescan sends the same words again and again;
    // when full, an arbitrary entry makes room.
    class WordCache
    {
    public:
        static constexpr int maxSize = 2048;

        std::optional<bool> find(const QString& _word) const
        {
            const auto it = entries_.constFind(_word);
            if (it == entries_.cend())
                return std::nullopt;
            return it.value();
        }

        void insert(const QString& _word, bool _misspelled)
        {
            if (!entries_.contains(_word) && entries_.size() >= maxSize)
                entries_.erase(entries_.begin());
            entries_.insert(_word, _misspelled);
        }

        void remove(const QString& _word) { entries_.remove(_word); }
        int size() const { return entries_.size(); }

    private:
        QHash<QString, bool> entries_;
    };
} // namespace SpellChecking
