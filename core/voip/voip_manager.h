#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace core
{
    class coll_helper;
    class core_dispatcher;
    struct voip_call_start_flags;
    struct voip_call_peer;
    struct voip_peer_slot;
} // namespace core

namespace voip_manager
{
    // The core's call manager. No call engine exists yet, so it holds no calls.
    class VoipManager
    {
    public:
        explicit VoipManager(core::core_dispatcher& _dispatcher);

        // After each change of the external configuration.
        void reload_config();

        // Growth of the process memory around the creation of the call engine; 0 before it.
        int64_t get_voip_initialization_memory() const;

        // Appends one line (no line break) describing the parameters of a "voip_call" request,
        // for the GUI->CORE log line. Signalling payloads and URLs appear only as their size.
        static void describe_voip_call(std::ostream& _out, const core::coll_helper& _params);

        // Ends every active call and then runs the completion; with no call engine or no calls it runs at once.
        void end_all_calls(std::function<void()> _on_ended);
        void reset();

        // The call actions of the GUI. Without a call engine there is nothing to act on.
        void call_start(const std::vector<std::string>& _contacts, const std::string& _account, const core::voip_call_start_flags& _flags);
        void call_create(const std::string& _url, const std::string& _account);
        void call_start_created(const std::string& _call_id, const std::string& _account);
        void add_window(intptr_t _handle, const std::string& _call_id);
        void remove_window(intptr_t _handle);
        void call_decline(const core::voip_call_peer& _peer, bool _busy, bool _conference);
        void call_accept(const std::string& _call_id, const std::string& _account, bool _video);
        void call_stop();
        void mute_audio_playback(bool _mute);
        void update();
        void raise_hand(bool _state);
        void set_max_slots(int32_t _count);
        void enable_microphone(bool _enable);
        void enable_camera(bool _enable);
        void moderate(const std::vector<std::string>& _contacts, int32_t _command);
        void mute_sounds(bool _mute);
        void set_virtual_background(bool _enabled, bool _blur, const std::string& _path_to_background, const std::string& _path_to_model,
                                    const std::string& _path_to_lib);
        void change_slots(const std::vector<core::voip_peer_slot>& _peers);
        void record_command(int32_t _command);
        void rate_last_call(int32_t _score, const std::string& _survey_id, const std::vector<std::string>& _reasons,
                            const std::string& _contact);
        // _is_signalling: a signalling message for the call engine, else an allocation answer.
        void on_proto_msg(const std::string& _user_id, bool _is_signalling, const char* _data, size_t _length);
        void on_proto_result(int64_t _request_id, bool _success);

    private:
        core::core_dispatcher& dispatcher_;
    };
} // namespace voip_manager
