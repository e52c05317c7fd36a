// Reading 1,000 "histDlgState" events of 20 messages each into event objects, against a plain
// parse of the same bytes into JSON documents; events per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/connections/wim/events/fetch_event_dlg_state.h"

namespace
{
    constexpr int event_count = 1000;
    constexpr int messages_per_event = 20;

    std::string dlg_state_event(int _index)
    {
        const int64_t last = int64_t(_index) * 100 + messages_per_event;
        std::string messages;
        for (int i = messages_per_event; i > 0; --i)
        {
            const int64_t id = int64_t(_index) * 100 + i;
            messages += R"({"msgId":)" + std::to_string(id) + R"(,"time":1700000000,"wid":"w)" + std::to_string(id) +
                        R"(","text":"message number )" + std::to_string(i) + R"( of the event, long enough to look like chat",)" +
                        R"("chat":{"sender":"member)" + std::to_string(i % 4) + R"(@example.org"}},)";
        }
        messages.pop_back();
        return R"({"sn":"chat)" + std::to_string(_index) + R"(@chat.example.org","lastMsgId":)" + std::to_string(last) +
               R"(,"unreadCnt":3,"attention":false,"yours":{"lastRead":)" + std::to_string(last - 3) + R"(},"theirs":{"lastRead":)" +
               std::to_string(last - 1) + R"(,"lastDelivered":)" + std::to_string(last) +
               R"(},"patchVersion":"p1","mchatState":{"infoVersion":"i1","membersVersion":"m1"},)" +
               R"("persons":[{"sn":"member0@example.org","friendly":"Zero"},{"sn":"member1@example.org","friendly":"One"}],)" +
               R"("tail":{"olderMsgId":)" + std::to_string(int64_t(_index) * 100) + R"(,"messages":[)" + messages + "]}}";
    }

    const std::vector<std::string>& events()
    {
        static const std::vector<std::string> texts = []
        {
            std::vector<std::string> out;
            out.reserve(event_count);
            for (int i = 0; i < event_count; ++i)
                out.push_back(dlg_state_event(i));
            return out;
        }();
        return texts;
    }

    void BM_DlgStateEvents(benchmark::State& _state)
    {
        const auto& texts = events();
        for (auto _ : _state)
        {
            for (const auto& text : texts)
            {
                rapidjson::Document doc;
                doc.Parse(text.c_str(), text.size());
                auto e = std::make_shared<core::wim::fetch_event_dlg_state>();
                benchmark::DoNotOptimize(e->parse(doc));
                benchmark::DoNotOptimize(e->get_messages()->size());
            }
        }
        _state.SetItemsProcessed(_state.iterations() * event_count);
    }
    BENCHMARK(BM_DlgStateEvents)->Unit(benchmark::kMillisecond);

    // The baseline: only the JSON parse of the same bytes.
    void BM_DlgStateJsonOnly(benchmark::State& _state)
    {
        const auto& texts = events();
        for (auto _ : _state)
        {
            for (const auto& text : texts)
            {
                rapidjson::Document doc;
                doc.Parse(text.c_str(), text.size());
                benchmark::DoNotOptimize(doc.IsObject());
            }
        }
        _state.SetItemsProcessed(_state.iterations() * event_count);
    }
    BENCHMARK(BM_DlgStateJsonOnly)->Unit(benchmark::kMillisecond);
} // namespace
