#pragma once

#include "gui/core_dispatcher.h"
#include "tests/gui_support/fake_core.h"

namespace gui_bench
{
    // The run's fake core, recording what the GUI posts, with the dispatcher talking to it (its
    // clock at 0); made on first use, after the application.
    inline testing_support::fake_core& fakeCore()
    {
        static testing_support::fake_core* const core = []
        {
            auto created = new testing_support::fake_core();
            Ui::createDispatcher({[created](core::icore_interface** _out)
                                  {
                                      created->add_ref();
                                      *_out = created;
                                      return true;
                                  },
                                  [] { return int64_t(0); }});
            return created;
        }();
        return *core;
    }
} // namespace gui_bench
