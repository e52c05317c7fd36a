// The session's local contact search: the contact list answers, the session adds the pins.

#include "core/connections/wim/contacts_cache.h"
#include "core/connections/wim/im.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/search/search_patterns.h"

namespace core::wim
{
    void im::search_contacts_local(int64_t _seq, const search::search_patterns& _patterns)
    {
        if (!contact_list_)
        {
            // the dispatcher counted this search in; it must be counted out even without a list
            if (g_core)
                g_core->local_search_finished();
            return;
        }

        const auto results = contact_list_->search(_patterns);
        if (!g_core)
            return;

        coll_helper coll(g_core->create_collection(), true);
        const auto favorites = favorites_;
        contact_list_->serialize_search_results(results, coll,
                                                [&favorites](std::string_view _aimid) -> std::optional<int64_t>
                                                {
                                                    if (!favorites || !favorites->contains(_aimid))
                                                        return std::nullopt;
                                                    return favorites->get_time(_aimid).value_or(-1);
                                                });
        g_core->post_message_to_gui("contacts/search/local/result", _seq, coll.get());
    }
} // namespace core::wim
