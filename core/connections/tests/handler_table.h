#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/tools/binary_stream.h"
#include "im_container_fixture.h"

namespace core_testing
{
    // Value lists of a message, written as arrays.
    struct texts
    {
        std::vector<std::string> values;
    };
    struct ints
    {
        std::vector<int32_t> values;
    };
    struct ints64
    {
        std::vector<int64_t> values;
    };
    // A stream value with these bytes.
    struct bytes
    {
        std::string values;
    };

    // One key of a message; the overloads keep a literal text from turning into a flag.
    struct key_value
    {
        using value = std::variant<std::string, int32_t, int64_t, bool, texts, ints, ints64, bytes>;

        key_value(const char* _key, const char* _value) : key(_key), v(std::string(_value)) {}
        key_value(const char* _key, int32_t _value) : key(_key), v(_value) {}
        key_value(const char* _key, int64_t _value) : key(_key), v(_value) {}
        key_value(const char* _key, bool _value) : key(_key), v(_value) {}
        key_value(const char* _key, texts _value) : key(_key), v(std::move(_value)) {}
        key_value(const char* _key, ints _value) : key(_key), v(std::move(_value)) {}
        key_value(const char* _key, ints64 _value) : key(_key), v(std::move(_value)) {}
        key_value(const char* _key, bytes _value) : key(_key), v(std::move(_value)) {}

        std::string key;
        value v;
    };

    inline void put(core::coll_helper& _c, const key_value& _kv)
    {
        std::visit(
            [&_c, &_kv](const auto& _v)
            {
                using T = std::decay_t<decltype(_v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    _c.set_value_as_string(_kv.key, _v);
                else if constexpr (std::is_same_v<T, int32_t>)
                    _c.set_value_as_int(_kv.key, _v);
                else if constexpr (std::is_same_v<T, int64_t>)
                    _c.set_value_as_int64(_kv.key, _v);
                else if constexpr (std::is_same_v<T, bool>)
                    _c.set_value_as_bool(_kv.key, _v);
                else if constexpr (std::is_same_v<T, bytes>)
                {
                    auto stream = _c.get()->create_stream();
                    stream->write(reinterpret_cast<const uint8_t*>(_v.values.data()), _v.values.size());
                    _c.set_value_as_stream(_kv.key, stream);
                    stream->release();
                }
                else
                {
                    auto array = _c.get()->create_array();
                    for (const auto& e : _v.values)
                    {
                        auto value = _c.get()->create_value();
                        if constexpr (std::is_same_v<T, texts>)
                            value->set_as_string(e);
                        else if constexpr (std::is_same_v<T, ints>)
                            value->set_as_int(e);
                        else
                            value->set_as_int64(e);
                        array->push_back(value);
                        value->release();
                    }
                    _c.set_value_as_array(_kv.key, array);
                    array->release();
                }
            },
            _kv.v);
    }

    inline message_fill keys(std::vector<key_value> _keys)
    {
        return [keys = std::move(_keys)](core::coll_helper& _c, message_builder&)
        {
            for (const auto& kv : keys)
                put(_c, kv);
        };
    }

    // A collection value under _name with these keys.
    inline void put_collection(core::coll_helper& _c, std::string_view _name, const std::vector<key_value>& _keys)
    {
        core::coll_helper inner(_c.get()->create_collection(), true);
        for (const auto& kv : _keys)
            put(inner, kv);
        _c.set_value_as_collection(_name, inner.get());
    }

    // One row of a handler table: the message with its keys and the session call it must cause.
    // An empty expectation means the message calls nothing.
    struct handler_case
    {
        const char* what;
        const char* message;
        message_fill fill;
        std::function<void(recording_im&)> expect;
    };

    class handler_table : public im_container_fixture
    {
    protected:
        static constexpr int64_t seq = 42;

        void run(const std::vector<handler_case>& _cases)
        {
            for (const auto& c : _cases)
            {
                SCOPED_TRACE(std::string(c.message) + ": " + c.what);
                if (c.expect)
                    c.expect(im());
                send(c.message, seq, c.fill);
                im().verify();
            }
        }

        // Without a session every message is dropped: nothing is called and no session is made.
        void run_without_session(const std::vector<handler_case>& _cases)
        {
            ASSERT_FALSE(container_->get_im());
            const auto made = made_.size();
            for (const auto& c : _cases)
                send(c.message, seq, c.fill);
            EXPECT_EQ(made_.size(), made);
        }
    };

    // The same container before anybody signed in: it has no session.
    class handler_table_without_session : public handler_table
    {
    protected:
        handler_table_without_session() { connect_at_start_ = false; }
    };

} // namespace core_testing
