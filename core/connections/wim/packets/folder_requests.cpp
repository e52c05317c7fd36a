#include "folder_requests.h"

#include <QtGlobal>

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    namespace folder_detail
    {
        namespace records = tools::records;

        rapidjson::Value string_array(const std::vector<std::string>& _items, rapidjson::Document::AllocatorType& _a)
        {
            rapidjson::Value array(rapidjson::kArrayType);
            array.Reserve(rapidjson::SizeType(_items.size()), _a);
            for (const auto& item : _items)
                array.PushBack(records::make_string(item, _a), _a);
            return array;
        }

        // Absent: true, nothing added; not an array: false; strings appended, other elements skipped.
        bool append_strings(const rapidjson::Value& _results, const char* _name, std::vector<std::string>& _out)
        {
            const auto list = records::find(_results, _name);
            if (!list)
                return true;
            if (!list->IsArray())
                return false;
            _out.reserve(_out.size() + list->Size());
            for (const auto& element : list->GetArray())
            {
                if (element.IsString())
                    _out.emplace_back(element.GetString(), element.GetStringLength());
            }
            return true;
        }

        QString qstring_of(const rapidjson::Value& _object, const char* _name)
        {
            std::string text;
            records::read_string(_object, _name, text);
            return QString::fromStdString(text);
        }

        // 40000..40007 by column; 0 leaves the code to the base.
        int32_t refusal_from(int32_t _status, std::initializer_list<int32_t> _codes)
        {
            const auto index = _status - 40000;
            if (index < 0 || index >= int32_t(_codes.size()))
                return 0;
            return *(_codes.begin() + index);
        }
    } // namespace folder_detail

    int32_t folder_packet::on_response_error_code()
    {
        if (const auto refusal = refusal_of(get_status_code()))
            return refusal;
        return kestrum_packet::on_response_error_code();
    }

    folder_create::folder_create(wim_packet_params _params, const std::string& _title, const std::vector<std::string>& _chats)
        : folder_packet(std::move(_params)), title_(_title), chats_(_chats)
    {
    }

    int32_t folder_create::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("title", tools::records::make_string(title_, a), a);
        params.AddMember("chats", folder_detail::string_array(chats_, a), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t folder_create::parse_results(const rapidjson::Value& _results)
    {
        return tools::records::read_int(_results, "folderId", folder_id_) ? wpie_success : wpie_json_parse_error;
    }

    int32_t folder_create::refusal_of(int32_t _status) const
    {
        return folder_detail::refusal_from(_status, {10006, 10001, 10002, 10003, 10004, 10005});
    }

    folder_delete::folder_delete(wim_packet_params _params, int32_t _folder_id) : folder_packet(std::move(_params)), folder_id_(_folder_id)
    {
    }

    int32_t folder_delete::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("folderId", folder_id_, doc.GetAllocator());
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t folder_delete::refusal_of(int32_t _status) const
    {
        return folder_detail::refusal_from(_status, {10006, 10009, 10007});
    }

    folder_rename::folder_rename(wim_packet_params _params, int32_t _folder_id, const std::string& _title)
        : folder_packet(std::move(_params)), folder_id_(_folder_id), title_(_title)
    {
    }

    int32_t folder_rename::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("folderId", folder_id_, a);
        params.AddMember("title", tools::records::make_string(title_, a), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t folder_rename::refusal_of(int32_t _status) const
    {
        return folder_detail::refusal_from(_status, {10006, 10001, 10009, 10008});
    }

    folders_reorder::folders_reorder(wim_packet_params _params, const std::vector<int32_t>& _order)
        : folder_packet(std::move(_params)), order_(_order)
    {
    }

    int32_t folders_reorder::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value order(rapidjson::kArrayType);
        order.Reserve(rapidjson::SizeType(order_.size()), a);
        for (const auto id : order_)
            order.PushBack(id, a);
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("newFolderIdsOrder", std::move(order), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t folders_reorder::refusal_of(int32_t _status) const
    {
        return folder_detail::refusal_from(_status, {10006, 10009, 10010});
    }

    folder_chats_modify::folder_chats_modify(wim_packet_params _params, const std::vector<std::string>& _add,
                                             const std::vector<std::string>& _remove, int32_t _folder_id)
        : folder_packet(std::move(_params)), add_(_add), remove_(_remove), folder_id_(_folder_id)
    {
    }

    int32_t folder_chats_modify::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        if (!add_.empty())
            params.AddMember("addChats", folder_detail::string_array(add_, a), a);
        if (!remove_.empty())
            params.AddMember("delChats", folder_detail::string_array(remove_, a), a);
        params.AddMember("folderId", folder_id_, a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t folder_chats_modify::refusal_of(int32_t _status) const
    {
        return folder_detail::refusal_from(_status, {10006, 10009, 10002, 10003, 10011, 10005, 10012, 10013});
    }

    folder_get_content::folder_get_content(wim_packet_params _params, int32_t _folder_id)
        : folder_packet(std::move(_params)), folder_id_(_folder_id)
    {
    }

    int32_t folder_get_content::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("folderId", folder_id_, doc.GetAllocator());
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t folder_get_content::parse_results(const rapidjson::Value& _results)
    {
        namespace records = tools::records;
        records::read_int(_results, "contentVersion", content_version_);
        if (!folder_detail::append_strings(_results, "chats", chats_))
            return wpie_json_parse_error;
        if (const auto persons = records::find(_results, "persons"))
        {
            if (!persons->IsArray())
                return wpie_json_parse_error;
            for (const auto& person : persons->GetArray())
            {
                if (!person.IsObject())
                    continue;
                QVariantMap names;
                names[QStringLiteral("friendly")] = folder_detail::qstring_of(person, "friendly");
                names[QStringLiteral("nick")] = folder_detail::qstring_of(person, "nick");
                names[QStringLiteral("firstName")] = folder_detail::qstring_of(person, "firstName");
                names[QStringLiteral("lastName")] = folder_detail::qstring_of(person, "lastName");
                persons_.insert(folder_detail::qstring_of(person, "sn"), names);
            }
        }
        if (!folder_detail::append_strings(_results, "pins", pins_))
            return wpie_json_parse_error;
        return wpie_success;
    }

    int32_t folder_get_content::refusal_of(int32_t _status) const
    {
        return folder_detail::refusal_from(_status, {10006, 10009, 10014});
    }

    folders_request::folders_request(wim_packet_params _params) : kestrum_packet(std::move(_params)) {}

    int32_t folders_request::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        doc.AddMember("params", rapidjson::Value(rapidjson::kObjectType), doc.GetAllocator());
        setup_json_request(doc, doc.GetAllocator(), _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    chat_pin_packet::chat_pin_packet(wim_packet_params _params, const std::string& _chat, bool _pin)
        : folder_packet(std::move(_params)), chat_(_chat), pin_(_pin)
    {
    }

    bool chat_pin_packet::is_status_ok() const
    {
        return get_status_code() == 20000 || get_status_code() == 40003;
    }

    int32_t chat_pin_packet::parse_results(const rapidjson::Value& _results)
    {
        tools::records::read_int(_results, "contentVersion", content_version_);
        tools::records::read_int(_results, "pinLimit", pin_limit_);
        return get_status_code() == 40003 ? int32_t(fe_pin_limit) : int32_t(wpie_success);
    }

    int32_t chat_pin_packet::on_empty_results()
    {
        const auto method = std::string(get_method());
        qWarning("Parse error: %s no 'results' key found", method.c_str());
        return wpie_success;
    }

    folder_pin_contact::folder_pin_contact(wim_packet_params _params, int32_t _folder_id, const std::string& _chat, bool _pin)
        : chat_pin_packet(std::move(_params), _chat, _pin), folder_id_(_folder_id)
    {
    }

    int32_t folder_pin_contact::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("folderId", folder_id_, a);
        params.AddMember("chat", tools::records::make_string(chat_, a), a);
        params.AddMember("pin", pin_, a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t folder_pin_contact::refusal_of(int32_t _status) const
    {
        return folder_detail::refusal_from(_status, {10006, 10009, 10021});
    }

    get_archived_chats::get_archived_chats(wim_packet_params _params) : kestrum_packet(std::move(_params)) {}

    int32_t get_archived_chats::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        setup_json_request(doc, doc.GetAllocator(), _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_archived_chats::parse_results(const rapidjson::Value& _results)
    {
        tools::records::read_int(_results, "contentVersion", content_version_);
        if (!folder_detail::append_strings(_results, "chats", chats_))
            return wpie_invalid_response;
        if (!folder_detail::append_strings(_results, "pins", pins_))
            return wpie_json_parse_error;
        return wpie_success;
    }

    edit_archived_chats::edit_archived_chats(wim_packet_params _params, std::vector<std::string> _add, std::vector<std::string> _remove)
        : folder_packet(std::move(_params)), add_(std::move(_add)), remove_(std::move(_remove))
    {
    }

    int32_t edit_archived_chats::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        if (!add_.empty())
            params.AddMember("addChats", folder_detail::string_array(add_, a), a);
        if (!remove_.empty())
            params.AddMember("delChats", folder_detail::string_array(remove_, a), a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t edit_archived_chats::parse_results(const rapidjson::Value& _results)
    {
        tools::records::read_int(_results, "contentVersion", content_version_);
        return wpie_success;
    }

    int32_t edit_archived_chats::refusal_of(int32_t _status) const
    {
        return folder_detail::refusal_from(_status, {0, 10015, 0, 0, 10016, 10017, 10018});
    }

    archive_pin_contact::archive_pin_contact(wim_packet_params _params, const std::string& _chat, bool _pin)
        : chat_pin_packet(std::move(_params), _chat, _pin)
    {
    }

    int32_t archive_pin_contact::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("chat", tools::records::make_string(chat_, a), a);
        params.AddMember("pin", pin_, a);
        setup_params_request(doc, std::move(params), _request);
        return wpie_success;
    }

    int32_t archive_pin_contact::refusal_of(int32_t _status) const
    {
        return folder_detail::refusal_from(_status, {10006, 0, 10021});
    }
} // namespace core::wim
