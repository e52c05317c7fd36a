// 1,000 varied message collections from the core: reading them into message records with
// Data::unserializeMessages, against reading the same keys with plain coll_helper getters.
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonObject>

#include "bench/gui_bench_app.h"
#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/types/message.h"
#include "tests/gui_support/collection_json.h"

namespace
{
    constexpr int messageCount = 1000;

    QJsonObject i64(qint64 _v)
    {
        return QJsonObject{{"$i64", _v}};
    }

    QJsonObject makeMessage(int _i)
    {
        QJsonObject m{{"id", i64(5000 + _i)},
                      {"prev_id", i64(4999 + _i)},
                      {"time", 1700000000 + _i},
                      {"outgoing", _i % 2 == 0},
                      {"text", QStringLiteral("Message number %1 with some words in it").arg(_i)},
                      {"chat", QJsonObject{{"sender", QStringLiteral("user%1@example.org").arg(_i % 30)}, {"friendly", "User"}}}};
        switch (_i % 6)
        {
        case 0:
            m.insert("format", QJsonArray{QJsonObject{{"type", QJsonObject{{"$word", 1.0}}}, {"offset", 0}, {"length", 7}},
                                          QJsonObject{{"type", QJsonObject{{"$word", 2.0}}}, {"offset", 8}, {"length", 6}}});
            break;
        case 1:
            m.insert("quotes", QJsonArray{QJsonObject{{"text", "quoted"}, {"sender", "q@example.org"}, {"msg", i64(_i)}, {"time", 1}}});
            break;
        case 2:
            m.insert("mentions", QJsonArray{QJsonObject{{"sn", "a@example.org"}}, QJsonObject{{"sn", "b@example.org"}}});
            break;
        case 3:
            m.insert("file_sharing", QJsonObject{{"uri", QStringLiteral("https://files.example.org/get/2f%1").arg(_i)}, {"width", 640}});
            break;
        case 4:
            m.insert("snippets", QJsonArray{QJsonObject{{"url", "https://example.org"}, {"title", "Example"}, {"preview_width", 100}}});
            break;
        default:
            m.insert("buttons", QJsonArray{QJsonArray{QJsonObject{{"text", "Yes"}, {"style", "primary"}}, QJsonObject{{"text", "No"}}}});
            break;
        }
        return m;
    }

    core::coll_helper& messages()
    {
        static core::coll_helper holder = []
        {
            QJsonArray array;
            for (int i = 0; i < messageCount; ++i)
                array.push_back(makeMessage(i));
            return core::coll_helper(testing_support::collection_from_json({{"messages", array}}), true);
        }();
        return holder;
    }

    core::coll_helper elementOf(const core::iarray* _array, int32_t _i)
    {
        const auto v = _array->get_at(_i);
        return core::coll_helper(v ? v->get_as_collection() : nullptr, false);
    }

    void readRecords(benchmark::State& _state)
    {
        gui_bench::app();
        const auto array = messages().get_value_as_array("messages");
        for (auto _ : _state)
        {
            Data::MessageBuddies records;
            Data::unserializeMessages(array, QStringLiteral("chat@example.org"), QStringLiteral("me@example.org"), -1, 5400, records);
            benchmark::DoNotOptimize(records.data());
        }
        _state.SetItemsProcessed(_state.iterations() * messageCount);
    }

    // The floor: the same keys read into locals, nothing built.
    void readPlainGetters(benchmark::State& _state)
    {
        gui_bench::app();
        const auto array = messages().get_value_as_array("messages");
        for (auto _ : _state)
        {
            int64_t sum = 0;
            for (int32_t i = 0, size = array->size(); i < size; ++i)
            {
                const auto m = elementOf(array, i);
                sum += m.get_value_as_int64("id") + m.get_value_as_int64("prev_id") + m.get_value_as_int("time");
                sum += m.get_value_as_bool("outgoing");
                sum += QString::fromUtf8(m.get_value_as_string("text")).size();
                const core::coll_helper chat(m.get_value_as_collection("chat"), false);
                sum += QString::fromUtf8(chat.get_value_as_string("sender")).size();
                sum += QString::fromUtf8(chat.get_value_as_string("friendly")).size();
                for (const char* key : {"format", "quotes", "mentions", "snippets", "buttons"})
                {
                    if (const auto sub = m.is_value_exist(key) ? m.get_value_as_array(key) : nullptr)
                        sum += sub->size();
                }
                if (m.is_value_exist("file_sharing"))
                {
                    const core::coll_helper file(m.get_value_as_collection("file_sharing"), false);
                    sum += QString::fromUtf8(file.get_value_as_string("uri")).size() + file.get_value_as_int("width");
                }
            }
            benchmark::DoNotOptimize(sum);
        }
        _state.SetItemsProcessed(_state.iterations() * messageCount);
    }
} // namespace

BENCHMARK(readRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(readPlainGetters)->Unit(benchmark::kMicrosecond);
