#include "core/connections/wim/im.h"
#include "core/connections/wim/packets/sync_ab.h"
#include "core/core.h"

namespace core::wim
{
    void im::sync_address_book(int64_t _seq, const std::string& _name, const std::vector<std::string>& _phones)
    {
        post_packet(std::make_shared<sync_ab>(build_packet_params(), _name, _phones))->on_result = [weak = weak_self(), _seq](int32_t)
        {
            // the GUI hears of every outcome alike
            if (const auto self = weak.lock())
                self->post_to_gui("addressbook/sync/update", _seq);
        };
    }
} // namespace core::wim
