#include "handler_table.h"

namespace
{
    using namespace core_testing;

    class files_messages : public handler_table
    {
    };
    class files_messages_without_session : public handler_table_without_session
    {
    };

    core::tools::filesharing_id shared_file_id(std::string_view _file, std::string_view _source = {})
    {
        return core::tools::filesharing_id(_file, _source);
    }

    std::vector<handler_case> file_cases()
    {
        return {
            {"avatar", "avatars/get", keys({{"force", true}, {"contact", "c@x"}, {"size", 64}}),
             [](recording_im& m) { m.expect("get_contact_avatar", 42, "c@x", 64, true); }},
            {"avatar without size and force", "avatars/get", keys({{"contact", "c@x"}}),
             [](recording_im& m) { m.expect("get_contact_avatar", 42, "c@x", 0, false); }},
            {"show", "avatars/show", keys({{"contact", "c@x"}, {"size", 32}}),
             [](recording_im& m) { m.expect("show_contact_avatar", 42, "c@x", 32); }},
            {"remove", "avatars/remove", keys({{"contact", "c@x"}}),
             [](recording_im& m) { m.expect("remove_contact_avatars", 42, "c@x"); }},
            {"an empty collection still uploads", "files/upload", {}, [](recording_im& m) { m.expect("upload_file_sharing", 42, _); }},
            {"abort upload", "files/upload/abort", keys({{"process_seq", "p9"}, {"contact", "c@x"}}),
             [](recording_im& m) { m.expect("abort_file_sharing_upload", 42, "c@x", "p9"); }},
            {"preview size", "files/preview_size", keys({{"url", "u"}, {"orig_size", 1}}),
             [](recording_im& m) { m.expect("get_file_sharing_preview_size", 42, "u", 1); }},
            {"metainfo with source", "files/download/metainfo", keys({{"source_id", "s"}, {"file_id", "f"}}),
             [](recording_im& m) { m.expect("download_file_sharing_metainfo", 42, shared_file_id("f", "s")); }},
            {"metainfo from the file id alone", "files/download/metainfo", keys({{"file_id", "f"}}),
             [](recording_im& m) { m.expect("download_file_sharing_metainfo", 42, shared_file_id("f")); }},
            {"download", "files/download",
             keys({{"download_dir", "/d"},
                   {"filename", "n"},
                   {"url", "u"},
                   {"contact", "c"},
                   {"raise", true},
                   {"force_request_metainfo", true}}),
             [](recording_im& m) { m.expect("download_file_sharing", 42, "c", "u", true, "n", "/d", true); }},
            {"download without flags", "files/download", keys({{"url", "u"}}),
             [](recording_im& m) { m.expect("download_file_sharing", 42, "", "u", false, "", "", false); }},
            {"the whole collection", "mini_apps/download/icon", keys({{"appId", "a"}}),
             [](recording_im& m) { m.expect("download_mini_app_icon", 42, _); }},
            {"its own seq, not the message's", "files/download/abort", keys({{"url", "u"}, {"seq", int64_t{7}}}),
             [](recording_im& m) { m.expect("abort_file_sharing_download", "u", std::optional<int64_t>(7)); }},
            {"seq of another type reads 0", "files/download/abort", keys({{"url", "u"}, {"seq", "7"}}),
             [](recording_im& m) { m.expect("abort_file_sharing_download", "u", std::optional<int64_t>(0)); }},
            {"no seq", "files/download/abort", keys({{"url", "u"}}),
             [](recording_im& m) { m.expect("abort_file_sharing_download", "u", std::optional<int64_t>()); }},
            {"defaults: external resource", "image/download", keys({{"uri", "u"}}),
             [](recording_im& m) { m.expect("download_image", 42, "u", "", false, 0, 0, true, false); }},
            {"every key", "image/download",
             keys({{"destination", "/d"},
                   {"uri", "u"},
                   {"raise", true},
                   {"ext_resource", false},
                   {"preview_height", 20},
                   {"preview_width", 30},
                   {"is_preview", true}}),
             [](recording_im& m) { m.expect("download_image", 42, "u", "/d", true, 30, 20, false, true); }},
            {"ext_resource that is not a flag reads false", "image/download", keys({{"uri", "u"}, {"ext_resource", "yes"}}),
             [](recording_im& m) { m.expect("download_image", 42, "u", "", false, 0, 0, false, false); }},
            {"cancel by its own seq", "loader/download/cancel", keys({{"url", "u"}, {"seq", int64_t{9}}}),
             [](recording_im& m) { m.expect("cancel_loader_task", "u", std::optional<int64_t>(9)); }},
            {"cancel without seq", "loader/download/cancel", keys({{"url", "u"}}),
             [](recording_im& m) { m.expect("cancel_loader_task", "u", std::optional<int64_t>()); }},
            {"external path", "external_file_path/get", keys({{"url", "u"}}),
             [](recording_im& m) { m.expect("get_external_file_path", 42, "u"); }},
            {"link preview", "link_metainfo/download",
             keys({{"log_str", "l"}, {"uri", "u"}, {"load_preview", true}, {"preview_height", 20}, {"preview_width", 30}}),
             [](recording_im& m) { m.expect("download_link_metainfo", 42, "u", 30, 20, true, "l"); }},
            {"link preview defaults", "link_metainfo/download", keys({{"uri", "u"}}),
             [](recording_im& m) { m.expect("download_link_metainfo", 42, "u", 0, 0, false, ""); }},
            {"priority", "download/raise_priority", keys({{"proc_id", int64_t{5}}}),
             [](recording_im& m) { m.expect("raise_download_priority", 5); }},
            {"url before locale", "files/speech_to_text", keys({{"locale", "en"}, {"url", "u"}}),
             [](recording_im& m) { m.expect("speech_to_text", 42, "u", "en"); }},
            {"emoji", "emoji/get", keys({{"size", 48}, {"code", "1f600"}}),
             [](recording_im& m) { m.expect("get_emoji", 42, "1f600", 48); }},
            {"mini app", "miniapp/get", keys({{"id", "i"}, {"fragment", "f"}, {"path", "p"}, {"query", "q"}}),
             [](recording_im& m) { m.expect("get_miniapp", 42, "i", "f", "p", "q"); }},
            {"save to cloud", "cloud/save", keys({{"folder", "docs"}, {"file_id", "f"}, {"source_id", "s"}}),
             [](recording_im& m) { m.expect("save_file_to_cloud", 42, shared_file_id("f", "s"), "docs"); }},
            {"cancel save", "cloud/cancel_save", keys({{"file_id", "f"}}),
             [](recording_im& m) { m.expect("cancel_save_to_cloud", 42, shared_file_id("f")); }},
            {"file link", "cloud/get_file_link", keys({{"file_id", "f"}}),
             [](recording_im& m) { m.expect("open_cloud_file", 42, shared_file_id("f")); }},
        };
    }
} // namespace

TEST_F(files_messages, ReachTheSessionWithTheirArguments)
{
    run(file_cases());
}

TEST_F(files_messages, ForwardingHandlersPassTheVeryCollection)
{
    core::coll_helper c(new core::collection(), true);
    c.set_value_as_string("contact", "c@x");
    im().expect("upload_file_sharing", 42,
                where<core::coll_helper>([&c](const core::coll_helper& _p) { EXPECT_EQ(_p.get(), c.get()); }));
    container_->on_message_from_gui("files/upload", 42, c);
    im().verify();
}

TEST_F(files_messages_without_session, AreDropped)
{
    run_without_session(file_cases());
}
