// Switching the encryption of the account's local files.

#include <array>
#include <future>
#include <system_error>

#include <QtGlobal>

#include <rapidjson/document.h>

#include "active_dialogs.h"
#include "caches/chats_threads_cache.h"
#include "caches/threads_unread_cache.h"
#include "contacts_cache.h"
#include "core/archive/local_history.h"
#include "core/archive/search_pattern_history.h"
#include "core/archive/storage.h"
#include "core/async_task.h"
#include "core/configuration/host_config.h"
#include "core/core.h"
#include "core/smartreply/suggest_storage.h"
#include "core/tasks/task_storage.h"
#include "core/tools/binary_stream.h"
#include "im.h"
#include "mailbox_storage.h"
#include "mini_apps_settings.h"
#include "my_info.h"
#include "wim_contactlist_cache.h"

namespace core::wim
{
    namespace
    {
        namespace fs = std::filesystem;

        using archive::encryption_mode;
        using archive::storage;
        using archive::storage_options;

        // Entries of the account folder that survive the switch; everything else is rebuilt.
        constexpr std::array<const char*, 4> kept_entries = {"key", "favorites", "unimportant", "content.cache"};
        // The outgoing work not confirmed by the service yet: it lives only in these files.
        constexpr std::array<const char*, 3> pending_stores = {"pending.db", "pending.delete.db", "pending.drafts.db"};

        encryption_mode mode_for(bool _encrypted)
        {
            return _encrypted ? encryption_mode::master_key : encryption_mode::none;
        }

        bool replace_file(const fs::path& _temporary, const fs::path& _file)
        {
            std::error_code ec;
            fs::rename(_temporary, _file, ec);
            if (!ec)
                return true;
            qWarning("failed to replace %s: %s", _file.u8string().c_str(), ec.message().c_str());
            fs::remove(_temporary, ec);
            return false;
        }

        // A whole-file JSON cache; left as it is when it does not read as JSON in the old mode.
        void rewrite_json_file(const fs::path& _file, bool _encrypted)
        {
            std::error_code ec;
            if (!fs::exists(_file, ec))
                return;
            tools::binary_stream data;
            if (!storage::load_from_file(_file, data, mode_for(!_encrypted), std::string()))
            {
                qWarning("encryption switch: %s is not readable, left as it is", _file.u8string().c_str());
                return;
            }
            // a plain read of a file that was enciphered after all gives bytes, not JSON: keep those
            const auto text = data.read_available();
            rapidjson::Document doc;
            if (doc.Parse(text.data(), text.size()).HasParseError())
            {
                qWarning("encryption switch: %s is not readable, left as it is", _file.u8string().c_str());
                return;
            }
            if (!storage::save_to_file(_file, data, mode_for(_encrypted), std::string()))
                qWarning("encryption switch: %s could not be rewritten", _file.u8string().c_str());
        }

        // A record file of the pending stores: every record is read in the old mode and written to a
        // new file in the new mode, which then replaces the old one. A file that does not read to its
        // end is left as it is, so no record is lost.
        void rewrite_record_file(const fs::path& _file, bool _encrypted)
        {
            std::error_code ec;
            if (!fs::exists(_file, ec))
                return;

            std::vector<tools::binary_stream> records;
            {
                storage source(_file);
                storage_options read_options;
                read_options.must_exist = true;
                if (!source.open(read_options, mode_for(!_encrypted), std::string(), true))
                {
                    qWarning("encryption switch: %s is not readable, left as it is", _file.u8string().c_str());
                    return;
                }
                for (;;)
                {
                    tools::binary_stream record;
                    if (!source.read_data_block(-1, record))
                        break;
                    records.push_back(std::move(record));
                }
                if (source.get_last_error() != 1)
                {
                    qWarning("encryption switch: %s is damaged, left as it is", _file.u8string().c_str());
                    return;
                }
            }

            auto temporary = _file;
            temporary += ".switch";
            {
                storage target(temporary);
                storage_options write_options;
                write_options.truncate = true;
                if (!target.open(write_options, mode_for(_encrypted), std::string(), true))
                {
                    qWarning("encryption switch: %s could not be rewritten", _file.u8string().c_str());
                    fs::remove(temporary, ec);
                    return;
                }
                for (auto& record : records)
                {
                    int64_t offset = 0;
                    if (!target.write_data_block(record, offset).success)
                    {
                        qWarning("encryption switch: %s could not be rewritten", _file.u8string().c_str());
                        target.close();
                        fs::remove(temporary, ec);
                        return;
                    }
                }
                target.close();
            }
            replace_file(temporary, _file);
        }

        bool is_kept(const fs::path& _name)
        {
            for (const char* name : kept_entries)
            {
                if (_name == name)
                    return true;
            }
            return false;
        }

        bool is_pending_store(const fs::path& _name)
        {
            const auto text = _name.native();
            for (const char* name : pending_stores)
            {
                // a store the archive could not read is kept beside it as "<name>.bad"
                const std::string bad = std::string(name) + ".bad";
                if (text == name || text.compare(0, bad.size(), bad) == 0)
                    return true;
            }
            return false;
        }

        void remove_entry(const fs::path& _path)
        {
            std::error_code ec;
            fs::remove_all(_path, ec);
            if (ec)
                qWarning("encryption switch: failed to remove %s: %s", _path.u8string().c_str(), ec.message().c_str());
        }
    } // namespace

    void im::on_encryption_changed()
    {
        // Runs inside the core's switch, between its copies of the settings files and the stored
        // setting, so the files are rewritten here and now, not later.
        const bool encrypted = g_core ? g_core->is_encryption_enabled() : false;
        qInfo("encryption switch: rewriting the account files, encrypted=%d", encrypted ? 1 : 0);

        // Quiet first: file work already queued must not write in the old mode after the rewrite.
        if (async_tasks_)
        {
            auto idle = std::make_shared<std::promise<void>>();
            auto done = idle->get_future();
            async_tasks_->run_async_function(
                [idle]()
                {
                    idle->set_value();
                    return 0;
                },
                "encryption_switch_quiesce");
            done.wait();
        }
        if (archive_)
            archive_->wait_idle();

        rewrite_stores_for_encryption(encrypted);

        // The removed caches are written whole again; the favourites file was converted above and
        // stays the one on disk, loaded or not.
        if (my_info_cache_)
            my_info_cache_->set_changed(true);
        if (contact_list_)
            contact_list_->set_changed_status(contactlist::changed_status::full);
        if (active_dialogs_)
            active_dialogs_->set_changed(true);
        if (mailbox_storage_)
            mailbox_storage_->set_changed(true);
        if (search_history_)
            search_history_->set_changed(true);
        if (smartreply_suggests_)
            smartreply_suggests_->set_changed(true);
        if (blocked_inviters_)
            blocked_inviters_->set_changed(true);
        for (auto& [chat, members] : group_members_)
        {
            if (members)
                members->set_changed(true);
        }
        if (tasks_)
            tasks_->set_changed(true);
        if (threads_unread_)
            threads_unread_->set_changed(true);
        if (mini_apps_settings_)
            mini_apps_settings_->set_need_save(true);

        save_cached_objects(force_save::yes);
        store_auth_parameters();
        store_fetch_parameters();
        load_external_config();
        // the host table's file follows the switch too
        config::hosts::save_dns_cache();
    }

    void im::rewrite_stores_for_encryption(bool _encrypted)
    {
        const auto folder = get_im_data_path();
        const auto archive_folder = folder / "archive";

        // Rewritten before anything is deleted: these are the only copies of their data.
        for (const char* name : pending_stores)
            rewrite_record_file(archive_folder / name, _encrypted);
        rewrite_json_file(get_favorites_path(), _encrypted);
        rewrite_json_file(get_unimportant_path(), _encrypted);

        // listed first, removed afterwards: the folders are not changed under their iterators
        std::vector<fs::path> doomed;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        {
            const auto name = it->path().filename();
            if (is_kept(name))
                continue;
            std::error_code type_error;
            if (name != "archive" || !it->is_directory(type_error))
            {
                doomed.push_back(it->path());
                continue;
            }
            // the archive goes, its pending stores stay
            std::error_code inner;
            for (fs::directory_iterator a(it->path(), inner), a_end; !inner && a != a_end; a.increment(inner))
            {
                if (!is_pending_store(a->path().filename()))
                    doomed.push_back(a->path());
            }
        }
        for (const auto& path : doomed)
            remove_entry(path);
    }
} // namespace core::wim
