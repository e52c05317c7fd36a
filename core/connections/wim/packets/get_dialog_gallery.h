#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/archive/gallery_entry_id.h"
#include "core/archive/gallery_storage.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // A "getEntryGallery" answer for one chat, read into the archive's gallery record.
    class gallery_answer
    {
    public:
        explicit gallery_answer(std::string _aimid) : aimid_(std::move(_aimid)) {}

        // The user's own entries are told apart by this login; set before parsing.
        void set_my_aimid(std::string _my_aimid) { my_aimid_ = std::move(_my_aimid); }
        // 0, or 1 without a "galleryState" object; the patch list only when _with_patch.
        int32_t unserialize(const rapidjson::Value& _results, bool _with_patch);

        const std::string& get_aimid() const { return aimid_; }
        const std::string& get_my_aimid() const { return my_aimid_; }
        // Empty until an answer was read.
        const std::optional<archive::gallery_storage>& get_gallery() const { return gallery_; }

    private:
        std::string aimid_;
        std::string my_aimid_;
        std::optional<archive::gallery_storage> gallery_;
    };

    // One page of a chat's media gallery, backwards from an entry (or the newest) towards an
    // optional stop entry, with the gallery's state ("getEntryGallery").
    class get_dialog_gallery : public kestrum_packet
    {
    public:
        get_dialog_gallery(wim_packet_params _params, std::string _aimid, std::string _patch_version, archive::gallery_entry_id _from,
                           archive::gallery_entry_id _till, int32_t _count, bool _with_patch);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getEntryGallery"; }
        int32_t get_min_api_version() const override { return first_api_version(); }
        int32_t get_priority() const override { return 2; }

        const gallery_answer& get_result() const { return result_; }

    private:
        std::string aimid_;
        std::string patch_version_;
        archive::gallery_entry_id from_;
        archive::gallery_entry_id till_;
        int32_t count_;
        bool with_patch_;
        gallery_answer result_;
    };
} // namespace core::wim
