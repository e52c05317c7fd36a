// History rows: building one message row with the message builder and laying it out at 600 px,
// against a word-wrapped QLabel of the same text laid out at the same width; painting 30 laid-out
// rows into an image, against 30 such labels. Compare the pairs' times in the same run. The
// delivery icons' cache has its own pair in status_icons_bench.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <QImage>
#include <QLabel>
#include <QPainter>

#include "bench/gui_bench_themes.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/my_info.h"

namespace
{
    constexpr int rowWidth = 600;
    constexpr int rowCount = 30;

    QString textOf(int _i)
    {
        return QStringLiteral("Message %1: the meeting moved to Thursday, the room is the same and the notes are in the shared folder.")
            .arg(_i);
    }

    Data::MessageBuddy recordOf(int _i)
    {
        Data::MessageBuddy msg;
        msg.aimId = QStringLiteral("peer@example.org");
        msg.id = 1000 + _i;
        msg.prev = 999 + _i;
        msg.time = 1700000000 + _i;
        msg.setOutgoing(_i % 2 == 0);
        msg.setText(textOf(_i));
        return msg;
    }

    void prepare()
    {
        gui_bench::themesLoaded();
        Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
    }

    std::unique_ptr<QLabel> makeLabel(const QString& _text)
    {
        auto label = std::make_unique<QLabel>(_text);
        label->setWordWrap(true);
        label->resize(rowWidth, label->heightForWidth(rowWidth));
        return label;
    }

    void buildRow(benchmark::State& _state)
    {
        prepare();
        const auto msg = recordOf(1);
        for (auto _ : _state)
        {
            std::unique_ptr<Ui::ComplexMessage::ComplexMessageItem> row(Ui::ComplexMessage::makeComplexItem(nullptr, msg, 0));
            row->resize(rowWidth, 100);
            row->updateSize();
            benchmark::DoNotOptimize(row->sizeHint().height());
        }
    }
    BENCHMARK(buildRow)->Unit(benchmark::kMicrosecond);

    // baseline: the same text in a word-wrapped label
    void buildLabel(benchmark::State& _state)
    {
        prepare();
        const auto text = textOf(1);
        for (auto _ : _state)
        {
            auto label = makeLabel(text);
            benchmark::DoNotOptimize(label->height());
        }
    }
    BENCHMARK(buildLabel)->Unit(benchmark::kMicrosecond);

    void paintRows(benchmark::State& _state)
    {
        prepare();
        std::vector<std::unique_ptr<Ui::ComplexMessage::ComplexMessageItem>> rows;
        int height = 0;
        for (int i = 0; i < rowCount; ++i)
        {
            rows.emplace_back(Ui::ComplexMessage::makeComplexItem(nullptr, recordOf(i), 0));
            rows.back()->resize(rowWidth, 100);
            rows.back()->updateSize();
            rows.back()->resize(rowWidth, rows.back()->sizeHint().height());
            height += rows.back()->height();
        }
        QImage image(rowWidth, height, QImage::Format_ARGB32_Premultiplied);
        for (auto _ : _state)
        {
            image.fill(Qt::white);
            QPainter p(&image);
            int y = 0;
            for (const auto& row : rows)
            {
                row->render(&p, QPoint(0, y));
                y += row->height();
            }
        }
        _state.SetItemsProcessed(_state.iterations() * rowCount);
    }
    BENCHMARK(paintRows)->Unit(benchmark::kMillisecond);

    // baseline: 30 labels of the same texts
    void paintLabels(benchmark::State& _state)
    {
        prepare();
        std::vector<std::unique_ptr<QLabel>> labels;
        int height = 0;
        for (int i = 0; i < rowCount; ++i)
        {
            labels.push_back(makeLabel(textOf(i)));
            height += labels.back()->height();
        }
        QImage image(rowWidth, height, QImage::Format_ARGB32_Premultiplied);
        for (auto _ : _state)
        {
            image.fill(Qt::white);
            QPainter p(&image);
            int y = 0;
            for (const auto& label : labels)
            {
                label->render(&p, QPoint(0, y));
                y += label->height();
            }
        }
        _state.SetItemsProcessed(_state.iterations() * rowCount);
    }
    BENCHMARK(paintLabels)->Unit(benchmark::kMillisecond);
} // namespace
