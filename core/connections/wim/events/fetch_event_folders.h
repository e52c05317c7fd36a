#pragma once

#include <memory>
#include <vector>

#include "core/connections/wim/folder_info.h"
#include "fetch_event.h"

namespace core::wim
{
    // "folders": the user's chat folders.
    class fetch_event_folders : public fetch_event
    {
    public:
        fetch_event_folders();
        ~fetch_event_folders() override;

        // 15 at the first element that is no folder (those before it stay); 0 otherwise, also
        // without "folders".
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::vector<folder_info>& get_folders() const { return folders_; }

    private:
        std::vector<folder_info> folders_;
    };
} // namespace core::wim
