#include "cache.h"

#include <algorithm>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "core/configuration/url_config.h"
#include "core/features.h"
#include "core/tools/binary_stream.h"
#include "core/tools/path_escape.h"
#include "core/tools/record_helpers.h"

namespace core::stickers
{
    using namespace core::tools::records;

    namespace cache_detail
    {
        constexpr int32_t status_ok = 20000;
        constexpr size_t parse_stack = 1024;

        // Parses the unread bytes, which count as read afterwards; false on a syntax error.
        bool parse_json(tools::binary_stream& _data, bool _insitu, rapidjson::Document& _doc)
        {
            const auto bytes = _data.read_available();
            if (_insitu && !bytes.empty() && bytes.back() == '\0')
                _doc.ParseInsitu(const_cast<char*>(bytes.data()));
            else
                _doc.Parse(bytes.data(), bytes.size());
            _data.read_bytes(_data.available());
            return !_doc.HasParseError();
        }

        // The "result" object of an answer whose status code is 20000; null otherwise.
        const rapidjson::Value* accepted_result(const rapidjson::Document& _doc, bool& _accepted)
        {
            _accepted = false;
            if (!_doc.IsObject())
                return nullptr;
            const auto status = find(_doc, "status");
            if (!status || !status->IsObject())
                return nullptr;
            const auto code = find(*status, "code");
            if (!code || !code->IsInt() || code->GetInt() != status_ok)
                return nullptr;
            _accepted = true;
            const auto result = find(_doc, "result");
            return result && result->IsObject() ? result : nullptr;
        }

        std::vector<std::shared_ptr<set>> read_sets(const rapidjson::Value& _array, const emoji_map& _emojis)
        {
            std::vector<std::shared_ptr<set>> sets;
            sets.reserve(_array.Size());
            for (const auto& element : _array.GetArray())
            {
                auto s = std::make_shared<set>();
                if (s->unserialize(element, _emojis))
                    sets.push_back(std::move(s));
            }
            return sets;
        }

        void serialize_sets(coll_helper& _coll, const std::vector<std::shared_ptr<set>>& _sets, std::optional<std::string_view> _icon_size)
        {
            if (_sets.empty())
                return;
            std::vector<coll_helper> items;
            items.reserve(_sets.size());
            for (const auto& s : _sets)
            {
                auto item = make_child(_coll);
                s->serialize(item, _icon_size);
                items.push_back(std::move(item));
            }
            add_collection_array(_coll, "sets", items);
        }

        bool file_exists(const std::filesystem::path& _path)
        {
            std::error_code ec;
            return std::filesystem::exists(_path, ec);
        }

        bool is_pack_icon_task(const download_task& _task, int32_t _set_id)
        {
            return _task.set_id == _set_id && _task.sticker_id == -1 && _task.fs_id.file_id.empty();
        }

        // Moves the first pending task that _match accepts to the front; false when there is none.
        template <class Match> bool raise_pending(std::list<download_task>& _pending, Match _match)
        {
            const auto it = std::find_if(_pending.begin(), _pending.end(), _match);
            if (it == _pending.end())
                return false;
            _pending.splice(_pending.begin(), _pending, it);
            return true;
        }

        void remove_first_with_url(std::list<download_task>& _tasks, const std::string& _url)
        {
            const auto it = std::find_if(_tasks.begin(), _tasks.end(), [&_url](const download_task& _t) { return _t.source_url == _url; });
            if (it != _tasks.end())
                _tasks.erase(it);
        }
    } // namespace cache_detail

    cache::cache(std::filesystem::path _root) : suggests_(std::make_unique<suggests>())
    {
        set_root(std::move(_root));
    }

    cache::~cache() = default;

    int32_t cache::load_meta_from_local(std::string& _etag)
    {
        const auto root = get_root();
        tools::binary_stream data;
        if (!data.load_from_file(root / "meta.js"))
            return -1;
        // a terminator for the in-place parse
        data.write("\0\0\0\0", 4);
        if (!parse(data, true))
            return -1;

        tools::binary_stream etag;
        if (etag.load_from_file(root / "etag") && etag.available() > 0)
        {
            etag_ = std::string(etag.read_available());
            _etag = etag_;
        }
        return 0;
    }

    bool cache::parse(tools::binary_stream& _data, bool _insitu)
    {
        rapidjson::Document doc(nullptr, cache_detail::parse_stack);
        if (!cache_detail::parse_json(_data, _insitu, doc))
            return false;
        bool accepted = false;
        const auto result = cache_detail::accepted_result(doc, accepted);
        if (!accepted)
            return false;
        const auto packs = result ? find(*result, "sticker_packs") : nullptr;
        if (!packs || !packs->IsArray())
            return true;

        suggests_->unserialize(*result);
        emoji_map emojis;
        for (const auto& entry : suggests_->get_suggests())
        {
            for (const auto& ref : entry.stickers)
            {
                if (ref.type == suggests::match_type::emoji)
                    emojis[ref.fs_id].push_back(entry.key);
            }
        }

        auto sets = cache_detail::read_sets(*packs, emojis);
        // these are the user's own packs, whatever "is_added" says
        for (auto& s : sets)
            s->set_purchased(true);
        my_sets_ = std::move(sets);
        return true;
    }

    bool cache::parse_store(tools::binary_stream& _data)
    {
        rapidjson::Document doc(nullptr, cache_detail::parse_stack);
        if (!cache_detail::parse_json(_data, false, doc))
            return false;
        bool accepted = false;
        const auto result = cache_detail::accepted_result(doc, accepted);
        const auto showcase = result ? find(*result, "showcase") : nullptr;
        if (!showcase || !showcase->IsArray())
            return false;
        store_sets_ = cache_detail::read_sets(*showcase, emoji_map());
        return true;
    }

    bool cache::save_meta(tools::binary_stream& _data)
    {
        return _data.save_to_file(get_root() / "meta.js");
    }

    bool cache::set_etag(std::string _etag)
    {
        etag_ = std::move(_etag);
        const auto path = get_root() / "etag";
        if (etag_.empty())
        {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            return true;
        }
        return tools::save_data_to_file(etag_.data(), etag_.size(), path);
    }

    std::shared_ptr<set> cache::find_set(int32_t _set_id) const
    {
        const auto it = std::find_if(store_sets_.begin(), store_sets_.end(), [_set_id](const auto& _s) { return _s->get_id() == _set_id; });
        return it == store_sets_.end() ? nullptr : *it;
    }

    void cache::serialize_meta(coll_helper& _coll, std::string_view _icon_size) const
    {
        cache_detail::serialize_sets(_coll, my_sets_, _icon_size);
    }

    void cache::serialize_store(coll_helper& _coll) const
    {
        cache_detail::serialize_sets(_coll, store_sets_, std::nullopt);
    }

    void cache::serialize_suggests(coll_helper& _coll) const
    {
        suggests_->serialize(_coll);
    }

    std::filesystem::path cache::get_sticker_path(int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id,
                                                  sticker_size _size)
    {
        auto path = get_root();
        if (_fs_id.file_id.empty())
        {
            path /= std::to_string(_set_id);
            path /= std::to_string(_sticker_id);
        }
        else
        {
            std::string folder = _fs_id.file_id;
            if (!_fs_id.source_id.empty())
                folder.append(1, '_').append(_fs_id.source_id);
            // ids come from the service: one folder of the sticker folder each, never a way out of it
            path /= std::filesystem::u8path(tools::escape_path_component(folder));
        }
        if (is_lottie_id(_fs_id.file_id))
            return path / "sticker.lottie";
        return path / std::filesystem::u8path(std::string(size_name(_size)) + ".png");
    }

    std::string cache::get_sticker_url(int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, sticker_size _size)
    {
        const auto& file_id = _fs_id.file_id;
        if (file_id.empty())
        {
            return "https://" + std::string(config::get().url(config::urls::base_binary)) + "/store/stickers/" + std::to_string(_set_id) +
                   '/' + std::to_string(_sticker_id) + '/' + std::string(size_name(_size)) + ".png";
        }
        const std::string source = _fs_id.source_id.empty() ? std::string() : "?source=" + _fs_id.source_id;
        if (is_lottie_id(file_id))
            return urls::get_url(urls::url_type::files_sticker, 1) + '/' + file_id + source;
        return urls::get_url(urls::url_type::files_preview, 1) + "/max/sticker_" + std::string(size_name(_size)) + '/' + file_id + source;
    }

    void cache::get_sticker(int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, sticker_size _size,
                            std::filesystem::path& _path)
    {
        const auto same = [&](const download_task& _t) { return _t.is_for(_set_id, _sticker_id, _fs_id, _size); };
        if (std::any_of(in_progress_.begin(), in_progress_.end(), same) || cache_detail::raise_pending(pending_, same))
            return;

        _path = get_sticker_path(_set_id, _sticker_id, _fs_id, _size);
        if (cache_detail::file_exists(_path))
            return;

        download_task task;
        task.source_url = get_sticker_url(_set_id, _sticker_id, _fs_id, _size);
        task.endpoint = "stikersGetSticker";
        task.destination = _path;
        task.set_id = _set_id;
        task.sticker_id = _sticker_id;
        task.size = _size;
        task.fs_id = _fs_id;
        task.lottie = is_lottie_id(_fs_id.file_id);
        pending_.push_back(std::move(task));
    }

    void cache::get_set_big_icon(int32_t _set_id, std::filesystem::path& _path)
    {
        const auto same = [_set_id](const download_task& _t) { return cache_detail::is_pack_icon_task(_t, _set_id); };
        if (std::any_of(in_progress_.begin(), in_progress_.end(), same) || cache_detail::raise_pending(pending_, same))
            return;

        const auto pack = find_set(_set_id);
        if (!pack)
            return;
        _path = pack->get_icon_path("big");
        if (cache_detail::file_exists(_path))
            return;

        download_task task;
        task.source_url = pack->get_icon_url("big");
        task.endpoint = "stikersBigIcon";
        task.destination = _path;
        task.set_id = _set_id;
        task.sticker_id = -1;
        task.lottie = is_lottie_id(pack->get_icon().fs_id.file_id);
        pending_.push_back(std::move(task));
    }

    void cache::clean_set_big_icon(int32_t _set_id)
    {
        if (const auto pack = find_set(_set_id))
        {
            std::error_code ec;
            std::filesystem::remove(pack->get_icon_path("big"), ec);
        }
    }

    int32_t cache::make_set_icons_download_tasks(std::string_view _size_name)
    {
        for (const auto& pack : my_sets_)
        {
            if (!pack->is_purchased())
                continue;
            auto path = pack->get_icon_path(_size_name);
            if (cache_detail::file_exists(path))
                continue;
            download_task task;
            task.source_url = pack->get_icon_url(_size_name);
            task.endpoint = "stikersMeta";
            task.destination = std::move(path);
            task.set_id = pack->get_id();
            task.sticker_id = -1;
            task.lottie = is_lottie_id(pack->get_icon().fs_id.file_id);
            task.pack_icon = 1;
            pending_.push_back(std::move(task));
        }
        return int32_t(pending_.size());
    }

    std::vector<download_task> cache::take_download_tasks()
    {
        const auto limit = size_t(std::max(0, features::max_parallel_sticker_downloads()));
        std::vector<download_task> taken;
        if (pending_.empty() || in_progress_.size() >= limit)
            return taken;
        const auto count = std::min(pending_.size(), limit - in_progress_.size());
        auto last = pending_.begin();
        std::advance(last, std::ptrdiff_t(count));
        taken.assign(pending_.begin(), last);
        in_progress_.splice(in_progress_.end(), pending_, pending_.begin(), last);
        return taken;
    }

    int32_t cache::remove_task(const download_task& _task)
    {
        cache_detail::remove_first_with_url(in_progress_, _task.source_url);
        cache_detail::remove_first_with_url(pending_, _task.source_url);
        return int32_t(pending_.size());
    }

    int32_t cache::cancel_download_stickers(const std::vector<tools::filesharing_id>& _fs_ids, sticker_size _size)
    {
        pending_.remove_if([&_fs_ids, _size](const download_task& _t)
                           { return _t.size == _size && std::find(_fs_ids.begin(), _fs_ids.end(), _t.fs_id) != _fs_ids.end(); });
        return int32_t(pending_.size());
    }
} // namespace core::stickers
