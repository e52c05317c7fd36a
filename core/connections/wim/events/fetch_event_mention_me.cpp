#include "fetch_event_mention_me.h"

#include "core/archive/person_lookup.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_mention_me::fetch_event_mention_me()
        : message_(std::make_shared<archive::history_message>()), persons_(std::make_shared<archive::persons_map::element_type>())
    {
    }

    fetch_event_mention_me::~fetch_event_mention_me() = default;

    int32_t fetch_event_mention_me::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        if (!read_string(_node_event_data, "sn", aimid_))
            return 15;
        const auto message = find(_node_event_data, "message");
        if (!message || !message->IsObject())
            return 15;

        auto msg = std::make_shared<archive::history_message>();
        const auto result = msg->unserialize(*message, aimid_);
        message_ = std::move(msg);
        persons_ = parse_persons(_node_event_data);

        auto mentions = message_->get_mentions();
        for (auto& [id, friendly] : mentions)
        {
            if (const auto p = archive::detail::find_person(persons_, id))
                friendly = p->friendly;
        }
        message_->set_mentions(std::move(mentions));
        return result == 0 ? 0 : 15;
    }

    void fetch_event_mention_me::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_mention_me(this, std::move(_on_complete));
    }
} // namespace core::wim
