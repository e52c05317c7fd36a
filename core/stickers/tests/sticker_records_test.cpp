#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/stickers/sticker_set.h"
#include "core/stickers/suggests.h"
#include "core/tools/record_helpers.h"
#include "tests/support/json_text.h"

using namespace core::stickers;
using core::tools::records::get_collection_array;
using testing_support::parse_json;

TEST(StickerSuggests, ReadsEmojiTagsAndAliases)
{
    suggests s;
    EXPECT_TRUE(s.unserialize(parse_json(R"({"emoji":{"😀":["f1","f2",3],"x":"not an array"},"tags":{"cat":["f3"]},
        "alias":{"g1":{"hi":["👋",1,"🙂"]},"g2":{"bye":["👋"]},"g3":"x"}})")));
    ASSERT_EQ(s.get_suggests().size(), 2u);
    EXPECT_EQ(s.get_suggests()[0].stickers.size(), 2u); // the number is skipped
    EXPECT_EQ(s.get_suggests()[1].stickers[0].type, suggests::match_type::word);
    ASSERT_EQ(s.get_aliases().size(), 2u);
    EXPECT_EQ(s.get_aliases()[0].word, "hi");
    EXPECT_EQ(s.get_aliases()[0].emojis, (std::vector<std::string>{"👋", "🙂"}));
    EXPECT_EQ(s.get_aliases()[1].word, "bye");

    core::coll_helper coll(new core::collection(), true);
    s.serialize(coll);
    const auto list = get_collection_array(coll, "suggests");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::string(list[0].get_value_as_string("emoji")), "😀");
    const auto refs = get_collection_array(list[0], "stickers");
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(std::string(refs[1].get_value_as_string("fs_id")), "f2");
    EXPECT_EQ(std::string(refs[1].get_value_as_string("type")), "emoji");
    EXPECT_EQ(std::string(get_collection_array(list[1], "stickers")[0].get_value_as_string("type")), "word");
    EXPECT_EQ(get_collection_array(coll, "aliases").size(), 2u);

    // a new read starts from empty lists; an empty key is written without "emoji"
    EXPECT_TRUE(s.unserialize(parse_json(R"({"tags":{"":["f"]}})")));
    EXPECT_TRUE(s.get_aliases().empty());
    core::coll_helper second(new core::collection(), true);
    s.serialize(second);
    const auto only = get_collection_array(second, "suggests");
    ASSERT_EQ(only.size(), 1u);
    EXPECT_FALSE(only[0].is_value_exist("emoji"));
    EXPECT_TRUE(only[0].is_value_exist("stickers"));
}

TEST(StickerSet, UnserializeStickers)
{
    set s;
    const auto doc = parse_json(R"({"stickers":["a",{"emoji":["x"]},{"fileId":"b","emoji":["😀",2]}],"content":["c"]})");
    EXPECT_FALSE(s.unserialize_stickers(doc, "missing"));
    ASSERT_TRUE(s.unserialize_stickers(doc, "stickers"));
    ASSERT_EQ(s.get_stickers().size(), 2u);
    EXPECT_EQ(s.get_stickers()[0]->fs_id.file_id, "a");
    EXPECT_EQ(s.get_stickers()[1]->emojis, std::vector<std::string>{"😀"});
}

TEST(StickerSet, DownloadTaskMatch)
{
    download_task by_number;
    by_number.set_id = 5;
    by_number.sticker_id = 9;
    by_number.size = sticker_size::medium;
    download_task by_file = by_number;
    by_file.set_id = 0;
    by_file.fs_id = core::tools::filesharing_id("fs", "src");

    const core::tools::filesharing_id none("", "");
    const struct
    {
        const download_task& task;
        int32_t set_id;
        int32_t sticker_id;
        core::tools::filesharing_id fs_id;
        sticker_size size;
        bool match;
    } cases[] = {
        {by_number, 5, 9, none, sticker_size::medium, true},
        {by_number, 5, 9, none, sticker_size::large, false},
        {by_number, 5, 8, none, sticker_size::medium, false},
        {by_number, 0, 9, none, sticker_size::medium, false}, // no pack named
        {by_file, -1, -1, core::tools::filesharing_id("fs", "src"), sticker_size::medium, true},
        {by_file, -1, -1, core::tools::filesharing_id("fs", ""), sticker_size::medium, false},
        {by_file, 7, 1, core::tools::filesharing_id("fs", "src"), sticker_size::medium, true}, // by file when the pack differs
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.task.is_for(c.set_id, c.sticker_id, c.fs_id, c.size), c.match)
            << c.set_id << '/' << c.sticker_id << '/' << c.fs_id.file_id;
}
