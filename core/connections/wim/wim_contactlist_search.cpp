// Local contact search over the contact list and the contacts known from dialogs.

#include <algorithm>

#include <QString>

#include "common.shared/utils/FedAimid.h"
#include "common.shared/utils/chat_id.h"
#include "core/coll_helper.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/core.h"
#include "core/search/search_patterns.h"
#include "core/tools/record_helpers.h"
#include "core/tools/strings.h"

namespace core::wim
{
    namespace
    {
        using word_list = std::vector<cl_presence::search_cache::word>;

        // The dispatcher counts the searches in flight; a search goes on only while it is the only one.
        bool is_single_search()
        {
            return !g_core || g_core->is_single_local_search();
        }

        uint8_t finish_search()
        {
            return g_core ? g_core->local_search_finished() : 0;
        }

        bool is_space_symbol(const std::vector<std::string>& _symbol)
        {
            return !_symbol.empty() && _symbol.front() == " ";
        }

        std::vector<std::string_view> words_of(const std::string& _text, const word_list& _words)
        {
            std::vector<std::string_view> result;
            result.reserve(_words.size());
            for (const auto& w : _words)
                result.push_back(cl_presence::search_cache::get_word(_text, w));
            return result;
        }

        // The first UTF-16 unit of a UTF-8 text; 0 for an empty one.
        char16_t first_unit(std::string_view _text)
        {
            if (_text.empty())
                return 0;
            const auto wide =
                core::tools::from_utf8(_text.substr(0, core::tools::utf8_char_length(static_cast<unsigned char>(_text.front()))));
            return wide.empty() ? 0 : wide.front();
        }

        std::string trimmed(const std::string& _text)
        {
            const auto is_space = [](char _c) { return _c == ' ' || _c == '\n' || _c == '\t' || _c == '\r' || _c == '\v' || _c == '\f'; };
            auto begin = _text.begin();
            auto end = _text.end();
            while (begin != end && is_space(*begin))
                ++begin;
            while (end != begin && is_space(*(end - 1)))
                --end;
            return std::string(begin, end);
        }
    } // namespace

    void contactlist::rebuild_search_base()
    {
        search_base_ = buddies_;
        for (const auto& [aimid, buddy] : dialog_contacts_)
            search_base_.emplace(aimid, buddy);
    }

    void contactlist::add_hit(const std::shared_ptr<cl_buddy>& _buddy, std::set<std::string> _highlights, int32_t _priority)
    {
        pass_hits_[_buddy->aimid] = _buddy;

        bool accepted = search_word_count_ <= 1 || _highlights.size() >= 2;
        if (!accepted && _highlights.size() == 1)
            accepted = core::tools::split_words(*_highlights.begin()).size() == search_word_count_;
        if (!accepted)
            return;

        const auto it = search_priorities_.find(_buddy->aimid);
        if (it == search_priorities_.end())
        {
            search_priorities_.emplace(_buddy->aimid, _priority);
            search_results_.push_back({_buddy->aimid, std::move(_highlights)});
            return;
        }

        it->second = std::min(it->second, _priority);
        const auto result = std::find_if(search_results_.begin(), search_results_.end(),
                                         [&_buddy](const search_result& _r) { return _r.aimid == _buddy->aimid; });
        // a priority left by an earlier search has no result of this one yet
        if (result == search_results_.end())
            search_results_.push_back({_buddy->aimid, std::move(_highlights)});
        else
            result->highlights.insert(_highlights.begin(), _highlights.end());
    }

    void contactlist::search_by_pattern(const std::string& _pattern, bool _first_run)
    {
        const auto words = core::tools::split_words(_pattern);

        if (_first_run)
        {
            search_priorities_.clear();
            const bool rebuild = search_cache_dirty_ || last_pattern_.empty() || _pattern.size() < last_pattern_.size() ||
                                 _pattern.front() == '@' || _pattern.find(last_pattern_) == std::string::npos ||
                                 words.size() != core::tools::split_words(last_pattern_).size();
            if (rebuild)
            {
                rebuild_search_base();
                search_cache_dirty_ = false;
                last_hits_.clear();
            }
            else
            {
                search_base_ = last_hits_;
            }
        }

        search_word_count_ = words.size();
        pass_hits_.clear();

        const std::string at_pattern = _pattern.size() > 1 && _pattern.front() == '@' ? _pattern.substr(1) : std::string();
        const bool initials =
            words.size() >= 2 && std::all_of(words.begin(), words.end(), [](std::string_view _w) { return _w.size() == 1; });

        const auto substring_rule = [this, &_pattern](const std::shared_ptr<cl_buddy>& _buddy, const std::string& _text)
        {
            const auto pos = _text.find(_pattern);
            if (pos == std::string::npos)
                return;
            const bool whole_word = _pattern.size() == _text.size() || pos == 0 || _text[pos - 1] == ' ';
            add_hit(_buddy, {_pattern}, whole_word ? 0 : 1);
        };
        const auto prefix_rule = [this, &at_pattern](const std::shared_ptr<cl_buddy>& _buddy, const std::string& _text)
        {
            if (_text.compare(0, at_pattern.size(), at_pattern) != 0)
                return;
            add_hit(_buddy, {at_pattern}, _text.size() == at_pattern.size() ? 0 : 1);
        };
        const auto word_rules =
            [this, &words, initials](const std::shared_ptr<cl_buddy>& _buddy, const std::string& _name, const word_list& _name_words)
        {
            if (words.size() != _name_words.size())
                return;
            const auto name_words = words_of(_name, _name_words);

            bool all = true;
            for (size_t i = 0; i < words.size() && all; ++i)
                all = words[i].size() <= name_words[i].size() && name_words[i].compare(0, words[i].size(), words[i]) == 0;
            if (all)
                add_hit(_buddy, std::set<std::string>(words.begin(), words.end()), 0);

            if (!initials)
                return;
            for (size_t i = 0; i < name_words.size(); ++i)
            {
                const auto name_word = name_words[i];
                const auto pattern_word = words[words.size() - 1 - i];
                if (!name_word.empty() && !pattern_word.empty() && first_unit(name_word) != first_unit(pattern_word))
                    return;
            }
            add_hit(_buddy, {}, 0);
        };

        if (!_pattern.empty())
        {
            for (auto it = search_base_.begin(); it != search_base_.end() && is_single_search(); ++it)
            {
                const auto& [aimid, buddy] = *it;
                if (is_ignored(aimid) || buddy->presence->user_type == "sms")
                    continue;

                auto& presence = *buddy->presence;
                presence.fill_search_cache(aimid);
                const auto& cache = presence.search;

                substring_rule(buddy, cache.friendly);
                if (!cache.nick.empty())
                {
                    substring_rule(buddy, cache.nick);
                    // the federated marker is case-sensitive, so the id is tested as it is
                    if (!at_pattern.empty() && !core::tools::is_email_like(cache.aimid) &&
                        !FedAimid(QString::fromStdString(aimid)).isValid())
                        prefix_rule(buddy, cache.nick);
                }
                substring_rule(buddy, cache.ab_contact_name);
                if (!presence.is_chat)
                {
                    substring_rule(buddy, cache.aimid);
                    if (!at_pattern.empty())
                        prefix_rule(buddy, cache.aimid);
                    substring_rule(buddy, cache.sms_number);
                }
                word_rules(buddy, cache.friendly, cache.friendly_words);
                word_rules(buddy, cache.ab_contact_name, cache.ab_contact_name_words);
            }
        }

        if (is_single_search())
        {
            if (_first_run)
                last_hits_.clear();
            last_hits_.insert(pass_hits_.begin(), pass_hits_.end());
        }
        else
        {
            last_pattern_.clear();
        }
    }

    void contactlist::search_by_symbols(const std::vector<std::vector<std::string>>& _symbols, size_t _fixed_count)
    {
        std::string pattern;
        for (const auto& symbol : _symbols)
        {
            if (!symbol.empty())
                pattern += symbol.front();
        }
        search_word_count_ = core::tools::split_words(pattern).size();
        pass_hits_.clear();

        bool initials = _symbols.size() >= 3;
        for (size_t i = 1; i < _symbols.size() && initials; ++i)
            initials = is_space_symbol(_symbols[i - 1]) || is_space_symbol(_symbols[i]);

        // the typed words, each a run of symbols between space symbols
        std::vector<std::vector<std::vector<std::string>>> pattern_words(1);
        for (const auto& symbol : _symbols)
        {
            if (is_space_symbol(symbol))
                pattern_words.emplace_back();
            else
                pattern_words.back().push_back(symbol);
        }

        const auto symbol_word_rules =
            [&, this](const std::shared_ptr<cl_buddy>& _buddy, const std::string& _name, const word_list& _name_words)
        {
            const auto name_words = words_of(_name, _name_words);

            for (size_t k = 0; k < pattern_words.size() && k < name_words.size(); ++k)
            {
                int32_t inside = 0;
                auto [found, matched] = core::tools::find_phrase(pattern_words[k], name_words[k], _fixed_count, inside, true);
                if (found && !matched.empty())
                {
                    add_hit(_buddy, {std::move(matched)}, 0);
                    break;
                }
            }

            if (!initials || name_words.empty())
                return;
            char16_t last = 0;
            for (size_t i = 0; i < name_words.size(); ++i)
            {
                const auto name_word = name_words[name_words.size() - 1 - i];
                if (i >= pattern_words.size() || pattern_words[i].empty())
                    return;
                const auto unit = first_unit(name_word);
                const auto& alternatives = pattern_words[i].front();
                const bool any = std::any_of(alternatives.begin(), alternatives.end(),
                                             [unit](const std::string& _a) { return !_a.empty() && first_unit(_a) == unit; });
                if (!any)
                    return;
                last = unit;
            }
            add_hit(_buddy, {core::tools::from_utf16(std::u16string(1, last))}, 0);
        };

        for (auto it = search_base_.begin(); it != search_base_.end() && is_single_search(); ++it)
        {
            const auto& [aimid, buddy] = *it;
            if (is_ignored(aimid) || buddy->presence->user_type == "sms")
                continue;

            auto& presence = *buddy->presence;
            presence.fill_search_cache(aimid);
            const auto& cache = presence.search;

            std::vector<const std::string*> texts{&cache.friendly, &cache.ab_contact_name, &cache.nick};
            if (!presence.is_chat)
            {
                texts.push_back(&cache.aimid);
                texts.push_back(&cache.sms_number);
            }
            for (const auto text : texts)
            {
                if (text->empty())
                    continue;
                int32_t inside = 0;
                auto [found, matched] = core::tools::find_phrase(_symbols, *text, _fixed_count, inside, false);
                if (found)
                    add_hit(buddy, {std::move(matched)}, inside == 1 ? 1 : 0);
            }
            symbol_word_rules(buddy, cache.friendly, cache.friendly_words);
            symbol_word_rules(buddy, cache.ab_contact_name, cache.ab_contact_name_words);
        }

        if (is_single_search())
        {
            last_hits_.insert(pass_hits_.begin(), pass_hits_.end());
            if (finish_search() == 0)
                last_pattern_ = pattern;
        }
        else
        {
            last_pattern_.clear();
            finish_search();
        }
    }

    std::vector<search_result> contactlist::search(const search::search_patterns& _patterns)
    {
        search_results_.clear();

        const auto& symbols = _patterns.symbols_patterns;
        const auto& pattern = _patterns.init_pattern;
        const size_t fixed_count = _patterns.fixed_patterns_count;

        if (symbols.empty() && pattern.empty())
        {
            search_priorities_.clear();
            rebuild_search_base();
            for (const auto& [aimid, buddy] : search_base_)
                search_results_.push_back({aimid, {}});
            finish_search();
        }
        else if (!pattern.empty())
        {
            search_by_pattern(pattern, true);
            if (finish_search() == 0)
                last_pattern_ = pattern;
        }
        else if (fixed_count == 0)
        {
            search_by_symbols(symbols, fixed_count);
        }
        else
        {
            for (size_t i = 0; i < fixed_count; ++i)
            {
                std::string text;
                for (const auto& symbol : symbols)
                {
                    if (i < symbol.size())
                        text += symbol[i];
                }
                text = trimmed(text);
                if (!text.empty())
                    search_by_pattern(text, i == 0);
            }
            search_by_symbols(symbols, fixed_count);
        }
        return search_results_;
    }

    int32_t contactlist::get_search_priority(const search_result& _result) const
    {
        const auto it = search_priorities_.find(_result.aimid);
        return it == search_priorities_.end() ? 0 : it->second;
    }

    void contactlist::serialize_search_results(const std::vector<search_result>& _results, coll_helper& _coll,
                                               const pinned_time_lookup& _pinned_time) const
    {
        std::vector<coll_helper> hits;
        hits.reserve(_results.size());
        for (const auto& r : _results)
        {
            auto hit = tools::records::make_child(_coll);
            if (!r.aimid.empty())
                hit.set_value_as_string("contact", r.aimid);
            hit.set_value_as_bool("is_chat", common::utils::isChat(QString::fromStdString(r.aimid)));
            hit.set_value_as_int("priority", get_search_priority(r));
            if (_pinned_time)
            {
                if (const auto pinned = _pinned_time(r.aimid))
                    hit.set_value_as_int64("pinned_time", *pinned);
            }
            if (!r.highlights.empty())
                tools::records::add_string_array(hit, "highlights", std::vector<std::string>(r.highlights.begin(), r.highlights.end()));
            hits.push_back(std::move(hit));
        }
        tools::records::add_collection_array(_coll, "results", hits);
    }
} // namespace core::wim
