#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <QCoreApplication>
#include <QJsonObject>

#include "core/icore_interface.h"
#include "gui/core_dispatcher.h"
#include "tests/gui_support/fake_core.h"

namespace gui_testing
{
    // The process's dispatcher over a fake core, with a clock the test moves.
    class DispatcherTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            core_ = new testing_support::fake_core();
            Ui::core_dispatcher::resetSequenceForTests();
            Ui::createDispatcher({[this](core::icore_interface** _out)
                                  {
                                      core_->add_ref();
                                      *_out = core_;
                                      return true;
                                  },
                                  [this] { return now_; }});
            ASSERT_TRUE(dispatcher()->isLinked());
            core_->clear_received();
        }

        void TearDown() override
        {
            Ui::destroyDispatcher();
            core_->release();
        }

        Ui::core_dispatcher* dispatcher() const { return Ui::getDispatcher(); }

        // The core sends a message; it is handled before this returns.
        void deliver(const std::string& _name, int64_t _seq, const QJsonObject& _data = {})
        {
            core_->post(_name, _seq, _data);
            flush();
        }

        void flush()
        {
            core_->wait_posted();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }

        testing_support::fake_core* core_ = nullptr;
        int64_t now_ = 1'700'000'000'000;
    };
} // namespace gui_testing
