#include "query_params.h"

namespace core::wim
{
    std::string join_params(const std::map<std::string, std::string>& _params)
    {
        std::string query;
        for (const auto& [key, value] : _params)
        {
            query += key;
            query += '=';
            query += value;
            query += '&';
        }
        if (!query.empty())
            query.pop_back();
        return query;
    }
} // namespace core::wim
