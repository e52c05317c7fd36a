// Arbitrary bytes as a buddy-list event, a diff or the contact-list cache file: reading must never
// crash, and what the list writes must read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/connections/wim/active_dialogs.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/search/search_patterns.h"

namespace
{
    std::string groups_text(const core::wim::contactlist& _cl)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _cl.serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        // the ignore list is a hash set: its order may differ between two lists of the same ids
        doc["groups"].Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    std::string full_text(const core::wim::contactlist& _cl)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _cl.serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    rapidjson::Document doc;
    if (doc.Parse(text.c_str()).HasParseError())
        return 0;

    auto cl = std::make_shared<core::wim::contactlist>();
    cl->unserialize(doc);

    auto again = std::make_shared<core::wim::contactlist>();
    rapidjson::Document written;
    written.Parse(full_text(*cl).c_str());
    again->unserialize(written);
    if (groups_text(*again) != groups_text(*cl) || again->get_ignore_list().size() != cl->get_ignore_list().size())
        std::abort();

    auto diff = std::make_shared<core::wim::contactlist>();
    diff->unserialize_from_diff(doc.IsObject() && doc.HasMember("groups") ? doc["groups"] : doc);
    std::vector<std::string> removed;
    for (const auto type : {"created", "updated", "deleted"})
        cl->merge_from_diff(type, diff, removed);
    cl->update_cl(*again);

    core::search::search_patterns patterns;
    patterns.init_pattern = text.substr(0, 8);
    cl->search(patterns);

    core::wim::active_dialogs dialogs;
    dialogs.unserialize(doc);
    return 0;
}
