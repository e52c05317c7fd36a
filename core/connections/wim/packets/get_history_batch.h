#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "get_history.h"

namespace core::wim
{
    // Several windows of one chat in one call: one message per id, or a context around one id.
    struct get_history_batch_params
    {
        std::string aimid;
        // in context mode only the first is used
        std::vector<int64_t> ids;
        std::string patch_version;
        int32_t count_before = 0;
        int32_t count_after = 0;
        // not sent
        int64_t seq = 0;
        bool context = false;

        get_history_batch_params(std::string _aimid, std::vector<int64_t> _ids, std::string _patch_version)
            : aimid(std::move(_aimid)), ids(std::move(_ids)), patch_version(std::move(_patch_version))
        {
        }

        get_history_batch_params(std::string _aimid, std::string _patch_version, int64_t _id, int32_t _count_before, int32_t _count_after,
                                 int64_t _seq)
            : aimid(std::move(_aimid)), ids{_id}, patch_version(std::move(_patch_version)), count_before(_count_before),
              count_after(_count_after), seq(_seq), context(true)
        {
        }
    };

    // Windows of one chat's history in one call ("getHistoryBatch").
    class get_history_batch : public kestrum_packet, public persons_packet
    {
    public:
        get_history_batch(wim_packet_params _params, const get_history_batch_params& _batch, std::string _locale);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getHistoryBatch"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 2; }

        const archive::persons_map& get_persons() const override { return answer_.persons; }

        const get_history_batch_params& get_request_params() const { return params_; }
        const std::shared_ptr<archive::history_block>& get_messages() const { return answer_.messages; }
        const std::shared_ptr<archive::dlg_state>& get_dlg_state() const { return answer_.dlg_state; }
        const std::vector<history_patch>& get_patches() const { return answer_.patches; }
        bool get_unpinned() const { return answer_.unpinned; }

    private:
        get_history_batch_params params_;
        std::string locale_;
        history_answer answer_;
    };
} // namespace core::wim
