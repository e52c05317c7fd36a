#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive/dlg_state.h"
#include "core/archive/history_message.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"
#include "core/connections/wim/wim_history.h"

namespace core::wim
{
    // One window of a chat's history as the session asks for it.
    struct get_history_params
    {
        std::string aimid;
        // sent only when greater than 0
        int64_t till_msg_id = -1;
        int64_t from_msg_id = -1;
        // the GUI request the session answers; not sent
        int64_t seq = 0;
        // negative: backwards from from_msg_id, and the answer is read from its end
        int32_t count = 0;
        std::string patch_version;
        // for the session's completion only; not sent
        bool init = false;
        bool from_deleted = false;
        bool from_editing = false;
        bool from_search = false;
        // refreshes known messages; a reload after the chat's history patch version changed
        bool updated = false;
        bool patched = false;

        get_history_params() = default;
        get_history_params(std::string _aimid, int64_t _from_msg_id, int64_t _till_msg_id, int32_t _count, std::string _patch_version,
                           int64_t _seq = 0)
            : aimid(std::move(_aimid)), till_msg_id(_till_msg_id), from_msg_id(_from_msg_id), seq(_seq), count(_count),
              patch_version(std::move(_patch_version))
        {
        }
    };

    // What the two history requests read from an answer besides the messages themselves.
    struct history_answer
    {
        std::shared_ptr<archive::history_block> messages = std::make_shared<archive::history_block>();
        std::shared_ptr<archive::dlg_state> dlg_state = std::make_shared<archive::dlg_state>();
        std::vector<history_patch> patches;
        archive::persons_map persons = std::make_shared<archive::persons_map::element_type>();
        bool unpinned = false;

        // The dialog fields, patches, persons and heads of "results"; "olderMsgId" into _older_msgid
        // when it is given.
        void read_head(const rapidjson::Value& _results, std::string_view _aimid, int64_t* _older_msgid);
        // After the messages: the chat's own name, the pinned message, the flags, the last message and
        // the patch messages.
        void read_tail(const rapidjson::Value& _results, std::string_view _aimid);
    };

    // A window of a chat's history with its dialog state, patches and persons ("getHistory").
    class get_history : public kestrum_packet, public persons_packet
    {
    public:
        get_history(wim_packet_params _params, const get_history_params& _history, const std::string& _locale);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getHistory"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 2; }

        const archive::persons_map& get_persons() const override { return answer_.persons; }

        const get_history_params& get_request_params() const { return params_; }
        int64_t get_older_msgid() const { return older_msgid_; }
        const std::shared_ptr<archive::history_block>& get_messages() const { return answer_.messages; }
        const std::shared_ptr<archive::dlg_state>& get_dlg_state() const { return answer_.dlg_state; }
        const std::vector<history_patch>& get_patches() const { return answer_.patches; }
        bool get_unpinned() const { return answer_.unpinned; }

    private:
        get_history_params params_;
        std::string locale_;
        int64_t older_msgid_ = -1;
        history_answer answer_;
    };

    // Masks the session id and, unless full logging is on, the message contents of a history request.
    void set_history_log_filter(http_request_simple& _request, bool _full_log);
} // namespace core::wim
