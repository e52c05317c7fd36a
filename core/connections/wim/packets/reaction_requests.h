#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/reactions.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // The reaction summaries of some messages of one chat ("reaction/get").
    class get_reaction : public kestrum_packet
    {
    public:
        get_reaction(wim_packet_params _params, const std::string& _chat_id, const std::vector<int64_t>& _msg_ids);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "reaction/get"; }
        int32_t get_min_api_version() const override { return 71; }

        // Null until an answer with results was read.
        std::shared_ptr<archive::reactions_vector> get_result() const { return result_; }

    private:
        std::string chat_id_;
        std::vector<int64_t> msg_ids_;
        std::shared_ptr<archive::reactions_vector> result_;
    };

    // Sets the user's own reaction on a message ("reaction/add").
    class add_reaction : public kestrum_packet
    {
    public:
        add_reaction(wim_packet_params _params, int64_t _msg_id, const std::string& _chat_id, const std::string& _reaction,
                     const std::vector<std::string>& _reactions);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "reaction/add"; }
        int32_t get_min_api_version() const override { return 71; }

        const archive::reactions_data& get_result() const { return result_; }
        // The session drops such a refusal without telling the GUI.
        bool status_is_40300() const { return get_status_code() == 40300; }

    private:
        int64_t msg_id_;
        std::string chat_id_;
        std::string reaction_;
        std::vector<std::string> reactions_;
        archive::reactions_data result_;
    };

    // Takes the user's reaction off a message ("reaction/remove").
    class remove_reaction : public kestrum_packet
    {
    public:
        remove_reaction(wim_packet_params _params, int64_t _msg_id, const std::string& _chat_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "reaction/remove"; }
        int32_t get_min_api_version() const override { return 71; }

    private:
        int64_t msg_id_;
        std::string chat_id_;
    };

    struct reactions_list_item
    {
        std::string user;
        std::string reaction;
        int64_t time = 0;
    };

    // One page of who reacted to a message with what.
    struct reactions_list
    {
        bool exhausted = false;
        std::string newest;
        std::string oldest;
        std::vector<reactions_list_item> reactions;
        archive::persons_map persons;

        int32_t unserialize(const rapidjson::Value& _results);
        void serialize(coll_helper _coll) const;
    };

    // Pages through the reactions on one message ("reaction/list").
    class list_reaction : public kestrum_packet
    {
    public:
        list_reaction(wim_packet_params _params, int64_t _msg_id, const std::string& _chat_id, const std::string& _reaction,
                      const std::string& _newer_than, const std::string& _older_than, int64_t _limit);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "reaction/list"; }
        int32_t get_min_api_version() const override { return 71; }

        const reactions_list& get_result() const { return result_; }

    private:
        int64_t msg_id_;
        std::string chat_id_;
        std::string reaction_;
        std::string newer_than_;
        std::string older_than_;
        int64_t limit_;
        reactions_list result_;
    };
} // namespace core::wim
