#include "core/connections/wim/friendly_map.h"

namespace core::wim
{
    namespace
    {
        bool differs(const friendly_entry& _entry, const std::string& _friendly, const std::string& _nick,
                     const std::optional<bool>& _official)
        {
            if (_entry.friendly != _friendly || _entry.nick != _nick)
                return true;
            // An update without a mark never counts as a change of the mark.
            return _official.has_value() && _entry.official != _official;
        }
    } // namespace

    std::optional<friendly_entry> friendly_map::get(const std::string& _contact) const
    {
        const auto it = entries_.find(_contact);
        if (it == entries_.end())
            return std::nullopt;
        return it->second;
    }

    std::string friendly_map::get_nick(const std::string& _contact) const
    {
        const auto it = entries_.find(_contact);
        return it == entries_.end() ? std::string() : it->second.nick;
    }

    friendly_updates friendly_map::update(const std::string& _contact, const std::string& _friendly, const std::string& _nick,
                                          std::optional<bool> _official, int32_t _source, int32_t _mode)
    {
        auto& entry = entries_[_contact];

        bool store = false;
        if (_source == source_answer)
        {
            entry.source = source_answer;
            store = differs(entry, _friendly, _nick, _official);
        }
        else if (_mode == mode_changed)
        {
            store = differs(entry, _friendly, _nick, _official);
        }
        else if (_mode == mode_fill_empty)
        {
            store = entry.friendly.empty();
        }

        if (!store)
            return {};

        entry.friendly = _friendly;
        entry.nick = _nick;
        if (_official)
            entry.official = _official;

        return {friendly_update{_contact, entry.source, entry.friendly, entry.nick, entry.official}};
    }

    friendly_updates friendly_map::update_persons(const archive::persons_map& _persons, int32_t _source, int32_t _mode)
    {
        friendly_updates result;
        if (!_persons)
            return result;

        for (const auto& [contact, person] : *_persons)
        {
            auto one = update(contact, person.friendly, person.nick, person.official, _source, _mode);
            for (auto& u : one)
                result.push_back(std::move(u));
        }
        return result;
    }
} // namespace core::wim
