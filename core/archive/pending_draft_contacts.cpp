#include "pending_draft_contacts.h"

#include <algorithm>

#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "storage.h"

namespace core::archive
{
    namespace
    {
        constexpr uint32_t contact_tag = 1;
        constexpr uint32_t time_tag = 2;
    } // namespace

    pending_draft_contacts::pending_draft_contacts(std::filesystem::path _file_path)
        : file_path_(std::move(_file_path)), file_(std::make_unique<storage>(file_path_))
    {
        load();
    }

    pending_draft_contacts::~pending_draft_contacts() = default;

    void pending_draft_contacts::load()
    {
        storage::remove_stale_temporaries(file_path_);
        storage_options options;
        options.must_exist = true;
        if (!file_->open(options, encryption_mode::master_key_if_enabled, std::string(), true))
            return;

        tools::binary_stream block;
        while (file_->read_data_block(-1, block))
        {
            tools::tlvpack pack;
            // a damaged block ends the list; what came before it is kept
            if (!pack.unserialize(block))
                break;
            block.reset();
            const auto contact = pack.get_item(contact_tag);
            const auto time = pack.get_item(time_tag);
            if (!contact || !time)
                continue;
            auto id = contact->get_value_string();
            const auto value = time->get_value<int64_t>(0);
            if (value >= 0 && !id.empty())
                loaded_.emplace_back(value, std::move(id));
        }
        std::sort(loaded_.begin(), loaded_.end(), [](const auto& _a, const auto& _b) { return _a > _b; });
        file_->close();
    }

    void pending_draft_contacts::save()
    {
        // The file is replaced whole, so a save cut short leaves the previous list.
        std::vector<tools::binary_stream> blocks;
        blocks.reserve(loaded_.size() + added_.size());
        const auto add_block = [&blocks](const std::string& _contact, int64_t _time)
        {
            tools::tlvpack pack;
            pack.push_child(tools::tlv(contact_tag, _contact));
            pack.push_child(tools::tlv(time_tag, _time));
            pack.serialize(blocks.emplace_back());
        };
        for (const auto& [time, contact] : loaded_)
            add_block(contact, time);
        for (const auto& [contact, time] : added_)
            add_block(contact, time);
        storage::save_records_to_file(file_path_, blocks, encryption_mode::master_key_if_enabled, std::string());
    }

    void pending_draft_contacts::add(const std::string& _contact, int64_t _time)
    {
        const auto [it, inserted] = added_.emplace(_contact, _time);
        if (!inserted && it->second < _time)
            it->second = _time;
        save();
    }

    std::string pending_draft_contacts::get_next() const
    {
        return loaded_.empty() ? std::string() : loaded_.back().second;
    }

    void pending_draft_contacts::remove(const std::string& _contact, int64_t _time)
    {
        bool removed = false;
        if (!loaded_.empty() && loaded_.back().second == _contact && _time >= loaded_.back().first)
        {
            loaded_.pop_back();
            removed = true;
        }
        if (const auto it = added_.find(_contact); it != added_.end() && it->second <= _time)
        {
            added_.erase(it);
            removed = true;
        }
        if (removed)
            save();
    }
} // namespace core::archive
