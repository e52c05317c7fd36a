#include "fetch.h"

#include <QtGlobal>

#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>
#include <string_view>
#include <utility>

#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/connections/wim/events/fetch_event_antivirus.h"
#include "core/connections/wim/events/fetch_event_appsdata.h"
#include "core/connections/wim/events/fetch_event_archived_chats.h"
#include "core/connections/wim/events/fetch_event_async_response.h"
#include "core/connections/wim/events/fetch_event_buddy_list.h"
#include "core/connections/wim/events/fetch_event_call_room_info.h"
#include "core/connections/wim/events/fetch_event_chat_heads.h"
#include "core/connections/wim/events/fetch_event_cloud_file_status.h"
#include "core/connections/wim/events/fetch_event_diff.h"
#include "core/connections/wim/events/fetch_event_dlg_state.h"
#include "core/connections/wim/events/fetch_event_draft.h"
#include "core/connections/wim/events/fetch_event_folders.h"
#include "core/connections/wim/events/fetch_event_gallery_notify.h"
#include "core/connections/wim/events/fetch_event_hidden_chat.h"
#include "core/connections/wim/events/fetch_event_imstate.h"
#include "core/connections/wim/events/fetch_event_mails_count.h"
#include "core/connections/wim/events/fetch_event_mchat.h"
#include "core/connections/wim/events/fetch_event_mention_me.h"
#include "core/connections/wim/events/fetch_event_mini_apps_setting.h"
#include "core/connections/wim/events/fetch_event_my_info.h"
#include "core/connections/wim/events/fetch_event_notification.h"
#include "core/connections/wim/events/fetch_event_permit.h"
#include "core/connections/wim/events/fetch_event_poll_update.h"
#include "core/connections/wim/events/fetch_event_presence.h"
#include "core/connections/wim/events/fetch_event_reactions.h"
#include "core/connections/wim/events/fetch_event_recent_call.h"
#include "core/connections/wim/events/fetch_event_recent_call_log.h"
#include "core/connections/wim/events/fetch_event_scheduled_update.h"
#include "core/connections/wim/events/fetch_event_smartreply_suggest.h"
#include "core/connections/wim/events/fetch_event_status.h"
#include "core/connections/wim/events/fetch_event_suggest_to_notify_user.h"
#include "core/connections/wim/events/fetch_event_task.h"
#include "core/connections/wim/events/fetch_event_tasks_count.h"
#include "core/connections/wim/events/fetch_event_thread_update.h"
#include "core/connections/wim/events/fetch_event_trust_status.h"
#include "core/connections/wim/events/fetch_event_typing.h"
#include "core/connections/wim/events/fetch_event_unread_threads_count.h"
#include "core/connections/wim/events/fetch_event_user_added_to_buddy_list.h"
#include "core/connections/wim/events/fetch_event_user_state.h"
#include "core/connections/wim/events/webrtc_event.h"

namespace core::wim
{
    namespace
    {
        // Numbers the fetches of the process; only one fetch runs at a time.
        std::atomic<int64_t> request_counter{0};

        enum class event_kind
        {
            object,
            webrtc,
            session_ended,
        };

        using event_factory = std::shared_ptr<fetch_event> (*)(const fetch&);

        template <typename T> std::shared_ptr<fetch_event> make(const fetch&)
        {
            return std::make_shared<T>();
        }

        struct event_type
        {
            std::string_view name;
            event_kind kind;
            event_factory factory;
        };

        // In the order the service's types are compared.
        const event_type event_types[] = {
            {"buddylist", event_kind::object, &make<fetch_event_buddy_list>},
            {"presence", event_kind::object, &make<fetch_event_presence>},
            {"histDlgState", event_kind::object, &make<fetch_event_dlg_state>},
            {"scheduledUpdate", event_kind::object, &make<fetch_event_scheduled_update>},
            {"webrtcMsg", event_kind::webrtc, nullptr},
            {"hiddenChat", event_kind::object, &make<fetch_event_hidden_chat>},
            {"diff", event_kind::object, &make<fetch_event_diff>},
            {"myInfo", event_kind::object, &make<fetch_event_my_info>},
            {"userAddedToBuddyList", event_kind::object, &make<fetch_event_user_added_to_buddy_list>},
            {"typing", event_kind::object, &make<fetch_event_typing>},
            {"sessionEnded", event_kind::session_ended, nullptr},
            {"permitDeny", event_kind::object, &make<fetch_event_permit>},
            {"imState", event_kind::object, &make<fetch_event_imstate>},
            {"notification", event_kind::object, &make<fetch_event_notification>},
            {"apps", event_kind::object, &make<fetch_event_appsdata>},
            {"mentionMeMessage", event_kind::object, &make<fetch_event_mention_me>},
            {"chatHeadsUpdate", event_kind::object, &make<fetch_event_chat_heads>},
            {"galleryNotify", event_kind::object,
             [](const fetch& _f) -> std::shared_ptr<fetch_event>
             { return std::make_shared<fetch_event_gallery_notify>(_f.get_params().aimid); }},
            {"mchat", event_kind::object, &make<fetch_event_mchat>},
            {"suggest", event_kind::object, &make<fetch_event_smartreply_suggest>},
            {"pollUpdate", event_kind::object, &make<fetch_event_poll_update>},
            {"asyncResponse", event_kind::object, &make<fetch_event_async_response>},
            {"recentCallLog", event_kind::object, &make<fetch_event_recent_call_log>},
            {"recentCall", event_kind::object, &make<fetch_event_recent_call>},
            {"reactions", event_kind::object, &make<fetch_event_reactions>},
            {"status", event_kind::object, &make<fetch_event_status>},
            {"callRoomInfo", event_kind::object, &make<fetch_event_call_room_info>},
            {"suggestToNotifyUser", event_kind::object, &make<fetch_event_suggest_to_notify_user>},
            {"threadUpdate", event_kind::object, &make<fetch_event_thread_update>},
            {"unreadThreadsCount", event_kind::object, &make<fetch_event_unread_threads_count>},
            {"draft", event_kind::object, &make<fetch_event_draft>},
            {"task", event_kind::object, &make<fetch_event_task>},
            {"trustStatus", event_kind::object, &make<fetch_event_trust_status>},
            {"antivirus", event_kind::object, &make<fetch_event_antivirus>},
            {"cloudFileStatus", event_kind::object, &make<fetch_event_cloud_file_status>},
            {"unreadEmailsCount", event_kind::object, &make<fetch_event_mails_count>},
            {"unreadTasksCount", event_kind::object, &make<fetch_event_tasks_count>},
            {"userState", event_kind::object, &make<fetch_event_user_state>},
            {"archive", event_kind::object, &make<fetch_event_archived_chats>},
            {"folders", event_kind::object, &make<fetch_event_folders>},
            {"miniAppsSettings", event_kind::object, &make<fetch_event_mini_apps_setting>},
        };

        const event_type* find_event_type(std::string_view _name)
        {
            for (const auto& type : event_types)
            {
                if (type.name == _name)
                    return &type;
            }
            return nullptr;
        }

        std::string_view suggest_type_name(int32_t _type)
        {
            switch (_type)
            {
            case 1:
                return "sticker-smartreply";
            case 2:
                return "sticker-by-text";
            case 3:
                return "text-smartreply";
            default:
                return {};
            }
        }

        // The service's numbers may be anything: hold the result at the limits instead of overflowing.
        int64_t clamp_to_int64(double _value)
        {
            if (std::isnan(_value))
                return 0;
            if (_value >= 9.2e18)
                return std::numeric_limits<int64_t>::max();
            if (_value <= -9.2e18)
                return std::numeric_limits<int64_t>::min();
            return static_cast<int64_t>(_value);
        }

        tools::ticks milliseconds_to_ticks(int64_t _ms)
        {
            constexpr int64_t per_ms = 10'000;
            if (_ms > std::numeric_limits<int64_t>::max() / per_ms)
                return tools::ticks(std::numeric_limits<int64_t>::max());
            if (_ms < std::numeric_limits<int64_t>::min() / per_ms)
                return tools::ticks(std::numeric_limits<int64_t>::min());
            return tools::ticks(_ms * per_ms);
        }

        int64_t zone_offset_at(int64_t _now)
        {
            const auto t = static_cast<time_t>(_now);
            tm local{};
            tm utc{};
            localtime_r(&t, &local);
            gmtime_r(&t, &utc);
            return static_cast<int64_t>(mktime(&local)) - static_cast<int64_t>(mktime(&utc));
        }
    } // namespace

    fetch::fetch(wim_packet_params _params, const fetch_parameters& _fetch_params, int64_t _timeout_ms, bool _hidden,
                 wait_function _wait_function, clock_function _clock)
        : wim_packet(std::move(_params)), fetch_url_(_fetch_params.fetch_url), timeout_(_timeout_ms),
          wait_function_(std::move(_wait_function)), clock_(_clock ? std::move(_clock) : clock_function(&tools::ticks_since_epoch)),
          earliest_start_(_fetch_params.next_fetch_time), next_fetch_time_(clock_()), hidden_(_hidden),
          suggest_types_(_fetch_params.supported_suggest_types), hotstart_(_fetch_params.hotstart)
    {
    }

    fetch::~fetch() = default;

    int32_t fetch::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        std::string url = fetch_url_;
        if (const auto last = url.find_last_not_of('/'); last != std::string::npos)
            url.erase(last + 1);

        url += url.find('?') == std::string::npos ? '?' : '&';
        url += "f=json&r=";
        url += std::to_string(++request_counter);
        url += "&timeout=";
        url += std::to_string(timeout_);
        url += "&peek=0";
        if (hidden_)
            url += "&hidden=1";
        if (hotstart_)
            url += "&hotstart=1";
        if (!suggest_types_.empty())
        {
            url += "&supportedSuggestTypes=";
            for (size_t i = 0; i < suggest_types_.size(); ++i)
            {
                if (i != 0)
                    url += ',';
                url += suggest_type_name(suggest_types_[i]);
            }
        }

        _request->set_url(url);
        _request->set_normalized_url(get_method());
        // the service holds the request for the whole timeout; the margin covers the way back
        _request->set_timeout(timeout_margin_ * 1000 + timeout_);
        _request->set_keep_alive();

        log_replace_functor masker;
        masker.add_marker("aimsid=", aimsid_range_evaluator());
        _request->set_replace_log_function(masker);
        return wpie_success;
    }

    int32_t fetch::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto now = clock_();
        if (now < earliest_start_)
        {
            const auto wait = std::chrono::milliseconds((earliest_start_ - now).count() / 10'000);
            if (wait_function_ && wait_function_(wait))
                return 16;
        }

        // kept when the answer cannot be read: the next try waits half a second
        sent_at_ = clock_();
        next_fetch_time_ = sent_at_ + tools::ticks(5'000'000);
        start_execute_ = std::chrono::duration_cast<std::chrono::seconds>(sent_at_).count();

        return wim_packet::execute_request(_request);
    }

    void fetch::read_events(const rapidjson::Value& _data)
    {
        events_count_ = 0;
        if (!_data.IsObject())
            return;
        const auto events = _data.FindMember("events");
        if (events == _data.MemberEnd() || !events->value.IsArray())
            return;

        for (const auto& entry : events->value.GetArray())
        {
            ++events_count_;
            if (!entry.IsObject())
                continue;
            const auto type = entry.FindMember("type");
            const auto event_data = entry.FindMember("eventData");
            if (type == entry.MemberEnd() || !type->value.IsString() || event_data == entry.MemberEnd())
                continue;

            const auto* known = find_event_type(std::string_view(type->value.GetString(), type->value.GetStringLength()));
            if (!known)
                continue;

            switch (known->kind)
            {
            case event_kind::webrtc:
                has_webrtc_ = true;
                break;
            case event_kind::session_ended:
            {
                session_ended_ = session_ended;
                const auto& value = event_data->value;
                if (!value.IsObject())
                    break;
                const auto code = value.FindMember("endCode");
                if (code == value.MemberEnd() || !code->value.IsInt())
                    break;
                const auto end_code = code->value.GetInt();
                if (end_code == 26 || end_code == 142)
                    session_ended_ = session_ended_26_or_142;
                else if (end_code == 143)
                    session_ended_ = session_ended_143;
                break;
            }
            case event_kind::object:
            {
                auto event = known->factory(*this);
                push_event(event);
                // a failed parse keeps the event: it reaches the session with what it read
                event->parse(event_data->value);
                break;
            }
            }
        }
    }

    int32_t fetch::read_response_data(const rapidjson::Value& _data)
    {
        // the moment the answer was read
        const auto read_at = clock_();
        read_events(_data);

        if (session_ended_ == session_running)
        {
            if (!_data.IsObject())
                return wpie_invalid_response;

            const auto url = _data.FindMember("fetchBaseURL");
            if (url == _data.MemberEnd() || !url->value.IsString())
                return wpie_invalid_response;
            next_fetch_url_.assign(url->value.GetString(), url->value.GetStringLength());

            next_fetch_time_ = read_at;
            if (const auto next = _data.FindMember("timeToNextFetch"); next != _data.MemberEnd() && next->value.IsInt64())
                next_fetch_time_ = tools::saturating_add(next_fetch_time_, milliseconds_to_ticks(next->value.GetInt64()));

            if (const auto timeout = _data.FindMember("fetchTimeout"); timeout != _data.MemberEnd() && timeout->value.IsInt64())
                fetch_timeout_ = timeout->value.GetInt64();

            const auto ts = _data.FindMember("ts");
            if (ts == _data.MemberEnd() || !ts->value.IsInt64())
                return wpie_invalid_response;
            ts_ = ts->value.GetInt64();

            compute_time_offsets(read_at);

            if (const auto complete = _data.FindMember("hotstartDataComplete"); complete != _data.MemberEnd())
            {
                if (complete->value.IsBool())
                    hotstart_data_complete_ = complete->value.GetBool();
                else if (complete->value.IsNumber())
                    hotstart_data_complete_ = complete->value.GetDouble() != 0;
            }
        }

        if (has_webrtc_)
            push_event(std::make_shared<webrtc_event>(get_response_text()));

        return wpie_success;
    }

    void fetch::compute_time_offsets(tools::ticks _read_at)
    {
        now_ = std::chrono::duration_cast<std::chrono::seconds>(_read_at).count();
        timezone_offset_ = zone_offset_at(now_);
        // the request's duration on the same clock as its start and end
        const double duration_s = std::chrono::duration<double>(_read_at - sent_at_).count();
        const double lag = static_cast<double>(now_ - start_execute_) - std::round(duration_s);
        time_offset_ = clamp_to_int64((static_cast<double>(now_) - static_cast<double>(ts_)) - lag);
        time_offset_local_ =
            clamp_to_int64((static_cast<double>(now_) + static_cast<double>(timezone_offset_) - static_cast<double>(ts_)) - lag);
    }

    int32_t fetch::on_response_error_code()
    {
        const auto code = get_status_code();
        return code >= 500 && code < 600 ? wpie_server_error : wpie_invalid_session;
    }

    int32_t fetch::on_http_client_error()
    {
        return wpie_http_error;
    }

    bool fetch::aux_flag_b() const
    {
        return true;
    }

    std::string_view fetch::get_method() const
    {
        return "fetchEvents";
    }

    int32_t fetch::get_min_api_version() const
    {
        return 71;
    }

    int32_t fetch::get_priority() const
    {
        return 0;
    }

    void fetch::push_event(std::shared_ptr<fetch_event> _event)
    {
        events_.push_back(std::move(_event));
    }

    std::shared_ptr<fetch_event> fetch::pop_event()
    {
        if (events_.empty())
            return nullptr;
        auto event = std::move(events_.front());
        events_.pop_front();
        return event;
    }

    void write_time_offests_in_log(const fetch& _fetch)
    {
        qInfo("fetch packet: start execute: %lld; now: %lld; request_time: %f; timezone_offset: %lld; time_offset: %lld; "
              "time_offset_local: %lld",
              static_cast<long long>(_fetch.get_start_execute()), static_cast<long long>(_fetch.get_now()), _fetch.get_request_time(),
              static_cast<long long>(_fetch.get_timezone_offset()), static_cast<long long>(_fetch.get_time_offset()),
              static_cast<long long>(_fetch.get_time_offset_local()));
    }
} // namespace core::wim
