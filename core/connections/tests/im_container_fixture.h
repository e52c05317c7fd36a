#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/im_container.h"
#include "recording_im.h"
#include "tests/support/temp_dir.h"

namespace core_testing
{
    // Builds a message's collection the way the GUI does.
    class message_builder
    {
    public:
        explicit message_builder(core::coll_helper& _c) : c_(_c) {}

        void ints64(std::string_view _name, std::initializer_list<int64_t> _values)
        {
            auto array = c_.get()->create_array();
            for (const auto v : _values)
            {
                auto value = c_.get()->create_value();
                value->set_as_int64(v);
                array->push_back(value);
                value->release();
            }
            c_.set_value_as_array(_name, array);
            array->release();
        }

        void strings(std::string_view _name, std::initializer_list<std::string_view> _values)
        {
            auto array = c_.get()->create_array();
            for (const auto v : _values)
            {
                auto value = c_.get()->create_value();
                value->set_as_string(v.data(), v.size());
                array->push_back(value);
                value->release();
            }
            c_.set_value_as_array(_name, array);
            array->release();
        }

        // An array of collections, each filled by one function.
        void collections(std::string_view _name, std::initializer_list<std::function<void(core::coll_helper&)>> _fills)
        {
            auto array = c_.get()->create_array();
            for (const auto& fill : _fills)
            {
                core::coll_helper element(c_.get()->create_collection(), true);
                fill(element);
                auto value = c_.get()->create_value();
                value->set_as_collection(element.get());
                array->push_back(value);
                value->release();
            }
            c_.set_value_as_array(_name, array);
            array->release();
        }

    private:
        core::coll_helper& c_;
    };

    using message_fill = std::function<void(core::coll_helper&, message_builder&)>;

    // A container on a fresh data folder whose sessions record their calls: the first one is
    // connected at once and is the current session. A session may only have received the calls
    // its test expected: whatever is left unverified fails the test at tear-down.
    class im_container_fixture : public ::testing::Test
    {
    protected:
        using session = recording_im;

        void SetUp() override
        {
            core::im_container::set_session_factory(
                [this](const core::im_login_id&, auto, auto) -> std::shared_ptr<core::base_im>
                {
                    auto im = std::make_shared<session>();
                    made_.push_back(im);
                    if (on_made_)
                        on_made_(*im);
                    return im;
                });
            container_ = std::make_shared<core::im_container>(nullptr, nullptr);
            if (connect_at_start_)
            {
                container_->connect();
                ASSERT_EQ(made_.size(), 1u);
            }
        }

        void TearDown() override
        {
            core::im_container::set_session_factory({});
            container_.reset();
            for (const auto& im : made_)
                im->verify();
        }

        void send(std::string_view _name, int64_t _seq, const message_fill& _fill = {})
        {
            core::coll_helper c(new core::collection(), true);
            message_builder b(c);
            if (_fill)
                _fill(c, b);
            container_->on_message_from_gui(_name, _seq, c);
        }

        // The first session made, the one connected at start.
        session& im() { return *made_.front(); }

        testing_support::temp_data_dir dir_;
        bool connect_at_start_ = true;
        // Sets the expectations of each session made after the first, before it is used.
        std::function<void(session&)> on_made_;
        std::vector<std::shared_ptr<session>> made_;
        std::shared_ptr<core::im_container> container_;
    };
} // namespace core_testing
