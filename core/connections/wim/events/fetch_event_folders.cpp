#include "fetch_event_folders.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_folders::fetch_event_folders() = default;

    fetch_event_folders::~fetch_event_folders() = default;

    int32_t fetch_event_folders::parse(const rapidjson::Value& _node_event_data)
    {
        const auto folders = tools::records::find(_node_event_data, "folders");
        if (!folders || !folders->IsArray())
            return 0;
        for (const auto& element : folders->GetArray())
        {
            folder_info folder;
            if (folder.unserialize(element) != 0)
                return 15;
            folders_.push_back(std::move(folder));
        }
        return 0;
    }

    void fetch_event_folders::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_folders(this, std::move(_on_complete));
    }
} // namespace core::wim
