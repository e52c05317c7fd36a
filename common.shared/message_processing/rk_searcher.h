#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace common::tools
{
    // A pattern the searcher looks for; the text lives in a static table and is not owned.
    template <typename Char> struct pattern_entry
    {
        const Char* text = nullptr;
        uint32_t length = 0;
    };

    // A pattern with the caller's value for it (a scheme kind, a media kind).
    template <typename Char> struct tagged_pattern_entry
    {
        const Char* text = nullptr;
        uint32_t length = 0;
        uint16_t tag = 0;
    };

    namespace detail
    {
        // Logs "rk_searcher_sset overflows".
        void report_searcher_overflow();
    } // namespace detail

    // Finds the first position at which any of a small set of patterns occurs.
    // Each pattern is filed under a 32-bit key of its first K characters; at each text position
    // the key of the next K characters picks the candidates, which are then compared in full.
    // The cursor survives between calls, so a caller may ask again at the same position for the
    // next candidate; reset() starts an independent search.
    //
    // Traits: static uint32_t key(const Char*) over K characters;
    //         static bool equal(Char text, Char pattern, int flag).
    template <typename Char, int K, typename Traits, size_t Limit, typename Entry> class rk_searcher
    {
    public:
        using char_type = Char;
        using entry_type = Entry;
        using const_iterator = typename std::vector<Entry>::const_iterator;
        using result = std::pair<const Char*, const_iterator>;

        static constexpr int key_length = K;
        static constexpr size_t limit = Limit;
        static constexpr uint32_t no_length_limit = std::numeric_limits<uint32_t>::max();

        rk_searcher() = default;

        // Entries of 2 characters or fewer are skipped. Large sets are sorted by key for binary search.
        template <typename It> rk_searcher(It _first, It _last)
        {
            for (; _first != _last; ++_first)
            {
                if (_first->length > 2)
                    add(*_first);
            }
            if (keys_.size() >= binary_search_from)
                sort_by_key();
        }

        // False (and a log line) when the set is already over its limit.
        bool add(const Entry& _pattern)
        {
            if (patterns_.size() > Limit)
            {
                detail::report_searcher_overflow();
                return false;
            }
            if (_pattern.length < static_cast<uint32_t>(K))
                return true;

            const uint32_t key = Traits::key(_pattern.text);
            size_t i = std::find(keys_.begin(), keys_.end(), key) - keys_.begin();
            if (i == keys_.size())
            {
                keys_.push_back(key);
                patterns_.push_back(_pattern);
                return true;
            }
            // Only the first pattern of a key group is checked for a duplicate.
            if (same_text(patterns_[i], _pattern))
            {
                patterns_[i] = _pattern;
                return true;
            }
            while (i < keys_.size() && keys_[i] == key)
                ++i;
            keys_.insert(keys_.begin() + i, key);
            patterns_.insert(patterns_.begin() + i, _pattern);
            ++shared_key_count_;
            return true;
        }

        void reset() { cached_count_ = 0; }

        // First position in [_first, _last) where a pattern of at most _max_length characters occurs,
        // and the pattern; (_last, end()) when there is none. Never allocates.
        result find(const Char* _first, const Char* _last, int _flag = 0, uint32_t _max_length = no_length_limit)
        {
            const auto count = static_cast<int32_t>(patterns_.size());
            if (count == 0 || _last - _first < K)
                return {_last, patterns_.end()};

            bool fresh = cached_count_ != count;
            cached_count_ = count;

            auto remaining = static_cast<size_t>(_last - _first);
            for (const Char* p = _first; p + (K - 1) < _last; ++p, --remaining)
            {
                if (fresh)
                {
                    current_key_ = Traits::key(p);
                    group_start_ = cursor_ = lookup(current_key_);
                }
                while (cursor_ < count && keys_[cursor_] == current_key_)
                {
                    const Entry& q = patterns_[cursor_];
                    ++cursor_;
                    if (remaining >= q.length && _max_length >= q.length && matches(p, q, _flag))
                        return {p, patterns_.begin() + (cursor_ - 1)};
                }
                fresh = true;
            }
            return {_last, patterns_.end()};
        }

        const_iterator end() const { return patterns_.end(); }
        size_t size() const { return patterns_.size(); }
        int32_t shared_key_count() const { return shared_key_count_; }
        const std::vector<Entry>& patterns() const { return patterns_; }

    private:
        static constexpr size_t binary_search_from = 512;

        int32_t lookup(uint32_t _key) const
        {
            if (keys_.size() >= binary_search_from)
                return static_cast<int32_t>(std::lower_bound(keys_.begin(), keys_.end(), _key) - keys_.begin());
            return static_cast<int32_t>(std::find(keys_.begin(), keys_.end(), _key) - keys_.begin());
        }

        static bool matches(const Char* _text, const Entry& _pattern, int _flag)
        {
            for (uint32_t i = 0; i < _pattern.length; ++i)
            {
                if (!Traits::equal(_text[i], _pattern.text[i], _flag))
                    return false;
            }
            return true;
        }

        static bool same_text(const Entry& _a, const Entry& _b)
        {
            return _a.length == _b.length && std::equal(_a.text, _a.text + _a.length, _b.text);
        }

        // Stable insertion sort of keys and patterns together: key groups keep their order.
        void sort_by_key()
        {
            for (size_t i = 1; i < keys_.size(); ++i)
            {
                const uint32_t key = keys_[i];
                const Entry pattern = patterns_[i];
                size_t j = i;
                for (; j > 0 && keys_[j - 1] > key; --j)
                {
                    keys_[j] = keys_[j - 1];
                    patterns_[j] = patterns_[j - 1];
                }
                keys_[j] = key;
                patterns_[j] = pattern;
            }
        }

        std::vector<uint32_t> keys_;
        std::vector<Entry> patterns_;
        int32_t group_start_ = 0;
        int32_t cursor_ = 0;
        uint32_t current_key_ = 0;
        int32_t cached_count_ = 0;
        int32_t shared_key_count_ = 0;
    };
} // namespace common::tools
