#include "sticker_set.h"

#include <mutex>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "core/configuration/url_config.h"
#include "core/tools/file_sharing_uri.h"
#include "core/tools/path_escape.h"
#include "core/tools/record_helpers.h"

namespace core::stickers
{
    using namespace core::tools::records;

    namespace sticker_set_detail
    {
        std::mutex root_mutex;
        std::filesystem::path root;

        constexpr std::string_view size_names[] = {"", "small", "medium", "large", "xlarge", "xxlarge"};
        constexpr std::string_view size_keys[] = {"", "path/small", "path/medium", "path/large", "path/xlarge", "path/xxlarge"};

        bool has_name(sticker_size _size)
        {
            return _size >= sticker_size::small && _size <= sticker_size::xxlarge;
        }

        std::string icon_file_name(std::string_view _size_name, bool _lottie)
        {
            if (_lottie)
                return "_icon.lottie";
            if (_size_name == "small")
                return "_icon_32.png";
            if (_size_name == "medium")
                return "_icon_48.png";
            if (_size_name == "big")
                return "_icon_xset.png";
            return "_icon_64.png";
        }
    } // namespace sticker_set_detail

    std::string_view size_name(sticker_size _size)
    {
        return sticker_set_detail::has_name(_size) ? sticker_set_detail::size_names[int32_t(_size)] : std::string_view();
    }

    std::string_view size_path_key(sticker_size _size)
    {
        return sticker_set_detail::has_name(_size) ? sticker_set_detail::size_keys[int32_t(_size)] : std::string_view();
    }

    bool is_lottie_id(std::string_view _file_id)
    {
        int32_t type = 0;
        int32_t subtype = 0;
        return tools::content_type_from_file_id(_file_id, type, subtype) && type == 6;
    }

    void set_root(std::filesystem::path _root)
    {
        std::lock_guard lock(sticker_set_detail::root_mutex);
        sticker_set_detail::root = std::move(_root);
    }

    std::filesystem::path get_root()
    {
        std::lock_guard lock(sticker_set_detail::root_mutex);
        return sticker_set_detail::root;
    }

    std::string file_id_from_url(std::string_view _url)
    {
        if (const auto query = _url.find('?'); query != std::string_view::npos)
            _url = _url.substr(0, query);
        while (!_url.empty() && _url.back() == '/')
            _url.remove_suffix(1);
        const auto slash = _url.rfind('/');
        return std::string(slash == std::string_view::npos ? _url : _url.substr(slash + 1));
    }

    bool sticker::unserialize(const rapidjson::Value& _value, const emoji_map& _emojis)
    {
        const std::string_view file_id = _value.IsString() ? as_view(_value) : std::string_view();
        fs_id = tools::filesharing_id(file_id, std::string_view());
        if (const auto it = _emojis.find(std::string(file_id)); it != _emojis.end())
            emojis = it->second;
        return true;
    }

    bool sticker::unserialize_object(const rapidjson::Value& _value)
    {
        std::string file_id;
        if (!_value.IsObject() || !read_string(_value, "fileId", file_id))
            return false;
        fs_id = tools::filesharing_id(file_id, std::string_view());
        if (const auto list = find(_value, "emoji"); list && list->IsArray())
        {
            emojis.clear();
            for (const auto& emoji : list->GetArray())
            {
                if (emoji.IsString())
                    emojis.emplace_back(as_view(emoji));
            }
        }
        return true;
    }

    bool set::unserialize(const rapidjson::Value& _value, const emoji_map& _emojis)
    {
        if (!_value.IsObject() || !read_int(_value, "id", id_))
            return false;
        read_string(_value, "store_id", store_id_);
        read_string(_value, "title", name_);
        read_string(_value, "description", description_);
        if (const auto added = find(_value, "is_added"); added && added->IsBool())
            purchased_ = added->GetBool();
        std::string main_sticker;
        if (read_string(_value, "main_sticker", main_sticker))
            icon_.fs_id = tools::filesharing_id(main_sticker, std::string_view());
        std::string type;
        if (read_string(_value, "type", type))
            animated_ = type == "animated" ? 1 : 0;
        if (const auto list = find(_value, "stickers"); list && list->IsArray())
        {
            for (const auto& element : list->GetArray())
            {
                // the format has only strings here; anything else names no sticker
                if (!element.IsString())
                    continue;
                auto s = std::make_shared<sticker>();
                s->unserialize(element, _emojis);
                stickers_.push_back(std::move(s));
            }
        }
        return true;
    }

    bool set::unserialize_pack_info(const rapidjson::Value& _value)
    {
        if (!_value.IsObject() || !read_int(_value, "id", id_))
            return false;
        read_string(_value, "title", name_);
        read_string(_value, "name", name_);
        if (const auto purchased = find(_value, "purchased"); purchased && purchased->IsBool())
            purchased_ = purchased->GetBool();
        read_string(_value, "store_id", store_id_);
        read_string(_value, "description", description_);

        std::string icon_url;
        read_string(_value, "icons", icon_url);
        if (const auto picker = find(_value, "contentlist_sticker_picker_icon"))
        {
            if (picker->IsString() && picker->GetStringLength() > 0)
            {
                icon_url = std::string(as_view(*picker));
            }
            else if (picker->IsObject())
            {
                for (const char* size : {"xsmall", "small", "medium", "large"})
                {
                    if (read_string(*picker, size, icon_url))
                        break;
                }
            }
        }
        if (std::string picker; read_string(_value, "stiker-picker", picker) && !picker.empty())
            icon_url = std::move(picker);
        if (!icon_url.empty())
            icon_.fs_id = tools::filesharing_id(file_id_from_url(icon_url), std::string_view());

        if (!unserialize_stickers(_value, "stickers"))
            unserialize_stickers(_value, "content");
        return true;
    }

    bool set::unserialize_stickers(const rapidjson::Value& _set, const char* _member)
    {
        const auto array = find(_set, _member);
        if (!array || !array->IsArray())
            return false;

        static const emoji_map no_emojis;
        for (const auto& element : array->GetArray())
        {
            auto s = std::make_shared<sticker>();
            if (element.IsString())
                s->unserialize(element, no_emojis);
            else if (!s->unserialize_object(element))
                continue;
            stickers_.push_back(std::move(s));
        }
        return true;
    }

    void set::set_source_id(std::string_view _source_id)
    {
        if (_source_id.empty())
            return;
        for (auto& s : stickers_)
            s->fs_id.source_id = std::string(_source_id);
    }

    void set::serialize(coll_helper& _coll, std::optional<std::string_view> _icon_size) const
    {
        _coll.set_value_as_int("set_id", id_);
        if (!name_.empty())
            _coll.set_value_as_string("name", name_);
        if (!store_id_.empty())
            _coll.set_value_as_string("store_id", store_id_);
        _coll.set_value_as_bool("purchased", purchased_);
        if (!description_.empty())
            _coll.set_value_as_string("description", description_);
        _coll.set_value_as_bool("lottie", animated_ == 1);
        if (_icon_size)
        {
            std::error_code ec;
            if (const auto path = get_icon_path(*_icon_size); std::filesystem::exists(path, ec))
                _coll.set_value_as_string("icon_path", path.u8string());
        }

        std::vector<coll_helper> items;
        items.reserve(stickers_.size());
        for (const auto& s : stickers_)
        {
            auto item = make_child(_coll);
            item.set_value_as_int("id", s->id);
            if (!s->fs_id.file_id.empty())
                item.set_value_as_string("file_id", s->fs_id.file_id);
            if (!s->fs_id.source_id.empty())
                item.set_value_as_string("source_id", s->fs_id.source_id);
            item.set_value_as_int("set_id", id_);
            add_string_array(item, "emoji", s->emojis);
            items.push_back(std::move(item));
        }
        add_collection_array(_coll, "stickers", items);
    }

    std::filesystem::path set::get_icon_path(std::string_view _size_name) const
    {
        const bool lottie = is_lottie_id(icon_.fs_id.file_id);
        return get_root() / std::to_string(id_) / "icons" / sticker_set_detail::icon_file_name(_size_name, lottie);
    }

    std::string set::get_icon_url(std::string_view _size_name) const
    {
        const auto& file_id = icon_.fs_id.file_id;
        if (is_lottie_id(file_id))
            return urls::get_url(urls::url_type::files_sticker, 1) + '/' + file_id;
        const std::string_view size = _size_name == "big" ? std::string_view("large") : _size_name;
        return urls::get_url(urls::url_type::files_preview, 1) + "/max/sticker_" + std::string(size) + '/' + file_id;
    }

    bool download_task::is_for(int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, sticker_size _size) const
    {
        if (size != _size)
            return false;
        if (_set_id > 0 && set_id == _set_id && sticker_id == _sticker_id)
            return true;
        return !_fs_id.file_id.empty() && fs_id == _fs_id;
    }
} // namespace core::stickers
