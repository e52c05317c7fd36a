#pragma once

#include <memory>

#include "core/connections/wim/wim_contactlist_cache.h"
#include "fetch_event.h"

namespace core::wim
{
    // "buddylist": the whole contact list.
    class fetch_event_buddy_list : public fetch_event
    {
    public:
        fetch_event_buddy_list();
        ~fetch_event_buddy_list() override;

        // A new list each time; the list reader's result.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        // Null until parsed.
        std::shared_ptr<contactlist> get_contactlist() const { return cl_; }

    private:
        std::shared_ptr<contactlist> cl_;
    };
} // namespace core::wim
