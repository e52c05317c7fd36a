#include "fetch_event_draft.h"

#include "core/connections/wim/kestrum_packet.h"
#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_draft::fetch_event_draft() = default;

    fetch_event_draft::~fetch_event_draft() = default;

    int32_t fetch_event_draft::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        read_string(_node_event_data, "sn", contact_);

        const auto persons = parse_persons(_node_event_data);
        persons_ = *persons;
        if (const auto it = persons_.find(contact_); it != persons_.end())
            friendly_ = it->second.friendly;

        if (const auto topic_node = find(_node_event_data, "parentTopic"))
        {
            archive::thread_parent_topic topic;
            if (topic.unserialize(*topic_node))
                parent_topic_ = std::move(topic);
        }

        return draft_.unserialize(_node_event_data, persons, contact_);
    }

    void fetch_event_draft::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_draft(this, std::move(_on_complete));
    }
} // namespace core::wim
