// A writer process is killed (SIGKILL) at random moments while it appends and rewrites
// records, plain and encrypted, replaces whole files and adds pending drafts. Whatever it
// reported as written must be there afterwards, and every file must read to its end.
#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>

#include <QProcess>

#include "core/archive/pending_draft_contacts.h"
#include "core/archive/tests/programs/storage_writer_contents.h"
#include "core/tools/tlvpack.h"
#include "storage_test_support.h"

using namespace storage_testing;

namespace
{
    namespace contents = storage_writer_contents;

    constexpr int rounds = 200;
    // The files start anew now and then, so that checking them stays quick.
    constexpr int rounds_per_folder = 25;

    const std::pair<char, encryption_mode> record_files[] = {{'p', encryption_mode::none}, {'e', encryption_mode::master_key}};

    std::string record_file_name(char _tag)
    {
        return _tag == 'p' ? "plain.db" : "encrypted.db";
    }

    std::string whole_file_name(char _tag)
    {
        return _tag == 'p' ? "plain.stg" : "encrypted.stg";
    }

    struct record_version
    {
        int64_t seq;
        size_t size;
    };

    struct rewrite
    {
        int64_t offset;
        record_version version;
    };

    // What the writers reported since the files were started.
    struct reported
    {
        std::map<char, std::map<int64_t, record_version>> records;
        // A rewrite that was started but not reported done: either version may be found.
        std::map<char, rewrite> unfinished;
        std::map<char, int64_t> last_whole;
        std::set<int64_t> drafts;
        int64_t max_seq = 0;

        void take(const std::string& _line)
        {
            std::istringstream in(_line);
            std::string kind;
            in >> kind;
            char tag = 0;
            int64_t offset = 0;
            int64_t seq = 0;
            size_t size = 0;
            if (kind == "r" || kind == "x" || kind == "X")
            {
                in >> tag >> offset >> seq >> size;
                if (kind == "x")
                {
                    unfinished[tag] = {offset, {seq, size}};
                }
                else
                {
                    records[tag][offset] = {seq, size};
                    unfinished.erase(tag);
                }
            }
            else if (kind == "w")
            {
                in >> tag >> seq;
                last_whole[tag] = seq;
            }
            else if (kind == "d")
            {
                in >> seq;
                drafts.insert(seq);
            }
            max_seq = std::max(max_seq, seq);
        }
    };

    class archive_storage_crash : public ::testing::Test
    {
    protected:
        void SetUp() override { common::encryption::set_master_key(contents::crash_master_key); }

        // Starts a writer, lets it report _reports writes and a little more, then kills it.
        // False when the writer ended by itself.
        bool kill_writer(const fs::path& _folder, int64_t _start, int _reports, std::chrono::microseconds _more, reported& _r)
        {
            QProcess writer;
            writer.start(storage_testing::storage_writer_program(),
                         {QStringLiteral("crash"), QString::fromStdString(_folder.string()), QString::number(_start)});
            if (!writer.waitForStarted(30000))
                return false;
            return storage_testing::kill_after_reports(writer, _reports, _more, [&_r](const std::string& _line) { _r.take(_line); });
        }

        // Checks the files against the reports; a rewrite the kill cut may have landed or not,
        // and the reports take the version found.
        void check(const fs::path& _folder, reported& _r)
        {
            for (const auto& [tag, mode] : record_files)
            {
                SCOPED_TRACE(record_file_name(tag));
                std::map<int64_t, std::string> found;
                {
                    storage s(_folder / record_file_name(tag));
                    if (!s.open({true, false}, mode, {}, true))
                    {
                        EXPECT_TRUE(_r.records[tag].empty()) << "the file is gone";
                        continue;
                    }
                    for (;;)
                    {
                        const int64_t offset = s.get_offset();
                        binary_stream out;
                        if (!s.read_data_block(-1, out))
                            break;
                        found[offset] = unread(out);
                    }
                    EXPECT_EQ(s.get_last_error(), 1) << "the file reads to its end";
                }

                const auto unfinished = _r.unfinished.find(tag);
                for (auto& [offset, version] : _r.records[tag])
                {
                    const auto it = found.find(offset);
                    ASSERT_NE(it, found.end()) << "record " << version.seq << " at " << offset << " is lost";
                    if (unfinished != _r.unfinished.end() && unfinished->second.offset == offset &&
                        it->second == contents::record(tag, unfinished->second.version.seq, unfinished->second.version.size))
                        version = unfinished->second.version;
                    ASSERT_EQ(it->second, contents::record(tag, version.seq, version.size))
                        << "record " << version.seq << " at " << offset << " is damaged";
                }
                _r.unfinished.erase(tag);
            }

            for (const auto& [tag, mode] : record_files)
            {
                // Loading also removes what a save cut by the kill left.
                binary_stream whole;
                const bool loaded = storage::load_from_file(_folder / whole_file_name(tag), whole, mode, {});
                const auto last = _r.last_whole.find(tag);
                if (last == _r.last_whole.end())
                    continue;
                ASSERT_TRUE(loaded) << whole_file_name(tag);
                const std::string text = unread(whole);
                // The save the kill cut may have replaced the file, or not.
                int64_t seq = -1;
                char tag_found = 0;
                char colon = 0;
                std::istringstream(text) >> tag_found >> colon >> seq;
                EXPECT_GE(seq, last->second) << whole_file_name(tag) << " is older than the last save";
                EXPECT_EQ(text, contents::whole(tag, seq)) << whole_file_name(tag) << " is damaged";
            }

            std::set<std::string> contacts;
            {
                storage s(_folder / "pending.drafts.db");
                if (s.open({true, false}, encryption_mode::master_key_if_enabled, {}, true))
                {
                    for (;;)
                    {
                        binary_stream out;
                        if (!s.read_data_block(-1, out))
                            break;
                        core::tools::tlvpack pack;
                        ASSERT_TRUE(pack.unserialize(out));
                        contacts.insert(pack.get_item(1)->get_value_string());
                    }
                    EXPECT_EQ(s.get_last_error(), 1) << "the pending drafts read to their end";
                }
            }
            for (const auto seq : _r.drafts)
                ASSERT_EQ(contacts.count(contents::contact(seq)), 1u) << "pending draft " << seq << " is lost";
            // Loading the list removes what a save cut by the kill left.
            core::archive::pending_draft_contacts drafts(_folder / "pending.drafts.db");

            for (const auto& name : folder_entries(_folder))
            {
                const bool known = name == "plain.db" || name == "encrypted.db" || name == "plain.stg" || name == "encrypted.stg" ||
                                   name == "pending.drafts.db";
                EXPECT_TRUE(known) << name << " is left in the folder";
            }
        }

        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST_F(archive_storage_crash, KilledWriterLosesNothingItReported)
{
    const auto seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    reported r;
    fs::path folder;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round % rounds_per_folder == 0)
        {
            folder = fs::path(dir_.path().toStdString()) / ("archive" + std::to_string(round));
            fs::create_directories(folder);
            r = reported();
        }
        const int reports = std::uniform_int_distribution<int>(0, 40)(random);
        const auto more = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random));
        ASSERT_TRUE(kill_writer(folder, r.max_seq + 10, reports, more, r)) << "the writer stopped by itself";
        check(folder, r);
        if (HasFatalFailure())
            return;
    }
}
