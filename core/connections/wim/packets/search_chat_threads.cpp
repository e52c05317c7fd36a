#include "search_chat_threads.h"

namespace core::wim
{
    search_chat_threads::search_chat_threads(wim_packet_params _params, std::string_view _keyword, std::string_view _chat_id,
                                             std::string_view _cursor)
        : message_search_packet(std::move(_params), _keyword, _chat_id, _cursor)
    {
    }

    int32_t search_chat_threads::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (keyword_.empty() && cursor_.empty())
            return -1;
        setup_search_request(_request, "cursorAll", true, 50);
        return wpie_success;
    }

    int32_t search_chat_threads::parse_results(const rapidjson::Value& _results)
    {
        read_page(_results, "cursorAll", "totalEntryCount");
        if (const auto result = read_dialogs(_results); result != wpie_success)
            return result;
        read_persons(_results);
        return wpie_success;
    }
} // namespace core::wim
