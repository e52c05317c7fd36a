#include <memory>
#include <string>
#include <vector>

#include "core/connections/wim/auth_parameters.h"
#include "im_fixture.h"
#include "manual_scheduler.h"

namespace
{
    using namespace im_testing;
    using namespace std::chrono_literals;

    class dlg_state_queue_test : public im_session_test
    {
    protected:
        // A signed-in session whose clock stands _since_fetch after its last completed fetch.
        std::shared_ptr<core::wim::im> make_session(int32_t _id, core::tools::ticks _since_fetch)
        {
            auto session = make_im(_id);
            on_core(
                [&]
                {
                    auto& auth = *session->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.devid = "dev";
                    auth.aimsid = "001.2.3:4";
                    clock_->set_now(session->get_last_fetch_time() + _since_fetch);
                    session->set_scheduler(clock_);
                });
            return session;
        }

        void queue(const std::shared_ptr<core::wim::im>& _session, const std::vector<std::string>& _contacts)
        {
            on_core(
                [&]
                {
                    for (const auto& contact : _contacts)
                    {
                        core::coll_helper coll(core::g_core->create_collection(), true);
                        coll.set_value_as_string("contact", contact);
                        _session->queue_dlg_state_for_gui(contact, coll);
                    }
                });
        }

        void tick(std::chrono::milliseconds _step)
        {
            clock_->advance(_step);
            on_core([&] { clock_->run_due(); });
        }

        // Each "dlg_states" message as the list of its contacts.
        std::vector<std::vector<std::string>> batches() const
        {
            std::vector<std::vector<std::string>> out;
            for (const auto& m : posted("dlg_states"))
            {
                std::vector<std::string> contacts;
                auto* array = m.params.get_value_as_array("dlg_states");
                for (int32_t i = 0; array && i < array->size(); ++i)
                    contacts.push_back(core::coll_helper(array->get_at(i)->get_as_collection(), false).get_value_as_string("contact"));
                out.push_back(contacts);
            }
            return out;
        }

        std::shared_ptr<manual_scheduler> clock_ = std::make_shared<manual_scheduler>();
    };

    using batches_t = std::vector<std::vector<std::string>>;

    TEST_F(dlg_state_queue_test, with_a_recent_fetch_each_state_leaves_at_once_on_its_own)
    {
        auto session = make_session(90, 10s);
        queue(session, {"a", "b", "a"});
        EXPECT_EQ(batches(), (batches_t{{"a"}, {"b"}, {"a"}}));
        EXPECT_TRUE(clock_->timers().empty());
        destroy(session);
    }

    TEST_F(dlg_state_queue_test, a_backlog_leaves_in_100_ms_batches_for_60_seconds)
    {
        auto session = make_session(91, 181s);
        queue(session, {"1", "2", "3", "4", "5"});
        EXPECT_TRUE(batches().empty());
        EXPECT_EQ(clock_->periods(), std::vector<std::chrono::milliseconds>{100ms});

        tick(100ms);
        EXPECT_EQ(batches(), (batches_t{{"1", "2", "3", "4", "5"}}));

        // an empty queue at a tick posts nothing
        tick(100ms);
        EXPECT_EQ(batches().size(), 1u);

        // still collecting at 60 s; the first tick after that ends the batch mode
        clock_->advance(59'800ms);
        on_core([&] { clock_->run_due(); });
        EXPECT_FALSE(clock_->timers().empty());
        tick(100ms);
        EXPECT_TRUE(clock_->timers().empty());

        // the next state decides again: still no fetch, so a new batch begins
        queue(session, {"6"});
        EXPECT_EQ(batches().size(), 1u);
        tick(100ms);
        EXPECT_EQ(batches().back(), std::vector<std::string>{"6"});
        destroy(session);
    }

    TEST_F(dlg_state_queue_test, held_back_messages_follow_the_states_of_their_flush)
    {
        auto session = make_session(92, 181s);
        on_core(
            [&]
            {
                core::coll_helper coll(core::g_core->create_collection(), true);
                coll.set_value_as_string("contact", "m");
                session->post_behind_dlg_states("mentions/me/received", 0, coll);
            });
        queue(session, {"a"});
        EXPECT_TRUE(posted_names().empty());
        tick(100ms);
        EXPECT_EQ(posted_names(), (std::vector<std::string>{"dlg_states", "mentions/me/received"}));
        destroy(session);
    }
} // namespace
