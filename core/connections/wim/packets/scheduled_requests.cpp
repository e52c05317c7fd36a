#include "scheduled_requests.h"

#include "common.shared/log_categories.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    bool parse_outgoing_message_list(const rapidjson::Value& _node, const std::string& _contact, archive::history_block& _messages,
                                     const char* _member)
    {
        const auto list = tools::records::find(_node, _member);
        if (!list)
            return true;
        if (!list->IsArray())
            return false;
        _messages.reserve(_messages.size() + list->Size());
        for (const auto& element : list->GetArray())
        {
            auto message = std::make_shared<archive::history_message>();
            message->unserialize(element, _contact);
            message->set_outgoing(true);
            _messages.push_back(std::move(message));
        }
        return true;
    }

    scheduled_get_history::scheduled_get_history(wim_packet_params _params, const std::string& _chat_id,
                                                 const std::string& _history_version)
        : kestrum_packet(std::move(_params)), chat_id_(_chat_id), sent_version_(_history_version)
    {
    }

    int32_t scheduled_get_history::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("sn", tools::records::make_string(chat_id_, a), a);
        params.AddMember("historyVersion", tools::records::make_string(sent_version_, a), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    bool scheduled_get_history::is_status_ok() const
    {
        const auto code = get_status_code();
        return code == 20000 || code == 20001 || code == 20002;
    }

    int32_t scheduled_get_history::on_response_error_code()
    {
        if (get_status_code() == 40000)
            return se_invalid_request;
        if (get_status_code() == 40001)
            return se_wrong_history_version;
        return kestrum_packet::on_response_error_code();
    }

    int32_t scheduled_get_history::on_empty_results()
    {
        // 20001 and 20002 without results: nothing changed since the version sent
        if (get_status_code() == 20001 || get_status_code() == 20002)
        {
            history_version_ = sent_version_;
            return wpie_success;
        }
        return wpie_invalid_response;
    }

    int32_t scheduled_get_history::parse_results(const rapidjson::Value& _results)
    {
        namespace records = tools::records;
        if (!records::read_string(_results, "historyVersion", history_version_))
            return wpie_invalid_response;
        if (!records::read_int(_results, "queuedMessagesCount", queued_messages_count_))
            return wpie_invalid_response;
        records::read_flag(_results, "deletedAll", deleted_all_);

        const auto messages = records::find(_results, "messages");
        if (!messages || !messages->IsObject())
            return wpie_success;
        parse_outgoing_message_list(*messages, chat_id_, new_messages_, "new");
        parse_outgoing_message_list(*messages, chat_id_, edited_messages_, "edited");
        parse_outgoing_message_list(*messages, chat_id_, failed_messages_, "failed");
        if (const auto deleted = records::find(*messages, "deleted"); deleted && deleted->IsArray())
        {
            for (const auto& id : deleted->GetArray())
            {
                // an id that is no integer names no message
                if (id.IsInt64())
                    deleted_ids_.push_back(id.GetInt64());
            }
        }
        return wpie_success;
    }

    scheduled_action_packet::scheduled_action_packet(wim_packet_params _params, const std::string& _chat_id, bool _all,
                                                     const std::vector<int64_t>& _ids)
        : kestrum_packet(std::move(_params)), chat_id_(_chat_id), all_(_all), ids_(_ids)
    {
    }

    int32_t scheduled_action_packet::build(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("sn", tools::records::make_string(chat_id_, a), a);
        if (all_)
        {
            params.AddMember("cancelAll", true, a);
        }
        else
        {
            rapidjson::Value ids(rapidjson::kArrayType);
            ids.Reserve(rapidjson::SizeType(ids_.size()), a);
            for (const auto id : ids_)
                ids.PushBack(id, a);
            params.AddMember("scheduledMsgIds", std::move(ids), a);
        }
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    bool scheduled_action_packet::is_status_ok() const
    {
        return get_status_code() == 20000 || get_status_code() == 20001;
    }

    int32_t scheduled_action_packet::on_response_error_code()
    {
        if (get_status_code() == 40000)
            return se_invalid_request;
        return kestrum_packet::on_response_error_code();
    }

    int32_t scheduled_action_packet::parse_results(const rapidjson::Value&)
    {
        return wpie_success;
    }

    int32_t scheduled_action_packet::on_empty_results()
    {
        if (get_status_code() == 20001)
            qCWarning(lcScheduled) << "partial success in response";
        return wpie_success;
    }

    scheduled_message_cancel::scheduled_message_cancel(wim_packet_params _params, const std::string& _chat_id, bool _cancel_all,
                                                       const std::vector<int64_t>& _ids)
        : scheduled_action_packet(std::move(_params), _chat_id, _cancel_all, _ids)
    {
    }

    scheduled_message_flush::scheduled_message_flush(wim_packet_params _params, const std::string& _chat_id,
                                                     const std::vector<int64_t>& _ids)
        : scheduled_action_packet(std::move(_params), _chat_id, false, _ids)
    {
    }
} // namespace core::wim
