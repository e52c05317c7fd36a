#include "core/connections/wim/caches/threads_unread_cache.h"

namespace core::wim
{
    namespace
    {
        void read_count(const rapidjson::Value& _node, const char* _name, int32_t& _out)
        {
            const auto it = _node.FindMember(_name);
            if (it != _node.MemberEnd() && it->value.IsInt())
                _out = it->value.GetInt();
        }
    } // namespace

    void threads_unread_cache::set_unread_count(int32_t _count)
    {
        unread_count_ = _count;
        changed_ = true;
    }

    void threads_unread_cache::set_unread_mentions_count(int32_t _count)
    {
        unread_mentions_count_ = _count;
        changed_ = true;
    }

    void threads_unread_cache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.SetObject();
        _node.AddMember("unreadCount", unread_count_, _a);
        _node.AddMember("unreadMentionsCount", unread_mentions_count_, _a);
    }

    int32_t threads_unread_cache::load(const rapidjson::Value& _node)
    {
        if (_node.IsObject())
        {
            read_count(_node, "unreadCount", unread_count_);
            read_count(_node, "unreadMentionsCount", unread_mentions_count_);
        }
        return 0;
    }
} // namespace core::wim
