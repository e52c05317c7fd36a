#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/stickers/sticker_set.h"
#include "core/stickers/suggests.h"

namespace core
{
    class coll_helper;
    namespace tools
    {
        class binary_stream;
    }
} // namespace core

namespace core::stickers
{
    // The account's sticker packs, their metadata file and the queue of sticker downloads. Used on the
    // "stickers" thread only, so it takes no locks.
    class cache
    {
    public:
        explicit cache(std::filesystem::path _root);
        virtual ~cache();

        // Reads "meta.js" and "etag"; 0, or -1 when "meta.js" is missing or not accepted.
        int32_t load_meta_from_local(std::string& _etag);
        // The service's pack metadata; false unless its status code is 20000.
        bool parse(tools::binary_stream& _data, bool _insitu);
        // The store's showcase; false unless the showcase was read.
        bool parse_store(tools::binary_stream& _data);
        bool save_meta(tools::binary_stream& _data);
        // An empty etag deletes the "etag" file; false only when a non-empty one was not written.
        bool set_etag(std::string _etag);
        std::string get_etag() const { return etag_; }
        std::shared_ptr<set> find_set(int32_t _set_id) const;

        void serialize_meta(coll_helper& _coll, std::string_view _icon_size) const;
        void serialize_store(coll_helper& _coll) const;
        void serialize_suggests(coll_helper& _coll) const;

        // Download queue. _path is left empty when a task for the item exists already.
        void get_sticker(int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, sticker_size _size,
                         std::filesystem::path& _path);
        void get_set_big_icon(int32_t _set_id, std::filesystem::path& _path);
        void clean_set_big_icon(int32_t _set_id);
        int32_t make_set_icons_download_tasks(std::string_view _size_name);
        std::vector<download_task> take_download_tasks();
        int32_t remove_task(const download_task& _task);
        int32_t cancel_download_stickers(const std::vector<tools::filesharing_id>& _fs_ids, sticker_size _size);

        static std::filesystem::path get_sticker_path(int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id,
                                                      sticker_size _size);
        static std::string get_sticker_url(int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, sticker_size _size);

        const std::vector<std::shared_ptr<set>>& get_my_sets() const { return my_sets_; }
        const std::vector<std::shared_ptr<set>>& get_store_sets() const { return store_sets_; }
        const std::list<download_task>& get_pending() const { return pending_; }
        const std::list<download_task>& get_in_progress() const { return in_progress_; }

    private:
        std::string etag_;
        std::vector<std::shared_ptr<set>> my_sets_;
        std::vector<std::shared_ptr<set>> store_sets_;
        std::list<download_task> pending_;
        std::list<download_task> in_progress_;
        std::unique_ptr<suggests> suggests_;
    };
} // namespace core::stickers
