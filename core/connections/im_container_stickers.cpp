// Sticker, smart-reply and theme messages of the IM container.

#include "im_container.h"

#include <algorithm>
#include <utility>

#include "base_im.h"
#include "core/icollection.h"
#include "core/tools/binary_stream.h"
#include "gui_args.h"

namespace core
{
    void im_container::register_stickers_messages()
    {
        register_message("stickers/meta/get", &im_container::on_stickers_meta_get);
        register_message("stickers/sticker/get", &im_container::on_stickers_sticker_get);
        register_message("stickers/sticker/get/cancel", &im_container::on_stickers_sticker_get_cancel);
        register_message("stickers/fs_by_ids/get", &im_container::on_stickers_fs_by_ids_get);
        register_message("stickers/pack/info", &im_container::on_stickers_pack_info);
        register_message("stickers/pack/add", &im_container::on_stickers_pack_add);
        register_message("stickers/pack/remove", &im_container::on_stickers_pack_remove);
        register_message("stickers/store/get", &im_container::on_stickers_store_get);
        register_message("stickers/big_set_icon/get", &im_container::on_stickers_big_set_icon_get);
        register_message("stickers/big_set_icon/clean", &im_container::on_stickers_big_set_icon_clean);
        register_message("stickers/set/order", &im_container::on_stickers_set_order);
        register_message("stickers/suggests/get", &im_container::on_stickers_suggests_get);
        register_message("smartreply/suggests/clearall", &im_container::on_smartreply_suggests_clear);
        register_message("smartreply/suggests/clear", &im_container::on_smartreply_suggests_clear);
        register_message("smartreply/suggests/load", &im_container::on_smartreply_suggests_load);
        register_message("smartreply/get", &im_container::on_smartreply_get);
        register_message("themes/meta/check", &im_container::on_themes_meta_check);
        register_message("themes/wallpaper/get", &im_container::on_themes_wallpaper_get);
        register_message("themes/wallpaper/preview/get", &im_container::on_themes_wallpaper_preview_get);
        register_message("themes/wallpaper/user/set", &im_container::on_themes_wallpaper_user_set);
        register_message("themes/wallpaper/user/remove", &im_container::on_themes_wallpaper_user_set);
    }

    void im_container::on_stickers_meta_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_stickers_meta(_seq, gui_args::view(_params, "size"));
    }

    void im_container::on_stickers_sticker_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto fs_id = gui_args::filesharing_id(_params);
        const auto size = _params.get_value_as_int("size");
        // -1: the sticker is named by its file id alone
        const auto sticker_id = gui_args::int_if_present(_params, "sticker_id", -1);
        const auto set_id = gui_args::int_if_present(_params, "set_id", -1);
        im->get_sticker(_seq, set_id, sticker_id, fs_id, size);
    }

    void im_container::on_stickers_sticker_get_cancel(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto array = _params.get_value_as_array("ids");
        if (!array)
            return;
        std::vector<tools::filesharing_id> ids;
        ids.reserve(size_t(std::max(array->size(), 0)));
        for (int32_t i = 0; i < array->size(); ++i)
        {
            const auto value = array->get_at(i);
            const auto element = value ? value->get_as_collection() : nullptr;
            if (!element)
                continue;
            ids.push_back(gui_args::filesharing_id(coll_helper(element, false)));
        }
        if (ids.empty())
            return;
        im->get_sticker_cancel(std::move(ids), _params.get_value_as_int("size"));
    }

    void im_container::on_stickers_fs_by_ids_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto array = _params.get_value_as_array("ids");
        if (!array)
            return;
        const auto at = [array](int32_t _i)
        {
            const auto value = array->get_at(_i);
            return value ? value->get_as_int() : 0;
        };
        std::vector<std::pair<int32_t, int32_t>> ids;
        ids.reserve(size_t(std::max(array->size(), 0)) / 2);
        // a trailing element without a partner is not used
        for (int32_t i = 0; i + 1 < array->size(); i += 2)
            ids.emplace_back(at(i), at(i + 1));
        im->get_fs_stickers_by_ids(_seq, std::move(ids));
    }

    void im_container::on_stickers_pack_info(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto fs_id = gui_args::filesharing_id(_params, "file_id", "source");
        const auto store_id = gui_args::text(_params, "store_id");
        im->get_stickers_pack_info(_seq, _params.get_value_as_int("set_id"), store_id, fs_id);
    }

    void im_container::on_stickers_pack_add(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->add_stickers_pack(_seq, gui_args::text(_params, "store_id"));
    }

    void im_container::on_stickers_pack_remove(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto set_id = _params.get_value_as_int("set_id");
        im->remove_stickers_pack(_seq, set_id, gui_args::text(_params, "store_id"));
    }

    void im_container::on_stickers_store_get(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->get_stickers_store(_seq);
    }

    void im_container::on_stickers_big_set_icon_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_set_icon_big(_seq, _params.get_value_as_int("set_id"));
    }

    void im_container::on_stickers_big_set_icon_clean(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->clean_set_icon_big(_seq, _params.get_value_as_int("set_id"));
    }

    void im_container::on_stickers_set_order(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im || !_params.get_value_as_array("values"))
            return;
        im->set_sticker_order(_seq, gui_args::ints32(_params, "values"));
    }

    void im_container::on_stickers_suggests_get(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        auto text = gui_args::text(_params, "text");
        im->get_stickers_suggests(gui_args::text(_params, "contact"), std::move(text));
    }

    // Serves "smartreply/suggests/clearall" and "smartreply/suggests/clear" alike.
    void im_container::on_smartreply_suggests_clear(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        if (_params.is_value_exist("msgId"))
        {
            const auto msg_id = _params.get_value_as_int64("msgId");
            im->clear_smartreply_suggests_for_message(gui_args::view(_params, "contact"), msg_id);
        }
        else
        {
            im->clear_smartreply_suggests(gui_args::view(_params, "contact"));
        }
    }

    void im_container::on_smartreply_suggests_load(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->load_smartreply_suggests(gui_args::view(_params, "contact"));
    }

    void im_container::on_smartreply_get(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        auto types = gui_args::ints32(_params, "types");
        const auto msgid = _params.get_value_as_int64("msgid");
        im->get_smartreplies(gui_args::text(_params, "contact"), msgid, std::move(types));
    }

    void im_container::on_themes_meta_check(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->check_themes_meta_updates(_seq);
    }

    void im_container::on_themes_wallpaper_get(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_theme_wallpaper(gui_args::view(_params, "id"));
    }

    void im_container::on_themes_wallpaper_preview_get(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_theme_wallpaper_preview(gui_args::view(_params, "id"));
    }

    // Serves "themes/wallpaper/user/set" and "themes/wallpaper/user/remove" alike.
    void im_container::on_themes_wallpaper_user_set(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto stream = _params.get_value_as_stream("image");
        if (!stream)
            return;
        auto image = gui_args::copy_stream(stream);
        im->set_user_wallpaper(gui_args::view_if_present(_params, "id"), std::move(image));
    }
} // namespace core
