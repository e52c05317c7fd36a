#include "core/connections/wim/wim_contactlist_cache.h"

#include <algorithm>
#include <limits>
#include <set>

#include <QDebug>
#include <QString>

#include "common.shared/utils/chat_id.h"
#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    namespace
    {
        using namespace core::tools::records;

        bool read_group_id(const rapidjson::Value& _group, int32_t& _id)
        {
            const auto v = find(_group, "id");
            if (!v)
                return false;
            if (v->IsInt())
            {
                _id = v->GetInt();
                return true;
            }
            // the cache file writes ids unsigned, so a negative id comes back this way
            if (v->IsUint())
            {
                _id = static_cast<int32_t>(v->GetUint());
                return true;
            }
            return false;
        }

        bool is_chat_id(const std::string& _aimid)
        {
            return common::utils::isChat(QString::fromStdString(_aimid));
        }
    } // namespace

    contactlist::contactlist() : persons_(std::make_shared<archive::persons_map::element_type>()) {}

    void contactlist::set_changed_status(changed_status _status)
    {
        if (_status == changed_status::presence && changed_status_ == changed_status::full)
            return;
        changed_status_ = _status;
    }

    void contactlist::mark_presence_changed()
    {
        set_changed_status(changed_status::presence);
    }

    void contactlist::write_person(const cl_buddy& _buddy)
    {
        archive::person p;
        p.friendly = _buddy.presence->friendly;
        p.nick = _buddy.presence->nick;
        p.official = _buddy.presence->official;
        (*persons_)[_buddy.aimid] = std::move(p);
    }

    std::shared_ptr<cl_group> contactlist::read_group(const rapidjson::Value& _group, bool _diff)
    {
        int32_t id = 0;
        if (!_group.IsObject() || !read_group_id(_group, id))
            return nullptr;

        auto group = std::make_shared<cl_group>();
        group->id = id;
        read_string(_group, "name", group->name);
        if (_diff)
        {
            group->added = _group.HasMember("added");
            group->removed = _group.HasMember("removed");
        }

        if (const auto buddies = find(_group, "buddies"); buddies && buddies->IsArray())
        {
            for (const auto& item : buddies->GetArray())
            {
                auto buddy = std::make_shared<cl_buddy>();
                if (!read_string(item, "aimId", buddy->aimid))
                    continue;
                buddy->presence->unserialize(item);
                if (is_chat_id(buddy->aimid))
                    buddy->presence->is_chat = true;
                write_person(*buddy);
                buddies_[buddy->aimid] = buddy;
                group->buddies.push_back(std::move(buddy));
            }
        }
        return group;
    }

    int32_t contactlist::unserialize(const rapidjson::Value& _node)
    {
        if (const auto groups = find(_node, "groups"); groups && groups->IsArray())
        {
            for (const auto& item : groups->GetArray())
            {
                if (auto group = read_group(item, false))
                    groups_.push_back(std::move(group));
            }
        }

        if (const auto ignorelist = find(_node, "ignorelist"); ignorelist && ignorelist->IsArray())
        {
            for (const auto& item : ignorelist->GetArray())
            {
                std::string aimid;
                if (read_string(item, "aimId", aimid))
                    ignorelist_.insert(std::move(aimid));
            }
        }
        return 0;
    }

    int32_t contactlist::unserialize_from_diff(const rapidjson::Value& _node)
    {
        if (!_node.IsArray())
            return 0;

        for (const auto& item : _node.GetArray())
        {
            if (auto group = read_group(item, true))
                groups_.push_back(std::move(group));
        }
        return 0;
    }

    void contactlist::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        if (!_node.IsObject())
            _node.SetObject();

        rapidjson::Value groups(rapidjson::kArrayType);
        groups.Reserve(rapidjson::SizeType(groups_.size()), _a);
        for (const auto& group : groups_)
        {
            rapidjson::Value group_node(rapidjson::kObjectType);
            add_string(group_node, "name", group->name, _a);
            group_node.AddMember("id", static_cast<uint32_t>(group->id), _a);

            rapidjson::Value buddies(rapidjson::kArrayType);
            buddies.Reserve(rapidjson::SizeType(group->buddies.size()), _a);
            for (const auto& buddy : group->buddies)
            {
                rapidjson::Value buddy_node(rapidjson::kObjectType);
                add_string(buddy_node, "aimId", buddy->aimid, _a);
                buddy->presence->serialize(buddy_node, _a);
                buddies.PushBack(std::move(buddy_node), _a);
            }
            group_node.AddMember("buddies", std::move(buddies), _a);
            groups.PushBack(std::move(group_node), _a);
        }
        _node.AddMember("groups", std::move(groups), _a);

        rapidjson::Value ignorelist(rapidjson::kArrayType);
        for (const auto& aimid : ignorelist_)
        {
            rapidjson::Value item(rapidjson::kObjectType);
            add_string(item, "aimId", aimid, _a);
            ignorelist.PushBack(std::move(item), _a);
        }
        _node.AddMember("ignorelist", std::move(ignorelist), _a);
    }

    void contactlist::serialize_buddies(coll_helper& _coll,
                                        const std::vector<std::pair<const cl_group*, std::vector<const cl_buddy*>>>& _groups) const
    {
        std::vector<coll_helper> group_items;
        group_items.reserve(_groups.size());
        for (const auto& [group, buddies] : _groups)
        {
            auto& item = group_items.emplace_back(make_child(_coll));
            if (!group->name.empty())
                item.set_value_as_string("group_name", group->name);
            item.set_value_as_int("group_id", group->id);
            item.set_value_as_bool("added", group->added);
            item.set_value_as_bool("removed", group->removed);

            std::vector<coll_helper> contact_items;
            contact_items.reserve(buddies.size());
            for (const auto buddy : buddies)
            {
                auto& contact = contact_items.emplace_back(make_child(item));
                if (!buddy->aimid.empty())
                    contact.set_value_as_string("aimId", buddy->aimid);
                buddy->presence->serialize(contact);
            }
            add_collection_array(item, "contacts", contact_items);
        }
        add_collection_array(_coll, "groups", group_items);
    }

    void contactlist::serialize(coll_helper& _coll, std::string_view _type) const
    {
        if (!_type.empty())
            _coll.set_value_as_string("type", _type);

        std::vector<std::pair<const cl_group*, std::vector<const cl_buddy*>>> groups;
        groups.reserve(groups_.size());
        for (const auto& group : groups_)
        {
            auto& [g, buddies] = groups.emplace_back(group.get(), std::vector<const cl_buddy*>());
            for (const auto& buddy : group->buddies)
            {
                if (!is_ignored(buddy->aimid))
                    buddies.push_back(buddy.get());
            }
        }
        serialize_buddies(_coll, groups);
    }

    void contactlist::serialize_contact(std::string_view _aimid, coll_helper& _coll) const
    {
        for (const auto& group : groups_)
        {
            const auto it = std::find_if(group->buddies.begin(), group->buddies.end(),
                                         [_aimid](const std::shared_ptr<cl_buddy>& _b) { return _b->aimid == _aimid; });
            if (it != group->buddies.end())
            {
                serialize_buddies(_coll, {{group.get(), {it->get()}}});
                return;
            }
        }
    }

    void contactlist::serialize_ignorelist(coll_helper& _coll) const
    {
        add_string_array(_coll, "aimids", get_ignore_list());
    }

    std::vector<std::string> contactlist::update_cl(const contactlist& _other)
    {
        if (&_other != this)
            groups_ = _other.groups_;

        std::vector<std::string> reload;
        std::map<std::string, int32_t, std::less<>> outgoing_counts;
        for (const auto& [aimid, buddy] : buddies_)
        {
            outgoing_counts[aimid] = buddy->presence->outgoing_count;
            const auto it = _other.buddies_.find(aimid);
            if (it == _other.buddies_.end() || !cl_presence::icons_equal(*buddy->presence, *it->second->presence))
                reload.push_back(aimid);
        }

        if (buddies_.empty())
        {
            for (const auto& [aimid, buddy] : _other.buddies_)
                reload.push_back(aimid);
        }

        if (&_other != this)
            buddies_ = _other.buddies_;

        for (const auto& [aimid, buddy] : buddies_)
        {
            if (const auto it = outgoing_counts.find(aimid); it != outgoing_counts.end())
                buddy->presence->outgoing_count = it->second;
        }

        changed_status_ = changed_status::full;
        search_cache_dirty_ = true;
        return reload;
    }

    void contactlist::merge_from_diff(std::string_view _type, const std::shared_ptr<contactlist>& _diff, std::vector<std::string>& _removed)
    {
        if (!_diff)
            return;

        if (_type == "created")
        {
            for (const auto& d : _diff->groups_)
            {
                if (d->added)
                {
                    auto group = std::make_shared<cl_group>();
                    group->id = d->id;
                    group->name = d->name;
                    groups_.push_back(std::move(group));
                }

                for (const auto& g : groups_)
                {
                    if (g->id != d->id)
                        continue;
                    for (const auto& b : d->buddies)
                    {
                        qInfo().noquote() << QStringLiteral("contact-list-debug merge_from_diff add person. buddie, cl index %1")
                                                 .arg(QString::fromStdString(b->aimid));
                        write_person(*b);
                        g->buddies.push_back(b);
                        buddies_[b->aimid] = b;
                    }
                }
            }
            changed_status_ = changed_status::full;
        }
        else if (_type == "updated")
        {
            for (const auto& d : _diff->groups_)
            {
                for (const auto& b : d->buddies)
                {
                    write_person(*b);
                    update_presence(b->aimid, b->presence);
                }
            }
            mark_presence_changed();
        }
        else if (_type == "deleted")
        {
            // ids that may have lost their last group: those the diff names and those of groups that go
            std::set<std::string> candidates;
            const auto same_id = [](const std::string& _aimid)
            { return [&_aimid](const std::shared_ptr<cl_buddy>& _x) { return _x->aimid == _aimid; }; };
            for (const auto& d : _diff->groups_)
            {
                for (const auto& b : d->buddies)
                    candidates.insert(b->aimid);

                for (size_t i = 0; i < groups_.size();)
                {
                    const auto& g = groups_[i];
                    if (g->id != d->id)
                    {
                        ++i;
                        continue;
                    }
                    for (const auto& b : d->buddies)
                        g->buddies.erase(std::remove_if(g->buddies.begin(), g->buddies.end(), same_id(b->aimid)), g->buddies.end());
                    if (d->removed)
                    {
                        for (const auto& left : g->buddies)
                            candidates.insert(left->aimid);
                        groups_.erase(groups_.begin() + std::ptrdiff_t(i));
                        continue;
                    }
                    ++i;
                }
            }

            // a buddy no group holds any more leaves the index, so exist() and search stop finding it
            for (const auto& aimid : candidates)
            {
                const bool held = std::any_of(groups_.begin(), groups_.end(),
                                              [&aimid, &same_id](const std::shared_ptr<cl_group>& _g)
                                              { return std::any_of(_g->buddies.begin(), _g->buddies.end(), same_id(aimid)); });
                if (held || buddies_.erase(aimid) == 0)
                    continue;
                dialog_contacts_.erase(aimid);
                _removed.push_back(aimid);
            }
            changed_status_ = changed_status::full;
        }
        else
        {
            return;
        }
        search_cache_dirty_ = true;
    }

    void contactlist::update_presence(std::string_view _aimid, const std::shared_ptr<cl_presence>& _presence)
    {
        const auto it = buddies_.find(_aimid);
        if (it == buddies_.end())
        {
            qInfo().noquote() << QStringLiteral("contact-list-debug update_presence failed: cannot get presence for %1")
                                     .arg(QString::fromUtf8(_aimid.data(), int(_aimid.size())));
            return;
        }
        if (!_presence)
            return;

        auto& stored = *it->second->presence;
        const auto& fresh = *_presence;
        if (&stored == &fresh)
        {
            avatar_changed_ = false;
            mark_presence_changed();
            return;
        }

        if (stored.friendly != fresh.friendly || stored.ab_contact_name != fresh.ab_contact_name || stored.nick != fresh.nick)
            stored.clear_search_cache();

        stored.user_type = fresh.user_type;
        stored.chat_type = fresh.chat_type;
        stored.status_msg = fresh.status_msg;
        stored.other_number = fresh.other_number;
        stored.sms_number = fresh.sms_number;
        stored.capabilities = fresh.capabilities;
        stored.friendly = fresh.friendly;
        stored.nick = fresh.nick;
        stored.is_chat = fresh.is_chat;
        stored.muted = fresh.muted;
        stored.is_live_chat = fresh.is_live_chat;
        stored.official = fresh.official;
        stored.is_public = fresh.is_public;
        stored.auto_added = fresh.auto_added;
        stored.deleted = fresh.deleted;
        stored.is_bot = fresh.is_bot;
        stored.fed_users = fresh.fed_users;

        // a bot stays a bot whatever a later presence says
        if (stored.user_state.get_state() != lastseen::state::bot)
            stored.user_state = fresh.user_state;

        stored.status = fresh.status;

        avatar_changed_ = !cl_presence::icons_equal(stored, fresh);
        stored.icon_id = fresh.icon_id;
        stored.big_icon_id = fresh.big_icon_id;
        stored.large_icon_id = fresh.large_icon_id;

        mark_presence_changed();
    }

    void contactlist::add_to_ignorelist(std::string_view _aimid)
    {
        if (ignorelist_.emplace(_aimid).second)
            changed_status_ = changed_status::full;
    }

    void contactlist::remove_from_ignorelist(std::string_view _aimid)
    {
        if (ignorelist_.erase(std::string(_aimid)) != 0)
            changed_status_ = changed_status::full;
    }

    void contactlist::set_ignorelist(const std::unordered_set<std::string>& _ignorelist)
    {
        ignorelist_ = _ignorelist;
        search_cache_dirty_ = true;
        changed_status_ = changed_status::full;
    }

    std::vector<std::string> contactlist::get_ignore_list() const
    {
        return std::vector<std::string>(ignorelist_.begin(), ignorelist_.end());
    }

    std::shared_ptr<cl_presence> contactlist::get_presence(std::string_view _aimid) const
    {
        const auto it = buddies_.find(_aimid);
        return it == buddies_.end() ? nullptr : it->second->presence;
    }

    std::vector<std::string> contactlist::get_aimids() const
    {
        std::vector<std::string> ids;
        ids.reserve(buddies_.size());
        for (const auto& [aimid, buddy] : buddies_)
            ids.push_back(aimid);
        return ids;
    }

    std::string contactlist::get_contact_friendly_name(std::string_view _aimid) const
    {
        const auto presence = get_presence(_aimid);
        return presence ? presence->friendly : std::string();
    }

    std::shared_ptr<cl_group> contactlist::get_first_group() const
    {
        return groups_.empty() ? nullptr : groups_.front();
    }

    void contactlist::set_outgoing_count(std::string_view _aimid, int32_t _count)
    {
        if (_count == -1)
            return;
        const auto presence = get_presence(_aimid);
        if (!presence)
            return;
        presence->outgoing_count = _count;
        mark_presence_changed();
    }

    void contactlist::update_dialog_contact(std::string_view _aimid, std::string_view _friendly, std::string_view _nick, bool _add)
    {
        if (exist(_aimid))
            return;

        const auto it = dialog_contacts_.find(_aimid);
        if (it != dialog_contacts_.end())
        {
            if (!_add)
                dialog_contacts_.erase(it);
            return;
        }
        if (!_add)
            return;

        auto buddy = std::make_shared<cl_buddy>();
        buddy->aimid = _aimid;
        buddy->presence->friendly = _friendly;
        buddy->presence->nick = _nick;
        dialog_contacts_.emplace(buddy->aimid, std::move(buddy));
    }
} // namespace core::wim
