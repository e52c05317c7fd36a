#include "gui_result_completions.h"

#include <system_error>

#include <QtGlobal>

#include "core/core.h"

namespace core::wim::gui_results
{
    void post(std::string_view _name, int64_t _seq, const std::function<void(coll_helper&)>& _fill)
    {
        if (!g_core)
            return;
        coll_helper c(g_core->create_collection(), true);
        if (!c.get())
            return;
        _fill(c);
        g_core->post_message_to_gui(_name, _seq, c.get());
    }

    void post(std::string_view _name, int64_t _seq)
    {
        if (g_core)
            g_core->post_message_to_gui(_name, _seq, nullptr);
    }

    void post_ready(std::string_view _name, int64_t _seq, coll_helper& _coll)
    {
        if (g_core)
            g_core->post_message_to_gui(_name, _seq, _coll.get());
    }

    void add_messages_array(coll_helper& _coll, std::string_view _name, const archive::history_block& _messages, int64_t _time_offset)
    {
        auto array = _coll.get()->create_array();
        array->reserve(int32_t(_messages.size()));
        for (const auto& message : _messages)
        {
            coll_helper item(_coll.get()->create_collection(), true);
            message->serialize(item.get(), _time_offset);
            auto value = _coll.get()->create_value();
            value->set_as_collection(item.get());
            array->push_back(value);
            value->release();
        }
        _coll.set_value_as_array(_name, array);
        array->release();
    }

    void log_holes_start(const std::string& _contact)
    {
        qInfo("start download_holes for %s", _contact.c_str());
    }

    int32_t nick_check_error(int32_t _result)
    {
        switch (_result)
        {
        case 0:
            return 0;
        case 9000:
            return 2;
        case 9001:
            return 3;
        case 9002:
            return 4;
        default:
            return 1;
        }
    }

    std::string_view sticker_path_key(int32_t _size)
    {
        switch (_size)
        {
        case 1:
            return "path/small";
        case 2:
            return "path/medium";
        case 3:
            return "path/large";
        case 4:
            return "path/xlarge";
        case 5:
            return "path/xxlarge";
        default:
            return {};
        }
    }

    std::string_view mailbox_message_name(int32_t _kind)
    {
        switch (_kind)
        {
        case 0:
            return "mailboxes/status";
        case 1:
            return "mailboxes/new";
        default:
            return {};
        }
    }

    bool file_exists(const std::filesystem::path& _path)
    {
        std::error_code ec;
        return !_path.empty() && std::filesystem::is_regular_file(_path, ec);
    }
} // namespace core::wim::gui_results
