#include "core/connections/wim/caches/chats_threads_cache.h"

#include <optional>

namespace core::wim
{
    namespace
    {
        const rapidjson::Value* find(const rapidjson::Value& _node, const char* _name)
        {
            if (!_node.IsObject())
                return nullptr;
            const auto it = _node.FindMember(_name);
            return it == _node.MemberEnd() ? nullptr : &it->value;
        }

        std::string to_string(const rapidjson::Value& _value)
        {
            return std::string(_value.GetString(), _value.GetStringLength());
        }
    } // namespace

    void chats_threads_cache::add_thread(const std::string& _chat_id, int64_t _msg_id, const std::string& _thread_id)
    {
        auto& entry = chats_[_chat_id];
        if (entry.chat_id.empty())
            entry.chat_id = _chat_id;
        entry.threads.emplace(_msg_id, _thread_id);
    }

    void chats_threads_cache::remove_chat(const std::string& _chat_id)
    {
        chats_.erase(_chat_id);
    }

    void chats_threads_cache::remove_thread_by_message(const std::string& _chat_id, int64_t _msg_id)
    {
        const auto it = chats_.find(_chat_id);
        if (it == chats_.end())
            return;
        it->second.threads.erase(_msg_id);
        if (it->second.threads.empty())
            chats_.erase(it);
    }

    void chats_threads_cache::remove_thread(const std::string& _chat_id, std::string_view _thread_id)
    {
        const auto it = chats_.find(_chat_id);
        if (it == chats_.end())
            return;
        auto& threads = it->second.threads;
        for (auto pair = threads.begin(); pair != threads.end(); ++pair)
        {
            if (pair->second == _thread_id)
            {
                threads.erase(pair);
                break;
            }
        }
        if (threads.empty())
            chats_.erase(it);
    }

    bool chats_threads_cache::has_chat(const std::string& _chat_id) const
    {
        return chats_.find(_chat_id) != chats_.end();
    }

    std::set<std::string> chats_threads_cache::get_thread_ids(std::string_view _chat_id) const
    {
        std::set<std::string> result;
        const auto add_all = [&result](const chat_entry& _entry)
        {
            for (const auto& [msg_id, thread_id] : _entry.threads)
                result.insert(thread_id);
        };

        if (_chat_id == all_chats)
        {
            for (const auto& [chat_id, entry] : chats_)
                add_all(entry);
        }
        else if (const auto it = chats_.find(std::string(_chat_id)); it != chats_.end())
        {
            add_all(it->second);
        }
        return result;
    }

    void chats_threads_cache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.SetObject();
        rapidjson::Value chats(rapidjson::kArrayType);
        chats.Reserve(rapidjson::SizeType(chats_.size()), _a);
        for (const auto& [key, entry] : chats_)
        {
            rapidjson::Value chat(rapidjson::kObjectType);
            chat.AddMember("aimId", rapidjson::Value(entry.chat_id.c_str(), rapidjson::SizeType(entry.chat_id.size()), _a), _a);

            rapidjson::Value threads(rapidjson::kArrayType);
            threads.Reserve(rapidjson::SizeType(entry.threads.size()), _a);
            for (const auto& [msg_id, thread_id] : entry.threads)
            {
                rapidjson::Value thread(rapidjson::kObjectType);
                thread.AddMember("thread_id", rapidjson::Value(thread_id.c_str(), rapidjson::SizeType(thread_id.size()), _a), _a);
                thread.AddMember("msg_id", msg_id, _a);
                threads.PushBack(std::move(thread), _a);
            }
            chat.AddMember("threads", std::move(threads), _a);
            chats.PushBack(std::move(chat), _a);
        }
        _node.AddMember("chats", std::move(chats), _a);
    }

    int32_t chats_threads_cache::load(const rapidjson::Value& _node)
    {
        const auto chats = find(_node, "chats");
        if (!chats || !chats->IsArray())
            return -1;

        for (const auto& element : chats->GetArray())
        {
            const auto chat_id = find(element, "aimId");
            if (!chat_id || !chat_id->IsString())
                return -1;
            const auto threads = find(element, "threads");
            if (!threads || !threads->IsArray())
                return -1;

            chat_entry entry;
            entry.chat_id = to_string(*chat_id);
            for (const auto& thread : threads->GetArray())
            {
                // the writer always gives a message id; without one the pair means nothing
                const auto msg_id = find(thread, "msg_id");
                if (!msg_id || !msg_id->IsInt64())
                    continue;
                const auto thread_id = find(thread, "thread_id");
                entry.threads.emplace(msg_id->GetInt64(), thread_id && thread_id->IsString() ? to_string(*thread_id) : std::string());
            }
            auto key = entry.chat_id;
            chats_.emplace(std::move(key), std::move(entry));
        }
        return 0;
    }
} // namespace core::wim
