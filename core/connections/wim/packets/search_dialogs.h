#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"
#include "core/search/search_dialog_results.h"

namespace core::archive
{
    class thread_parent_topic;
}

namespace core::wim
{
    // What the service's message searches share: a page is asked for either by keyword or by a
    // cursor of an earlier answer, and the hits arrive grouped by dialog.
    class message_search_packet : public kestrum_packet, public persons_packet
    {
    public:
        message_search_packet(wim_packet_params _params, std::string_view _keyword, std::string_view _contact, std::string_view _cursor);

        // The logged request masks the keyword.
        void set_hide_keyword(bool _hide) { hide_keyword_ = _hide; }

        const search::search_dialog_results& get_results() const { return results_; }
        const archive::persons_map& get_persons() const override { return persons_; }

    protected:
        // "params": the cursor alone under _cursor_key, or the contact as "sn" (when _with_sn) and
        // the keyword's filter; then "pagesize".
        void setup_search_request(const std::shared_ptr<http_request_simple>& _request, const char* _cursor_key, bool _with_sn,
                                  int32_t _page_size);
        // The paging keys, the histogram and the request's keyword and contact.
        void read_page(const rapidjson::Value& _results, const char* _cursor_key, const char* _count_key);
        // The "dialogs" array; result 5 when it or a dialog's "entries" is not an array.
        int32_t read_dialogs(const rapidjson::Value& _results);
        // The hits of one dialog; false when a hit with highlights has no "message" object.
        bool read_entries(const rapidjson::Value& _entries, const std::string& _contact, const std::string& _cursor,
                          int32_t _contact_entry_count, const archive::thread_parent_topic* _parent);
        void read_persons(const rapidjson::Value& _results);

        const std::string keyword_;
        const std::string contact_;
        const std::string cursor_;

    private:
        bool hide_keyword_ = false;
        search::search_dialog_results results_;
        archive::persons_map persons_;
    };

    // Messages that contain a keyword in all dialogs ("searchAllDialogs"), in one dialog
    // ("searchOneDialog") or in the threads feed ("searchThreadsFeed").
    class search_dialogs : public message_search_packet
    {
    public:
        // The contact that names the threads feed.
        static constexpr std::string_view threads_feed = "~threads~";

        search_dialogs(wim_packet_params _params, std::string_view _keyword, std::string_view _contact, std::string_view _cursor);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override;
        int32_t get_min_api_version() const override;

    private:
        bool is_one_dialog() const { return !contact_.empty() && contact_ != threads_feed; }
    };
} // namespace core::wim
