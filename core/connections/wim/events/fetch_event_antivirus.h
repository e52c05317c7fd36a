#pragma once

#include <memory>

#include "common.shared/antivirus_check.h"
#include "core/tools/filesharing_id.h"
#include "fetch_event.h"

namespace core::wim
{
    // "antivirus": the result of the antivirus check of a shared file.
    class fetch_event_antivirus : public fetch_event
    {
    public:
        fetch_event_antivirus();
        ~fetch_event_antivirus() override;

        // 15 when "fileState" or "fileHash" is missing or no string; a state read stays.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        enum antivirus::check::result get_check_result() const { return check_result_; }
        const tools::filesharing_id& get_file_id() const { return file_id_; }

    private:
        enum antivirus::check::result check_result_ = antivirus::check::result::unchecked;
        tools::filesharing_id file_id_{{}, {}};
    };
} // namespace core::wim
