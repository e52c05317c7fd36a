#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "core/tools/filesharing_id.h"

namespace core
{
    class coll_helper;
}

namespace core::stickers
{
    // The image size the GUI asks for.
    enum class sticker_size : int32_t
    {
        none = 0,
        small = 1,
        medium = 2,
        large = 3,
        xlarge = 4,
        xxlarge = 5,
    };

    // "small" .. "xxlarge"; empty for a size without a name.
    std::string_view size_name(sticker_size _size);
    // "path/small" .. "path/xxlarge"; empty for a size without a name.
    std::string_view size_path_key(sticker_size _size);

    // An animated sticker or icon: its file id is of the Lottie kind.
    bool is_lottie_id(std::string_view _file_id);

    // The sticker folder every path of the cache lies in; the cache sets it when it is made.
    void set_root(std::filesystem::path _root);
    std::filesystem::path get_root();

    // File id -> the emojis it is suggested for.
    using emoji_map = std::unordered_map<std::string, std::vector<std::string>>;

    struct sticker
    {
        // the sticker's number in its pack; no format sets it
        int32_t id = 0;
        tools::filesharing_id fs_id{std::string_view(), std::string_view()};
        std::vector<std::string> emojis;

        // A string value is the file id; the emojis come from _emojis. Always true.
        bool unserialize(const rapidjson::Value& _value, const emoji_map& _emojis);
        // "fileId" (required) and "emoji".
        bool unserialize_object(const rapidjson::Value& _value);
    };

    class set
    {
    public:
        // A pack of the metadata or the showcase; false without an integer "id".
        bool unserialize(const rapidjson::Value& _value, const emoji_map& _emojis);
        // One pack's details ("stickers/pack/info"); false without an integer "id".
        bool unserialize_pack_info(const rapidjson::Value& _value);
        // Appends the stickers of the array _member: a string is a file id, an object needs "fileId"
        // and may list "emoji". False when there is no such array.
        bool unserialize_stickers(const rapidjson::Value& _set, const char* _member);
        // A non-empty source id goes to every sticker.
        void set_source_id(std::string_view _source_id);
        // One pack for the GUI; the icon path only with a size name and only when the file exists.
        void serialize(coll_helper& _coll, std::optional<std::string_view> _icon_size) const;

        std::filesystem::path get_icon_path(std::string_view _size_name) const;
        std::string get_icon_url(std::string_view _size_name) const;

        int32_t get_id() const { return id_; }
        const std::string& get_store_id() const { return store_id_; }
        const std::string& get_name() const { return name_; }
        const std::string& get_description() const { return description_; }
        const sticker& get_icon() const { return icon_; }
        bool is_animated() const { return animated_ == 1; }
        bool is_purchased() const { return purchased_; }
        void set_purchased(bool _purchased) { purchased_ = _purchased; }
        const std::vector<std::shared_ptr<sticker>>& get_stickers() const { return stickers_; }

    private:
        int32_t id_ = -1;
        std::string store_id_;
        std::string name_;
        std::string description_;
        sticker icon_;
        int32_t animated_ = 0;
        bool purchased_ = false;
        std::vector<std::shared_ptr<sticker>> stickers_;
    };

    // A sticker or icon download the cache has queued or handed out.
    struct download_task
    {
        std::string source_url;
        // "stikersGetSticker", "stikersBigIcon" or "stikersMeta"
        std::string endpoint;
        std::filesystem::path destination;
        int32_t set_id = 0;
        // -1 for pack icons
        int32_t sticker_id = 0;
        sticker_size size = sticker_size::none;
        tools::filesharing_id fs_id{std::string_view(), std::string_view()};
        bool lottie = false;
        // 1 for the icons of the user's packs
        int32_t pack_icon = 0;

        // Same size, and the same sticker: by pack and number when the request names a pack (id above
        // 0), or by file-sharing id when it names a file.
        bool is_for(int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, sticker_size _size) const;
    };

    // The last path segment of a URL, without trailing "/" and query; empty when there is none.
    std::string file_id_from_url(std::string_view _url);
} // namespace core::stickers
