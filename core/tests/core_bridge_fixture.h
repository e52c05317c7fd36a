#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <functional>
#include <future>
#include <string>

#include "common.shared/core_gui_settings.h"
#include "core/coll_helper.h"
#include "core/connections/im_container.h"
#include "core/connections/null_im.h"
#include "core/core.h"
#include "core/icore_interface.h"
#include "libquorix/src/quorix.h"
#include "test_gui_connector.h"
#include "tests/support/temp_dir.h"

namespace core_testing
{
    // What the start posts before anything else.
    inline constexpr size_t start_message_count = 5;

    // A core instance on a fresh data folder, with a recording GUI connector.
    class core_bridge_test : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // these tests are about the core, not the protocol session: the account's session stays inert
            core::im_container::set_session_factory([](const core::im_login_id& _id, auto _voip, auto _stats)
                                                    { return std::make_shared<core::null_im>(_id, std::move(_voip), std::move(_stats)); });
            core::im_container::set_recording(true);
            ASSERT_TRUE(core::create_core_instance(&core_));
            ASSERT_NE(core_, nullptr);
            connector_ = core_->get_core_connector();
            gui_ = new test_gui_connector();
        }

        void TearDown() override
        {
            if (linked_)
                unlink();
            connector_->release();
            core_->release();
            gui_->release();
            core::im_container::set_receiver({});
            core::im_container::set_recording(false);
            core::im_container::set_session_factory({});
            quorixlib::testing::clear_values();
        }

        void link(const common::core_gui_settings& _settings = {})
        {
            connector_->link(gui_, _settings);
            linked_ = true;
        }

        void unlink()
        {
            connector_->unlink();
            linked_ = false;
        }

        // Runs _f on the core thread and waits for it; false when it never ran.
        bool on_core(std::function<void()> _f)
        {
            auto done = std::make_shared<std::promise<void>>();
            auto ran = done->get_future();
            core::g_core->run_in_core_thread(
                [done, f = std::move(_f)]
                {
                    f();
                    done->set_value();
                });
            return ran.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        }

        // A message from the GUI with a collection that _fill fills.
        void send(const std::string& _name, int64_t _seq, const std::function<void(core::coll_helper&)>& _fill = {})
        {
            auto factory = core_->get_factory();
            core::coll_helper params(factory->create_collection(), true);
            factory->release();
            if (_fill)
                _fill(params);
            connector_->receive_message(_name, _seq, params.get());
        }

        // What the GUI received after the start's own messages.
        std::vector<test_gui_connector::message> replies() const
        {
            auto all = gui_->messages();
            const auto skip = std::min(all.size(), start_message_count);
            return {all.begin() + skip, all.end()};
        }

        testing_support::temp_data_dir data_;
        core::icore_interface* core_ = nullptr;
        core::iconnector* connector_ = nullptr;
        test_gui_connector* gui_ = nullptr;
        bool linked_ = false;
    };
} // namespace core_testing
