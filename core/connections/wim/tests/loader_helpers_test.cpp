#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/connections/wim/downloadable_file_chunks.h"
#include "core/connections/wim/file_key.h"
#include "core/connections/wim/query_params.h"

using namespace core::wim;

TEST(JoinParams, AscendingKeysWithoutEscaping)
{
    EXPECT_EQ(join_params({{"b", "2"}, {"a", "1"}}), "a=1&b=2");
    EXPECT_EQ(join_params({{"k", ""}}), "k=");
    EXPECT_EQ(join_params({}), "");
    EXPECT_EQ(join_params({{"q", "a b&c"}}), "q=a b&c");
}

TEST(FileKey, UrlExtension)
{
    const struct
    {
        const char* url;
        const char* extension;
    } cases[] = {
        {"https://h/p/img.jpeg?x=1", ".jpeg"}, {"https://h/p/file.tar.gz", ".gz"},
        {"https://h/p/archive.backup", ""},    {"img.png", ""},               // no "/"
        {"https://h.org/dir/file", ""},                                       // the last "." is before the last "/"
        {"https://h/p/a.png#frag.x", ""},                                     // the last "." sits in the fragment
        {"https://h/p/a.png#frag", ".png"},    {"https://h/p/a?q=b.jpg", ""}, // the dot sits in the query
        {"https://h/p/a.jpg?q=1#f", ".jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(url_extension(file_key::from_url(c.url)), c.extension) << c.url;
    EXPECT_EQ(url_extension(file_key::from_filesharing_id("x/a.png")), "");
}

TEST(FileKey, CacheFilePathAndMoves)
{
    const auto key = file_key::from_url("https://h/p/pic.png?s=1");
    const std::regex digits("[0-9a-f]{32}");
    const struct
    {
        int32_t type;
        const char* suffix;
    } cases[] = {{1, "lp.png"}, {2, "lm.json"}, {3, ".png"}, {4, ""}};
    for (const auto& c : cases)
    {
        const auto path = cache_file_path("/cache", key, c.type);
        EXPECT_EQ(path.parent_path(), std::filesystem::path("/cache"));
        const auto name = path.filename().string();
        ASSERT_GE(name.size(), 32u);
        EXPECT_TRUE(std::regex_match(name.substr(0, 32), digits)) << name;
        EXPECT_EQ(name.substr(32), c.suffix);
    }
    // MD5 of "abc"
    EXPECT_EQ(cache_file_path("d", file_key::from_filesharing_id("abc"), 2).filename(), "900150983cd24fb0d6963f7d28e17f72lm.json");

    auto moved_from = file_key::from_filesharing_id("id");
    const auto copy = moved_from;
    const auto taken = std::move(moved_from);
    EXPECT_EQ(copy.kind(), file_key::filesharing_id);
    EXPECT_EQ(taken.kind(), file_key::filesharing_id);
    EXPECT_EQ(taken.text(), "id");
    EXPECT_EQ(moved_from.kind(), file_key::moved_from);
}

TEST(LoaderCancelRegistry, MatchesTextAndBothHandles)
{
    loader_cancel_registry r;
    r.add("a", {1, 2});
    r.add("a", {3, 4});
    EXPECT_TRUE(r.contains("a", {1, 2}));
    EXPECT_FALSE(r.contains("b", {1, 2}));
    EXPECT_FALSE(r.contains("a", {1, 4}));
    EXPECT_FALSE(r.contains("a", {2, 1}));

    r.remove("a", {1, 2});
    EXPECT_FALSE(r.contains("a", {1, 2}));
    EXPECT_TRUE(r.contains("a", {3, 4}));
    r.remove("a");
    EXPECT_FALSE(r.contains("a", {3, 4}));
}

TEST(LoaderCancelRegistry, CancelAndQueryFromSeveralThreads)
{
    loader_cancel_registry r;
    std::vector<std::thread> threads;
    for (uintptr_t t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&r, t]
            {
                for (uintptr_t i = 0; i < 500; ++i)
                {
                    r.add("k" + std::to_string(i % 7), {t, i});
                    EXPECT_TRUE(r.contains("k" + std::to_string(i % 7), {t, i}));
                    r.remove("k" + std::to_string(i % 7), {t, i});
                }
            });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE(r.contains("k0", {0, 0}));
}

TEST(DownloadableFileChunks, Constructors)
{
    const downloadable_file_chunks empty;
    EXPECT_EQ(empty.priority, 150);
    EXPECT_EQ(empty.initial_priority, 150);
    EXPECT_TRUE(empty.tmp_file.empty());
    EXPECT_TRUE(empty.key_hashes.empty());

    const downloadable_file_chunks full(7, "key", "src", "/d/file.bin", 1000);
    EXPECT_EQ(full.priority, 7);
    EXPECT_EQ(full.initial_priority, 7);
    EXPECT_EQ(full.source, "src");
    EXPECT_EQ(full.tmp_file, std::filesystem::path("/d/file.bin.tmp"));
    EXPECT_EQ(full.downloaded, 0);
    EXPECT_EQ(full.total_size, 1000);
    // published FNV-1a test values
    EXPECT_EQ(fnv1a_32(""), 0x811c9dc5u);
    EXPECT_EQ(fnv1a_32("a"), 0xe40c292cu);
    EXPECT_EQ(full.key_hashes, std::vector<uint32_t>{fnv1a_32("key")});
}
