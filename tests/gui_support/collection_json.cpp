#include "tests/gui_support/collection_json.h"

#include <cmath>
#include <limits>
#include <string>

#include <QByteArray>
#include <QJsonArray>

#include "core/collection.h"
#include "core/collection_value.h"

namespace testing_support
{
    namespace
    {
        void fillValue(core::icollection* _owner, core::ivalue* _value, const QJsonValue& _json);

        // A whole number beyond the 64-bit range takes the nearest end instead of being undefined.
        int64_t clampedInt64(double _d)
        {
            constexpr double limit = 9223372036854775808.0; // 2^63
            if (!(_d == _d))
                return 0;
            if (_d >= limit)
                return std::numeric_limits<int64_t>::max();
            if (_d < -limit)
                return std::numeric_limits<int64_t>::min();
            return int64_t(_d);
        }

        core::icollection* newCollection(core::icollection* _owner, const QJsonObject& _object)
        {
            auto c = _owner ? _owner->create_collection() : new core::collection();
            for (auto it = _object.begin(); it != _object.end(); ++it)
            {
                auto v = c->create_value();
                fillValue(c, v, it.value());
                const auto name = it.key().toStdString();
                c->set_value(name, v);
                v->release();
            }
            return c;
        }

        void fillValue(core::icollection* _owner, core::ivalue* _value, const QJsonValue& _json)
        {
            switch (_json.type())
            {
            case QJsonValue::Bool:
                _value->set_as_bool(_json.toBool());
                break;
            case QJsonValue::Double:
            {
                const double d = _json.toDouble();
                if (std::floor(d) == d && d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
                    _value->set_as_int(int32_t(d));
                else if (std::floor(d) == d)
                    _value->set_as_int64(clampedInt64(d));
                else
                    _value->set_as_double(d);
                break;
            }
            case QJsonValue::String:
                _value->set_as_string(_json.toString().toStdString());
                break;
            case QJsonValue::Array:
            {
                auto a = _owner->create_array();
                const auto items = _json.toArray();
                a->reserve(items.size());
                for (const auto& item : items)
                {
                    auto v = _owner->create_value();
                    fillValue(_owner, v, item);
                    a->push_back(v);
                    v->release();
                }
                _value->set_as_array(a);
                a->release();
                break;
            }
            case QJsonValue::Object:
            {
                const auto o = _json.toObject();
                if (o.size() == 1 && o.contains(QLatin1String("$i64")))
                {
                    const auto v = o.value(QLatin1String("$i64"));
                    // texts carry values a double cannot hold exactly
                    _value->set_as_int64(v.isString() ? v.toString().toLongLong() : clampedInt64(v.toDouble()));
                }
                else if (o.size() == 1 && o.contains(QLatin1String("$double")))
                {
                    _value->set_as_double(o.value(QLatin1String("$double")).toDouble());
                }
                else if (o.size() == 1 && o.contains(QLatin1String("$word")))
                {
                    _value->set_as_pointer(
                        reinterpret_cast<void*>(uintptr_t(uint64_t(clampedInt64(o.value(QLatin1String("$word")).toDouble())))));
                }
                else if (o.size() == 1 && o.contains(QLatin1String("$stream")))
                {
                    auto s = _owner->create_stream();
                    const auto bytes = QByteArray::fromBase64(o.value(QLatin1String("$stream")).toString().toLatin1());
                    if (!bytes.isEmpty())
                        s->write(reinterpret_cast<const uint8_t*>(bytes.constData()), uint64_t(bytes.size()));
                    _value->set_as_stream(s);
                    s->release();
                }
                else
                {
                    auto c = newCollection(_owner, o);
                    _value->set_as_collection(c);
                    c->release();
                }
                break;
            }
            default:
                break;
            }
        }

        QJsonValue valueToJson(core::ivalue* _value)
        {
            const auto typed = dynamic_cast<core::collection_value*>(_value);
            if (!typed)
                return QJsonValue();
            switch (typed->get_type())
            {
            case core::value_type::int32:
                return _value->get_as_int();
            case core::value_type::int64:
                return QJsonObject{{QStringLiteral("$i64"), double(_value->get_as_int64())}};
            case core::value_type::double_value:
                return QJsonObject{{QStringLiteral("$double"), _value->get_as_double()}};
            case core::value_type::boolean:
                return _value->get_as_bool();
            case core::value_type::string:
                return QString::fromUtf8(_value->get_as_string());
            case core::value_type::pointer:
                return QJsonObject{{QStringLiteral("$word"), double(reinterpret_cast<uintptr_t>(_value->get_as_pointer()))}};
            case core::value_type::stream:
            {
                auto s = _value->get_as_stream();
                QByteArray bytes;
                if (const auto size = s->size())
                {
                    const auto data = s->read(size);
                    bytes = QByteArray(reinterpret_cast<const char*>(data), int(size));
                    // give the reader its bytes back
                    s->write(reinterpret_cast<const uint8_t*>(bytes.constData()), uint64_t(bytes.size()));
                }
                return QJsonObject{{QStringLiteral("$stream"), QString::fromLatin1(bytes.toBase64())}};
            }
            case core::value_type::collection:
                return collection_to_json(_value->get_as_collection());
            case core::value_type::array:
            {
                QJsonArray items;
                auto a = _value->get_as_array();
                for (int32_t i = 0; i < a->size(); ++i)
                    items.append(valueToJson(a->get_at(i)));
                return items;
            }
            default:
                return QJsonValue();
            }
        }
    } // namespace

    core::icollection* collection_from_json(const QJsonObject& _object)
    {
        return newCollection(nullptr, _object);
    }

    QJsonObject collection_to_json(core::icollection* _collection)
    {
        QJsonObject result;
        if (!_collection)
            return result;
        const auto typed = dynamic_cast<core::collection*>(_collection);
        if (!typed)
            return result;
        for (const auto& name : typed->names())
            result.insert(QString::fromStdString(name), valueToJson(_collection->get_value(name)));
        return result;
    }
} // namespace testing_support
