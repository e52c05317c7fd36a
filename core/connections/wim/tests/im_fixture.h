#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/connections/im_container.h"
#include "core/connections/wim/im.h"
#include "core/core.h"
#include "core/icore_interface.h"
#include "core/tests/test_gui_connector.h"
#include "service_request_fixture.h"

namespace im_testing
{
    using namespace std::chrono_literals;

    // Polls until _done() holds; only a hang runs into the limit.
    template <typename F> bool eventually(F _done, std::chrono::milliseconds _patience = 20s)
    {
        const auto until = std::chrono::steady_clock::now() + _patience;
        while (!_done())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // One delayed call the session asked for; tests run it when they choose.
    struct delayed_call
    {
        std::chrono::milliseconds delay;
        std::function<void()> function;
    };

    // A running core linked to a recording GUI, with the service hosts on the fake service. Sessions
    // are the protocol session; their retries and other delayed calls wait in delayed_ instead of the clock.
    class im_session_test : public wim_testing::service_request_test
    {
    protected:
        void SetUp() override
        {
            service_request_test::SetUp();
            core::im_container::set_session_factory(
                [this](const core::im_login_id& _id, auto _voip, auto _stats) -> std::shared_ptr<core::base_im>
                {
                    auto im = std::make_shared<core::wim::im>(_id, std::move(_voip), std::move(_stats));
                    attach(*im);
                    return im;
                });
            ASSERT_TRUE(core::create_core_instance(&core_));
            connector_ = core_->get_core_connector();
            gui_ = new core_testing::test_gui_connector();
            connector_->link(gui_, {});
            // the start connects a session without a stored sign-in, which is signed out at once
            ASSERT_TRUE(wait_for("session_finished"));
            // and the sign-out forgets the organisation's hosts
            service_request_test::SetUp();
            mark_ = gui_->messages().size();
        }

        void TearDown() override
        {
            connector_->unlink();
            connector_->release();
            core_->release();
            gui_->release();
            core::im_container::set_session_factory({});
            service_request_test::TearDown();
        }

        // The session's delayed calls go to delayed_.
        void attach(core::wim::im& _im)
        {
            _im.set_delayed_runner(
                [this](std::chrono::milliseconds _delay, std::function<void()> _function)
                {
                    std::lock_guard lock(mutex_);
                    delayed_.push_back({_delay, std::move(_function)});
                });
        }

        std::vector<delayed_call> take_delayed()
        {
            std::lock_guard lock(mutex_);
            return std::exchange(delayed_, {});
        }

        // Runs _f on the core thread and waits for it.
        void on_core(std::function<void()> _f)
        {
            auto done = std::make_shared<std::promise<void>>();
            auto ran = done->get_future();
            core::g_core->run_in_core_thread(
                [done, f = std::move(_f)]
                {
                    f();
                    done->set_value();
                });
            ASSERT_EQ(ran.wait_for(20s), std::future_status::ready);
        }

        // A new session of the test's own, made on the core thread.
        std::shared_ptr<core::wim::im> make_im(int32_t _id = 5)
        {
            std::shared_ptr<core::wim::im> im;
            on_core(
                [&]
                {
                    im = std::make_shared<core::wim::im>(core::im_login_id(std::string(), _id), nullptr, nullptr);
                    attach(*im);
                });
            return im;
        }

        // Drops the last reference on the core thread, where sessions live and die.
        void destroy(std::shared_ptr<core::wim::im>& _im)
        {
            on_core([&] { _im.reset(); });
        }

        // Waits until the file work queued so far on the session's one task thread has been done.
        void wait_for_session_tasks(const std::shared_ptr<core::wim::im>& _im)
        {
            auto done = std::make_shared<std::atomic<bool>>(false);
            on_core([&] { _im->load_tasks()->on_result = [done](int32_t) { *done = true; }; });
            ASSERT_TRUE(eventually([&] { return done->load(); }));
        }

        // The container's current session.
        std::shared_ptr<core::wim::im> current_im()
        {
            std::shared_ptr<core::wim::im> im;
            on_core([&] { im = std::dynamic_pointer_cast<core::wim::im>(core::g_core->find_im_by_id(0)); });
            return im;
        }

        void send(const std::string& _name, int64_t _seq, const std::function<void(core::coll_helper&)>& _fill = {})
        {
            auto factory = core_->get_factory();
            core::coll_helper params(factory->create_collection(), true);
            factory->release();
            if (_fill)
                _fill(params);
            connector_->receive_message(_name, _seq, params.get());
        }

        // Messages of that name since the test began.
        std::vector<core_testing::test_gui_connector::message> posted(const std::string& _name) const
        {
            std::vector<core_testing::test_gui_connector::message> out;
            const auto all = gui_->messages();
            for (size_t i = mark_; i < all.size(); ++i)
                if (all[i].name == _name)
                    out.push_back(all[i]);
            return out;
        }

        std::vector<std::string> posted_names() const
        {
            std::vector<std::string> out;
            const auto all = gui_->messages();
            for (size_t i = mark_; i < all.size(); ++i)
                out.push_back(all[i].name);
            return out;
        }

        bool wait_for(const std::string& _name, size_t _count = 1)
        {
            return eventually(
                [&]
                {
                    size_t n = 0;
                    const auto all = gui_->messages();
                    for (size_t i = mark_; i < all.size(); ++i)
                        n += all[i].name == _name ? 1 : 0;
                    return n >= _count;
                });
        }

        static QString idm_path(const std::string& _method) { return path_of(core::urls::url_type::glenta_idm, _method); }

        core::icore_interface* core_ = nullptr;
        core::iconnector* connector_ = nullptr;
        core_testing::test_gui_connector* gui_ = nullptr;
        size_t mark_ = 0;
        std::mutex mutex_;
        std::vector<delayed_call> delayed_;
    };
} // namespace im_testing
