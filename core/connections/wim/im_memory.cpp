#include "core/archive/local_history.h"
#include "core/coll_helper.h"
#include "core/connections/wim/im.h"
#include "core/core.h"
#include "core/utils.h"

namespace core::wim
{
    void im::get_ram_usage(int64_t _seq)
    {
        // The answer needs no session: it goes out even when the session has ended meanwhile.
        get_archive_face()->get_memory_usage()->on_result = [_seq](int64_t _index, int64_t _gallery)
        {
            if (!g_core)
                return;
            coll_helper coll(g_core->create_collection(), true);
            coll.set_value_as_int64("ram_used", int64_t(utils::get_private_bytes()));
            coll.set_value_as_int64("real_mem", int64_t(utils::get_working_set()));
            coll.set_value_as_int64("archive_index", _index);
            coll.set_value_as_int64("archive_gallery", _gallery);
            coll.set_value_as_int64("voip_initialization", g_core->get_voip_init_memory());
            g_core->post_message_to_gui("ram_usage_response", _seq, coll.get());
        };
    }
} // namespace core::wim
