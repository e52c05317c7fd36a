// Arbitrary JSON as the task cache, the thread caches and the ignore-list answer: reading must never
// crash, and whatever was read must survive being written and read again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/connections/wim/caches/chats_threads_cache.h"
#include "core/connections/wim/caches/permit_info.h"
#include "core/connections/wim/caches/threads_unread_cache.h"
#include "core/tasks/task_storage.h"

namespace
{
    template <class T> std::string to_text(const T& _cache)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _cache.serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    // What a cache writes it reads back whole.
    template <class T> void check_round_trip(const T& _cache)
    {
        const auto text = to_text(_cache);
        rapidjson::Document doc;
        if (doc.Parse(text.c_str()).HasParseError())
            std::abort();
        T again;
        if (again.unserialize(doc) != 0)
            std::abort();
        if (to_text(again).size() != text.size())
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    rapidjson::Document doc;
    if (doc.Parse(text.c_str()).HasParseError())
        return 0;

    core::tasks::task_storage tasks;
    tasks.unserialize(doc);
    check_round_trip(tasks);

    core::wim::chats_threads_cache threads;
    threads.load(doc);
    check_round_trip(threads);

    core::wim::threads_unread_cache unread;
    if (unread.load(doc) != 0)
        std::abort();
    check_round_trip(unread);

    core::wim::permit_info permit;
    const auto result = permit.parse_response(doc);
    if (result != 0 && (!permit.get_ignore_list().empty() || !permit.persons->empty()))
        std::abort();
    return 0;
}
