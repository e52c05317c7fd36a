#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/archive/history_message.h"
#include "core/coll_helper.h"

// Completions of session operations whose job is one message to the GUI. Each holds only a weak
// reference to the session: a result that arrives after the session has gone posts nothing.
// Messages go through the core dispatcher, as every session message does.
namespace core::wim::gui_results
{
    // Builds a collection, lets _fill write it and posts it; nothing without a core.
    void post(std::string_view _name, int64_t _seq, const std::function<void(coll_helper&)>& _fill);
    void post(std::string_view _name, int64_t _seq);
    // Posts a collection that is already filled.
    void post_ready(std::string_view _name, int64_t _seq, coll_helper& _coll);
    // "start download_holes for %s".
    void log_holes_start(const std::string& _contact);
    // The messages, each serialised whole with the server time offset, as an array under _name.
    void add_messages_array(coll_helper& _coll, std::string_view _name, const archive::history_block& _messages, int64_t _time_offset);

    // "error" of the nick checks: 0 ok, 2 taken, 3 bad form, 4 not allowed, 1 anything else.
    int32_t nick_check_error(int32_t _result);

    // The key of a sticker file of the given size, empty outside 1-5.
    std::string_view sticker_path_key(int32_t _size);

    // "mailboxes/status" for kind 0, "mailboxes/new" for kind 1, empty otherwise.
    std::string_view mailbox_message_name(int32_t _kind);

    // A file at _path, without throwing for a bad or unreadable path.
    bool file_exists(const std::filesystem::path& _path);

    // {"error": result} under _name.
    template <typename Session> auto make_error_result(std::weak_ptr<Session> _session, std::string _name, int64_t _seq)
    {
        return [wr = std::move(_session), name = std::move(_name), _seq](int32_t _result)
        {
            if (wr.lock())
                post(name, _seq, [_result](coll_helper& _c) { _c.set_value_as_int("error", _result); });
        };
    }

    // A nick check answer with the mapped error.
    template <typename Session> auto make_nick_check_result(std::weak_ptr<Session> _session, std::string _name, int64_t _seq)
    {
        return [wr = std::move(_session), name = std::move(_name), _seq](int32_t _result)
        {
            if (wr.lock())
                post(name, _seq, [_result](coll_helper& _c) { _c.set_value_as_int("error", nick_check_error(_result)); });
        };
    }

    // An invitation cancelled: on success the contact leaves the chat's "invitations" list first;
    // the answer always goes out with sequence number 0.
    // Session: remove_from_members_list(chat, list name, contact).
    template <typename Session> auto make_invitation_cancelled(std::weak_ptr<Session> _session, std::string _chat, std::string _contact)
    {
        return [wr = std::move(_session), chat = std::move(_chat), contact = std::move(_contact)](int32_t _result)
        {
            const auto session = wr.lock();
            if (!session)
                return;
            if (_result == 0)
                session->remove_from_members_list(chat, "invitations", contact);
            post("livechat/invite/cancel/result", 0, [_result](coll_helper& _c) { _c.set_value_as_int("error", _result); });
        };
    }

    // An answer with data: "error" on failure, otherwise what _write puts in (called with the
    // collection once the request has finished successfully).
    template <typename Session, typename Write>
    auto make_data_result(std::weak_ptr<Session> _session, std::string _name, int64_t _seq, Write _write)
    {
        return [wr = std::move(_session), name = std::move(_name), _seq, write = std::move(_write)](int32_t _result)
        {
            if (!wr.lock())
                return;
            post(name, _seq,
                 [&](coll_helper& _c)
                 {
                     if (_result != 0)
                         _c.set_value_as_int("error", _result);
                     else
                         write(_c);
                 });
        };
    }

    // An answer written whatever the result: the request's answer is all the GUI needs.
    template <typename Session, typename Write>
    auto make_unconditional_result(std::weak_ptr<Session> _session, std::string _name, int64_t _seq, Write _write)
    {
        return [wr = std::move(_session), name = std::move(_name), _seq, write = std::move(_write)](int32_t)
        {
            if (wr.lock())
                post(name, _seq, [&](coll_helper& _c) { write(_c); });
        };
    }

    // "chats/contacts/result": only on success; the request's list, then the chat id when known.
    template <typename Session, typename Write>
    auto make_chat_contacts_result(std::weak_ptr<Session> _session, std::string _chat, int64_t _seq, Write _write)
    {
        return [wr = std::move(_session), chat = std::move(_chat), _seq, write = std::move(_write)](int32_t _result)
        {
            if (_result != 0 || !wr.lock())
                return;
            post("chats/contacts/result", _seq,
                 [&](coll_helper& _c)
                 {
                     write(_c);
                     if (!chat.empty())
                         _c.set_value_as_string("aimid", chat);
                 });
        };
    }

    // A collection the request built, posted as it is.
    template <typename Session> auto make_collection_result(std::weak_ptr<Session> _session, std::string _name, int64_t _seq)
    {
        return [wr = std::move(_session), name = std::move(_name), _seq](coll_helper _coll)
        {
            if (wr.lock())
                post_ready(name, _seq, _coll);
        };
    }

    // "messages/clear" once the archive has freed a chat's loaded history (a non-zero report).
    template <typename Session> auto make_messages_clear(std::weak_ptr<Session> _session, std::string _contact)
    {
        return [wr = std::move(_session), contact = std::move(_contact)](int32_t _value)
        {
            if (_value == 0 || !wr.lock())
                return;
            post("messages/clear", 0,
                 [&](coll_helper& _c)
                 {
                     _c.set_value_as_bool("result", true);
                     if (!contact.empty())
                         _c.set_value_as_string("contact", contact);
                 });
        };
    }

    // "messages/del_up_to", then the caller's completion with the archive's result, at most once.
    template <typename Session>
    auto make_del_up_to(std::weak_ptr<Session> _session, std::string _contact, int64_t _id, std::function<void(int32_t)> _on_done)
    {
        return [wr = std::move(_session), contact = std::move(_contact), _id, on_done = std::move(_on_done)](int32_t _result) mutable
        {
            if (!wr.lock())
                return;
            post("messages/del_up_to", 0,
                 [&](coll_helper& _c)
                 {
                     if (!contact.empty())
                         _c.set_value_as_string("contact", contact);
                     _c.set_value_as_int64("id", _id);
                 });
            if (auto done = std::exchange(on_done, nullptr))
                done(_result);
        };
    }

    // A mailbox collection under the name its kind gives; other kinds post nothing.
    template <typename Session> auto make_mailbox_post(std::weak_ptr<Session> _session)
    {
        return [wr = std::move(_session)](coll_helper _coll, int32_t _kind)
        {
            const auto name = mailbox_message_name(_kind);
            if (!name.empty() && wr.lock())
                post_ready(name, 0, _coll);
        };
    }

    // A sticker set's big icon: posted when its file is there; otherwise the session's sticker
    // download loop fetches the missing files and nothing is posted.
    // Session: run_sticker_download_loop().
    template <typename Session> auto make_set_icon_big(std::weak_ptr<Session> _session, int32_t _set_id)
    {
        return [wr = std::move(_session), _set_id](const std::filesystem::path& _path)
        {
            const auto session = wr.lock();
            if (!session)
                return;
            if (!file_exists(_path))
            {
                session->run_sticker_download_loop();
                return;
            }
            post("stickers/set_icon_big", 0,
                 [&](coll_helper& _c)
                 {
                     _c.set_value_as_int("error", 0);
                     _c.set_value_as_int("set_id", _set_id);
                     const auto path = _path.u8string();
                     if (!path.empty())
                         _c.set_value_as_string("icon_path", path);
                 });
        };
    }

    // A sticker file of one size: posted when the file is there, with the sticker's ids written by
    // _write_sticker and the path under the size's key; otherwise as for the big icon.
    template <typename Session>
    auto make_sticker_result(std::weak_ptr<Session> _session, int64_t _seq, int32_t _size, std::function<void(coll_helper&)> _write_sticker)
    {
        return [wr = std::move(_session), _seq, _size, write = std::move(_write_sticker)](const std::filesystem::path& _path)
        {
            const auto session = wr.lock();
            if (!session)
                return;
            if (!file_exists(_path))
            {
                session->run_sticker_download_loop();
                return;
            }
            post("stickers/sticker/get/result", _seq,
                 [&](coll_helper& _c)
                 {
                     if (write)
                         write(_c);
                     _c.set_value_as_int("error", 0);
                     const auto key = sticker_path_key(_size);
                     if (!key.empty())
                         _c.set_value_as_string(key, _path.u8string());
                 });
        };
    }

    // Download progress of a shared file; posted for every report, session or not.
    inline auto make_download_progress(std::string _file_url, int64_t _seq)
    {
        return [url = std::move(_file_url), _seq](int64_t _total, int64_t _transferred, int32_t)
        {
            post("files/download/progress", _seq,
                 [&](coll_helper& _c)
                 {
                     if (!url.empty())
                         _c.set_value_as_string("file_url", url);
                     _c.set_value_as_int64("file_size", _total);
                     _c.set_value_as_int64("bytes_transfer", _transferred);
                 });
        };
    }

    // The server history read behind "archive/messages/get": 45 is answered, and every result
    // starts the holes download of the chat.
    // Session: download_holes(chat, depth).
    template <typename Session> auto make_history_fallback(std::weak_ptr<Session> _session, std::string _contact, int64_t _seq)
    {
        return [wr = std::move(_session), contact = std::move(_contact), _seq](int32_t _result)
        {
            const auto session = wr.lock();
            if (!session)
                return;
            if (_result == 45)
                post("archive/messages/get/result", _seq, [](coll_helper& _c) { _c.set_value_as_int("error", 45); });
            log_holes_start(contact);
            session->download_holes(contact, -1);
        };
    }
} // namespace core::wim::gui_results
