#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <rapidjson/document.h>

namespace core::data
{
    // Single bits, so that callers may test a set of kinds with a mask.
    enum class format_type : uint32_t
    {
        none = 0,
        bold = 1 << 0,
        italic = 1 << 1,
        underline = 1 << 2,
        strikethrough = 1 << 3,
        inline_code = 1 << 4,
        link = 1 << 5,
        mention = 1 << 6,
        quote = 1 << 7,
        pre = 1 << 8,
        ordered_list = 1 << 9,
        unordered_list = 1 << 10,
    };

    // Empty for a value outside the table.
    std::string_view format_type_to_string(format_type _type);
    // Exact, case-sensitive; anything else (including "none") gives none.
    format_type format_type_from_string(std::string_view _name);

    // Positions are UTF-16 code units of the text.
    struct range
    {
        int32_t offset = 0;
        int32_t length = 0;
        int32_t start_index = 1; // first number of an ordered list; 1 for every other kind

        // The part of this range inside [_offset, _offset + _count); {0, 0, 1} when they do not overlap.
        range intersect(int32_t _offset, int32_t _count) const;
        // Drops up to _count leading units.
        void advance(int32_t _count);
        void limit_length(int32_t _count);

        bool operator==(const range& _other) const
        {
            return offset == _other.offset && length == _other.length && start_index == _other.start_index;
        }
        bool operator!=(const range& _other) const { return !(*this == _other); }
    };

    struct range_format
    {
        format_type type = format_type::none;
        ::core::data::range range;
        std::optional<std::string> data; // the URL of a link, the language of a pre block

        range_format() = default;
        range_format(format_type _type, ::core::data::range _range, std::optional<std::string> _data = std::nullopt)
            : type(_type), range(_range), data(std::move(_data))
        {
        }

        // start_index takes no part in comparisons.
        bool operator==(const range_format& _other) const;
        bool operator!=(const range_format& _other) const { return !(*this == _other); }
        bool operator<(const range_format& _other) const;
    };

    // The formatting of one text: ranges may overlap and are kept in the order given.
    class format
    {
    public:
        using container = std::vector<range_format>;
        using iterator = container::iterator;
        using const_iterator = container::const_iterator;

        format() = default;
        format(std::initializer_list<range_format> _ranges) : ranges_(_ranges) {}
        // Reads the JSON form; never fails (malformed parts fall back to defaults).
        explicit format(const rapidjson::Value& _json);

        bool empty() const { return ranges_.empty(); }
        size_t size() const { return ranges_.size(); }
        void resize(size_t _size) { ranges_.resize(_size); }
        void push_back(range_format _range) { ranges_.push_back(std::move(_range)); }
        range_format& operator[](size_t _i) { return ranges_[_i]; }
        const range_format& operator[](size_t _i) const { return ranges_[_i]; }
        iterator begin() { return ranges_.begin(); }
        iterator end() { return ranges_.end(); }
        const_iterator begin() const { return ranges_.begin(); }
        const_iterator end() const { return ranges_.end(); }
        const container& ranges() const { return ranges_; }

        void sort();
        // Updates the position of the first entry of the same kind (keeping its data) or appends.
        void set_or_add(const range_format& _range);
        void set_ordered_list_start(int32_t _start);

        // Removes every entry for which _pred holds; _pred takes a format_type or a range_format.
        template <typename Pred> void remove_if(Pred _pred)
        {
            auto test = [&_pred](const range_format& _r)
            {
                if constexpr (std::is_invocable_v<Pred, const range_format&>)
                    return static_cast<bool>(_pred(_r));
                else
                    return static_cast<bool>(_pred(_r.type));
            };
            ranges_.erase(std::remove_if(ranges_.begin(), ranges_.end(), test), ranges_.end());
        }

        // Keep ranges in step with edits of the text.
        void on_insert(int32_t _pos, int32_t _count);
        void on_insert_char(int32_t _pos) { on_insert(_pos, 1); }
        // Removes the _count units that end at _pos, i.e. [_pos - _count, _pos).
        void on_remove(int32_t _pos, int32_t _count);
        void clip_to_length(int32_t _length);

        // An object with one array of ranges per kind present.
        rapidjson::Value to_json(rapidjson::Document::AllocatorType& _allocator) const;

        bool operator==(const format& _other) const { return ranges_ == _other.ranges_; }
        bool operator!=(const format& _other) const { return !(*this == _other); }

    private:
        container ranges_;
    };
} // namespace core::data
