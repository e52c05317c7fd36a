#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/auto_callback.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "im_fixture.h"

namespace im_testing
{
    using core::wim::im;

    template <class E> std::unique_ptr<E> make_event(const std::string& _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json.c_str());
        auto event = std::make_unique<E>();
        event->parse(doc);
        return event;
    }

    // Events handed to the session one by one, as the fetch loop does, with the codes they completed with.
    class session_events_test : public im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            session_ = make_im(61);
            on_core(
                [&]
                {
                    auto& auth = *session_->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.devid = "dev";
                    auth.aimsid = "001.2.3:4";
                });
        }

        void TearDown() override
        {
            destroy(session_);
            im_session_test::TearDown();
        }

        void set_contact_list(const std::string& _json)
        {
            on_core(
                [&]
                {
                    rapidjson::Document doc;
                    doc.Parse(_json.c_str());
                    core::wim::contactlist list;
                    list.unserialize(doc);
                    session_->get_contact_list()->update_cl(list);
                });
        }

        // Runs the handler on the core thread and waits for its one completion.
        template <class E> int32_t apply(void (im::*_handler)(E*, std::shared_ptr<core::auto_callback>), const std::string& _json)
        {
            auto event = make_event<E>(_json);
            auto codes = std::make_shared<std::vector<int32_t>>();
            auto mutex = std::make_shared<std::mutex>();
            on_core(
                [&]
                {
                    (session_.get()->*_handler)(event.get(), std::make_shared<core::auto_callback>(
                                                                 [codes, mutex](int32_t _code)
                                                                 {
                                                                     std::lock_guard lock(*mutex);
                                                                     codes->push_back(_code);
                                                                 }));
                });
            EXPECT_TRUE(eventually(
                [&]
                {
                    std::lock_guard lock(*mutex);
                    return !codes->empty();
                }));
            // whatever the handler still posts from the core thread is in before the answer
            on_core([] {});
            std::lock_guard lock(*mutex);
            EXPECT_EQ(codes->size(), 1u) << "an event completes exactly once";
            return codes->empty() ? -100 : codes->front();
        }

        std::vector<std::string> texts(const std::string& _name, const char* _key) const
        {
            std::vector<std::string> out;
            for (const auto& m : posted(_name))
                out.push_back(m.params.is_value_exist(_key) ? m.params.get_value_as_string(_key) : "<none>");
            return out;
        }

        std::shared_ptr<im> session_;
    };
} // namespace im_testing
