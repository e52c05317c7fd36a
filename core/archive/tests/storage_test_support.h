#pragma once

// Helpers shared by the storage tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include <QDir>
#include <QProcess>

#include "common.shared/encryption/cipher.h"
#include "core/archive/storage.h"
#include "core/core.h"
#include "core/tools/binary_stream.h"
#include "libquorix/src/quorix.h"
#include "tests/support/source_tree.h"
#include "tests/support/temp_dir.h"

namespace storage_testing
{
    namespace fs = std::filesystem;

    // How the tests open record files.
    constexpr core::archive::storage_options appending{false, false};
    constexpr core::archive::storage_options reading{true, false};
    constexpr core::archive::storage_options replacing{false, true};

    // The writer the fault and crash tests cut short or kill; built beside the test program.
    inline QString storage_writer_program()
    {
        return testing_support::program_path(QStringLiteral("tests/programs/palvex_storage_writer"));
    }
    // Hands each line the started writer prints to _take until it has printed _reports of them,
    // waits _more, kills it and takes what it printed last. True when the kill ended it.
    template <typename Take> bool kill_after_reports(QProcess& _writer, int _reports, std::chrono::microseconds _more, Take&& _take)
    {
        std::string pending;
        const auto take_output = [&]
        {
            pending += _writer.readAllStandardOutput().toStdString();
            int lines = 0;
            for (size_t end; (end = pending.find('\n')) != std::string::npos; ++lines)
            {
                _take(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
            return lines;
        };
        for (int seen = 0; seen < _reports && _writer.state() == QProcess::Running;)
        {
            _writer.waitForReadyRead(1000);
            seen += take_output();
        }
        std::this_thread::sleep_for(_more);
        ::kill(pid_t(_writer.processId()), SIGKILL);
        _writer.waitForFinished(30000);
        take_output();
        return _writer.exitStatus() == QProcess::CrashExit;
    }
    using core::archive::encryption_mode;
    using core::archive::storage;
    using core::tools::binary_stream;

    inline std::string read_file(const fs::path& _path)
    {
        std::ifstream file(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    inline void write_file(const fs::path& _path, const std::string& _bytes)
    {
        std::ofstream file(_path, std::ios::binary | std::ios::trunc);
        file.write(_bytes.data(), std::streamsize(_bytes.size()));
    }

    inline binary_stream stream_of(const std::string& _bytes)
    {
        binary_stream s;
        s.write(_bytes);
        return s;
    }

    inline std::string unread(const binary_stream& _stream)
    {
        return std::string(_stream.read_available());
    }

    inline std::string content(size_t _size)
    {
        std::string text(_size, '\0');
        for (size_t i = 0; i < _size; ++i)
            text[i] = char((i * 131 + 17) & 0xff);
        return text;
    }

    inline std::string encrypted(const std::string& _plain, const std::string& _key_text)
    {
        std::string out(_plain.size() + 16, '\0');
        size_t length = 0;
        EXPECT_TRUE(
            common::encryption::encrypt(out.data(), length, _plain.data(), _plain.size(), common::encryption::make_key_iv(_key_text)));
        out.resize(length);
        return out;
    }

    // A record as the file holds it in plain terms: n, n, the content, n, n.
    inline std::string framed(const std::string& _content)
    {
        std::string length(4, '\0');
        for (int i = 0; i < 4; ++i)
            length[size_t(i)] = char((uint64_t(_content.size()) >> (8 * i)) & 0xff);
        return length + length + _content + length + length;
    }

    // The bytes of a block-encrypted file whose plain content is _plain.
    inline std::string block_file(const std::string& _plain, const std::string& _key_text)
    {
        std::string out;
        for (size_t at = 0; at < _plain.size(); at += 4096)
            out += encrypted(_plain.substr(at, 4096), _key_text);
        return out;
    }

    inline std::vector<std::string> folder_entries(const fs::path& _folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A dispatcher whose archive-encryption switch comes from the remote configuration.
    class dispatcher_scope
    {
    public:
        explicit dispatcher_scope(bool _encryption_enabled)
        {
            EXPECT_FALSE(core::g_core);
            quorixlib::testing::set_values(_encryption_enabled ? R"({"encryption_enabled":true})" : R"({"encryption_enabled":false})");
            core::g_core = std::make_unique<core::core_dispatcher>();
        }
        ~dispatcher_scope()
        {
            core::g_core.reset();
            quorixlib::testing::clear_values();
        }
    };

    class archive_storage : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            previous_master_key_ = common::encryption::get_master_key();
            common::encryption::set_master_key(master_key);
        }
        void TearDown() override { common::encryption::set_master_key(previous_master_key_); }

        fs::path path(const char* _name) const { return fs::path(QDir(dir_.path()).filePath(QLatin1String(_name)).toStdString()); }

        const std::string master_key = std::string("master\0key\xff", 11);
        std::string previous_master_key_;
        testing_support::temp_data_dir dir_;
    };
} // namespace storage_testing
