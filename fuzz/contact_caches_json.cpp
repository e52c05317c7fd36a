// Arbitrary JSON as a contact cache, a member cache or a smart-reply file or pack: reading must never
// crash, and whatever was read whole must be written and read back to the same file form.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/connections/wim/contacts_cache.h"
#include "core/smartreply/suggest_storage.h"

namespace
{
    template <class T> std::string file_form(const T& _cache)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _cache.serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    // A cache read whole writes a form that reads back to the same form.
    template <class T> void check_round_trip(const T& _cache, T _fresh)
    {
        const auto text = file_form(_cache);
        rapidjson::Document doc;
        if (doc.Parse(text.c_str()).HasParseError() || _fresh.unserialize(doc) != 0 || file_form(_fresh) != text)
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    rapidjson::Document doc;
    if (doc.Parse(text.c_str()).HasParseError())
        return 0;

    core::wim::contacts_multicache multi;
    if (multi.unserialize(doc) == 0)
        check_round_trip(multi, core::wim::contacts_multicache());

    core::wim::contacts_cache favorites("favorites");
    if (favorites.unserialize(doc) == 0)
        check_round_trip(favorites, core::wim::contacts_cache("favorites"));

    core::smartreply::suggest_storage storage;
    if (storage.unserialize(doc) == 0)
        check_round_trip(storage, core::smartreply::suggest_storage());
    storage.add_suggests(core::smartreply::unserialize_suggests(doc));
    storage.add_suggests(core::smartreply::unserialize_suggests(doc, core::smartreply::type::text));
    return 0;
}
