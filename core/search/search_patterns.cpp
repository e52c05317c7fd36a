#include "search_patterns.h"

#include <algorithm>

#include <QLocale>
#include <QString>

#include "core/coll_helper.h"
#include "core/connections/gui_args.h"

namespace core::search
{
    search_patterns get_search_patterns(const coll_helper& _params)
    {
        search_patterns result;
        if (_params.is_value_exist("symbols_array"))
        {
            if (const auto array = _params.get_value_as_array("symbols_array"))
            {
                const auto size = array->size();
                result.symbols_patterns.reserve(size_t(std::max(size, 0)));
                for (int32_t i = 0; i < size; ++i)
                {
                    const auto value = array->get_at(i);
                    const auto element = value ? value->get_as_collection() : nullptr;
                    if (!element)
                        continue;
                    result.symbols_patterns.push_back(gui_args::texts(coll_helper(element, false), "symbols_patterns"));
                }
            }
            if (_params.is_value_exist("fixed_patterns_count"))
                result.fixed_patterns_count = gui_args::uint32(_params, "fixed_patterns_count");
        }
        else if (_params.is_value_exist("init_pattern"))
        {
            result.init_pattern = _params.get_value_as_string("init_pattern");
        }

        const QLocale locale;
        for (auto& symbol : result.symbols_patterns)
        {
            for (auto& pattern : symbol)
                pattern = locale.toUpper(QString::fromStdString(pattern)).toStdString();
        }
        return result;
    }
} // namespace core::search
