#include "get_history_batch.h"

#include <algorithm>
#include <climits>

#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_history_batch::get_history_batch(wim_packet_params _params, const get_history_batch_params& _batch, std::string _locale)
        : kestrum_packet(std::move(_params)), params_(_batch), locale_(std::move(_locale))
    {
    }

    int32_t get_history_batch::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using tools::records::add_string;
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        add_string(params, "sn", params_.aimid, a);
        add_string(params, "patchVersion", params_.patch_version, a);
        if (!locale_.empty())
            add_string(params, "lang", locale_, a);
        rapidjson::Value mentions(rapidjson::kObjectType);
        mentions.AddMember("resolve", false, a);
        params.AddMember("mentions", std::move(mentions), a);

        rapidjson::Value subreqs(rapidjson::kArrayType);
        // "d": a forward window, "r": a backward one
        const auto add_subreq = [this, &subreqs, &a](int64_t _from, int32_t _count, char _direction)
        {
            rapidjson::Value subreq(rapidjson::kObjectType);
            subreq.AddMember("fromMsgId", rapidjson::Value(_from), a);
            subreq.AddMember("count", rapidjson::Value(_count), a);
            add_string(subreq, "subreqId", make_uuid() + _direction, a);
            subreqs.PushBack(std::move(subreq), a);
        };
        if (!params_.context)
        {
            for (const auto id : params_.ids)
                add_subreq(id - 1, 1, 'r');
        }
        else if (!params_.ids.empty())
        {
            const auto id = params_.ids.front();
            for (const int64_t c : {-int64_t(params_.count_before), int64_t(params_.count_after)})
            {
                // counts beyond the 32-bit range are clamped rather than wrapped
                const auto count = int32_t(std::clamp<int64_t>(c, INT32_MIN + 1, INT32_MAX - 1));
                if (count > 0)
                    add_subreq(id - 1, count + 1, 'd');
                else if (count < 0)
                    add_subreq(id, count, 'r');
            }
        }
        params.AddMember("subreqs", std::move(subreqs), a);

        doc.AddMember("params", std::move(params), a);
        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_history_log_filter(*_request, get_params().full_log);
        return wpie_success;
    }

    int32_t get_history_batch::parse_results(const rapidjson::Value& _results)
    {
        using namespace tools::records;
        answer_.read_head(_results, params_.aimid, nullptr);

        if (const auto subreqs = find(_results, "subreqs"); subreqs && subreqs->IsArray())
        {
            for (const auto& subreq : subreqs->GetArray())
            {
                if (!subreq.IsObject())
                    continue;
                int64_t older = -1;
                read_int64(subreq, "olderMsgId", older);
                std::string id;
                read_string(subreq, "subreqId", id);
                const bool forward = !id.empty() && id.back() == 'd';
                if (!parse_history_messages(subreq, "messages", older, params_.aimid, *answer_.messages, answer_.persons,
                                            forward ? 0 : history_order_newest_first))
                    return wpie_invalid_response;
            }
        }

        answer_.read_tail(_results, params_.aimid);
        return wpie_success;
    }
} // namespace core::wim
