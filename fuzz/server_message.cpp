// Arbitrary JSON as one message object of the service: reading must never fail or read outside the
// document, and whatever it builds must store, load and go to the GUI.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "core/archive/history_message.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/binary_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(_data), _size);
    if (doc.HasParseError())
        return 0;

    // Listed names reach the unsupported marking as well.
    static const core::archive::message_feature_sets features{{"story", "poll"}, {"voice2", "geo"}};
    core::archive::history_message message;
    if (message.unserialize(doc, "chat@example.org", features) != 0)
        std::abort();
    if (message.is_unsupported() && (message.get_raw_json().empty() || message.get_raw_json_sender() != "chat@example.org"))
        std::abort();

    core::tools::binary_stream stored;
    message.serialize(stored);
    core::archive::history_message again;
    if (again.unserialize(stored) != 0)
        std::abort();

    core::coll_helper gui(new core::collection(), true);
    message.serialize(gui.get(), -5);
    return 0;
}
