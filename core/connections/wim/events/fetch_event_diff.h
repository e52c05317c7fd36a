#pragma once

#include <memory>
#include <map>
#include <string>

#include "core/connections/wim/wim_contactlist_cache.h"
#include "fetch_event.h"
#include "core/connections/wim/persons_packet.h"

namespace core::wim
{
    // "diff": changes of the contact list by change type, with the persons of all of them.
    class fetch_event_diff : public fetch_event, public persons_packet
    {
    public:
        fetch_event_diff();
        ~fetch_event_diff() override;

        // 15 when the value is no array or a reader throws; the first list of a type and the first
        // record of a person stay.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
        const archive::persons_map& get_persons() const override { return persons_; }

        // Change type ("created", "updated", "deleted") -> the contacts it concerns; never null.
        const std::shared_ptr<std::map<std::string, std::shared_ptr<contactlist>>>& get_diff() const { return diff_; }

    private:
        std::shared_ptr<std::map<std::string, std::shared_ptr<contactlist>>> diff_;
        archive::persons_map persons_;
    };
} // namespace core::wim
