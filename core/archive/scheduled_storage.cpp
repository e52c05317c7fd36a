#include "scheduled_storage.h"

#include "common.shared/log_categories.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "storage.h"

namespace core::archive
{
    namespace scheduled_state_tags
    {
        constexpr uint32_t version_tag = 1;
        constexpr uint32_t queued_count_tag = 2;
        constexpr uint32_t messages_tag = 3;
        constexpr uint32_t message_count_tag = 4;
    } // namespace scheduled_state_tags

    void scheduled_state::serialize(tools::binary_stream& _out) const
    {
        using namespace scheduled_state_tags;
        tools::tlvpack pack;
        pack.push_child(tools::tlv(version_tag, history_version));
        pack.push_child(tools::tlv(queued_count_tag, queued_messages_count));
        pack.push_child(tools::tlv(message_count_tag, uint32_t(messages.size())));
        if (!messages.empty())
        {
            tools::tlvpack list;
            for (size_t i = 0; i < messages.size(); ++i)
            {
                tools::binary_stream message;
                messages[i]->serialize(message);
                list.push_child(tools::tlv(uint32_t(i), message));
            }
            pack.push_child(tools::tlv(messages_tag, list));
        }
        pack.serialize(_out);
    }

    void scheduled_state::unserialize(tools::binary_stream& _in)
    {
        using namespace scheduled_state_tags;
        tools::tlvpack pack;
        if (!pack.unserialize(_in))
        {
            qCCritical(lcScheduled, "failed to deserialize pack");
            return;
        }
        auto version = pack.get_item(version_tag);
        auto count = pack.get_item(queued_count_tag);
        auto number = pack.get_item(message_count_tag);
        if (!version || !count || !number)
        {
            qCCritical(lcScheduled, "failed to get pack items");
            return;
        }

        history_version = version->get_value_string();
        queued_messages_count = count->get_value<uint32_t>();
        messages.clear();
        const auto n = number->get_value<uint32_t>();
        if (n == 0)
            return;

        auto list_item = pack.get_item(messages_tag);
        if (!list_item)
        {
            qCCritical(lcScheduled, "failed to get messages from pack");
            return;
        }
        // The count comes from the file: reserve no more than the records could hold.
        auto list = list_item->get_value_pack();
        messages.reserve(std::min<size_t>(n, list.size()));
        for (uint32_t i = 0; i < n; ++i)
        {
            auto record = list.get_item(i);
            if (!record)
            {
                qCCritical(lcScheduled, "failed to get message %d", int(i));
                return;
            }
            auto stream = record->get_value_stream();
            auto message = std::make_shared<history_message>();
            if (message->unserialize(stream) != 0)
            {
                qCCritical(lcScheduled, "failed to deserialize message %d", int(i));
                return;
            }
            messages.push_back(std::move(message));
        }
    }

    scheduled_state load_scheduled_state(const std::filesystem::path& _file_name)
    {
        scheduled_state state;
        tools::binary_stream data;
        if (storage::load_from_file(_file_name, data, encryption_mode::master_key_if_enabled, std::string()))
            state.unserialize(data);
        return state;
    }

    void save_scheduled_state(const std::filesystem::path& _file_name, const scheduled_state& _state)
    {
        tools::binary_stream data;
        _state.serialize(data);
        storage::save_to_file(_file_name, data, encryption_mode::master_key_if_enabled, std::string());
    }
} // namespace core::archive
