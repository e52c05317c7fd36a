#include "dlg_state.h"

#include <ctime>

#include <QString>

#include "common.shared/log_categories.h"
#include "core/coll_helper.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "message_header.h"
#include "record_file_rewrite.h"

namespace core::archive
{
    namespace
    {
        // A chat whose state is older than this since the last fetch is not shown.
        constexpr int64_t visibility_span_s = 1800;
        // The chat list shows at most this many avatars.
        constexpr size_t max_heads = 3;
    } // namespace

    namespace dlg_state_tags
    {
        enum : uint32_t
        {
            unreads = 1,
            last_msg_id = 2,
            yours_last_read = 3,
            theirs_last_read = 4,
            theirs_last_delivered = 5,
            last_message = 7,
            visible = 8,
            history_patch = 10,
            del_up_to = 11,
            friendly = 12,
            official = 13,
            skip_read_marks = 14,
            hidden_msgid = 15,
            unread_mention_count = 16,
            pinned_message = 17,
            attention = 18,
            suspicious = 19,
            heads = 20,
            head_aimid = 21,
            head_friendly = 22,
            last_read_mention = 23,
            stranger = 24,
            info_version = 25,
            no_recents_update = 26,
            members_version = 27,
            parent_topic = 28,
            // written only when set, so files of earlier versions read as states of the service
            fake = 29,
        };

        tools::binary_stream message_pack(const history_message& _message)
        {
            tools::binary_stream pack;
            _message.serialize(pack);
            return pack;
        }

        QString yes_no(bool _value)
        {
            return _value ? QStringLiteral("yes") : QStringLiteral("no");
        }
    } // namespace dlg_state_tags

    dlg_state::dlg_state() : last_message_(std::make_unique<history_message>()), pinned_message_(std::make_unique<history_message>()) {}

    dlg_state::dlg_state(const dlg_state& _other) : dlg_state()
    {
        *this = _other;
    }

    dlg_state& dlg_state::operator=(const dlg_state& _other)
    {
        if (this == &_other)
            return *this;
        unreads_ = _other.unreads_;
        unread_mention_count_ = _other.unread_mention_count_;
        info_version_ = _other.info_version_;
        members_version_ = _other.members_version_;
        last_read_mention_ = _other.last_read_mention_;
        set_last_msgid(_other.last_msg_id_);
        yours_last_read_ = _other.yours_last_read_;
        del_up_to_ = _other.del_up_to_;
        theirs_last_read_ = _other.theirs_last_read_;
        theirs_last_delivered_ = _other.theirs_last_delivered_;
        visible_ = _other.visible_;
        official_ = _other.official_;
        suspicious_ = _other.suspicious_;
        attention_ = _other.attention_;
        stranger_ = _other.stranger_;
        no_recents_update_ = _other.no_recents_update_;
        skip_read_marks_ = _other.skip_read_marks_;
        fake_ = _other.fake_;
        hidden_msgid_ = _other.hidden_msgid_;
        // A state without a draft leaves the draft alone.
        if (_other.draft_)
            draft_ = _other.draft_;
        parent_topic_ = _other.parent_topic_;
        history_patch_ = _other.history_patch_;
        patch_version_ = _other.patch_version_;
        friendly_ = _other.friendly_;
        heads_ = _other.heads_;
        *last_message_ = *_other.last_message_;
        *pinned_message_ = *_other.pinned_message_;
        return *this;
    }

    dlg_state::~dlg_state() = default;

    void dlg_state::serialize(icollection* _coll, int64_t _time_offset, int64_t _reference_time, bool _serialize_message) const
    {
        coll_helper coll(_coll, false);
        coll.set_value_as_int64("unreads", get_unreads());
        coll.set_value_as_int("unread_mention_count", int32_t(get_unread_mention_count()));
        coll.set_value_as_int64("last_read_mention", last_read_mention_);
        coll.set_value_as_int64("last_msg_id", last_msg_id_);
        coll.set_value_as_int64("yours_last_read", yours_last_read_);
        coll.set_value_as_int64("theirs_last_read", theirs_last_read_);
        coll.set_value_as_int64("theirs_last_delivered", theirs_last_delivered_);
        coll.set_value_as_int64("del_up_to", del_up_to_);
        coll.set_value_as_string("friendly", friendly_);
        coll.set_value_as_bool("serialize_message", _serialize_message);
        coll.set_value_as_bool("official", official_);
        coll.set_value_as_bool("suspicious", suspicious_);
        coll.set_value_as_bool("attention", attention_);
        coll.set_value_as_bool("stranger", stranger_);
        coll.set_value_as_bool("no_recents_update", no_recents_update_);
        if (info_version_)
            coll.set_value_as_string("info_version", *info_version_);
        if (members_version_)
            coll.set_value_as_string("members_version", *members_version_);

        const int64_t now = int64_t(std::time(nullptr));
        coll.set_value_as_bool("visible", visible_ && (now + _time_offset - _reference_time < visibility_span_s));

        coll_helper message(_coll->create_collection(), true);
        last_message_->serialize(message.get(), _time_offset, _serialize_message);
        coll.set_value_as_collection("message", message.get());

        if (has_pinned_message())
        {
            coll_helper pinned(_coll->create_collection(), true);
            pinned_message_->serialize(pinned.get(), _time_offset, true);
            coll.set_value_as_collection("pinned", pinned.get());
        }

        if (!heads_.empty())
        {
            auto array = _coll->create_array();
            array->reserve(int32_t(heads_.size()));
            for (size_t i = 0; i < heads_.size() && i < max_heads; ++i)
            {
                coll_helper head(_coll->create_collection(), true);
                if (!heads_[i].first.empty())
                    head.set_value_as_string("aimid", heads_[i].first);
                auto value = _coll->create_value();
                value->set_as_collection(head.get());
                array->push_back(value);
                value->release();
            }
            coll.set_value_as_array("heads", array);
            array->release();
        }

        if (draft_)
        {
            coll_helper draft_coll(_coll->create_collection(), true);
            draft_->serialize(draft_coll, _time_offset);
            coll.set_value_as_collection("draft", draft_coll.get());
        }

        if (parent_topic_)
        {
            coll_helper topic(_coll->create_collection(), true);
            parent_topic_->serialize(topic);
            coll.set_value_as_collection("parentTopic", topic.get());
        }
    }

    void dlg_state::serialize(tools::binary_stream& _out) const
    {
        using namespace dlg_state_tags;
        tools::tlvpack pack;
        pack.push_child(tools::tlv(unreads, uint32_t(get_unreads())));
        pack.push_child(tools::tlv(last_msg_id, last_msg_id_));
        pack.push_child(tools::tlv(yours_last_read, yours_last_read_));
        pack.push_child(tools::tlv(theirs_last_read, theirs_last_read_));
        pack.push_child(tools::tlv(theirs_last_delivered, theirs_last_delivered_));
        pack.push_child(tools::tlv(visible, visible_));
        if (!friendly_.empty())
            pack.push_child(tools::tlv(friendly, friendly_));
        pack.push_child(tools::tlv(official, official_));
        pack.push_child(tools::tlv(suspicious, suspicious_));
        pack.push_child(tools::tlv(skip_read_marks, skip_read_marks_));
        pack.push_child(tools::tlv(hidden_msgid, hidden_msgid_));
        pack.push_child(tools::tlv(unread_mention_count, uint32_t(get_unread_mention_count())));
        pack.push_child(tools::tlv(attention, attention_));
        pack.push_child(tools::tlv(last_read_mention, last_read_mention_));
        pack.push_child(tools::tlv(stranger, stranger_));
        pack.push_child(tools::tlv(no_recents_update, no_recents_update_));
        if (info_version_ && !info_version_->empty())
            pack.push_child(tools::tlv(info_version, *info_version_));
        if (members_version_ && !members_version_->empty())
            pack.push_child(tools::tlv(members_version, *members_version_));
        if (!history_patch_.first.empty())
            pack.push_child(tools::tlv(history_patch, history_patch_.first));
        if (del_up_to_ > 0)
            pack.push_child(tools::tlv(del_up_to, del_up_to_));
        pack.push_child(tools::tlv(last_message, message_pack(*last_message_)));
        if (pinned_message_->get_msgid() > 0)
            pack.push_child(tools::tlv(pinned_message, message_pack(*pinned_message_)));
        if (!heads_.empty())
        {
            tools::tlvpack heads_pack;
            for (const auto& [aimid, name] : heads_)
            {
                tools::tlvpack head;
                head.push_child(tools::tlv(head_aimid, aimid));
                head.push_child(tools::tlv(head_friendly, name));
                heads_pack.push_child(tools::tlv(0, head));
            }
            pack.push_child(tools::tlv(heads, heads_pack));
        }
        if (parent_topic_)
        {
            tools::binary_stream topic;
            parent_topic_->serialize(topic);
            pack.push_child(tools::tlv(parent_topic, topic));
        }
        if (fake_)
            pack.push_child(tools::tlv(fake, fake_));
        pack.serialize(_out);
    }

    bool dlg_state::unserialize(tools::binary_stream& _in)
    {
        using namespace dlg_state_tags;
        tools::tlvpack pack;
        if (!pack.unserialize(_in))
            return false;

        const auto required = {unreads, last_msg_id, yours_last_read, theirs_last_read, theirs_last_delivered, last_message, visible};
        for (const auto tag : required)
        {
            if (!pack.get_item(tag))
                return false;
        }

        unreads_ = pack.get_item(unreads)->get_value<uint32_t>();
        set_last_msgid(pack.get_item(last_msg_id)->get_value<int64_t>());
        yours_last_read_ = pack.get_item(yours_last_read)->get_value<int64_t>();
        theirs_last_read_ = pack.get_item(theirs_last_read)->get_value<int64_t>();
        theirs_last_delivered_ = pack.get_item(theirs_last_delivered)->get_value<int64_t>();
        visible_ = pack.get_item(visible)->get_value<bool>();

        if (auto item = pack.get_item(info_version))
            info_version_ = item->get_value_string();
        if (auto item = pack.get_item(members_version))
            members_version_ = item->get_value_string();
        if (auto item = pack.get_item(last_read_mention))
            last_read_mention_ = item->get_value<int64_t>();
        if (auto item = pack.get_item(friendly))
            friendly_ = item->get_value_string();
        if (auto item = pack.get_item(history_patch))
            history_patch_ = {item->get_value_string(), 0};
        if (auto item = pack.get_item(del_up_to))
            del_up_to_ = item->get_value<int64_t>();
        if (auto item = pack.get_item(official))
            official_ = item->get_value<bool>();
        if (auto item = pack.get_item(suspicious))
            suspicious_ = item->get_value<bool>();
        if (auto item = pack.get_item(skip_read_marks))
            skip_read_marks_ = item->get_value<bool>();
        if (auto item = pack.get_item(hidden_msgid))
            hidden_msgid_ = item->get_value<int64_t>();
        if (auto item = pack.get_item(unread_mention_count))
            unread_mention_count_ = item->get_value<uint32_t>();
        if (auto item = pack.get_item(stranger))
            stranger_ = item->get_value<bool>();
        if (auto item = pack.get_item(no_recents_update))
            no_recents_update_ = item->get_value<bool>();
        if (auto item = pack.get_item(attention))
            attention_ = item->get_value<bool>();
        if (auto item = pack.get_item(fake))
            fake_ = item->get_value<bool>();

        {
            auto stream = pack.get_item(last_message)->get_value_stream();
            last_message_->unserialize(stream);
        }
        if (auto item = pack.get_item(pinned_message))
        {
            auto stream = item->get_value_stream();
            pinned_message_->unserialize(stream);
        }

        if (auto item = pack.get_item(heads))
        {
            auto heads_pack = item->get_value_pack();
            std::vector<dlg_state_head> read_heads;
            read_heads.reserve(heads_pack.size());
            for (auto head = heads_pack.get_first(); head; head = heads_pack.get_next())
            {
                auto fields = head->get_value_pack();
                auto aimid = fields.get_item(head_aimid);
                auto name = fields.get_item(head_friendly);
                if (aimid && name)
                    read_heads.emplace_back(aimid->get_value_string(), name->get_value_string());
            }
            heads_ = std::move(read_heads);
        }

        if (auto item = pack.get_item(parent_topic))
        {
            if (!parent_topic_)
                parent_topic_ = thread_parent_topic();
            auto stream = item->get_value_stream();
            parent_topic_->unserialize(stream);
        }
        return true;
    }

    archive_state::archive_state(std::filesystem::path _file_name, std::string _contact)
        : file_name_(std::move(_file_name)), contact_(std::move(_contact))
    {
    }

    archive_state::~archive_state() = default;

    const dlg_state& archive_state::get_state()
    {
        if (state_)
            return *state_;

        state_ = std::make_unique<dlg_state>();
        storage file(file_name_);
        storage_options options;
        options.must_exist = true;
        if (file.open(options, encryption_mode::master_key_if_enabled, std::string(), true))
        {
            tools::binary_stream record;
            if (file.read_data_block(-1, record))
                state_->unserialize(record);
            file.close();
        }
        qCDebug(lcHistory, "%s",
                qUtf8Printable(QStringLiteral("dialog state deserialized contact=<%1> history-patch=<%2> del-up-to=<%3>")
                                   .arg(QString::fromStdString(contact_), QString::fromStdString(state_->get_history_patch_text()),
                                        QString::number(state_->get_del_up_to()))));
        return *state_;
    }

    void archive_state::merge(const dlg_state& _incoming, dlg_state_changes& _changes)
    {
        // A merge into a state never read would drop what the file holds.
        get_state();
        if (merge_state(_incoming, _changes))
            save();
    }

    bool archive_state::merge_state(const dlg_state& _incoming, dlg_state_changes& _changes)
    {
        using dlg_state_tags::yes_no;
        auto& s = *state_;
        _changes.initial_fill = s.is_empty();

        const auto& incoming_patch = _incoming.get_history_patch_text();
        const bool patch_changed = !incoming_patch.empty() && incoming_patch != s.get_history_patch_text();
        const bool server_patch_newer =
            !_incoming.get_patch_version().empty() && patch_version_less(s.get_history_patch_text(), _incoming.get_patch_version());

        if (!patch_changed && !server_patch_newer && _incoming.get_last_msgid() > 0 && s.get_last_msgid() > 0 &&
            _incoming.get_last_msgid() < s.get_last_msgid())
            return false;

        const auto del_up_to_before = s.get_del_up_to();
        _changes.del_up_to_changed = _incoming.get_del_up_to() > s.get_del_up_to();
        if (_changes.del_up_to_changed)
            s.set_del_up_to(_incoming.get_del_up_to());

        if (s.get_last_msgid() > 0 && _changes.del_up_to_changed && s.get_last_msgid() == s.get_del_up_to())
        {
            // Everything up to the last message is gone: the chat stays, empty.
            s.set_unreads(0);
            s.set_attention(false);
            history_message cleared = s.get_last_message();
            cleared.copy_body_from(history_message());
            cleared.set_outgoing(false);
            cleared.set_time(int64_t(std::time(nullptr)));
            s.set_last_message(cleared);
            _changes.last_message_changed = true;
            return true;
        }

        s.set_last_msgid(_incoming.get_last_msgid());
        s.set_visible(_incoming.get_visible());
        s.set_skip_read_marks(_incoming.get_skip_read_marks());
        s.set_fake(_incoming.is_fake());
        s.set_official(_incoming.get_official());
        s.set_suspicious(_incoming.get_suspicious());
        s.set_attention(_incoming.get_attention());
        s.set_theirs_last_read(_incoming.get_theirs_last_read());
        s.set_theirs_last_delivered(_incoming.get_theirs_last_delivered());
        s.set_last_read_mention(_incoming.get_last_read_mention());
        s.set_stranger(_incoming.get_stranger());
        s.set_no_recents_update(_incoming.get_no_recents_update());
        if (_incoming.get_info_version())
            s.set_info_version(*_incoming.get_info_version());
        if (_incoming.get_members_version())
            s.set_members_version(*_incoming.get_members_version());

        if (_incoming.get_last_read_mention() == _incoming.get_last_msgid())
            s.set_unread_mention_count(0);
        else if (_incoming.has_unread_mention_count())
            s.set_unread_mention_count(_incoming.get_unread_mention_count());

        s.set_pinned_message(_incoming.get_pinned_message());
        if (_incoming.get_hidden_msgid() != -1)
            s.set_hidden_msgid(_incoming.get_hidden_msgid());
        if (!_incoming.get_friendly().empty())
            s.set_friendly(_incoming.get_friendly());

        if (_incoming.get_yours_last_read() == _incoming.get_last_msgid())
            s.set_unreads(0);
        else if (_incoming.has_unreads())
            s.set_unreads(_incoming.get_unreads());
        s.set_yours_last_read(_incoming.get_yours_last_read());

        const auto& incoming_message = _incoming.get_last_message();
        const bool update_last_message =
            incoming_message.get_msgid() > 0 || !incoming_message.get_internal_id().empty() || _incoming.get_last_msgid() <= 0;
        if (update_last_message)
        {
            const auto& stored_message = s.get_last_message();
            _changes.last_message_changed =
                !(stored_message.get_msgid() == incoming_message.get_msgid() && stored_message.has_same_content(incoming_message));
        }
        _changes.history_patch_changed = patch_changed;

        qCDebug(lcHistory, "%s",
                qUtf8Printable(
                    QStringLiteral("merging history patch/del version contact=<%1> patch-updated=<%2> patch-before=<%3> "
                                   "patch-after=<%4> del-up-to-updated=<%5> del-up-to-before=<%6> del-up-to-after=<%7> "
                                   "update-last-message=<%8> last-message-changed=<%9> last-message-msgid=<%10> "
                                   "their-last-message-msgid=<%11>")
                        .arg(QString::fromStdString(contact_), yes_no(patch_changed), QString::fromStdString(s.get_history_patch_text()),
                             QString::fromStdString(incoming_patch), yes_no(_changes.del_up_to_changed), QString::number(del_up_to_before),
                             QString::number(_incoming.get_del_up_to()), yes_no(update_last_message), yes_no(_changes.last_message_changed))
                        .arg(s.get_last_message().get_msgid())
                        .arg(incoming_message.get_msgid())));

        if (update_last_message)
            s.set_last_message(incoming_message);
        if (patch_changed)
            s.set_history_patch(incoming_patch, _incoming.get_history_patch_offline());
        s.set_heads(_incoming.get_heads());
        s.set_parent_topic(_incoming.get_parent_topic());
        return true;
    }

    bool archive_state::save()
    {
        if (!state_)
            return false;
        qCDebug(lcHistory, "%s",
                qUtf8Printable(QStringLiteral("serializing dialog state contact=<%1> history-patch=<%2> del-up-to=<%3>")
                                   .arg(QString::fromStdString(contact_), QString::fromStdString(state_->get_history_patch_text()),
                                        QString::number(state_->get_del_up_to()))));
        // A new file replaces the old one whole, so a crash leaves the old state or the new one.
        return rewrite_record_file(file_name_,
                                   [this](storage& _file)
                                   {
                                       tools::binary_stream record;
                                       state_->serialize(record);
                                       int64_t offset = 0;
                                       return _file.write_data_block(record, offset).success;
                                   });
    }
} // namespace core::archive
