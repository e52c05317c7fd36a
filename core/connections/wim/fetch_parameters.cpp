#include "fetch_parameters.h"

#include <algorithm>
#include <tuple>

#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"

namespace core::wim
{
    namespace
    {
        constexpr uint32_t outer_record = 0;
        constexpr uint32_t fp_fetch_url = 1;
        constexpr uint32_t fp_last_fetch_mark = 3;

        // Start and end of the first "_name=" value; npos when the name is absent.
        std::pair<size_t, size_t> find_param_value(std::string_view _text, std::string_view _name)
        {
            const std::string key = std::string(_name) + '=';
            const auto pos = _text.find(key);
            if (pos == std::string_view::npos)
                return {std::string_view::npos, std::string_view::npos};
            const size_t start = pos + key.size();
            const auto amp = _text.find('&', start);
            return {start, amp == std::string_view::npos ? _text.size() : amp};
        }
    } // namespace

    std::string mask_url_param(std::string_view _text, std::string_view _name, const url_param_range_evaluator& _evaluator)
    {
        std::string result(_text);
        const auto [start, end] = find_param_value(_text, _name);
        if (start == std::string_view::npos || start == end)
            return result;

        const auto value = _text.substr(start, end - start);
        size_t first = 0;
        size_t last = value.size() - 1;
        if (_evaluator)
            std::tie(first, last) = _evaluator(value);
        if (first > last || first >= value.size())
            return result;
        last = std::min(last, value.size() - 1);
        for (size_t i = first; i <= last; ++i)
            result[start + i] = '*';
        return result;
    }

    std::string replace_url_param(std::string_view _text, std::string_view _name, std::string_view _value)
    {
        const auto [start, end] = find_param_value(_text, _name);
        if (start == std::string_view::npos)
            return std::string(_text);

        std::string result(_text.substr(0, start));
        result.append(_value);
        result.append(_text.substr(end));
        return result;
    }

    fetch_parameters::fetch_parameters() = default;

    void fetch_parameters::serialize(tools::binary_stream& _stream) const
    {
        tools::tlvpack inner;
        inner.push_child(tools::tlv(fp_fetch_url, mask_url_param(fetch_url, "aimsid", aimsid_single_range_evaluator())));
        inner.push_child(tools::tlv(fp_last_fetch_mark, last_fetch_mark));

        tools::tlvpack outer;
        outer.push_child(tools::tlv(outer_record, inner));
        outer.serialize(_stream);
    }

    bool fetch_parameters::unserialize(tools::binary_stream& _stream, std::string_view _aimsid)
    {
        tools::tlvpack outer;
        if (!outer.unserialize(_stream))
            return false;
        const auto root = outer.get_item(outer_record);
        if (!root)
            return false;

        auto inner_stream = root->get_value_stream();
        tools::tlvpack inner;
        if (!inner.unserialize(inner_stream))
            return false;

        const auto url = inner.get_item(fp_fetch_url);
        const auto time = inner.get_item(fp_last_fetch_mark);
        if (!url || !time)
            return false;

        fetch_url = replace_url_param(url->get_value_string(), "aimsid", _aimsid);
        last_fetch_mark = time->get_value<int64_t>();
        return true;
    }
} // namespace core::wim
