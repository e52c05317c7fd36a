#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/coll_helper.h"
#include "core/icore_interface.h"

namespace core_testing
{
    // The GUI's side of the boundary as tests see it: records every message the core posts.
    class test_gui_connector : public core::iconnector
    {
    public:
        struct message
        {
            std::string name;
            int64_t seq = 0;
            core::coll_helper params{nullptr, false};
            std::thread::id thread;
        };

        int32_t add_ref() override { return ++count_; }
        int32_t release() override
        {
            const int32_t n = --count_;
            if (n == 0)
                delete this;
            return n;
        }

        void link(core::iconnector*, const common::core_gui_settings&) override {}
        void unlink() override {}

        void receive_message(std::string_view _name, int64_t _seq, core::icollection* _collection) override
        {
            if (_collection)
                _collection->add_ref();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                messages_.push_back({std::string(_name), _seq, core::coll_helper(_collection, true), std::this_thread::get_id()});
            }
            condition_.notify_all();
        }

        std::vector<message> messages() const
        {
            std::lock_guard<std::mutex> lock(mutex_);
            return messages_;
        }

        bool wait_for(size_t _count, std::chrono::milliseconds _patience = std::chrono::seconds(20)) const
        {
            std::unique_lock<std::mutex> lock(mutex_);
            return condition_.wait_for(lock, _patience, [&] { return messages_.size() >= _count; });
        }

        int32_t references() const { return count_; }

    private:
        ~test_gui_connector() override = default;

        std::atomic<int32_t> count_{1};
        mutable std::mutex mutex_;
        mutable std::condition_variable condition_;
        std::vector<message> messages_;
    };
} // namespace core_testing
