#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/connections/wim/async_loader/file_sharing_meta.h"
#include "core/connections/wim/async_loader/preview_proxy.h"
#include "core/connections/wim/wim_packet_params.h"
#include "core/log_replace_functor.h"
#include "tests/support/log_capture.h"

using namespace core::wim;

namespace
{
    std::unique_ptr<preview_proxy::link_meta> parse_link(std::string _text)
    {
        return preview_proxy::parse_json(_text.data());
    }
    std::unique_ptr<file_sharing_meta> parse_meta(std::string _text)
    {
        return file_sharing_meta::parse_json(_text.data());
    }

    std::string masked(const core::log_replace_functor& _f, std::string_view _text)
    {
        return _f(_text);
    }
} // namespace

TEST(link_meta_test, answers_of_the_preview_proxy)
{
    struct row
    {
        const char* name;
        std::string json;
        bool null;
        int64_t status;
        std::string preview;
        std::string download;
        preview_proxy::size_type preview_size;
        int64_t file_size;
    };
    const std::string img =
        R"("images":[{"preview_url":"https://p/1","url":"https://i/1","preview_width":"120","preview_height":"80px","orig_size":"1024"}])";
    const row rows[] = {
        {"ok in capitals",
         R"({"status":"OK","doc":{"content_type":"article",)" + img + "}}",
         false,
         0,
         "https://p/1",
         "https://i/1",
         {80, 120},
         1024},
        {"refusal", R"({"status":"error","status_code":"404 not found"})", false, 404, "", "", {0, 0}, 0},
        {"no code, a doc", R"({"status":"fail","doc":{"content_type":"x"}})", false, 0, "", "", {0, 0}, -1},
        {"empty content type", R"({"status":"ok","doc":{"content_type":"",)" + img + "}}", true, 0, "", "", {0, 0}, 0},
        {"not json", "{", true, 0, "", "", {0, 0}, 0},
        {"status not a text", R"({"status":1,"doc":{"content_type":"x"}})", true, 0, "", "", {0, 0}, 0},
        {"zero height",
         R"({"status":"ok","doc":{"content_type":"a","images":[{"preview_url":"u","preview_width":"120","preview_height":"0","orig_size":"0"}]}})",
         false,
         0,
         "u",
         "",
         {0, 0},
         -1},
        {"video takes the doc's url",
         R"({"status":"ok","doc":{"content_type":"video","url":"https://v","images":[{"preview_url":"u","url":"https://i","orig_size":"5"}]}})",
         false,
         0,
         "u",
         "https://v",
         {0, 0},
         -1},
        {"custom fields without download_url",
         R"({"status":"ok","doc":{"content_type":"a","custom_fields":[{"name":"x","value":"y"}],"images":[{"preview_url":"u","url":"https://i"}]}})",
         false,
         0,
         "u",
         "",
         {0, 0},
         -1},
        {"letters for a width",
         R"({"status":"ok","doc":{"content_type":"a","images":[{"preview_url":"u","preview_width":"wide","preview_height":"8"}]}})",
         false,
         0,
         "u",
         "",
         {0, 0},
         -1},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        const auto meta = parse_link(r.json);
        ASSERT_EQ(meta == nullptr, r.null);
        if (!meta)
            continue;
        EXPECT_EQ(meta->get_status_code(), r.status);
        EXPECT_EQ(meta->get_preview_uri(), r.preview);
        EXPECT_EQ(meta->get_download_uri(), r.download);
        EXPECT_EQ(meta->get_preview_size(), r.preview_size);
        EXPECT_EQ(meta->get_file_size(), r.file_size);
    }
    const auto meta = parse_link(R"({"status":"ok","doc":{"content_type":"a",)" + img + "}}");
    EXPECT_EQ(meta->get_preview_uri(0, 200), "https://p/1&h=200");
}

TEST(link_meta_test, proxy_urls)
{
    wim_packet_params session;
    session.aimsid = "1.2.3:a b";
    session.devid = "dev";
    auto params = preview_proxy::format_get_preview_params("https://x.org/a b", std::nullopt, 0, false, preview_proxy::favicon_size::small);
    params["client"] = "other";
    EXPECT_EQ(preview_proxy::make_proxy_url("https://base", params, session),
              "https://base?aimsid=1.2.3%3Aa%20b&client=vux&favicon=1&favsize=16&k=dev&url=https%3A%2F%2Fx.org%2Fa%20b");
    EXPECT_EQ(preview_proxy::format_get_preview_params("u", 5, std::nullopt, true, static_cast<preview_proxy::favicon_size>(1)),
              (preview_proxy::params_map{{"crop", "1"}, {"url", "u"}, {"w", "5"}}));
}

TEST(file_sharing_meta_test, answers_and_local_copies)
{
    testing_support::log_capture log;
    const auto meta = parse_meta(
        R"({"status":{"code":200},"local":{"local_path":"/d/a","last_modified":7},"result":{"local":{"local_path":"/x"},"info":{"file_size":42,"has_previews":1,"trustRequired":false,"file_name":"a.ogg","cloudFileStatus":{}},"extra":{"file_type":"ptt","ptt":{"duration":3,"is_recognized":true,"language":"en"},"video":{"duration":9}},"previews":{"x":1}}})");
    EXPECT_EQ(meta->status, 200);
    EXPECT_EQ(meta->info.file_size, 42);
    EXPECT_TRUE(meta->info.is_previewable);
    EXPECT_EQ(meta->info.cloud_status, core::cloud_file_status::not_saved);
    EXPECT_EQ(meta->info.antivirus.result, core::antivirus::check::result::unchecked);
    ASSERT_TRUE(meta->extra.ptt);
    EXPECT_FALSE(meta->extra.video);
    EXPECT_EQ(meta->extra.get_duration(), 3u);
    ASSERT_TRUE(meta->local);
    EXPECT_EQ(meta->local->local_path, "/d/a");
    EXPECT_TRUE(meta->previews);
    EXPECT_TRUE(log.contains("file_sharing_meta; status: 200; mime: ; filename: a.ogg; filesize: 42; is_previewable: 1; file_type: ptt; "
                             "is_recognized: 1; duration: 3; language: en"));

    // the copy we write reads back the same
    const auto copy = parse_meta(meta->to_json());
    EXPECT_EQ(copy->to_json(), meta->to_json());
    EXPECT_NE(meta->to_json().find(R"("previews":{})"), std::string::npos);

    struct row
    {
        const char* json;
        int32_t status;
        int64_t size;
    };
    const row rows[] = {
        {R"({"status":{"code":"200"}})", 0, 0},
        {R"({"status":{"code":20001},"result":{"info":{"file_size":5},"extra":{}}})", 20001, 0},
        {R"({"status":{"code":200},"result":{"info":{"file_size":"5"},"extra":{}}})", 200, 0},
        {"", 0, 0},
        {"not json", 0, 0},
    };
    for (const auto& r : rows)
    {
        const auto m = parse_meta(r.json);
        ASSERT_TRUE(m) << r.json;
        EXPECT_EQ(m->status, r.status) << r.json;
        EXPECT_EQ(m->info.file_size, r.size) << r.json;
    }
    EXPECT_FALSE(file_sharing_meta::parse_json_file(L"/nonexistent/meta.json"));
}

TEST(log_masking_passes, markers_evaluators_and_collapse)
{
    core::log_replace_functor url;
    url.add_url_marker("a");
    url.add_url_marker("aimsid", core::aimsid_range_evaluator());
    // markers match inside longer names: "a=" also masks after "data="
    EXPECT_EQ(masked(url, "x?data=abc&aimsid=001.22.333:4&b=1 c"), "x?data=***&aimsid=001.22.***:4&b=1 c");
    EXPECT_EQ(masked(url, "aimsid=nodots&z"), "aimsid=******&z");
    EXPECT_EQ(masked(url, "end a="), "end a=") << "a marker at the very end has no value";

    core::log_replace_functor json;
    json.add_json_marker("text");
    json.add_json_marker("original_url", core::tail_from_last_range_evaluator('/'));
    EXPECT_EQ(masked(json, R"({"text":"a long secret","n":{"text":5}})"), R"({"text":"*","n":{"text":5}})");
    EXPECT_EQ(masked(json, R"({"text": "q \"x\" y"})"), R"({"text": "*"})");
    EXPECT_EQ(masked(json, R"({"original_url":"https://h/a/file.png"})"), R"({"original_url":"https://h/a/********"})");
    EXPECT_EQ(core::collapse_masked_strings("\"   \" \"ok\" \xff"), "\"*\" \"ok\" \xef\xbf\xbd");

    EXPECT_EQ(core::speechtotext_fileid_range_evaluator()("abc?x=1"), (core::log_replace_ranges{{0, 2}}));
    EXPECT_EQ(core::poll_responses_ranges_evaluator()(R"("ab","",%22"c"]"d")"), (core::log_replace_ranges{{1, 2}, {6, 5}, {12, 12}}));
}
