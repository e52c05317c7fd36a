#include <map>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "common.shared/config/config.h"
#include "core/archive/storage.h"
#include "core/async_task.h"
#include "core/connections/wim/active_dialogs.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/contacts_cache.h"
#include "core/tools/binary_stream.h"
#include "im_fixture.h"

namespace
{
    namespace fs = std::filesystem;
    using namespace im_testing;
    using core::wim::im;

    // What the GUI saw of one dialog state.
    struct seen_state
    {
        std::string my_aimid;
        bool is_chat = false;
        std::optional<int64_t> pinned_time;
        bool has_message = false;
        bool serialize_message = false;
    };

    class im_dlg_state_test : public im_session_test
    {
    protected:
        void TearDown() override
        {
            config::reset_external_configuration();
            im_session_test::TearDown();
        }

        void sign_in(const std::shared_ptr<im>& _im)
        {
            on_core(
                [&]
                {
                    auto& auth = *_im->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.devid = "dev";
                    auth.aimsid = "001.2.3:4";
                });
        }

        // Every dialog state posted so far, by contact.
        std::map<std::string, seen_state> states() const
        {
            std::map<std::string, seen_state> out;
            for (const auto& m : posted("dlg_states"))
            {
                auto* array = m.params.get_value_as_array("dlg_states");
                for (int32_t i = 0; array && i < array->size(); ++i)
                {
                    core::coll_helper state(array->get_at(i)->get_as_collection(), false);
                    seen_state s;
                    if (state.is_value_exist("my_aimid"))
                        s.my_aimid = state.get_value_as_string("my_aimid");
                    s.is_chat = state.get_value_as_bool("is_chat");
                    if (state.is_value_exist("pinned_time"))
                        s.pinned_time = state.get_value_as_int64("pinned_time");
                    s.has_message = state.is_value_exist("message");
                    s.serialize_message = state.get_value_as_bool("serialize_message");
                    out[state.get_value_as_string("contact")] = s;
                }
            }
            return out;
        }

        bool wait_for_state(const std::string& _contact)
        {
            return eventually([&] { return states().count(_contact) != 0; });
        }

        bool in_active_dialogs(const std::shared_ptr<im>& _im, const std::string& _contact)
        {
            bool found = false;
            on_core([&] { found = _im->get_active_dialogs()->contains(_contact); });
            return found;
        }
    };

    TEST_F(im_dlg_state_test, a_posted_state_names_its_contact_and_a_favourites_pin_time)
    {
        auto session = make_im(60);
        sign_in(session);
        on_core(
            [&]
            {
                core::wim::cached_contacts favorites(2);
                favorites[0].aimid = "100@chat.hollis";
                favorites[0].time = 77;
                favorites[1].aimid = "carol@corp.org";
                session->get_favorites()->set_contacts(std::move(favorites));
            });

        struct
        {
            std::string contact;
            bool is_chat;
            std::optional<int64_t> pinned_time;
        } const cases[] = {
            {"100@chat.hollis", true, 77},
            {"carol@corp.org", false, -1}, // a favourite without a pin time
            {"bob@corp.org", false, std::nullopt},
        };

        std::vector<int32_t> results;
        on_core(
            [&]
            {
                for (const auto& c : cases)
                    session->post_dlg_state_to_gui(c.contact, false, true, false)->on_result = [&results](int32_t _r)
                    { results.push_back(_r); };
            });
        for (const auto& c : cases)
            ASSERT_TRUE(wait_for_state(c.contact)) << c.contact;

        const auto seen = states();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.contact);
            const auto& s = seen.at(c.contact);
            EXPECT_EQ(s.my_aimid, "me@corp.org");
            EXPECT_EQ(s.is_chat, c.is_chat);
            EXPECT_EQ(s.pinned_time, c.pinned_time);
            EXPECT_TRUE(s.has_message);
            EXPECT_TRUE(s.serialize_message);
            EXPECT_FALSE(in_active_dialogs(session, c.contact)) << "the first flag was off";
        }
        on_core([&] { EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0})); });
        destroy(session);
    }

    TEST_F(im_dlg_state_test, a_signed_out_session_drops_its_queued_states)
    {
        auto session = make_im(61);
        bool done = false;
        on_core([&] { session->post_dlg_state_to_gui("bob@corp.org", true, true, false)->on_result = [&done](int32_t) { done = true; }; });
        ASSERT_TRUE(eventually(
            [&]
            {
                bool seen = false;
                on_core([&] { seen = done; });
                return seen;
            }));
        // a few batch periods
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        EXPECT_TRUE(posted("dlg_states").empty());
        EXPECT_TRUE(in_active_dialogs(session, "bob@corp.org"));
        destroy(session);
    }

    // Loading three favourites shows them as pinned chats unless pinning is the GUI's own feature.
    TEST_F(im_dlg_state_test, loaded_favourites_post_their_states_only_without_chat_pinning)
    {
        const std::vector<std::string> favorites = {"1@chat.hollis", "ann@corp.org", "ben@corp.org"};
        for (const bool pinning : {false, true})
        {
            SCOPED_TRACE(pinning ? "pin-chats-enabled" : "no chat pinning");
            auto overrides = std::make_shared<config::external_configuration>();
            overrides->feature_overrides = {{config::features::pin_chats_enabled, pinning}};
            config::set_external_configuration(overrides, false);

            mark_ = gui_->messages().size();
            auto session = make_im(pinning ? 63 : 62);
            sign_in(session);
            fs::path data;
            on_core([&] { data = session->get_im_data_path(); });
            core::tools::binary_stream file;
            file.write(std::string_view(R"({"favorites":[{"aimId":"1@chat.hollis"},{"aimId":"ann@corp.org"},{"aimId":"ben@corp.org"}]})"));
            ASSERT_TRUE(core::archive::storage::save_to_file(data / "favorites/cache2", file,
                                                             core::archive::encryption_mode::master_key_if_enabled, {}));

            int32_t loaded = -2;
            on_core([&] { session->load_favorites()->on_result = [&loaded](int32_t _r) { loaded = _r; }; });
            ASSERT_TRUE(eventually(
                [&]
                {
                    int32_t r = -2;
                    on_core([&] { r = loaded; });
                    return r != -2;
                }));
            ASSERT_EQ(loaded, 0);
            // a state posted behind the load shows that whatever the load asked for has arrived
            on_core([&] { session->post_dlg_state_to_gui("sentinel@corp.org", false, false, false); });
            ASSERT_TRUE(wait_for_state("sentinel@corp.org"));

            const auto seen = states();
            for (const auto& contact : favorites)
            {
                SCOPED_TRACE(contact);
                EXPECT_EQ(seen.count(contact), pinning ? 0u : 1u);
                EXPECT_EQ(in_active_dialogs(session, contact), !pinning);
                if (!pinning)
                {
                    EXPECT_TRUE(seen.at(contact).serialize_message);
                    EXPECT_EQ(seen.at(contact).pinned_time, -1);
                }
            }
            destroy(session);
            config::reset_external_configuration();
        }
    }
} // namespace
