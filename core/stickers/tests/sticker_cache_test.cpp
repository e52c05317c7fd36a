#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/stickers/cache.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"
#include "tests/support/json_text.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace core::stickers;
using core::tools::filesharing_id;
using core::tools::records::get_collection_array;

namespace
{
    core::tools::binary_stream stream_of(std::string_view _text)
    {
        core::tools::binary_stream s;
        s.write(_text);
        return s;
    }

    std::string read_file(const fs::path& _path)
    {
        std::ifstream in(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void touch(const fs::path& _path)
    {
        fs::create_directories(_path.parent_path());
        std::ofstream(_path, std::ios::binary) << "x";
    }

    // Two packs; sticker "s1" is listed under two emojis, "s2" under a word only.
    constexpr std::string_view meta_answer = R"({"status":{"code":20000},"result":{
        "emoji":{"😀":["s1"],"🐱":["s1","s2"]},"tags":{"cat":["s2"]},
        "sticker_packs":[{"id":5,"title":"Cats","store_id":"cats","is_added":false,"main_sticker":"Licon","type":"animated","stickers":["s1","s2",7]},
                         {"id":6,"type":"Animated","main_sticker":"0icon"},{"title":"no id"}]}})";

    class sticker_cache_test : public ::testing::Test
    {
    protected:
        fs::path root() const { return fs::path(dir_.path().toStdString()) / "stickers"; }

        testing_support::temp_data_dir dir_;
        cache cache_{root()};
    };
} // namespace

TEST_F(sticker_cache_test, metadata_answer)
{
    auto answer = stream_of(meta_answer);
    ASSERT_TRUE(cache_.parse(answer, false));
    EXPECT_EQ(answer.available(), 0u);
    const auto& sets = cache_.get_my_sets();
    ASSERT_EQ(sets.size(), 2u) << "a pack without an id is dropped";
    EXPECT_TRUE(sets[0]->is_purchased()) << "the user's packs, whatever is_added says";
    EXPECT_TRUE(sets[0]->is_animated());
    EXPECT_FALSE(sets[1]->is_animated()) << "the type is matched exactly";
    ASSERT_EQ(sets[0]->get_stickers().size(), 2u) << "a number names no sticker";
    EXPECT_EQ(sets[0]->get_stickers()[0]->emojis, (std::vector<std::string>{"😀", "🐱"}));
    EXPECT_EQ(sets[0]->get_stickers()[1]->emojis, (std::vector<std::string>{"🐱"})) << "words give no emoji";

    const struct
    {
        const char* answer;
        bool result;
    } keep_cases[] = {
        {R"({"status":{"code":20000}})", true},
        {R"({"status":{"code":20000},"result":{"sticker_packs":{}}})", true},
        {R"({"status":{"code":40000},"result":{"sticker_packs":[]}})", false},
        {R"({"result":{"sticker_packs":[]}})", false},
        {R"({"status":)", false},
    };
    for (const auto& c : keep_cases)
    {
        auto s = stream_of(c.answer);
        EXPECT_EQ(cache_.parse(s, false), c.result) << c.answer;
        EXPECT_EQ(cache_.get_my_sets().size(), 2u) << "unchanged by " << c.answer;
    }

    core::coll_helper coll(new core::collection(), true);
    touch(sets[0]->get_icon_path("medium"));
    cache_.serialize_meta(coll, "medium");
    const auto packs = get_collection_array(coll, "sets");
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].get_value_as_int("set_id"), 5);
    EXPECT_TRUE(packs[0].get_value_as_bool("lottie"));
    EXPECT_EQ(std::string(packs[0].get_value_as_string("icon_path")), (root() / "5/icons/_icon.lottie").u8string());
    EXPECT_FALSE(packs[1].is_value_exist("icon_path")) << "no file, no path";
    const auto stickers = get_collection_array(packs[0], "stickers");
    ASSERT_EQ(stickers.size(), 2u);
    EXPECT_EQ(std::string(stickers[0].get_value_as_string("file_id")), "s1");
    EXPECT_EQ(stickers[0].get_value_as_int("set_id"), 5);

    core::coll_helper empty(new core::collection(), true);
    cache_.serialize_store(empty);
    EXPECT_FALSE(empty.is_value_exist("sets")) << "nothing in the store yet";
}

TEST_F(sticker_cache_test, showcase)
{
    auto answer = stream_of(R"({"status":{"code":20000},"result":{"showcase":[{"id":9,"is_added":false,"stickers":["a"]}]}})");
    ASSERT_TRUE(cache_.parse_store(answer));
    ASSERT_EQ(cache_.get_store_sets().size(), 1u);
    EXPECT_FALSE(cache_.get_store_sets()[0]->is_purchased());
    EXPECT_NE(cache_.find_set(9), nullptr);
    EXPECT_EQ(cache_.find_set(5), nullptr);

    for (const char* failed : {R"({"status":{"code":20000},"result":{}})", R"({"status":{"code":1},"result":{"showcase":[]}})", "[]"})
    {
        auto s = stream_of(failed);
        EXPECT_FALSE(cache_.parse_store(s)) << failed;
        EXPECT_EQ(cache_.get_store_sets().size(), 1u) << "kept after " << failed;
    }
}

TEST_F(sticker_cache_test, meta_file_is_kept_byte_for_byte_with_its_etag)
{
    std::string etag = "unset";
    EXPECT_EQ(cache_.load_meta_from_local(etag), -1) << "no file yet";

    auto answer = stream_of(meta_answer);
    ASSERT_TRUE(cache_.save_meta(answer));
    EXPECT_EQ(read_file(root() / "meta.js"), meta_answer);
    ASSERT_TRUE(cache_.set_etag("W/\"abc\""));
    EXPECT_EQ(read_file(root() / "etag"), "W/\"abc\"");

    cache fresh(root());
    etag.clear();
    ASSERT_EQ(fresh.load_meta_from_local(etag), 0);
    EXPECT_EQ(etag, "W/\"abc\"");
    EXPECT_EQ(fresh.get_etag(), "W/\"abc\"");
    EXPECT_EQ(fresh.get_my_sets().size(), 2u);

    EXPECT_TRUE(fresh.set_etag(""));
    EXPECT_FALSE(fs::exists(root() / "etag")) << "an empty etag deletes the file";
    EXPECT_EQ(fresh.get_etag(), "");

    std::ofstream(root() / "meta.js", std::ios::binary) << R"({"status":{"code":500}})";
    EXPECT_EQ(cache(root()).load_meta_from_local(etag), -1) << "a file that is not an accepted answer";
}

TEST(sticker_set_test, pack_info)
{
    const struct
    {
        const char* json;
        const char* name;
        const char* icon;
        size_t stickers;
    } cases[] = {
        {R"({"id":1,"title":"T","name":"N","icons":"https://h/a/i1","contentlist_sticker_picker_icon":"https://h/i2/","stiker-picker":"https://h/i3?x=1","stickers":["a"]})",
         "N", "i3", 1},
        {R"({"id":1,"title":"T","contentlist_sticker_picker_icon":{"medium":"https://h/m","small":"https://h/s"},"content":["a",{"fileId":"b"},{"emoji":["x"]}]})",
         "T", "s", 2},
        {R"({"id":1,"icons":"https://h/i1","contentlist_sticker_picker_icon":"","stiker-picker":"","stickers":"no","content":[]})", "",
         "i1", 0},
    };
    for (const auto& c : cases)
    {
        set s;
        ASSERT_TRUE(s.unserialize_pack_info(testing_support::parse_json(c.json))) << c.json;
        EXPECT_EQ(s.get_name(), c.name) << c.json;
        EXPECT_EQ(s.get_icon().fs_id.file_id, c.icon) << c.json;
        EXPECT_EQ(s.get_stickers().size(), c.stickers) << c.json;
        EXPECT_FALSE(s.is_animated());
    }

    set with_source;
    ASSERT_TRUE(
        with_source.unserialize_pack_info(testing_support::parse_json(R"({"id":2,"stickers":["a",{"fileId":"b","emoji":["😀",1]}]})")));
    EXPECT_EQ(with_source.get_stickers()[1]->emojis, std::vector<std::string>{"😀"});
    with_source.set_source_id("");
    EXPECT_EQ(with_source.get_stickers()[0]->fs_id.source_id, "");
    with_source.set_source_id("src");
    EXPECT_EQ(with_source.get_stickers()[1]->fs_id.source_id, "src");

    set bad;
    EXPECT_FALSE(bad.unserialize_pack_info(testing_support::parse_json(R"({"id":"1"})")));
}

TEST_F(sticker_cache_test, queue_hands_out_up_to_the_limit)
{
    fs::path path;
    for (int32_t i = 1; i <= 13; ++i)
    {
        path.clear();
        cache_.get_sticker(i, 1, filesharing_id("", ""), sticker_size::small, path);
    }
    ASSERT_EQ(cache_.take_download_tasks().size(), 10u) << "the default limit";
    EXPECT_TRUE(cache_.take_download_tasks().empty()) << "10 running";
    EXPECT_EQ(cache_.get_pending().size(), 3u);

    // 8 running, 5 pending: 2 start
    cache_.remove_task(cache_.get_in_progress().front());
    cache_.remove_task(cache_.get_in_progress().front());
    cache_.get_sticker(20, 1, filesharing_id("", ""), sticker_size::small, path);
    cache_.get_sticker(21, 1, filesharing_id("", ""), sticker_size::small, path);
    ASSERT_EQ(cache_.get_in_progress().size(), 8u);
    ASSERT_EQ(cache_.get_pending().size(), 5u);
    const auto started = cache_.take_download_tasks();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].set_id, 11);
    EXPECT_EQ(started[1].set_id, 12);
    EXPECT_EQ(cache_.get_pending().size(), 3u);
}

TEST_F(sticker_cache_test, sticker_requests)
{
    fs::path path;
    cache_.get_sticker(3, 4, filesharing_id("", ""), sticker_size::large, path);
    EXPECT_EQ(path, root() / "3/4/large.png");
    ASSERT_EQ(cache_.get_pending().size(), 1u);
    EXPECT_EQ(cache_.get_pending().back().endpoint, "stikersGetSticker");
    EXPECT_EQ(cache_.get_pending().back().source_url.find("https://"), 0u);
    EXPECT_NE(cache_.get_pending().back().source_url.find("/store/stickers/3/4/large.png"), std::string::npos);

    const filesharing_id lottie("Lfile", "src");
    path.clear();
    cache_.get_sticker(-1, -1, lottie, sticker_size::small, path);
    EXPECT_EQ(path, root() / "Lfile_src/sticker.lottie");
    const auto& task = cache_.get_pending().back();
    EXPECT_TRUE(task.lottie);
    EXPECT_NE(task.source_url.find("/files/sticker/Lfile?source=src"), std::string::npos) << task.source_url;

    // asked again: no second task, and it moves to the front
    path.clear();
    cache_.get_sticker(-1, -1, lottie, sticker_size::small, path);
    EXPECT_TRUE(path.empty());
    ASSERT_EQ(cache_.get_pending().size(), 2u);
    EXPECT_EQ(cache_.get_pending().front().fs_id, lottie);
    cache_.get_sticker(-1, -1, lottie, sticker_size::medium, path);
    EXPECT_EQ(cache_.get_pending().size(), 3u) << "another size is another task";

    // once running, asking again gives nothing and queues nothing
    cache_.take_download_tasks();
    path.clear();
    cache_.get_sticker(-1, -1, lottie, sticker_size::small, path);
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(cache_.get_pending().empty());

    // on disk: the path, and no task
    touch(root() / "Pfile/medium.png");
    cache_.get_sticker(-1, -1, filesharing_id("Pfile", ""), sticker_size::medium, path);
    EXPECT_EQ(path, root() / "Pfile/medium.png");
    EXPECT_TRUE(cache_.get_pending().empty());
}

TEST_F(sticker_cache_test, ids_never_lead_out_of_the_sticker_folder)
{
    for (const char* id : {"../../etc", "a/b", ".."})
    {
        const auto path = cache::get_sticker_path(-1, -1, filesharing_id(id, ""), sticker_size::small);
        EXPECT_EQ(path.parent_path().parent_path(), root()) << id;
    }
}

TEST_F(sticker_cache_test, pack_icons)
{
    auto showcase =
        stream_of(R"({"status":{"code":20000},"result":{"showcase":[{"id":9,"main_sticker":"0big"},{"id":10,"main_sticker":"Lanim"}]}})");
    ASSERT_TRUE(cache_.parse_store(showcase));

    fs::path path;
    cache_.get_set_big_icon(77, path);
    EXPECT_TRUE(path.empty()) << "not in the store";
    EXPECT_TRUE(cache_.get_pending().empty());

    cache_.get_set_big_icon(9, path);
    EXPECT_EQ(path, root() / "9/icons/_icon_xset.png");
    ASSERT_EQ(cache_.get_pending().size(), 1u);
    EXPECT_NE(cache_.get_pending().front().source_url.find("/max/sticker_large/0big"), std::string::npos);
    EXPECT_EQ(cache_.get_pending().front().endpoint, "stikersBigIcon");

    path.clear();
    cache_.get_set_big_icon(10, path);
    EXPECT_EQ(path, root() / "10/icons/_icon.lottie");
    cache_.get_set_big_icon(9, path);
    EXPECT_EQ(cache_.get_pending().front().set_id, 9) << "asked again: moved to the front";

    touch(root() / "9/icons/_icon_xset.png");
    cache_.clean_set_big_icon(9);
    EXPECT_FALSE(fs::exists(root() / "9/icons/_icon_xset.png"));

    // icons of the user's packs are queued on every call, whatever is queued already
    auto meta = stream_of(meta_answer);
    ASSERT_TRUE(cache_.parse(meta, false));
    const auto before = int32_t(cache_.get_pending().size());
    EXPECT_EQ(cache_.make_set_icons_download_tasks("small"), before + 2);
    EXPECT_EQ(cache_.make_set_icons_download_tasks("small"), before + 4);
    EXPECT_EQ(cache_.get_pending().back().pack_icon, 1);
    EXPECT_EQ(cache_.get_pending().back().destination, root() / "6/icons/_icon_32.png");
}

TEST_F(sticker_cache_test, cancel_and_remove)
{
    fs::path path;
    const filesharing_id a("a", "");
    const filesharing_id b("b", "");
    cache_.get_sticker(-1, -1, a, sticker_size::small, path);
    cache_.take_download_tasks();
    cache_.get_sticker(-1, -1, a, sticker_size::medium, path);
    cache_.get_sticker(-1, -1, b, sticker_size::small, path);
    cache_.get_sticker(-1, -1, a, sticker_size::small, path); // while running: nothing new

    EXPECT_EQ(cache_.cancel_download_stickers({a, b}, sticker_size::small), 1) << "b goes; a is running; a medium is another size";
    EXPECT_EQ(cache_.get_in_progress().size(), 1u);

    // a task with the same URL in both lists: one of each goes
    auto running = cache_.get_in_progress().front();
    cache_.cancel_download_stickers({a}, sticker_size::medium);
    cache_.get_sticker(-1, -1, filesharing_id("a", ""), sticker_size::small, path);
    EXPECT_TRUE(cache_.get_pending().empty());
    EXPECT_EQ(cache_.remove_task(running), 0);
    EXPECT_TRUE(cache_.get_in_progress().empty());
}
