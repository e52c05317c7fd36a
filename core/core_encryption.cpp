#include "core.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <QtGlobal>

#include "common.shared/utils/paths.h"
#include "connections/base_im.h"
#include "connections/im_container.h"
#include "gui_settings.h"
#include "theme_settings.h"

namespace core
{
    namespace
    {
        namespace fs = std::filesystem;

        // The files the switch rewrites itself; they are kept as they were until the new setting is stored.
        constexpr std::array<const char*, 3> switched_files = {"ui2.stg", "theme.stg", "ims.stg"};
        constexpr const char* journal_name = "switch.journal";

        fs::path data_folder()
        {
            return fs::path(QFile::encodeName(common::utils::getProductDataPath()).toStdString());
        }

        fs::path settings_folder()
        {
            return data_folder() / "settings";
        }

        fs::path backup_folder()
        {
            return data_folder() / "encryption_switch";
        }

        void sync_to_disk(const fs::path& _path)
        {
            const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            ::fsync(fd);
            ::close(fd);
        }

        // Whole, through a temporary file and a rename.
        bool copy_whole(const fs::path& _from, const fs::path& _to)
        {
            std::error_code ec;
            auto temporary = _to;
            temporary += ".tmp";
            fs::copy_file(_from, temporary, fs::copy_options::overwrite_existing, ec);
            if (!ec)
            {
                sync_to_disk(temporary);
                fs::rename(temporary, _to, ec);
            }
            if (ec)
            {
                qWarning("failed to copy %s: %s", _from.c_str(), ec.message().c_str());
                fs::remove(temporary, ec);
                return false;
            }
            return true;
        }

        struct journal
        {
            bool target = false;
            std::vector<std::string> absent;
        };

        bool write_journal(const journal& _journal)
        {
            QByteArray text = "target=" + QByteArray(_journal.target ? "1" : "0") + "\nabsent=";
            for (const auto& name : _journal.absent)
                text += QByteArray::fromStdString(name) + ',';
            text += '\n';

            QSaveFile file(QFile::decodeName(QByteArray::fromStdString((backup_folder() / journal_name).native())));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
        }

        std::optional<journal> read_journal()
        {
            QFile file(QFile::decodeName(QByteArray::fromStdString((backup_folder() / journal_name).native())));
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            journal j;
            bool has_target = false;
            for (const auto& line : file.readAll().split('\n'))
            {
                if (line.startsWith("target="))
                {
                    const auto value = line.mid(7);
                    if (value != "0" && value != "1")
                        return std::nullopt;
                    j.target = value == "1";
                    has_target = true;
                }
                else if (line.startsWith("absent="))
                {
                    for (const auto& name : line.mid(7).split(','))
                    {
                        if (!name.isEmpty())
                            j.absent.push_back(name.toStdString());
                    }
                }
            }
            if (!has_target)
                return std::nullopt;
            return j;
        }

        bool is_switched_file(const std::string& _name)
        {
            for (const char* name : switched_files)
            {
                if (_name == name)
                    return true;
            }
            return false;
        }

        // Puts the kept copies back; files that did not exist before the switch go.
        bool roll_back(const journal& _journal)
        {
            bool ok = true;
            std::error_code ec;
            for (const char* name : switched_files)
            {
                const auto copy = backup_folder() / name;
                if (fs::exists(copy, ec))
                    ok = copy_whole(copy, settings_folder() / name) && ok;
            }
            for (const auto& name : _journal.absent)
            {
                // only names of our own list, so a damaged journal cannot point elsewhere
                if (!is_switched_file(name))
                    continue;
                fs::remove(settings_folder() / name, ec);
                if (ec)
                    ok = false;
            }
            return ok;
        }

        void drop_backup()
        {
            std::error_code ec;
            fs::remove_all(backup_folder(), ec);
            if (ec)
                qWarning("failed to remove %s: %s", backup_folder().c_str(), ec.message().c_str());
        }
    } // namespace

    bool core_dispatcher::begin_encryption_switch(bool _enabled)
    {
        drop_backup();
        std::error_code ec;
        fs::create_directories(backup_folder(), ec);
        if (ec)
        {
            qWarning("failed to create %s: %s", backup_folder().c_str(), ec.message().c_str());
            return false;
        }

        journal j;
        j.target = _enabled;
        for (const char* name : switched_files)
        {
            const auto file = settings_folder() / name;
            if (!fs::exists(file, ec))
            {
                j.absent.emplace_back(name);
                continue;
            }
            if (!copy_whole(file, backup_folder() / name))
            {
                drop_backup();
                return false;
            }
        }
        // The journal comes last: without it the copies count for nothing.
        if (!write_journal(j))
        {
            qWarning("failed to write the encryption switch journal");
            drop_backup();
            return false;
        }
        return true;
    }

    void core_dispatcher::finish_encryption_switch()
    {
        drop_backup();
    }

    void core_dispatcher::recover_encryption_switch(bool _stored_enabled)
    {
        encryption_enabled_.store(_stored_enabled, std::memory_order_release);

        std::error_code ec;
        if (!fs::exists(backup_folder(), ec))
            return;

        const auto j = read_journal();
        if (!j)
        {
            // the switch never started rewriting: the copies are not needed
            drop_backup();
            return;
        }
        if (j->target == _stored_enabled)
        {
            qInfo("encryption switch to %d had completed", int(_stored_enabled));
            drop_backup();
            return;
        }
        if (!roll_back(*j))
        {
            // keep the copies: the next start tries again
            qCritical("encryption switch to %d could not be rolled back", int(j->target));
            return;
        }
        qInfo("encryption switch to %d rolled back", int(j->target));
        drop_backup();
    }

    void core_dispatcher::set_encryption_enabled(bool _enabled)
    {
        const bool previous = is_encryption_enabled();
        if (_enabled == previous)
            return;

        if (!begin_encryption_switch(_enabled))
        {
            // nothing changed; the next configuration update tries again
            qWarning("[set_encryption_enabled] switch to %d postponed", int(_enabled));
            return;
        }

        const auto rewrite = [this](bool _value)
        {
            encryption_enabled_.store(_value, std::memory_order_release);
            qInfo("[set_encryption_enabled] encryption_enabled=%d", _value ? 1 : 0);

            if (auto im = find_im_by_id(0))
                im->on_encryption_changed();

            std::error_code ec;
            fs::remove_all(data_folder() / "stats", ec);

            if (gui_settings_)
                gui_settings_->save_if_needed(true);
            if (theme_settings_)
                theme_settings_->save_if_needed(true);
            if (im_container_)
                im_container_->save_logins();
        };

        rewrite(_enabled);

        if (!set_encryption_setting(_enabled))
        {
            // Without the stored setting the next start would open the rewritten files in the old mode.
            qWarning("[set_encryption_enabled] the setting could not be stored; back to %d", previous ? 1 : 0);
            rewrite(previous);
        }
        finish_encryption_switch();
    }
} // namespace core
