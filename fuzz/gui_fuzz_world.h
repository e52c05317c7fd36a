#pragma once

#include <cstdlib>

#include <QApplication>
#include <QTemporaryDir>

#include "gui/core_dispatcher.h"
#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"
#include "tests/gui_support/fake_core.h"

// The GUI side of a fuzz target: an offscreen application with data, settings and runtime folders
// of its own, then the dispatcher linked to a fake core. Made once per run and never destroyed, so
// no clean-up runs again at exit.
namespace gui_fuzz
{
    inline void silentLog(QtMsgType, const QMessageLogContext&, const QString&) {}

    struct World
    {
        explicit World(QtMessageHandler _log = silentLog)
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qputenv(platform::data_location_env, data.path().toUtf8());
            qputenv(platform::registry::location_env, registry.path().toUtf8());
            qputenv(platform::runtime_dir_env, runtime.path().toUtf8());
            qInstallMessageHandler(_log);
            app = new QApplication(argc, argv);
        }

        // Links the dispatcher to a fake core; aborts when it cannot.
        void connectCore()
        {
            core = new testing_support::fake_core();
            Ui::createDispatcher({[this](core::icore_interface** _out)
                                  {
                                      core->add_ref();
                                      *_out = core;
                                      return true;
                                  },
                                  {}});
            if (!Ui::getDispatcher()->isLinked())
                std::abort();
        }

        int argc = 1;
        char arg0[8] = "palvex";
        char* argv[2] = {arg0, nullptr};
        QTemporaryDir data;
        QTemporaryDir registry;
        QTemporaryDir runtime;
        QApplication* app = nullptr;
        testing_support::fake_core* core = nullptr;
    };
} // namespace gui_fuzz
