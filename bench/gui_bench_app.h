#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtGlobal>

#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"

// The one application of a GUI benchmark: offscreen, with data, settings and runtime folders of its
// own and the log silenced.
namespace gui_bench
{
    inline QApplication& app()
    {
        static int argc = 1;
        static char arg0[] = "palvex";
        static char* argv[] = {arg0, nullptr};
        static QTemporaryDir data;
        static QTemporaryDir registry;
        static QTemporaryDir runtime;
        static bool prepared = []
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qputenv(platform::data_location_env, data.path().toUtf8());
            qputenv(platform::registry::location_env, registry.path().toUtf8());
            qputenv(platform::runtime_dir_env, runtime.path().toUtf8());
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            return true;
        }();
        (void)prepared;
        // kept to the end: clean-up routines of the runs must not run again from a destructor at exit
        static auto application = new QApplication(argc, argv);
        return *application;
    }
} // namespace gui_bench
