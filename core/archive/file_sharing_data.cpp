#include "file_sharing_data.h"

#include <QDebug>
#include <QString>

#include "core/coll_helper.h"
#include "core/tools/file_sharing_uri.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"

namespace core::archive
{
    namespace
    {
        namespace tag
        {
            constexpr uint32_t uri = 18;
            constexpr uint32_t local_path = 19;
            constexpr uint32_t base_content_type = 74;
            constexpr uint32_t duration = 75;
        } // namespace tag

        // Preview id alphabet: 0-9, a-z, A-Z; -1 outside it.
        int32_t preview_digit(char _c)
        {
            if (_c >= '0' && _c <= '9')
                return _c - '0';
            if (_c >= 'a' && _c <= 'z')
                return _c - 'a' + 10;
            if (_c >= 'A' && _c <= 'Z')
                return _c - 'A' + 36;
            return -1;
        }

        // Two characters of the id as one number; -1 when either is outside the alphabet.
        int32_t preview_pair(char _high, char _low)
        {
            const auto high = preview_digit(_high);
            const auto low = preview_digit(_low);
            return high < 0 || low < 0 ? -1 : high * 62 + low;
        }

        QString to_qstring(const std::string& _text)
        {
            return QString::fromUtf8(_text.data(), int(_text.size()));
        }
    } // namespace

    file_sharing_data::file_sharing_data(std::string _local_path, std::string _uri, std::optional<int64_t> _duration,
                                         std::optional<int32_t> _base_content_type)
        : uri_(std::move(_uri)), local_path_(std::move(_local_path)), duration_(_duration), base_content_type_(_base_content_type)
    {
    }

    file_sharing_data::file_sharing_data(const tools::tlvpack& _pack)
    {
        if (const auto uri = _pack.get_item(tag::uri))
            uri_ = uri->get_value_string();
        else if (const auto path = _pack.get_item(tag::local_path))
            local_path_ = path->get_value_string();

        if (const auto duration = _pack.get_item(tag::duration))
            duration_ = duration->get_value<int64_t>(0);
        if (const auto type = _pack.get_item(tag::base_content_type))
            base_content_type_ = type->get_value<int32_t>(0);

        qDebug().noquote() << QStringLiteral("file sharing data deserialized (from db)\n    uri=<%1>\n    local_path=<%2>")
                                  .arg(to_qstring(uri_), to_qstring(local_path_));
    }

    void file_sharing_data::serialize(tools::tlvpack& _pack) const
    {
        if (!uri_.empty())
            _pack.push_child(tools::tlv(tag::uri, uri_));
        else
            _pack.push_child(tools::tlv(tag::local_path, local_path_));
        if (duration_)
            _pack.push_child(tools::tlv(tag::duration, *duration_));
        if (base_content_type_)
            _pack.push_child(tools::tlv(tag::base_content_type, *base_content_type_));
    }

    void file_sharing_data::serialize(coll_helper& _coll, const std::string& _internal_id, bool _is_outgoing) const
    {
        if (!uri_.empty())
        {
            _coll.set_value_as_string("uri", uri_);
            serialize_metadata_from_uri(_coll);
        }
        else
        {
            if (!local_path_.empty())
                _coll.set_value_as_string("local_path", local_path_);
            if (!_internal_id.empty())
                _coll.set_value_as_string("uploading_id", _internal_id);
        }
        if (duration_)
            _coll.set_value_as_int64("duration", *duration_);
        if (base_content_type_)
            _coll.set_value_as_int("base_content_type", *base_content_type_);
        _coll.set_value_as_bool("outgoing", _is_outgoing);
    }

    void file_sharing_data::serialize_metadata_from_uri(coll_helper& _coll) const
    {
        const auto id = tools::file_id_from_uri(uri_);
        if (!id)
            return;
        int32_t type = 0;
        int32_t subtype = 0;
        if (!tools::content_type_from_file_id(*id, type, subtype))
            return;

        // An id too short for a size, or with a character outside the alphabet, has no size at all.
        int32_t width = 0;
        int32_t height = 0;
        bool has_size = false;
        if (id->size() >= 5)
        {
            const auto w = preview_pair((*id)[1], (*id)[2]);
            const auto h = preview_pair((*id)[3], (*id)[4]);
            has_size = w >= 0 && h >= 0;
            if (has_size)
            {
                width = w;
                height = h;
            }
        }

        if (has_size && ((width > 1 && height > 1) || type == 5))
        {
            _coll.set_value_as_int("content_type", type);
            _coll.set_value_as_int("content_subtype", subtype);
            _coll.set_value_as_int("width", width);
            _coll.set_value_as_int("height", height);
            return;
        }
        qDebug("malformed preview uri detected: uri=<%s>, size=<%d;%d>", uri_.c_str(), width, height);
    }

    std::string file_sharing_data::to_log_string() const
    {
        return "    uri=<" + uri_ + ">\n    local_path=<" + local_path_ + ">";
    }
} // namespace core::archive
