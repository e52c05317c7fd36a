// Message rows built from 1,000 mixed records (plain, formatted, links, code, replies) and laid
// out at 600 pixels. The baseline is the text engine alone: a unit made from the same texts and
// measured at the same width.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/gui_bench_app.h"
#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemLayout.h"

namespace complex_item_bench_detail
{
    using core::data::format_type;

    void ready()
    {
        static const bool done = []
        {
            gui_bench::app();
            Emoji::initEmojiTables();
            return true;
        }();
        (void)done;
    }

    std::vector<Data::MessageBuddy> records()
    {
        std::vector<Data::MessageBuddy> out;
        out.reserve(1000);
        for (int i = 0; i < 1000; ++i)
        {
            Data::MessageBuddy msg;
            msg.aimId = QStringLiteral("peer@uin");
            msg.id = i + 1;
            msg.setOutgoing(i % 3 == 0);
            const QString n = QString::number(i);
            switch (i % 5)
            {
            case 0:
                msg.text = Data::FString(QStringLiteral("Plain message number ") + n + QStringLiteral(" with a few more words in it"));
                break;
            case 1:
            {
                const QString t = QStringLiteral("Bold start, then italic words and a list\nfirst\nsecond ") + n;
                msg.text = Data::FString(t, core::data::format{{format_type::bold, {0, 10, 1}},
                                                               {format_type::italic, {12, 12, 1}},
                                                               {format_type::ordered_list, {41, 13, 1}}});
                break;
            }
            case 2:
                msg.text = Data::FString(QStringLiteral("Have a look at https://example.com/page/") + n +
                                         QStringLiteral(" and mail ann@example.com"));
                break;
            case 3:
            {
                const QString t = QStringLiteral("Code follows:\nint main() { return ") + n + QStringLiteral("; }\nthat was it");
                msg.text = Data::FString(t, core::data::format{{format_type::pre, {14, 20 + n.size() - 1, 1}}});
                break;
            }
            default:
            {
                msg.text = Data::FString(QStringLiteral("I agree with that, number ") + n);
                Data::Quote q;
                q.text = Data::FString(QStringLiteral("Earlier message that is being answered here"));
                q.msgId = i;
                msg.quotes.push_back(q);
                break;
            }
            }
            out.push_back(std::move(msg));
        }
        return out;
    }

    void BM_MakeComplexItem(benchmark::State& _state)
    {
        ready();
        const auto recs = records();
        for (auto _ : _state)
        {
            for (const auto& r : recs)
            {
                auto item = Ui::ComplexMessage::makeComplexItem(nullptr, r);
                item->itemLayout()->setGeometry(QRect(0, 0, 600, 100));
                benchmark::DoNotOptimize(item->itemLayout()->sizeHint());
                delete item;
            }
        }
        _state.SetItemsProcessed(_state.iterations() * int64_t(recs.size()));
    }
    BENCHMARK(BM_MakeComplexItem)->Unit(benchmark::kMillisecond);

    void BM_Baseline_TextUnitOnly(benchmark::State& _state)
    {
        ready();
        const auto recs = records();
        for (auto _ : _state)
        {
            for (const auto& r : recs)
            {
                auto unit = Ui::TextRendering::createTextUnitFromFormatted(r.text);
                unit->init(Ui::TextRendering::TextUnitParams(QFont(), Styling::ColorParameter(QColor(Qt::black))));
                benchmark::DoNotOptimize(unit->getHeight(600));
            }
        }
        _state.SetItemsProcessed(_state.iterations() * int64_t(recs.size()));
    }
    BENCHMARK(BM_Baseline_TextUnitOnly)->Unit(benchmark::kMillisecond);
} // namespace complex_item_bench_detail
