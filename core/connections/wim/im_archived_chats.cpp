// The service's archive of chats put aside, and the one-time offer of the old local list.

#include "im.h"

#include "contacts_cache.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "packets/folder_requests.h"
#include "wim_im.h"

namespace core::wim
{
    namespace archived_detail
    {
        void add_string_array(coll_helper& _coll, std::string_view _name, const std::vector<std::string>& _texts)
        {
            auto* array = _coll.get()->create_array();
            array->reserve(int32_t(_texts.size()));
            for (const auto& text : _texts)
            {
                auto* value = _coll.get()->create_value();
                value->set_as_string(text.data(), int32_t(text.size()));
                array->push_back(value);
                value->release();
            }
            _coll.set_value_as_array(_name, array);
            array->release();
        }
    } // namespace archived_detail

    void im::get_archived_chats(int64_t _seq)
    {
        auto packet = std::make_shared<wim::get_archived_chats>(build_packet_params());
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self || !g_core)
                return;
            coll_helper coll(g_core->create_collection(), true);
            if (_result != 0)
            {
                coll.set_value_as_int("error", _result);
            }
            else
            {
                archived_detail::add_string_array(coll, "ids", packet->get_chats());
                archived_detail::add_string_array(coll, "pins", packet->get_pins());
                coll.set_value_as_int("contentVersion", packet->get_content_version());
            }
            self->post_to_gui("archived_chats/get/result", _seq, coll);
        };
    }

    void im::edit_archived_chats(int64_t _seq, std::vector<std::string> _add_ids, std::vector<std::string> _del_ids)
    {
        auto packet = std::make_shared<wim::edit_archived_chats>(build_packet_params(), _add_ids, _del_ids);
        // the GUI hears back the ids it asked for, not the service's lists
        post_packet(packet)->on_result =
            [weak = weak_self(), packet, _seq, add = std::move(_add_ids), del = std::move(_del_ids)](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self || !g_core)
                return;
            coll_helper coll(g_core->create_collection(), true);
            if (_result != 0)
            {
                coll.set_value_as_int("error", _result);
            }
            else
            {
                coll.set_value_as_int("contentVersion", packet->get_content_version());
                archived_detail::add_string_array(coll, "addChats", add);
                archived_detail::add_string_array(coll, "delChats", del);
            }
            self->post_to_gui("archived_chats/edit/result", _seq, coll);
        };
    }

    void im::migrate_unimportant_chats()
    {
        auto loaded = std::make_shared<contacts_cache>("favorites");
        auto file = get_unimportant_path();
        async_tasks_
            ->run_async_function(
                [weak = weak_self(), file, loaded]() -> int32_t
                {
                    if (weak.expired())
                        return 1;
                    return load_from_disk(file, loaded);
                },
                "migrate_unimportant")
            ->on_result = [weak = weak_self(), file, loaded](int32_t)
        {
            // a missing or unreadable file leaves the list empty: nothing to offer
            const auto self = weak.lock();
            if (!self || !g_core || loaded->get_contacts().empty())
                return;
            std::vector<std::string> ids;
            for (const auto& contact : loaded->get_contacts())
                ids.push_back(contact.aimid);
            coll_helper coll(g_core->create_collection(), true);
            archived_detail::add_string_array(coll, "unimportant", ids);
            const auto name = file.u8string();
            if (!name.empty())
                coll.set_value_as_string("unimportant_file_name", name);
            self->post_to_gui("migrate_unimportant", 0, coll);
        };
    }
} // namespace core::wim
