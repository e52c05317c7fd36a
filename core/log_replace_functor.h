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
        // A marker with an empty text is not added. Without an evaluator the value after the marker
        // is masked up to the next "&" or space.
        void add_marker(std::string_view _marker, log_range_evaluator _evaluator = {});
        // The query or form parameter _name ("_name="); nothing for an empty name.
        void add_url_marker(std::string_view _name, log_range_evaluator _evaluator = {});

        // Masks message contents in JSON bodies, plain or percent-encoded: the string values of "text",
        // "message", "id", "preview_url", "url", "snippet", "title" and "caption", the whole "snippets"
        // array, and the part of "original_url" after its last "/". Requests add them unless full
        // logging is on.
        void add_message_markers();

        // Masks the string value of the JSON member _name up to its closing quote, plain or
        // percent-encoded. With an evaluator, the evaluator decides what of a string value
        // ("name":" or "name": ") to mask.
        void add_json_marker(std::string_view _name, log_range_evaluator _evaluator = {});

        // Masks the whole array value of the JSON member _name ("name":[ or "name": [), plain or
        // percent-encoded.
        void add_json_array_marker(std::string_view _name);

        bool empty() const { return markers_.empty(); }

        // Masks the unread text of the stream, then gives every quoted run of asterisks and spaces a
        // single "*" ("text":"****" becomes "text":"*", so a log does not tell a secret's length);
        // bytes that are not UTF-8 come back as U+FFFD.
        void operator()(tools::binary_stream& _stream) const;
        std::string operator()(std::string_view _text) const;
        // Masks in place, byte for byte; the length stays.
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

    // For "aimsid" values such as "001.2345678901.2345678901:12345": masks the third part only,
    // from just after the second "." to the byte before the ":" or "%" that starts the login (or
    // the value's end). A value without two dots is all secret and is masked whole. Separators
    // between the marker and the value ("=", quotes, a colon, spaces) are skipped.
    struct aimsid_range_evaluator
    {
        log_replace_ranges operator()(std::string_view _text) const;
    };

    // The part of a value after the last _c (all of it without one), up to white space or a quote.
    struct tail_from_last_range_evaluator
    {
        explicit tail_from_last_range_evaluator(char _c) : c(_c) {}
        log_replace_ranges operator()(std::string_view _text) const;
        char c;
    };

    // A speech-to-text file id: everything up to the query.
    struct speechtotext_fileid_range_evaluator
    {
        log_replace_ranges operator()(std::string_view _text) const;
    };

    // The strings of a JSON array, plain or percent-encoded, up to the array's closing "]".
    struct poll_responses_ranges_evaluator
    {
        log_replace_ranges operator()(std::string_view _text) const;
    };

    // Gives every quoted run of asterisks and spaces a single "*" and replaces bytes that are not
    // UTF-8 with U+FFFD.
    std::string collapse_masked_strings(std::string_view _text);

    // For one "aimsid" value on its own, for callers that mask one range themselves: the inclusive
    // range from just after its second "." to the byte before the first ":" or "%" after it, or to
    // the value's end. A value with fewer than two dots is all secret and is selected whole.
    // An empty range comes back as first > last.
    struct aimsid_single_range_evaluator
    {
        std::pair<size_t, size_t> operator()(std::string_view _value) const;
    };
} // namespace core
