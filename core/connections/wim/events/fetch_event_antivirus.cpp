#include "fetch_event_antivirus.h"

#include "core/connections/wim/file_hash.h"
#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_antivirus::fetch_event_antivirus() = default;

    fetch_event_antivirus::~fetch_event_antivirus() = default;

    int32_t fetch_event_antivirus::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        std::string state;
        if (!read_string(_node_event_data, "fileState", state))
            return 15;
        check_result_ = antivirus::result_from_string(state);

        std::string hash;
        if (!read_string(_node_event_data, "fileHash", hash))
            return 15;
        auto [file_id, source_id] = split_file_hash(hash);
        file_id_ = tools::filesharing_id(file_id, source_id.value_or(std::string()));
        return 0;
    }

    void fetch_event_antivirus::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_antivirus(this, std::move(_on_complete));
    }
} // namespace core::wim
