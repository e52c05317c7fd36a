#include "login_info.h"

#include <algorithm>

#include <QFile>
#include <QtGlobal>

#include "common.shared/utils/paths.h"
#include "core/archive/storage.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"

namespace core
{
    namespace
    {
        constexpr uint32_t entry_id_type = 0;
        constexpr uint32_t entry_login_type = 1;

        const char* printable(const std::filesystem::path& _path)
        {
            return _path.c_str();
        }
    } // namespace

    im_login_list::im_login_list(std::filesystem::path _file_name) : file_name_(std::move(_file_name)) {}

    std::filesystem::path im_login_list::default_file_name()
    {
        return std::filesystem::path(QFile::encodeName(common::utils::getProductDataPath()).toStdString()) / "settings" / "ims.stg";
    }

    bool im_login_list::load()
    {
        // the file is the whole truth: what an earlier load read is replaced
        logins_.clear();

        tools::binary_stream data;
        if (!archive::storage::load_from_file(file_name_, data, archive::encryption_mode::master_key_if_enabled, {}))
        {
            qCritical("failed to load %s", printable(file_name_));
            return false;
        }

        tools::tlvpack pack;
        if (!pack.unserialize(data))
        {
            qCritical("failed to unserialize %s", printable(file_name_));
            return false;
        }

        bool complete = true;
        for (auto record = pack.get_first(); record; record = pack.get_next())
        {
            tools::binary_stream value = record->get_value_stream();
            tools::tlvpack entry;
            const auto id = entry.unserialize(value) ? entry.get_item(entry_id_type) : nullptr;
            const auto login = id ? entry.get_item(entry_login_type) : nullptr;
            if (!id || !login)
            {
                // one damaged entry costs only itself
                qWarning("skipped a damaged entry of %s", printable(file_name_));
                complete = false;
                continue;
            }
            logins_.emplace_back(login->get_value_string(), id->get_value<int32_t>(0));
        }
        return complete && !logins_.empty();
    }

    void im_login_list::save() const
    {
        tools::tlvpack pack;
        std::string text;
        uint32_t counter = 1;
        for (const auto& entry : logins_)
        {
            tools::tlvpack entry_pack;
            entry_pack.push_child(tools::tlv(entry_id_type, entry.id));
            entry_pack.push_child(tools::tlv(entry_login_type, entry.login));
            pack.push_child(tools::tlv(counter++, entry_pack));
            text += std::to_string(entry.id) + '-' + entry.login + ';';
        }
        qInfo("saved ims: %s", text.c_str());

        tools::binary_stream data;
        pack.serialize(data);
        if (data.available() == 0)
            return;
        if (!archive::storage::save_to_file(file_name_, data, archive::encryption_mode::master_key_if_enabled, {}))
            qWarning("failed to save %s", printable(file_name_));
    }

    bool im_login_list::add_login(im_login_id& _entry)
    {
        const auto found =
            std::find_if(logins_.begin(), logins_.end(), [&_entry](const im_login_id& _saved) { return _saved.login == _entry.login; });
        bool known = false;
        if (found != logins_.end())
        {
            _entry = *found;
            if (found == logins_.begin())
                return true;
            logins_.erase(found);
            known = true;
        }
        else
        {
            int32_t highest = -1;
            for (const auto& saved : logins_)
                highest = std::max(highest, saved.id);
            _entry.id = logins_.empty() ? 1 : highest + 1;
        }
        logins_.insert(logins_.begin(), _entry);
        save();
        return known;
    }

    bool im_login_list::get_first_login(im_login_id& _entry) const
    {
        if (logins_.empty())
            return false;
        _entry = logins_.front();
        return true;
    }
} // namespace core
