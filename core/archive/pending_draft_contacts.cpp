#include "pending_draft_contacts.h"

#include <algorithm>

#include <QtGlobal>

#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "pending_store_file.h"

namespace core::archive
{
    namespace pending_drafts_detail
    {
        constexpr uint32_t contact_tag = 1;
        constexpr uint32_t time_tag = 2;
    } // namespace pending_drafts_detail

    using namespace pending_drafts_detail;

    pending_draft_contacts::pending_draft_contacts(std::filesystem::path _file_path) : file_path_(std::move(_file_path))
    {
        load();
    }

    pending_draft_contacts::~pending_draft_contacts() = default;

    void pending_draft_contacts::load()
    {
        // a file that cannot be read is moved aside, never overwritten by the next save; the
        // entries read before a damaged block are kept
        pending_store_file::read(file_path_,
                                 [this](tools::binary_stream& _block)
                                 {
                                     tools::tlvpack pack;
                                     if (!pack.unserialize(_block))
                                         return false;
                                     const auto contact = pack.get_item(contact_tag);
                                     const auto time = pack.get_item(time_tag);
                                     if (!contact || !time)
                                         return true;
                                     auto id = contact->get_value_string();
                                     const auto value = time->get_value<int64_t>(0);
                                     if (value >= 0 && !id.empty())
                                         loaded_.emplace_back(value, std::move(id));
                                     return true;
                                 });
        std::sort(loaded_.begin(), loaded_.end(), [](const auto& _a, const auto& _b) { return _a > _b; });
    }

    void pending_draft_contacts::save()
    {
        // The file is replaced whole, so a save cut short leaves the previous list.
        std::vector<tools::tlvpack> blocks;
        blocks.reserve(loaded_.size() + added_.size());
        const auto add_block = [&blocks](const std::string& _contact, int64_t _time)
        {
            auto& pack = blocks.emplace_back();
            pack.push_child(tools::tlv(contact_tag, _contact));
            pack.push_child(tools::tlv(time_tag, _time));
        };
        for (const auto& [time, contact] : loaded_)
            add_block(contact, time);
        for (const auto& [contact, time] : added_)
            add_block(contact, time);
        if (!pending_store_file::write_blocks(file_path_, blocks))
            qWarning("pending drafts not saved, kept in memory until the next save");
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
