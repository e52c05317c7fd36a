#pragma once

#include <memory>

#include <QApplication>
#include <QJsonArray>

#include "bench/gui_bench_app.h"
#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/styles/ThemesContainer.h"
#include "tests/gui_support/collection_json.h"

namespace gui_bench
{
    // The application with a default configuration and the themes read from empty settings,
    // light; once per run.
    inline QApplication& configuredApp()
    {
        auto& application = app();
        static const bool themed = []
        {
            Styling::setSystemDarkModeProvider([] { return false; });
            core::coll_helper config(testing_support::collection_from_json({{"show_hidden_themes", false}}), true);
            Ui::setAppConfig(std::make_unique<Ui::AppConfig>(config));
            core::coll_helper settings(testing_support::collection_from_json({{"values", QJsonArray()}}), true);
            Styling::getThemesContainer().onThemeSettings(settings);
            return true;
        }();
        (void)themed;
        return application;
    }
} // namespace gui_bench
