#include <csignal>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "storage_test_support.h"
#include "tests/support/log_capture.h"

using namespace storage_testing;

TEST_F(archive_storage, RoundTripInEveryMode)
{
    enum class dispatcher
    {
        none,
        switch_on,
        switch_off
    };
    const struct
    {
        const char* what;
        encryption_mode mode;
        std::string key;
        dispatcher core;
        std::string cipher_key; // empty: the file is stored plain
    } cases[] = {
        {"none", encryption_mode::none, "ignored", dispatcher::switch_on, ""},
        {"custom key", encryption_mode::custom_key, "custom", dispatcher::none, "custom"},
        {"empty custom key", encryption_mode::custom_key, "", dispatcher::none, ""},
        {"master key", encryption_mode::master_key, "ignored", dispatcher::none, master_key},
        {"master key, switch on", encryption_mode::master_key_if_enabled, "", dispatcher::switch_on, master_key},
        {"master key, switch off", encryption_mode::master_key_if_enabled, "", dispatcher::switch_off, ""},
        {"master key, no core", encryption_mode::master_key_if_enabled, "", dispatcher::none, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<dispatcher_scope> core_scope;
        if (c.core != dispatcher::none)
            core_scope = std::make_unique<dispatcher_scope>(c.core == dispatcher::switch_on);

        for (const size_t size : {size_t(1), size_t(4080), size_t(10000)})
        {
            SCOPED_TRACE(size);
            const auto file = path("settings/store.stg");
            const std::string bytes = content(size);
            testing_support::log_capture log;
            ASSERT_TRUE(storage::save_to_file(file, stream_of(bytes), c.mode, c.key));
            EXPECT_EQ(read_file(file), c.cipher_key.empty() ? bytes : encrypted(bytes, c.cipher_key));
            EXPECT_EQ(log.contains(QStringLiteral("try to use encryption with empty custom key")),
                      c.mode == encryption_mode::custom_key && c.key.empty());

            binary_stream loaded;
            ASSERT_TRUE(storage::load_from_file(file, loaded, c.mode, c.key));
            EXPECT_EQ(unread(loaded), bytes);
            EXPECT_EQ(folder_entries(file.parent_path()), std::vector<std::string>{"store.stg"}) << "no temporary file stays";
        }
    }
}

TEST_F(archive_storage, LoadAppendsToUnreadBytes)
{
    const auto file = path("a.stg");
    ASSERT_TRUE(storage::save_to_file(file, stream_of("content"), encryption_mode::custom_key, "k"));
    binary_stream out = stream_of("kept|");
    ASSERT_TRUE(storage::load_from_file(file, out, encryption_mode::custom_key, "k"));
    EXPECT_EQ(unread(out), "kept|content");
}

TEST_F(archive_storage, DamagedEncryptedFileFailsAndStaysOnDisk)
{
    const auto file = path("cache.stg");
    const std::string bytes = content(5000);
    ASSERT_TRUE(storage::save_to_file(file, stream_of(bytes), encryption_mode::custom_key, "right"));
    const std::string good = read_file(file);

    std::string flipped = good;
    flipped[flipped.size() - 1] ^= 0x5a;
    const struct
    {
        const char* what;
        std::string on_disk;
        std::string key;
    } cases[] = {
        {"wrong key", good, "wrong"},
        {"one byte cut off", good.substr(0, good.size() - 1), "right"},
        {"last block cut off", good.substr(0, good.size() - 16), "right"},
        {"last block damaged", flipped, "right"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        write_file(file, c.on_disk);
        testing_support::log_capture log;
        binary_stream out = stream_of("before");
        EXPECT_FALSE(storage::load_from_file(file, out, encryption_mode::custom_key, c.key));
        EXPECT_EQ(unread(out), "before") << "no garbage handed out";
        EXPECT_TRUE(log.contains(QStringLiteral("failed to decrypt file: ") + QString::fromStdString(file.string())));
        EXPECT_EQ(read_file(file), c.on_disk);
    }
}

TEST_F(archive_storage, MissingOrEmptyFilesAndStreams)
{
    const auto file = path("x/missing.stg");
    binary_stream out;
    EXPECT_FALSE(storage::load_from_file(file, out, encryption_mode::none, ""));
    storage missing(file);
    EXPECT_FALSE(missing.open({true, false}, encryption_mode::none, ""));
    EXPECT_EQ(missing.get_last_error(), 2);

    // An empty stream neither creates nor truncates the file.
    EXPECT_FALSE(storage::save_to_file(file, binary_stream(), encryption_mode::none, ""));
    EXPECT_FALSE(fs::exists(file));
    const auto old = path("old.stg");
    write_file(old, "old");
    binary_stream consumed = stream_of("ab");
    consumed.read_bytes(2);
    EXPECT_FALSE(storage::save_to_file(old, consumed, encryption_mode::none, ""));
    EXPECT_EQ(read_file(old), "old");

    write_file(old, "");
    EXPECT_FALSE(storage::load_from_file(old, out, encryption_mode::none, ""));
    EXPECT_FALSE(storage::load_from_file(old, out, encryption_mode::custom_key, "k"));
    EXPECT_EQ(out.available(), 0u);
}

TEST_F(archive_storage, FailedSaveKeepsTheOldFile)
{
    const auto file = path("settings/core.stg");
    ASSERT_TRUE(storage::save_to_file(file, stream_of("old content"), encryption_mode::custom_key, "k"));
    const std::string old = read_file(file);

    // Writes past this size fail (EFBIG), as on a full disk.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = storage::save_to_file(file, stream_of(content(100000)), encryption_mode::custom_key, "k");
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(read_file(file), old);
    EXPECT_EQ(folder_entries(file.parent_path()), std::vector<std::string>{"core.stg"});
    binary_stream loaded;
    ASSERT_TRUE(storage::load_from_file(file, loaded, encryption_mode::custom_key, "k"));
    EXPECT_EQ(unread(loaded), "old content");

    // A target that cannot be replaced (a folder of that name) leaves no temporary file either.
    const auto folder = path("settings/taken.stg");
    fs::create_directories(folder);
    EXPECT_FALSE(storage::save_to_file(folder, stream_of("data"), encryption_mode::none, ""));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(folder_entries(file.parent_path()), (std::vector<std::string>{"core.stg", "taken.stg"}));
}

TEST_F(archive_storage, OpenResults)
{
    const auto file = path("deep/er/file.stg");
    storage s(file);
    EXPECT_FALSE(s.is_open());
    ASSERT_TRUE(s.open({false, false}, encryption_mode::none, "")) << "missing folders are created";
    EXPECT_EQ(s.get_last_error(), 0);
    EXPECT_FALSE(s.open({false, true}, encryption_mode::none, "")) << "already open";
    EXPECT_TRUE(s.is_open());
    s.close();
    s.close();
    EXPECT_FALSE(s.is_open());

    write_file(path("plainfile"), "x");
    storage under_a_file(path("plainfile/sub/file.stg"));
    EXPECT_FALSE(under_a_file.open({false, false}, encryption_mode::none, ""));
    EXPECT_EQ(under_a_file.get_last_error(), 3);

    storage a_folder(path("deep"));
    EXPECT_FALSE(a_folder.open({true, false}, encryption_mode::none, ""));
    EXPECT_EQ(a_folder.get_last_error(), 4);
}
