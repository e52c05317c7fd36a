#include "voip_manager.h"

#include <cstring>
#include <string>

#include "core/coll_helper.h"
#include "core/core.h"

namespace voip_manager
{
    namespace
    {
        enum class kind
        {
            text,
            size_only, // may carry secrets or be large
            flag,
            number,
            number64,
            texts,
            any, // text or flag, depending on the request type
        };

        struct described_key
        {
            const char* name;
            kind how;
        };

        // In a fixed order, so the same request always reads the same.
        constexpr described_key described_keys[] = {
            {"call_type", kind::text},    {"contacts", kind::texts},
            {"contact", kind::text},      {"call_id", kind::text},
            {"account", kind::text},      {"mode", kind::text},
            {"conference", kind::text},   {"video", kind::flag},
            {"attach", kind::flag},       {"enable", kind::flag},
            {"enabled", kind::flag},      {"blur", kind::flag},
            {"mute", kind::any},          {"hand_raised_state", kind::flag},
            {"max_slots", kind::number},  {"command", kind::number},
            {"peersCount", kind::number}, {"handle", kind::number64},
            {"payload", kind::size_only}, {"url", kind::size_only},
        };

        // Keeps the description on one line.
        std::string one_line(const char* _text)
        {
            std::string out(_text ? _text : "");
            for (auto& c : out)
            {
                if (c == '\n' || c == '\r')
                    c = ' ';
            }
            return out;
        }
    } // namespace

    VoipManager::VoipManager(core::core_dispatcher& _dispatcher) : dispatcher_(_dispatcher) {}

    void VoipManager::reload_config() {}

    void VoipManager::end_all_calls(std::function<void()> _on_ended)
    {
        // no call engine: nothing is active
        if (_on_ended)
            _on_ended();
    }

    void VoipManager::reset()
    {
        // no call engine, so no call to drop: the reset is complete at once
        core::coll_helper c(dispatcher_.create_collection(), true);
        c.set_value_as_string("sig_type", "voip_reset_complete");
        c.set_value_as_bool("param", true);
        dispatcher_.post_message_to_gui("voip_signal", 0, c.get());
    }
    void VoipManager::call_start(const std::vector<std::string>&, const std::string&, const core::voip_call_start_flags&) {}
    void VoipManager::call_create(const std::string&, const std::string&) {}
    void VoipManager::call_start_created(const std::string&, const std::string&) {}
    void VoipManager::add_window(intptr_t, const std::string&) {}
    void VoipManager::remove_window(intptr_t) {}
    void VoipManager::call_decline(const core::voip_call_peer&, bool, bool) {}
    void VoipManager::call_accept(const std::string&, const std::string&, bool) {}
    void VoipManager::call_stop() {}
    void VoipManager::mute_audio_playback(bool) {}
    void VoipManager::update() {}
    void VoipManager::raise_hand(bool) {}
    void VoipManager::set_max_slots(int32_t) {}
    void VoipManager::enable_microphone(bool) {}
    void VoipManager::enable_camera(bool) {}
    void VoipManager::moderate(const std::vector<std::string>&, int32_t) {}
    void VoipManager::mute_sounds(bool) {}
    void VoipManager::set_virtual_background(bool, bool, const std::string&, const std::string&, const std::string&) {}
    void VoipManager::change_slots(const std::vector<core::voip_peer_slot>&) {}
    void VoipManager::record_command(int32_t) {}
    void VoipManager::rate_last_call(int32_t, const std::string&, const std::vector<std::string>&, const std::string&) {}
    void VoipManager::on_proto_msg(const std::string&, bool, const char*, size_t) {}
    void VoipManager::on_proto_result(int64_t, bool) {}

    int64_t VoipManager::get_voip_initialization_memory() const
    {
        return 0;
    }

    void VoipManager::describe_voip_call(std::ostream& _out, const core::coll_helper& _params)
    {
        if (!_params.get())
            return;
        for (const auto& key : described_keys)
        {
            if (!_params.is_value_exist(key.name))
                continue;
            _out << ' ' << key.name << ": ";
            switch (key.how)
            {
            case kind::text:
                _out << one_line(_params.get_value_as_string(key.name));
                break;
            case kind::size_only:
                _out << std::strlen(_params.get_value_as_string(key.name)) << " bytes";
                break;
            case kind::flag:
                _out << (_params.get_value_as_bool(key.name) ? 1 : 0);
                break;
            case kind::number:
                _out << _params.get_value_as_int(key.name);
                break;
            case kind::number64:
                _out << _params.get_value_as_int64(key.name);
                break;
            case kind::any:
                if (const char* text = _params.get_value_as_string(key.name); text && *text)
                    _out << one_line(text);
                else
                    _out << (_params.get_value_as_bool(key.name) ? 1 : 0);
                break;
            case kind::texts:
                if (const core::iarray* list = _params.get_value_as_array(key.name))
                {
                    for (int32_t i = 0; i < list->size(); ++i)
                    {
                        const core::ivalue* v = list->get_at(i);
                        _out << (i ? "," : "") << one_line(v ? v->get_as_string() : nullptr);
                    }
                }
                break;
            }
        }
    }
} // namespace voip_manager
