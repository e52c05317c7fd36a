#include "core/connections/wim/contacts_cache.h"

#include <algorithm>
#include <map>

#include <QString>

#include "core/search/search_patterns.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    void cached_contact::to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        using tools::records::add_string;
        _node.SetObject();
        add_string(_node, "aimId", aimid, _a);
        if (time)
            _node.AddMember("time", *time, _a);
        if (person && !person->friendly.empty())
        {
            add_string(_node, "friendly", person->friendly, _a);
            if (person->official.value_or(false))
                _node.AddMember("official", true, _a);
        }
    }

    int32_t cached_contact::from_json(const rapidjson::Value& _node)
    {
        using namespace tools::records;
        if (!_node.IsObject() || !read_string(_node, "aimId", aimid))
            return -1;

        int64_t t = 0;
        if (read_int64(_node, "time", t))
            time = t;

        std::string friendly;
        if (read_string(_node, "friendly", friendly) && !friendly.empty())
        {
            archive::person p;
            p.friendly = std::move(friendly);
            if (const auto official = find(_node, "official"); official && official->IsTrue())
                p.official = true;
            person = std::move(p);
        }
        return 0;
    }

    bool contacts_cache::contains(std::string_view _aimid) const
    {
        return std::any_of(contacts_.begin(), contacts_.end(), [_aimid](const cached_contact& _c) { return _c.aimid == _aimid; });
    }

    std::optional<int64_t> contacts_cache::get_time(std::string_view _aimid) const
    {
        const auto it = std::find_if(contacts_.begin(), contacts_.end(), [_aimid](const cached_contact& _c) { return _c.aimid == _aimid; });
        if (it == contacts_.end())
            return std::nullopt;
        return it->time;
    }

    void contacts_cache::remove(std::string_view _aimid)
    {
        const auto it = std::find_if(contacts_.begin(), contacts_.end(), [_aimid](const cached_contact& _c) { return _c.aimid == _aimid; });
        if (it == contacts_.end())
            return;
        contacts_.erase(it);
        changed_ = true;
    }

    void contacts_cache::set_contacts(cached_contacts _contacts)
    {
        contacts_ = std::move(_contacts);
        changed_ = true;
    }

    void contacts_cache::update(cached_contact _contact)
    {
        const auto it =
            std::find_if(contacts_.begin(), contacts_.end(), [&_contact](const cached_contact& _c) { return _c.aimid == _contact.aimid; });
        if (it == contacts_.end())
            contacts_.push_back(std::move(_contact));
        else
            *it = std::move(_contact);
        changed_ = true;
    }

    void contacts_cache::clear()
    {
        contacts_ = {};
        changed_ = true;
    }

    archive::persons_map contacts_cache::get_persons() const
    {
        auto persons = std::make_shared<archive::persons_map::element_type>();
        for (const auto& c : contacts_)
        {
            if (c.person)
                persons->emplace(c.aimid, *c.person);
        }
        return persons;
    }

    void contacts_cache::to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        if (name_.empty())
            return;
        rapidjson::Value array(rapidjson::kArrayType);
        array.Reserve(rapidjson::SizeType(contacts_.size()), _a);
        for (const auto& c : contacts_)
        {
            rapidjson::Value item;
            c.to_json(item, _a);
            array.PushBack(std::move(item), _a);
        }
        _node.AddMember(tools::records::make_string(name_, _a), std::move(array), _a);
    }

    namespace
    {
        // Appends the contacts of _array; -1 at the first element that is not a contact.
        int32_t read_contacts(const rapidjson::Value& _array, cached_contacts& _out)
        {
            _out.reserve(_out.size() + _array.Size());
            for (const auto& element : _array.GetArray())
            {
                cached_contact c;
                if (c.from_json(element) != 0)
                    return -1;
                _out.push_back(std::move(c));
            }
            return 0;
        }
    } // namespace

    int32_t contacts_cache::from_json(const rapidjson::Value& _node)
    {
        if (name_.empty())
            return -1;
        const auto array = tools::records::find(_node, name_.c_str());
        if (!array || !array->IsArray())
            return -1;
        return read_contacts(*array, contacts_);
    }

    void contacts_cache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        if (!_node.IsObject())
            _node.SetObject();
        to_json(_node, _a);
    }

    int32_t contacts_cache::unserialize(const rapidjson::Value& _node)
    {
        return from_json(_node);
    }

    const contacts_cache& contacts_multicache::find(std::string_view _name) const
    {
        static const contacts_cache empty;
        const auto it = std::find_if(caches_.begin(), caches_.end(), [_name](const contacts_cache& _c) { return _c.get_name() == _name; });
        return it == caches_.end() ? empty : *it;
    }

    contacts_cache* contacts_multicache::find_mutable(std::string_view _name)
    {
        const auto it = std::find_if(caches_.begin(), caches_.end(), [_name](const contacts_cache& _c) { return _c.get_name() == _name; });
        return it == caches_.end() ? nullptr : &*it;
    }

    void contacts_multicache::remove(std::string_view _aimid, std::string_view _name)
    {
        if (auto cache = find_mutable(_name))
        {
            cache->remove(_aimid);
            cache->set_changed(true);
        }
    }

    void contacts_multicache::set_contacts(std::string_view _name, cached_contacts _contacts)
    {
        auto cache = find_mutable(_name);
        if (!cache)
            cache = &caches_.emplace_back(std::string(_name));
        cache->set_contacts(std::move(_contacts));
    }

    void contacts_multicache::clear()
    {
        if (!caches_.empty())
            cleared_ = true;
        caches_.clear();
    }

    archive::persons_map contacts_multicache::get_persons() const
    {
        auto persons = std::make_shared<archive::persons_map::element_type>();
        for (const auto& cache : caches_)
        {
            const auto list_persons = cache.get_persons();
            for (auto& [aimid, person] : *list_persons)
                persons->emplace(aimid, std::move(person));
        }
        return persons;
    }

    bool contacts_multicache::is_changed() const
    {
        return cleared_ || std::any_of(caches_.begin(), caches_.end(), [](const contacts_cache& _c) { return _c.is_changed(); });
    }

    void contacts_multicache::set_changed(bool _changed)
    {
        if (!_changed)
            cleared_ = false;
        for (auto& cache : caches_)
            cache.set_changed(_changed);
    }

    void contacts_multicache::to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        rapidjson::Value array(rapidjson::kArrayType);
        array.Reserve(rapidjson::SizeType(caches_.size()), _a);
        for (const auto& cache : caches_)
        {
            rapidjson::Value item(rapidjson::kObjectType);
            cache.to_json(item, _a);
            array.PushBack(std::move(item), _a);
        }
        _node.AddMember("caches", std::move(array), _a);
    }

    int32_t contacts_multicache::from_json(const rapidjson::Value& _node)
    {
        const auto array = tools::records::find(_node, "caches");
        if (!array || !array->IsArray())
            return -1;

        for (const auto& element : array->GetArray())
        {
            if (!element.IsObject())
                continue;
            if (element.MemberBegin() == element.MemberEnd())
                return -1;
            const auto& first = *element.MemberBegin();
            if (first.name.GetStringLength() == 0 || !first.value.IsArray())
                return -1;

            contacts_cache cache(std::string(first.name.GetString(), first.name.GetStringLength()));
            cached_contacts contacts;
            if (read_contacts(first.value, contacts) != 0)
                return -1;
            // a freshly read list matches its file
            cache.set_contacts(std::move(contacts));
            cache.set_changed(false);
            caches_.push_back(std::move(cache));
        }
        return 0;
    }

    void contacts_multicache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        if (!_node.IsObject())
            _node.SetObject();
        to_json(_node, _a);
    }

    int32_t contacts_multicache::unserialize(const rapidjson::Value& _node)
    {
        return from_json(_node);
    }

    std::shared_ptr<contacts_multicache> find_multicache(const contacts_multicache_map& _map, const std::string& _chat)
    {
        const auto it = _map.find(_chat);
        return it == _map.end() ? nullptr : it->second;
    }

    bool has_multicache(const contacts_multicache_map& _map, const std::string& _chat)
    {
        return _map.find(_chat) != _map.end();
    }

    std::shared_ptr<contacts_multicache> get_or_create_multicache(contacts_multicache_map& _map, const std::string& _chat)
    {
        auto& entry = _map[_chat];
        if (!entry)
            entry = std::make_shared<contacts_multicache>();
        return entry;
    }

    cached_contacts get_multicache_contacts(const contacts_multicache_map& _map, const std::string& _chat, std::string_view _name)
    {
        const auto cache = find_multicache(_map, _chat);
        return cache ? cache->find(_name).get_contacts() : cached_contacts();
    }

    void remove_from_multicache(contacts_multicache_map& _map, const std::string& _chat, std::string_view _aimid, std::string_view _name)
    {
        if (const auto cache = find_multicache(_map, _chat))
            cache->remove(_aimid, _name);
    }

    namespace
    {
        std::string to_upper(const std::string& _text)
        {
            return QString::fromStdString(_text).toUpper().toStdString();
        }

        bool matches(const cached_contact& _contact, const std::vector<std::string>& _candidates)
        {
            if (!_contact.person)
                return false;
            const std::string fields[] = {to_upper(_contact.aimid), to_upper(_contact.person->friendly), to_upper(_contact.person->nick)};
            for (const auto& candidate : _candidates)
            {
                for (const auto& field : fields)
                {
                    if (field.find(candidate) != std::string::npos)
                        return true;
                }
            }
            return false;
        }

        mention_suggest suggest_of(const cached_contact& _contact)
        {
            mention_suggest s;
            s.aimid = _contact.aimid;
            if (_contact.person)
            {
                s.friendly = _contact.person->friendly;
                s.nick = _contact.person->nick;
            }
            return s;
        }
    } // namespace

    mention_suggest_vec get_local_mention_suggests(const contacts_multicache_map& _map, const std::string& _chat, std::string_view _name,
                                                   const search::search_patterns& _pattern)
    {
        const auto contacts = get_multicache_contacts(_map, _chat, _name);
        mention_suggest_vec result;
        if (contacts.empty())
            return result;

        if (_pattern.init_pattern.empty() && _pattern.symbols_patterns.empty())
        {
            result.reserve(contacts.size());
            for (const auto& c : contacts)
                result.push_back(suggest_of(c));
            return result;
        }

        std::vector<std::string> candidates;
        if (!_pattern.init_pattern.empty())
        {
            candidates.push_back(_pattern.init_pattern);
        }
        else
        {
            for (uint32_t i = 0; i < _pattern.fixed_patterns_count; ++i)
            {
                std::string text;
                for (const auto& spellings : _pattern.symbols_patterns)
                {
                    if (i < spellings.size())
                        text += spellings[i];
                }
                auto trimmed = QString::fromStdString(text).trimmed().toStdString();
                if (!trimmed.empty())
                    candidates.push_back(std::move(trimmed));
            }
        }

        std::map<std::string, mention_suggest> found;
        for (const auto& c : contacts)
        {
            if (matches(c, candidates))
                found.try_emplace(c.aimid, suggest_of(c));
        }
        result.reserve(found.size());
        for (auto& [aimid, s] : found)
            result.push_back(std::move(s));
        return result;
    }
} // namespace core::wim
