// Arbitrary bytes as the answer of a server message search: the first byte picks the search
// (all dialogs, one dialog, the threads feed, the threads of a chat), the rest is the body.
// Nothing may crash, and what the GUI gets keeps the record's promises: every hit shown has a
// message, its words to mark and, outside the one-dialog search, its dialog.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/search_chat_threads.h"
#include "core/connections/wim/packets/search_dialogs.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace
{
    using namespace core::wim;

    std::shared_ptr<message_search_packet> make_search(uint8_t _kind)
    {
        wim_packet_params params;
        params.aimsid = "001.1.2:3";
        params.aimid = "me@example.org";
        switch (_kind % 4)
        {
        case 0:
            return std::make_shared<search_dialogs>(params, "k", "", "");
        case 1:
            return std::make_shared<search_dialogs>(params, "k", "chat@example.org", "");
        case 2:
            return std::make_shared<search_dialogs>(params, "", "~threads~", "cursor");
        default:
            return std::make_shared<search_chat_threads>(params, "k", "chat@example.org", "");
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    if (_size == 0)
        return 0;
    auto body = std::make_shared<core::tools::binary_stream>();
    body->write(reinterpret_cast<const char*>(_data + 1), _size - 1);

    // "a" picks the first search, so that seeds start with a readable letter
    const uint8_t kind = uint8_t(_data[0] - uint8_t('a')) % 4;
    const auto search = make_search(kind);
    search->read_answer(body);

    core::coll_helper coll(new core::collection(), true);
    search->get_results().serialize(coll, 3600);
    for (const auto& hit : core::tools::records::get_collection_array(coll, "messages"))
    {
        if (!hit.is_value_exist("message") || !hit.is_value_exist("highlights") || hit.get_value_as_array("highlights")->size() == 0)
            std::abort();
        if (kind == 1 && (hit.is_value_exist("contact_entry_count") || hit.is_value_exist("cursor")))
            std::abort();
    }
    if (!coll.is_value_exist("total_count"))
        std::abort();
    return 0;
}
