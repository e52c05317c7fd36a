#include "handler_table.h"

namespace
{
    using namespace core_testing;

    class stickers_messages : public handler_table
    {
    };
    class stickers_messages_without_session : public handler_table_without_session
    {
    };

    core::tools::filesharing_id sticker_file_id(std::string_view _file, std::string_view _source = {})
    {
        return core::tools::filesharing_id(_file, _source);
    }

    // "ids" as an array of collections with these keys.
    message_fill id_collections(std::vector<std::vector<key_value>> _ids, std::vector<key_value> _more = {})
    {
        return [_ids, _more](core::coll_helper& c, message_builder&)
        {
            auto array = c.get()->create_array();
            for (const auto& keys : _ids)
            {
                core::coll_helper element(c.get()->create_collection(), true);
                for (const auto& kv : keys)
                    put(element, kv);
                auto v = c.get()->create_value();
                v->set_as_collection(element.get());
                array->push_back(v);
                v->release();
            }
            c.set_value_as_array("ids", array);
            array->release();
            for (const auto& kv : _more)
                put(c, kv);
        };
    }

    std::vector<handler_case> sticker_cases()
    {
        return {
            {"size as text", "stickers/meta/get", keys({{"size", "large"}}),
             [](recording_im& m) { m.expect("get_stickers_meta", 42, "large"); }},
            {"size given as a number reads empty", "stickers/meta/get", keys({{"size", 3}}),
             [](recording_im& m) { m.expect("get_stickers_meta", 42, ""); }},
            {"ids -1 when absent", "stickers/sticker/get", keys({{"file_id", "f"}, {"size", 2}}),
             [](recording_im& m) { m.expect("get_sticker", 42, -1, -1, sticker_file_id("f"), 2); }},
            {"set before sticker", "stickers/sticker/get",
             keys({{"file_id", "f"}, {"source_id", "s"}, {"size", 2}, {"sticker_id", 5}, {"set_id", 9}}),
             [](recording_im& m) { m.expect("get_sticker", 42, 9, 5, sticker_file_id("f", "s"), 2); }},
            {"ids of another type read 0", "stickers/sticker/get", keys({{"file_id", "f"}, {"sticker_id", "5"}, {"set_id", "9"}}),
             [](recording_im& m) { m.expect("get_sticker", 42, 0, 0, sticker_file_id("f"), 0); }},
            {"second id from its file id alone", "stickers/sticker/get/cancel",
             id_collections({{{"file_id", "f1"}, {"source_id", "s1"}}, {{"file_id", "f2"}}}, {{"size", 3}}),
             [](recording_im& m) { m.expect("get_sticker_cancel", list(sticker_file_id("f1", "s1"), sticker_file_id("f2")), 3); }},
            {"an empty array cancels nothing", "stickers/sticker/get/cancel", id_collections({}, {{"size", 3}}), {}},
            {"no array cancels nothing", "stickers/sticker/get/cancel", keys({{"size", 3}}), {}},
            {"five elements give two pairs", "stickers/fs_by_ids/get", keys({{"ids", ints{{1, 2, 3, 4, 5}}}}),
             [](recording_im& m) { m.expect("get_fs_stickers_by_ids", 42, list(pair_of(1, 2), pair_of(3, 4))); }},
            {"an empty array still asks", "stickers/fs_by_ids/get", keys({{"ids", ints{}}}),
             [](recording_im& m) { m.expect("get_fs_stickers_by_ids", 42, list()); }},
            {"no ids", "stickers/fs_by_ids/get", {}, {}},
            {"source under its short key", "stickers/pack/info",
             keys({{"file_id", "f"}, {"source", "s"}, {"source_id", "wrong"}, {"store_id", "st"}, {"set_id", 4}}),
             [](recording_im& m) { m.expect("get_stickers_pack_info", 42, 4, "st", sticker_file_id("f", "s")); }},
            {"add pack", "stickers/pack/add", keys({{"store_id", "st"}}), [](recording_im& m) { m.expect("add_stickers_pack", 42, "st"); }},
            {"remove pack", "stickers/pack/remove", keys({{"set_id", 4}, {"store_id", "st"}}),
             [](recording_im& m) { m.expect("remove_stickers_pack", 42, 4, "st"); }},
            {"store", "stickers/store/get", {}, [](recording_im& m) { m.expect("get_stickers_store", 42); }},
            {"big icon", "stickers/big_set_icon/get", keys({{"set_id", 4}}), [](recording_im& m) { m.expect("get_set_icon_big", 42, 4); }},
            {"clean big icon", "stickers/big_set_icon/clean", keys({{"set_id", 4}}),
             [](recording_im& m) { m.expect("clean_set_icon_big", 42, 4); }},
            {"order", "stickers/set/order", keys({{"values", ints{{3, 1}}}}),
             [](recording_im& m) { m.expect("set_sticker_order", 42, list(3, 1)); }},
            {"an empty order still sent", "stickers/set/order", keys({{"values", ints{}}}),
             [](recording_im& m) { m.expect("set_sticker_order", 42, list()); }},
            {"no values", "stickers/set/order", {}, {}},
            {"contact before text", "stickers/suggests/get", keys({{"text", "hi"}, {"contact", "c"}}),
             [](recording_im& m) { m.expect("get_stickers_suggests", "c", "hi"); }},
            {"clear all without message", "smartreply/suggests/clearall", keys({{"contact", "c"}}),
             [](recording_im& m) { m.expect("clear_smartreply_suggests", "c"); }},
            {"clear without message: the same", "smartreply/suggests/clear", keys({{"contact", "c"}}),
             [](recording_im& m) { m.expect("clear_smartreply_suggests", "c"); }},
            {"clear all with message", "smartreply/suggests/clearall", keys({{"msgId", int64_t{7}}, {"contact", "c"}}),
             [](recording_im& m) { m.expect("clear_smartreply_suggests_for_message", "c", 7); }},
            {"msgId of another type reads 0", "smartreply/suggests/clear", keys({{"msgId", "7"}, {"contact", "c"}}),
             [](recording_im& m) { m.expect("clear_smartreply_suggests_for_message", "c", 0); }},
            {"load", "smartreply/suggests/load", keys({{"contact", "c"}}),
             [](recording_im& m) { m.expect("load_smartreply_suggests", "c"); }},
            {"lower-case msgid here", "smartreply/get",
             keys({{"types", ints{{1, 2}}}, {"msgid", int64_t{7}}, {"msgId", int64_t{8}}, {"contact", "c"}}),
             [](recording_im& m) { m.expect("get_smartreplies", "c", 7, list(1, 2)); }},
            {"no types", "smartreply/get", keys({{"contact", "c"}}), [](recording_im& m) { m.expect("get_smartreplies", "c", 0, list()); }},
            {"themes", "themes/meta/check", {}, [](recording_im& m) { m.expect("check_themes_meta_updates", 42); }},
            {"wallpaper", "themes/wallpaper/get", keys({{"id", "w"}}), [](recording_im& m) { m.expect("get_theme_wallpaper", "w"); }},
            {"preview", "themes/wallpaper/preview/get", keys({{"id", "w"}}),
             [](recording_im& m) { m.expect("get_theme_wallpaper_preview", "w"); }},
            {"user wallpaper", "themes/wallpaper/user/set", keys({{"image", bytes{std::string("\x89PNG\0x", 6)}}, {"id", "w"}}),
             [](recording_im& m) { m.expect("set_user_wallpaper", "w", bytes_of(std::string("\x89PNG\0x", 6))); }},
            {"remove: the same handler, an empty image", "themes/wallpaper/user/remove", keys({{"image", bytes{}}}),
             [](recording_im& m) { m.expect("set_user_wallpaper", "", bytes_of("")); }},
            {"no image does nothing", "themes/wallpaper/user/remove", keys({{"id", "w"}}), {}},
        };
    }
} // namespace

TEST_F(stickers_messages, ReachTheSessionWithTheirArguments)
{
    run(sticker_cases());
}

TEST_F(stickers_messages_without_session, AreDropped)
{
    run_without_session(sticker_cases());
}
