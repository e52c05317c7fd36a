// The user's own status: set at once in the own-info cache, confirmed by the service, and sent
// again when the session comes back online.

#include "im.h"

#include "auth_parameters.h"
#include "core/async_task.h"
#include "my_info.h"
#include "packets/set_status.h"

namespace core::wim
{
    namespace
    {
        // The service's clock, in which the status times are kept.
        tools::ticks service_now(tools::ticks _now, int64_t _timeoffset)
        {
            return _now - std::chrono::seconds(_timeoffset);
        }
    } // namespace

    void im::set_status(std::string_view _status, int64_t _duration, std::string_view _description)
    {
        user_status record;
        record.set_status(std::string(_status));
        record.set_text(std::string(_description));
        const auto start = service_now(now(), auth_params_->timeoffset);
        record.set_start_time(user_status::time_point(start));
        if (_duration != 0)
            record.set_end_time(user_status::time_point(start + std::chrono::seconds(_duration)));
        // the GUI shows the new status before the service has confirmed it
        record.set_sending(true);
        my_info_cache_->set_status(std::move(record));

        auto packet = std::make_shared<wim::set_status>(build_packet_params(), _status, _duration, _description);
        post_packet(packet)->on_result = [weak = weak_self(), packet](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result == wpie_success)
            {
                self->status_retry_.reset();
                auto confirmed = self->my_info_cache_->get_status();
                confirmed.set_sending(false);
                self->my_info_cache_->set_status(std::move(confirmed));
                return;
            }
            if (_result != wpie_network_error && _result != wpie_resolve_error)
                return;
            if (!self->my_info_cache_->get_status().is_sending())
                return;
            self->run_later(self->status_retry_.next(),
                            [weak, duration = packet->get_duration()]()
                            {
                                const auto self = weak.lock();
                                if (!self)
                                    return;
                                // a status confirmed or replaced meanwhile needs no retry of this one
                                const auto pending = self->my_info_cache_->get_status();
                                if (pending.is_sending())
                                    self->set_status(pending.get_status(), duration, pending.get_text());
                            });
        };
    }

    void im::reapply_status()
    {
        const auto status = my_info_cache_->get_status();
        // nothing chosen, and nothing left unconfirmed
        if (status.get_status().empty() && !status.is_sending())
            return;

        int64_t duration = 0;
        if (status.has_end_time())
        {
            // what is left of it: a status that has run out is not brought back
            const auto left = status.get_end_time().time_since_epoch() - service_now(now(), auth_params_->timeoffset);
            if (left <= tools::ticks(0))
                return;
            duration = std::chrono::ceil<std::chrono::seconds>(left).count();
        }
        set_status(status.get_status(), duration, status.get_text());
    }
} // namespace core::wim
