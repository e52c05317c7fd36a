#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core
{
    namespace tools
    {
        class binary_stream;
    }

    // Offsets of the first and the last byte to mask, both inclusive, counted from the end of
    // the marker.
    using log_replace_range = std::pair<size_t, size_t>;
    using log_replace_ranges = std::vector<log_replace_range>;
    // Given the text that follows an occurrence of a marker, says what of it to mask.
    using log_range_evaluator = std::function<log_replace_ranges(std::string_view)>;

    // Masks secrets in a text before it is logged: every byte that is not a space inside the
    // ranges a marker's evaluator returns becomes "*".
    class log_replace_functor
    {
    public:
        // A marker with an empty text is not added.
        void add_marker(std::string_view _marker, log_range_evaluator _evaluator = {});

        // Masks message contents in JSON bodies, plain or percent-encoded: the string values of "text",
        // "message", "id", "preview_url", "url", "snippet", "title" and "caption", the whole "snippets"
        // array, and the part of "original_url" after its last "/". Requests add them unless full
        // logging is on.
        void add_message_markers();

        // Masks the string value of the JSON member _name up to its closing quote, plain or
        // percent-encoded.
        void add_json_marker(std::string_view _name);

        // Masks the whole array value of the JSON member _name ("name":[ or "name": [), plain or
        // percent-encoded.
        void add_json_array_marker(std::string_view _name);

        // Edits the unread bytes of the stream in place.
        void operator()(tools::binary_stream& _stream) const;
        void operator()(char* _data, size_t _size) const;

    private:
        struct marker
        {
            std::string text;
            log_range_evaluator evaluator;
        };

        std::vector<marker> markers_;
    };

    // The position of the quote that closes a JSON string whose content starts at _start (a quote
    // after an odd number of backslashes is escaped), or _text.size() when it is not closed.
    // _quote is the quote as written: '"' or "%22".
    size_t find_json_string_end(std::string_view _text, size_t _start, std::string_view _quote);

    // For "aimsid" values such as "001.2345678901.2345678901:12345": masks from just after the
    // first "." to the byte before the first ":" or "%" after the second "."; without them it
    // masks nothing after a "." (only the first byte when there is no "." at all).
    struct aimsid_range_evaluator
    {
        log_replace_ranges operator()(std::string_view _text) const;
    };

    // For one "aimsid" value on its own, for callers that mask one range themselves: the inclusive
    // range from just after its second "." to the byte before the first ":" or "%" after it, or to
    // the value's end. A value with fewer than two dots is all secret and is selected whole.
    // An empty range comes back as first > last.
    struct aimsid_single_range_evaluator
    {
        std::pair<size_t, size_t> operator()(std::string_view _value) const;
    };
} // namespace core
