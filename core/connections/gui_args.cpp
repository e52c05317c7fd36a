#include "gui_args.h"

#include <algorithm>

#include "core/icollection.h"

namespace core::gui_args
{
    namespace
    {
        template <class T, class Read> std::vector<T> read_array(const iarray* _array, Read _read)
        {
            std::vector<T> result;
            if (!_array)
                return result;
            const auto size = _array->size();
            result.reserve(size_t(std::max(size, 0)));
            for (int32_t i = 0; i < size; ++i)
            {
                const auto value = _array->get_at(i);
                result.push_back(value ? _read(*value) : T());
            }
            return result;
        }
    } // namespace

    std::vector<std::string> texts(const iarray* _array)
    {
        return read_array<std::string>(_array, [](const ivalue& _v) { return std::string(_v.get_as_string()); });
    }

    std::vector<std::string> texts(const coll_helper& _params, std::string_view _name)
    {
        return texts(_params.get_value_as_array(_name));
    }

    std::vector<int32_t> ints32(const coll_helper& _params, std::string_view _name)
    {
        return read_array<int32_t>(_params.get_value_as_array(_name), [](const ivalue& _v) { return _v.get_as_int(); });
    }

    std::vector<int64_t> ints64(const coll_helper& _params, std::string_view _name)
    {
        return read_array<int64_t>(_params.get_value_as_array(_name), [](const ivalue& _v) { return _v.get_as_int64(); });
    }

    tools::filesharing_id filesharing_id(const coll_helper& _params, std::string_view _file_key, std::string_view _source_key)
    {
        const auto source = view_if_present(_params, _source_key);
        return tools::filesharing_id(view(_params, _file_key), source);
    }

    tools::binary_stream copy_stream(istream* _stream)
    {
        tools::binary_stream copy;
        if (!_stream)
            return copy;
        if (const auto size = _stream->size(); size > 0)
        {
            if (const auto data = _stream->read(size))
                copy.write(reinterpret_cast<const char*>(data), size);
        }
        _stream->reset();
        return copy;
    }
} // namespace core::gui_args
