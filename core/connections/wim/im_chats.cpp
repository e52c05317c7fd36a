// The session's chat administration: chat information, the public catalogue, members, settings,
// roles, blocks, join requests and joining by stamp.
#include "im.h"

#include "core/coll_helper.h"
#include "core/core.h"
#include "core/tools/record_helpers.h"
#include "packets/add_members.h"
#include "packets/block_chat_member.h"
#include "packets/create_chat.h"
#include "packets/get_chat_home.h"
#include "packets/get_chat_info.h"
#include "packets/join_chat.h"
#include "packets/mod_chat.h"
#include "packets/mod_chat_member.h"
#include "packets/remove_members.h"
#include "packets/resolve_pending.h"

namespace core::wim
{
    namespace im_chats_detail
    {
        coll_helper make_result(int32_t _error)
        {
            coll_helper coll(g_core ? g_core->create_collection() : nullptr, true);
            if (coll.get())
                coll.set_value_as_int("error", _error);
            return coll;
        }

        // The answer to adding or removing members: the chat and the members refused, by reason.
        template <class Packet>
        coll_helper make_members_result(const Packet& _packet, int32_t _error)
        {
            auto coll = make_result(_error);
            coll.set_value_as_string("chat", _packet.get_chat_id());
            if (!_packet.get_failures().empty())
                im::serialize_members_failures(_packet.get_failures(), coll);
            return coll;
        }
    } // namespace im_chats_detail

    void im::get_chat_info(int64_t _seq, const std::string& _aimid, const std::string& _stamp, int32_t _limit)
    {
        auto packet = std::make_shared<wim::get_chat_info>(build_packet_params(), get_chat_info_params{_aimid, _stamp, _limit});
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto coll = im_chats_detail::make_result(_result);
            if (_result != wpie_success)
            {
                coll.set_value_as_string("aimid", packet->get_request_params().aimid);
                coll.set_value_as_string("stamp", packet->get_request_params().stamp);
                self->post_to_gui("chats/info/get/failed", _seq, coll);
                return;
            }
            packet->get_info().serialize(coll);
            self->post_to_gui("chats/info/get/result", _seq, coll);
        };
    }

    void im::get_chat_home(int64_t _seq, const std::string& _tag)
    {
        auto packet = std::make_shared<wim::get_chat_home>(build_packet_params(), _tag);
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto coll = im_chats_detail::make_result(_result);
            if (_result != wpie_success)
            {
                self->post_to_gui("chats/home/get/failed", _seq, coll);
                return;
            }
            coll.set_value_as_bool("need_restart", packet->need_restart());
            coll.set_value_as_bool("finished", packet->is_finished());
            coll.set_value_as_string("new_tag", packet->get_new_tag());
            std::vector<coll_helper> chats;
            for (const auto& chat : packet->get_chats())
            {
                auto child = tools::records::make_child(coll);
                chat.serialize(child);
                chats.push_back(std::move(child));
            }
            tools::records::add_collection_array(coll, "chats", chats);
            self->post_to_gui("chats/home/get/result", _seq, coll);
        };
    }

    void im::add_members(std::string _aimid, std::vector<std::string> _members, bool _unblock)
    {
        auto packet = std::make_shared<wim::add_members>(build_packet_params(), _aimid, std::move(_members), _unblock);
        post_packet(packet)->on_result = [weak = weak_self(), packet](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto coll = im_chats_detail::make_members_result(*packet, _result);
            self->post_to_gui("add_members/result", 0, coll);
        };
    }

    void im::remove_members(std::string _aimid, std::vector<std::string> _members)
    {
        auto packet = std::make_shared<wim::remove_members>(build_packet_params(), _aimid, std::move(_members));
        post_packet(packet)->on_result = [weak = weak_self(), packet](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto coll = im_chats_detail::make_members_result(*packet, _result);
            self->post_to_gui("remove_members/result", 0, coll);
        };
    }

    void im::create_chat(int64_t _seq, const std::string& _aimid, const std::string& _name, std::vector<std::string> _members,
                         chat_params _params)
    {
        _params.name = _name;
        auto packet = std::make_shared<wim::create_chat>(build_packet_params(), _aimid, _params, std::move(_members));
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto coll = im_chats_detail::make_result(_result);
            coll.set_value_as_string("id", packet->get_id());
            if (_result == wpie_success)
                coll.set_value_as_string("aimid", packet->get_chat_id());
            if (_result == wpie_success)
                self->remember_created_chat(packet->get_chat_id());
            self->post_to_gui("chats/create/result", _seq, coll);
        };
    }

    void im::post_simple_chat_request(int64_t _seq, std::shared_ptr<wim_packet> _packet, std::string_view _result_name)
    {
        post_packet(_packet)->on_result = [weak = weak_self(), _seq, name = std::string(_result_name)](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto coll = im_chats_detail::make_result(_result);
            self->post_to_gui(name, _seq, coll);
        };
    }

    void im::mod_chat_params(int64_t _seq, const std::string& _aimid, chat_params _params)
    {
        auto packet = std::make_shared<wim::mod_chat>(build_packet_params(), _aimid);
        packet->set_chat_params(std::move(_params));
        post_simple_chat_request(_seq, packet, "chats/mod/params/result");
    }

    void im::mod_chat_name(int64_t _seq, const std::string& _aimid, const std::string& _name)
    {
        auto packet = std::make_shared<wim::mod_chat>(build_packet_params(), _aimid);
        packet->get_chat_params().name = _name;
        post_simple_chat_request(_seq, packet, "chats/mod/name/result");
    }

    void im::mod_chat_about(int64_t _seq, const std::string& _aimid, const std::string& _about)
    {
        auto packet = std::make_shared<wim::mod_chat>(build_packet_params(), _aimid);
        packet->get_chat_params().about = _about;
        post_simple_chat_request(_seq, packet, "chats/mod/about/result");
    }

    void im::mod_chat_rules(int64_t _seq, const std::string& _aimid, const std::string& _rules)
    {
        auto packet = std::make_shared<wim::mod_chat>(build_packet_params(), _aimid);
        packet->get_chat_params().rules = _rules;
        post_simple_chat_request(_seq, packet, "chats/mod/params/result");
    }

    void im::block_chat_member(int64_t _seq, const std::string& _aimid, const std::string& _contact, bool _block, bool _remove_messages)
    {
        auto packet = std::make_shared<wim::block_chat_member>(build_packet_params(), _aimid, _contact, _block, _remove_messages);
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            auto coll = im_chats_detail::make_result(_result);
            coll.set_value_as_string("chat", packet->get_chat_id());
            coll.set_value_as_string("contact", packet->get_member_id());
            coll.set_value_as_bool("block", packet->is_block());
            if (!packet->get_failures().empty())
                serialize_members_failures(packet->get_failures(), coll);
            self->post_to_gui("chats/block/result", _seq, coll);
        };
    }

    void im::set_chat_member_role(int64_t _seq, const std::string& _aimid, const std::string& _contact, const std::string& _role)
    {
        post_simple_chat_request(_seq, std::make_shared<wim::mod_chat_member>(build_packet_params(), _aimid, _contact, _role),
                                 "chats/role/set/result");
    }

    void im::resolve_pending(int64_t _seq, const std::string& _aimid, const std::vector<std::string>& _contacts, bool _approve)
    {
        post_simple_chat_request(_seq, std::make_shared<wim::resolve_pending>(build_packet_params(), _aimid, _contacts, _approve),
                                 "chats/pending/resolve/result");
    }

    void im::join_live_chat(int64_t _seq, const std::string& _stamp)
    {
        post_simple_chat_request(_seq, std::make_shared<wim::join_chat>(build_packet_params(), _stamp), "livechat/join/result");
    }
} // namespace core::wim
