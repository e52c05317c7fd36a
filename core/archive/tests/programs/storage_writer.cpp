// A process that the storage tests cut short or kill while it writes. Every write it was told
// succeeded is reported on its standard output, one line each, before it goes on.
//
//   storage_writer append FILE KEY LIMIT XFSZ SEQ:SIZE...
//       appends records to a record file (KEY "-": plain, otherwise encrypted with KEY as the
//       master key), the file size limited to LIMIT bytes (0: none) once the file is open.
//       XFSZ "die": the process ends where a write meets the limit, as if killed there;
//       "ignore": the write fails, the limit is lifted and the next records are written.
//       Reports "ok SEQ OFFSET" or "fail SEQ".
//   storage_writer pending FILE LIMIT XFSZ CONTACT TIME
//       adds a chat to the pending drafts list in FILE. Reports "ok".
//   storage_writer crash FOLDER START
//       writes to every kind of store in FOLDER until killed, numbering from START.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "common.shared/encryption/cipher.h"
#include "core/archive/pending_draft_contacts.h"
#include "core/archive/storage.h"
#include "core/tools/binary_stream.h"
#include "storage_writer_contents.h"

namespace
{
    using core::archive::encryption_mode;
    using core::archive::storage;
    namespace contents = storage_writer_contents;

    void report(const std::string& _line)
    {
        const std::string line = _line + "\n";
        // A parent that went away ends the writer (SIGPIPE).
        if (::write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size()))
            std::_Exit(3);
    }

    void limit_file_size(uint64_t _limit, bool _die)
    {
        ::signal(SIGXFSZ, _die ? SIG_DFL : SIG_IGN);
        rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = _limit == 0 ? limit.rlim_max : rlim_t(_limit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    core::tools::binary_stream stream_of(const std::string& _bytes)
    {
        core::tools::binary_stream stream;
        stream.write(_bytes.data(), _bytes.size());
        return stream;
    }

    int append(int _argc, char** _argv)
    {
        if (_argc < 6)
            return 2;
        const std::string key = _argv[3];
        if (key != "-")
            common::encryption::set_master_key(key);
        const auto mode = key == "-" ? encryption_mode::none : encryption_mode::master_key;
        storage file(_argv[2]);
        if (!file.open({false, false}, mode, {}, true))
            return 1;
        const bool die = std::strcmp(_argv[5], "die") == 0;
        limit_file_size(std::strtoull(_argv[4], nullptr, 10), die);
        for (int i = 6; i < _argc; ++i)
        {
            const std::string spec = _argv[i];
            const auto colon = spec.find(':');
            const int64_t seq = std::stoll(spec.substr(0, colon));
            const size_t size = std::stoull(spec.substr(colon + 1));
            auto data = stream_of(contents::record('a', seq, size));
            int64_t offset = -1;
            if (file.write_data_block(data, offset).success)
            {
                report("ok " + std::to_string(seq) + " " + std::to_string(offset));
            }
            else
            {
                report("fail " + std::to_string(seq));
                limit_file_size(0, die);
            }
        }
        return 0;
    }

    int pending(int _argc, char** _argv)
    {
        if (_argc < 7)
            return 2;
        core::archive::pending_draft_contacts list(_argv[2]);
        limit_file_size(std::strtoull(_argv[3], nullptr, 10), std::strcmp(_argv[4], "die") == 0);
        list.add(_argv[5], std::stoll(_argv[6]));
        report("ok");
        return 0;
    }

    struct record_store
    {
        char tag;
        encryption_mode mode;
        const char* name;
        std::unique_ptr<storage> file;
        // Records of this run, for rewriting: offset, size.
        std::vector<std::pair<int64_t, size_t>> written;
    };

    int crash(int _argc, char** _argv)
    {
        if (_argc < 4)
            return 2;
        common::encryption::set_master_key(contents::crash_master_key);
        const std::string folder = _argv[2];
        int64_t seq = std::stoll(_argv[3]);

        record_store stores[] = {
            {'p', encryption_mode::none, "plain.db", nullptr, {}},
            {'e', encryption_mode::master_key, "encrypted.db", nullptr, {}},
        };
        const auto reopen = [&]
        {
            for (auto& s : stores)
            {
                s.file = std::make_unique<storage>(folder + "/" + s.name);
                if (!s.file->open({false, false}, s.mode, {}, true))
                    std::_Exit(1);
            }
        };
        reopen();
        core::archive::pending_draft_contacts drafts(folder + "/pending.drafts.db");

        for (int64_t i = 0;; ++i, ++seq)
        {
            for (auto& s : stores)
            {
                const std::string tag(1, s.tag);
                if (i % 5 == 4 && !s.written.empty())
                {
                    // the same length again, somewhere before the end
                    const auto [offset, size] = s.written[size_t(seq * 7) % s.written.size()];
                    const std::string what = tag + " " + std::to_string(offset) + " " + std::to_string(seq) + " " + std::to_string(size);
                    report("x " + what);
                    auto data = stream_of(contents::record(s.tag, seq, size));
                    if (!s.file->rewrite_data_block(data, offset).success)
                        return 1;
                    report("X " + what);
                    continue;
                }
                const size_t size = contents::record_size(seq);
                auto data = stream_of(contents::record(s.tag, seq, size));
                int64_t offset = -1;
                if (!s.file->write_data_block(data, offset).success)
                    return 1;
                s.written.emplace_back(offset, size);
                report("r " + tag + " " + std::to_string(offset) + " " + std::to_string(seq) + " " + std::to_string(size));
            }
            // Whole files wait on the disk (fsync): they come seldom, so that most kills land in
            // record writes.
            if (i % 16 == 0)
            {
                for (const auto& [tag, mode, name] :
                     {std::tuple{'p', encryption_mode::none, "plain.stg"}, std::tuple{'e', encryption_mode::master_key, "encrypted.stg"}})
                {
                    if (!storage::save_to_file(folder + "/" + name, stream_of(contents::whole(tag, seq)), mode, {}))
                        return 1;
                    report("w " + std::string(1, tag) + " " + std::to_string(seq));
                }
            }
            if (i % 16 == 8)
            {
                drafts.add(contents::contact(seq), seq);
                report("d " + std::to_string(seq));
            }
            if (i % 17 == 16)
                reopen();
        }
    }
} // namespace

int main(int _argc, char** _argv)
{
    if (_argc < 2)
        return 2;
    const std::string command = _argv[1];
    if (command == "append")
        return append(_argc, _argv);
    if (command == "pending")
        return pending(_argc, _argv);
    if (command == "crash")
        return crash(_argc, _argv);
    return 2;
}
