// Restyling after a light/dark switch: the style-sheet containers of 500 widgets generate and
// apply their sheets again, against setting the same, already filled texts on the same widgets
// in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include <QApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QWidget>

#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/gui_settings.h"
#include "gui/styles/StyleSheetContainer.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/utils.h"
#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"
#include "tests/gui_support/collection_json.h"
#include "gui_bench_configured.h"

namespace
{
    constexpr int widgetCount = 500;

    QApplication& app()
    {
        return gui_bench::configuredApp();
    }

    // The sheets widgets of a page carry: menus, combo boxes, scroll bars, line edits.
    Styling::StyleSheetGeneratorPtr sheetFor(int _index)
    {
        const auto p = Styling::getParameters();
        switch (_index % 4)
        {
        case 0:
            return p.getContextMenuQss(36, 12, 20, 8);
        case 1:
            return p.getComboBoxQss();
        case 2:
            return p.getScrollBarQss(8, 4, false);
        default:
            return p.getFlatMenuQss(Styling::StyleVariable::BASE_BRIGHT);
        }
    }

    struct Page
    {
        Page()
        {
            page.resize(800, 600);
            for (int i = 0; i < widgetCount; ++i)
            {
                auto widget = new QWidget(&page);
                widget->setGeometry((i % 25) * 30, (i / 25) * 28, 28, 26);
                widgets.push_back(widget);
            }
            page.show();
            QCoreApplication::processEvents();
        }

        QWidget page;
        std::vector<QWidget*> widgets;
    };

    void restyleAfterSchemeSwitch(benchmark::State& _state)
    {
        app();
        Page page;
        for (int i = 0; i < widgetCount; ++i)
            Styling::setStyleSheet(page.widgets[i], sheetFor(i));
        for (auto _ : _state)
            Styling::getThemesContainer().switchColorScheme();
        _state.SetItemsProcessed(_state.iterations() * widgetCount);
    }
    BENCHMARK(restyleAfterSchemeSwitch)->Unit(benchmark::kMillisecond);

    void setFilledTexts(benchmark::State& _state)
    {
        app();
        Page page;
        // the texts the containers set, for both variants, made before the clock runs
        std::vector<QString> texts[2];
        for (auto& variant : texts)
        {
            for (int i = 0; i < widgetCount; ++i)
            {
                QWidget scratch;
                Utils::applyStyle(&scratch, sheetFor(i)->generate());
                variant.push_back(scratch.styleSheet());
            }
            Styling::getThemesContainer().switchColorScheme();
        }
        int variant = 0;
        for (auto _ : _state)
        {
            for (int i = 0; i < widgetCount; ++i)
                page.widgets[i]->setStyleSheet(texts[variant][i]);
            variant ^= 1;
        }
        _state.SetItemsProcessed(_state.iterations() * widgetCount);
    }
    BENCHMARK(setFilledTexts)->Unit(benchmark::kMillisecond);
} // namespace
