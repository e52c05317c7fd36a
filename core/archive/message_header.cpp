#include "message_header.h"

#include <cstring>

#include <QDebug>
#include <QString>

#include "core/archive/history_message.h"
#include "core/tools/binary_stream.h"

namespace core::archive
{
    namespace header_entry_bytes
    {
        constexpr uint32_t patch_bit = 0x10;
        constexpr uint32_t deleted_bit = 0x20;
        constexpr uint32_t modified_bit = 0x40;
        constexpr uint32_t updated_bit = 0x80;
        constexpr uint32_t restored_patch_bit = 0x200;

        // Bytes after the version byte that each version's fixed part needs (the text is checked apart).
        constexpr size_t fixed_size[message_header::current_version + 1] = {40, 44, 45, 46, 47, 48, 49};

        template <typename T> void put(std::string& _out, T _value)
        {
            using U = std::make_unsigned_t<T>;
            auto u = static_cast<U>(_value);
            for (size_t i = 0; i < sizeof(T); ++i)
            {
                _out.push_back(static_cast<char>(u & 0xFF));
                u = static_cast<U>(u >> 8);
            }
        }

        // Reads the next little-endian value; the caller has checked that the bytes are there.
        template <typename T> T take(std::string_view& _in)
        {
            using U = std::make_unsigned_t<T>;
            U u = 0;
            for (size_t i = 0; i < sizeof(T); ++i)
                u = static_cast<U>(u | (static_cast<U>(static_cast<uint8_t>(_in[i])) << (8 * i)));
            _in.remove_prefix(sizeof(T));
            return static_cast<T>(u);
        }

        bool take_flag(std::string_view& _in)
        {
            const bool value = _in.front() != 0;
            _in.remove_prefix(1);
            return value;
        }

        QLatin1String yes_no(uint32_t _flags, uint32_t _bit)
        {
            return QLatin1String((_flags & _bit) != 0 ? "true" : "false");
        }
    } // namespace header_entry_bytes

    bool patch_version_less(std::string_view _lhs, std::string_view _rhs)
    {
        if (_lhs.size() != _rhs.size())
            return _lhs.size() < _rhs.size();
        for (size_t i = 0; i < _lhs.size(); ++i)
        {
            const auto l = static_cast<signed char>(_lhs[i]);
            const auto r = static_cast<signed char>(_rhs[i]);
            if (l != r)
                return l < r;
        }
        return false;
    }

    message_header::message_header(const history_message& _msg)
        : id_(_msg.get_msgid()), flags_(_msg.get_flags()), time_(_msg.get_time()), prev_id_(_msg.get_prev_msgid()),
          data_offset_(_msg.get_data_offset()), data_size_(_msg.get_data_size()), update_patch_version_(_msg.get_update_patch_version()),
          offline_version_(_msg.get_offline_version()),
          has_shared_contact_(_msg.get_shared_contact() && !_msg.get_shared_contact()->phone.empty()), has_poll_(_msg.has_poll()),
          has_task_(_msg.has_task()), has_reactions_(_msg.has_reactions()), has_thread_(_msg.is_thread_message())
    {
    }

    void message_header::merge_with(const message_header& _rhs)
    {
        using namespace header_entry_bytes;
        const uint32_t t = flags_;
        const uint32_t r = _rhs.flags_;
        const bool rhs_patch = (r & patch_bit) != 0;

        if ((r & (modified_bit | updated_bit)) != 0 && rhs_patch)
        {
            qDebug().noquote() << QStringLiteral("merging modification id=<%1>").arg(QString::number(id_));
            modifications_.push_back(_rhs);
        }

        version_ = _rhs.version_;
        time_ = _rhs.time_;
        has_shared_contact_ = _rhs.has_shared_contact_;
        has_poll_ = _rhs.has_poll_;
        has_task_ = _rhs.has_task_;
        has_reactions_ = _rhs.has_reactions_;
        has_thread_ = _rhs.has_thread_;

        // A patch carries no body of its own.
        if (_rhs.data_offset_ != -1 && !rhs_patch)
        {
            data_offset_ = _rhs.data_offset_;
            data_size_ = _rhs.data_size_;
        }

        qDebug().noquote() << QStringLiteral("header merge header-id=<%1> is-patch=<%2> is-deleted=<%3> is-modified=<%4> is-updated=<%5> "
                                             "rhs-is-patch=<%6> rhs-is-deleted=<%7> rhs-is-modified=<%8> rhs-is-updated=<%9>")
                                  .arg(QString::number(id_), yes_no(t, patch_bit), yes_no(t, deleted_bit), yes_no(t, modified_bit),
                                       yes_no(t, updated_bit), yes_no(r, patch_bit), yes_no(r, deleted_bit), yes_no(r, modified_bit),
                                       yes_no(r, updated_bit));

        if (_rhs.prev_id_ != -1 || !rhs_patch)
            prev_id_ = _rhs.prev_id_;

        uint32_t merged = r & ~(patch_bit | modified_bit | updated_bit | restored_patch_bit);
        const bool keep_patch = (t & patch_bit) != 0 && rhs_patch && ((t & deleted_bit) == 0 || (r & deleted_bit) != 0);
        if (keep_patch)
            merged |= patch_bit;
        if ((t & modified_bit) != 0 || (r & modified_bit) != 0)
            merged |= modified_bit;
        if ((r & updated_bit) != 0 || ((t & updated_bit) != 0 && rhs_patch))
            merged |= updated_bit;
        if ((r & restored_patch_bit) != 0 || ((t & deleted_bit) != 0 && (r & deleted_bit) == 0) || (t & restored_patch_bit) != 0)
            merged |= restored_patch_bit;
        flags_ = merged;

        if (patch_version_less(update_patch_version_, _rhs.update_patch_version_))
        {
            update_patch_version_ = _rhs.update_patch_version_;
            offline_version_ = _rhs.offline_version_;
        }
    }

    std::string message_header::entry_bytes() const
    {
        using header_entry_bytes::put;
        std::string out;
        out.reserve(1 + header_entry_bytes::fixed_size[current_version] + update_patch_version_.size());
        put(out, current_version);
        put(out, flags_);
        put(out, time_);
        put(out, id_);
        put(out, prev_id_);
        put(out, data_offset_);
        put(out, data_size_);
        put(out, static_cast<uint32_t>(update_patch_version_.size()));
        out.append(update_patch_version_);
        put(out, uint8_t(has_shared_contact_ ? 1 : 0));
        put(out, uint8_t(has_poll_ ? 1 : 0));
        // the file keeps reactions, task, thread in this order
        put(out, uint8_t(has_reactions_ ? 1 : 0));
        put(out, uint8_t(has_task_ ? 1 : 0));
        put(out, uint8_t(has_thread_ ? 1 : 0));
        return out;
    }

    void message_header::serialize(tools::binary_stream& _data) const
    {
        const auto entry = entry_bytes();
        std::string head;
        header_entry_bytes::put(head, record_type);
        header_entry_bytes::put(head, static_cast<uint32_t>(entry.size()));
        _data.write(head);
        _data.write(entry);
    }

    bool message_header::unserialize(std::string_view _entry)
    {
        using namespace header_entry_bytes;
        if (_entry.empty())
            return false;
        const auto version = static_cast<uint8_t>(_entry.front());
        if (version > current_version)
            return false;
        _entry.remove_prefix(1);
        if (_entry.size() < fixed_size[version])
            return false;

        message_header entry;
        entry.version_ = version;
        entry.flags_ = take<uint32_t>(_entry);
        entry.time_ = take<int64_t>(_entry);
        entry.id_ = take<int64_t>(_entry);
        if (entry.id_ <= 0)
            return false;
        entry.prev_id_ = take<int64_t>(_entry);
        entry.data_offset_ = take<int64_t>(_entry);
        entry.data_size_ = take<uint32_t>(_entry);
        if (version >= 1)
        {
            const auto length = take<uint32_t>(_entry);
            // the flag bytes that follow the text are part of the fixed size already checked
            if (length > _entry.size() - (fixed_size[version] - fixed_size[1]))
                return false;
            entry.update_patch_version_.assign(_entry.data(), length);
            _entry.remove_prefix(length);
        }
        if (version >= 2)
            entry.has_shared_contact_ = take_flag(_entry);
        if (version >= 3)
            entry.has_poll_ = take_flag(_entry);
        if (version >= 4)
            entry.has_reactions_ = take_flag(_entry);
        if (version >= 5)
            entry.has_task_ = take_flag(_entry);
        if (version >= 6)
            entry.has_thread_ = take_flag(_entry);

        *this = std::move(entry);
        return true;
    }
} // namespace core::archive
