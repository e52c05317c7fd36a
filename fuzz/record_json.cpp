// JSON text from the service into the shared records. The first byte picks the record, the rest is the
// JSON text. Reading must never crash; where the written form is also the read form, writing what was read
// and reading it again must give the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/archive/gallery_storage.h"
#include "core/archive/thread_parent_topic.h"
#include "core/archive/thread_update.h"
#include "core/connections/wim/conference_params.h"
#include "core/connections/wim/folder_info.h"
#include "core/connections/wim/user_agreements.h"
#include "core/privacy_settings.h"
#include "core/tasks/task.h"

namespace
{
    template <class T> std::string write(const T& _record)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _record.serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    // Reads _doc into a fresh record, writes it, reads that text into another fresh record and
    // checks that it writes the same text.
    template <class T, class Read> void round_trip(const rapidjson::Value& _doc, Read _read, bool (*_comparable)(const T&) = nullptr)
    {
        T first;
        _read(first, _doc);
        const auto text = write(first);
        if (_comparable && !_comparable(first))
            return;

        rapidjson::Document again;
        if (again.Parse(text.data(), text.size()).HasParseError())
            std::abort();
        T second;
        _read(second, again);
        if (write(second) != text)
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    if (_size < 1)
        return 0;
    const uint8_t selector = _data[0] % 8;

    rapidjson::Document doc;
    if (doc.Parse(reinterpret_cast<const char*>(_data + 1), _size - 1).HasParseError())
        return 0;

    switch (selector)
    {
    case 0:
        round_trip<core::privacy_settings>(doc, [](auto& _r, const auto& _v) { _r.unserialize(_v); });
        break;
    case 1:
        round_trip<core::archive::thread_parent_topic>(doc, [](auto& _r, const auto& _v) { _r.unserialize(_v); });
        break;
    case 2:
        // A written invalid parent topic stops the reader, as it should.
        round_trip<core::archive::thread_update>(
            doc, [](auto& _r, const auto& _v) { _r.unserialize(_v); },
            [](const core::archive::thread_update& _u) { return _u.get_parent_topic().is_valid(); });
        break;
    case 3:
        round_trip<core::tasks::task>(
            doc, [](auto& _r, const auto& _v) { _r.unserialize(_v); },
            [](const core::tasks::task& _t)
            {
                const auto& topic = _t.thread_update.get_parent_topic();
                return topic.get_type() == core::archive::thread_parent_topic::type::unknown || topic.is_valid();
            });
        break;
    case 4:
    {
        // The answer names the room "conferenceName", the request body "name": no round trip here.
        core::wim::conference_params params;
        if (params.unserialize(doc) != params.is_valid())
            std::abort();
        write(params);
        break;
    }
    case 5:
        round_trip<core::wim::folder_info>(doc, [](auto& _r, const auto& _v) { _r.unserialize(_v); });
        break;
    case 6:
    {
        core::wim::user_agreements agreements;
        agreements.unserialize(doc);
        if (agreements.kinds().size() > (doc.IsArray() ? doc.Size() : 0))
            std::abort();
        break;
    }
    default:
    {
        core::archive::gallery_storage storage("me");
        storage.read_entries(doc);
        for (const auto& item : storage.items())
        {
            if (!storage.contains(item.id))
                std::abort();
        }
        const bool had_items = !storage.items().empty();
        while (!storage.items().empty())
            storage.remove(storage.state().last_entry_id, storage.items().back().id);
        if (had_items && (storage.state().first_entry_id != core::archive::gallery_entry_id(-1, -1) || !storage.is_changed()))
            std::abort();
        break;
    }
    }
    return 0;
}
