#include "record_file_rewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include <QCoreApplication>

#include "storage.h"

namespace core::archive
{
    namespace record_rewrite_details
    {
        // The pattern of the storage's whole-file saves ("<file>.<pid>.<n>.tmp"), so the clean-up of dead
        // processes' leftovers finds these too; a different file name keeps the two counters apart.
        std::filesystem::path temporary_beside(const std::filesystem::path& _file_name)
        {
            static std::atomic<uint64_t> counter{0};
            auto name = _file_name;
            name += "." + std::to_string(QCoreApplication::applicationPid()) + "." + std::to_string(++counter) + ".tmp";
            return name;
        }

        void sync_file(const std::filesystem::path& _path)
        {
            const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            ::fsync(fd);
            ::close(fd);
        }
    } // namespace record_rewrite_details

    bool rewrite_record_file(const std::filesystem::path& _file_name, const std::function<bool(storage&)>& _write)
    {
        const auto temporary = record_rewrite_details::temporary_beside(_file_name);
        std::error_code ec;
        bool written = false;
        {
            storage file(temporary);
            storage_options options;
            options.truncate = true;
            if (file.open(options, encryption_mode::master_key_if_enabled, std::string(), true))
            {
                written = _write(file);
                file.close();
            }
        }
        if (written)
        {
            record_rewrite_details::sync_file(temporary);
            std::filesystem::rename(temporary, _file_name, ec);
            if (!ec)
                return true;
        }
        std::filesystem::remove(temporary, ec);
        return false;
    }
} // namespace core::archive
