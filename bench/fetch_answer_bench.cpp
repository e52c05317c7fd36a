// Reading a fetch answer of 200 mixed events into event objects, against a plain parse of the same
// bytes into a JSON document; events per second. On a small heap glibc's trimming of freed memory
// can dominate the fetch figures (the answer text is copied twice); run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=100000000 to see the reading alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "core/connections/wim/packets/fetch.h"
#include "core/tools/binary_stream.h"

namespace
{
    constexpr int event_count = 200;

    const char* const types[] = {
        "buddylist",
        "presence",
        "histDlgState",
        "scheduledUpdate",
        "hiddenChat",
        "diff",
        "myInfo",
        "userAddedToBuddyList",
        "typing",
        "permitDeny",
        "imState",
        "notification",
        "apps",
        "mentionMeMessage",
        "chatHeadsUpdate",
        "galleryNotify",
        "mchat",
        "suggest",
        "pollUpdate",
        "asyncResponse",
        "recentCallLog",
        "recentCall",
        "reactions",
        "status",
        "callRoomInfo",
        "suggestToNotifyUser",
        "threadUpdate",
        "unreadThreadsCount",
        "draft",
        "task",
        "trustStatus",
        "antivirus",
        "cloudFileStatus",
        "unreadEmailsCount",
        "unreadTasksCount",
        "userState",
        "archive",
        "folders",
        "miniAppsSettings",
        "webrtcMsg",
    };

    // Every type in turn, each with a small event body of the kind the service sends.
    std::string make_answer()
    {
        std::string events;
        const int type_count = int(sizeof(types) / sizeof(types[0]));
        for (int i = 0; i < event_count; ++i)
        {
            if (i != 0)
                events += ',';
            events += R"({"type":")";
            events += types[i % type_count];
            events += R"(","eventData":{"sn":"contact)" + std::to_string(i) + R"(@example.org","lastMsgId":70123456789012)" +
                      std::to_string(i) +
                      R"(,"unreadCnt":3,"persons":[{"sn":"a@example.org","friendly":"Alice"}],"text":"Hello, how are you doing today?"}})";
        }
        return R"({"response":{"statusCode":200,"statusText":"OK","data":{"fetchBaseURL":"https://host/fetch?aimsid=001.1.2:3","ts":1700000000,"timeToNextFetch":500,"fetchTimeout":60,"events":[)" +
               events + "]}}}";
    }

    const std::string& answer()
    {
        static const std::string text = make_answer();
        return text;
    }

    std::shared_ptr<core::tools::binary_stream> body()
    {
        auto stream = std::make_shared<core::tools::binary_stream>();
        stream->write(answer().data(), answer().size());
        return stream;
    }

    std::shared_ptr<core::wim::fetch> make_fetch()
    {
        core::wim::fetch_parameters params;
        params.fetch_url = "https://host/fetch";
        return std::make_shared<core::wim::fetch>(core::wim::wim_packet_params{}, params, 60000, false, nullptr);
    }

    // The fetch's own reading: envelope, answer fields and one event object per entry.
    void fetch_parse_response(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            auto fetch = make_fetch();
            const auto result = fetch->parse_response(body());
            benchmark::DoNotOptimize(result);
            benchmark::DoNotOptimize(fetch->pop_event());
        }
        _state.SetItemsProcessed(_state.iterations() * event_count);
        _state.SetBytesProcessed(_state.iterations() * int64_t(answer().size()));
    }
    BENCHMARK(fetch_parse_response);

    // The whole path after the transfer, with the request base's access-token check in front.
    void fetch_read_answer(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            auto fetch = make_fetch();
            const auto result = fetch->read_answer(body());
            benchmark::DoNotOptimize(result);
        }
        _state.SetItemsProcessed(_state.iterations() * event_count);
        _state.SetBytesProcessed(_state.iterations() * int64_t(answer().size()));
    }
    BENCHMARK(fetch_read_answer);

    // The floor: the same bytes, copied the same way, parsed into a document and nothing else.
    void plain_json_parse(benchmark::State& _state)
    {
        for (auto _ : _state)
        {
            const auto stream = body();
            const auto bytes = stream->read_available();
            rapidjson::Document doc;
            doc.Parse<rapidjson::kParseIterativeFlag>(bytes.data(), bytes.size());
            benchmark::DoNotOptimize(doc.HasParseError());
        }
        _state.SetItemsProcessed(_state.iterations() * event_count);
        _state.SetBytesProcessed(_state.iterations() * int64_t(answer().size()));
    }
    BENCHMARK(plain_json_parse);
} // namespace
