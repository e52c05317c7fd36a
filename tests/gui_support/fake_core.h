#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "common.shared/core_gui_settings.h"
#include "core/icore_interface.h"

namespace testing_support
{
    // An in-process core for GUI tests, built on the real message container. It records every
    // message the GUI sends, and posts scripted messages to the GUI from a thread of its own, as
    // the core does.
    class fake_core final : public core::icore_interface, public core::iconnector, public core::icore_factory
    {
    public:
        struct message
        {
            std::string name;
            int64_t seq = 0;
            bool has_collection = false;
            QJsonObject collection;
        };

        // One reference for the caller.
        fake_core();
        fake_core(const fake_core&) = delete;
        fake_core& operator=(const fake_core&) = delete;

        int32_t add_ref() override;
        int32_t release() override;

        core::iconnector* get_core_connector() override;
        core::iconnector* get_gui_connector() override;
        core::icore_factory* get_factory() override;

        void link(core::iconnector* _connector, const common::core_gui_settings& _settings) override;
        void unlink() override;
        void receive_message(std::string_view _name, int64_t _seq, core::icollection* _collection) override;

        core::icollection* create_collection() override;

        // A script: {"start": [messages], "auto_answers": [{"request": name, "answer": name,
        // "data": {...}}], "hold": [request names]}; a message is {"name": ..., "seq": n (default 0), "data": {...}} and
        // "data" may be left out for a message without a collection. "start" is played at link.
        bool load_script(const QString& _path);
        void set_start(const QJsonArray& _messages);
        // Answers every request named _request with _answer, carrying the request's number.
        void add_auto_answer(const std::string& _request, const std::string& _answer, const QJsonObject& _data = {});

        // Held answers: the requests named _request are recorded but not answered until the test
        // releases them, one request at a time and in any order, as a slow core would answer.
        void hold_answers(const std::string& _request);
        // The requests waiting for their answers, oldest first.
        std::vector<message> held() const;
        // Waits until _count requests are held; false if they do not come within _limit.
        bool wait_held(size_t _count, std::chrono::milliseconds _limit = std::chrono::seconds(20)) const;
        // Posts the auto answers of the held request numbered _seq; false when none is held.
        bool release_held(int64_t _seq);
        // Posts _answer with _data to the held request numbered _seq in place of its auto answers.
        bool answer_held(int64_t _seq, const std::string& _answer, const QJsonObject& _data);
        // Releases every held request, oldest first; returns how many there were.
        size_t release_all_held();

        // Queues a message to the GUI; the core thread delivers it.
        void post(const std::string& _name, int64_t _seq, const QJsonObject& _data);
        void post_without_collection(const std::string& _name, int64_t _seq);
        // Waits until every queued message has been handed to the GUI connector.
        void wait_posted();

        std::vector<message> received() const;
        std::vector<message> received(const std::string& _name) const;
        void clear_received();

        bool is_linked() const;
        int unlink_count() const;
        common::core_gui_settings link_settings() const;

    private:
        ~fake_core() override;

        struct outgoing
        {
            std::string name;
            int64_t seq = 0;
            bool has_collection = false;
            QJsonObject data;
        };
        void enqueue(outgoing _message);
        void run();

        std::atomic<int32_t> ref_count_{1};

        mutable std::mutex mutex_;
        std::condition_variable wake_;
        std::condition_variable idle_;
        std::deque<outgoing> queue_;
        bool delivering_ = false;
        bool stopping_ = false;
        core::iconnector* gui_ = nullptr;
        common::core_gui_settings settings_;
        int unlinks_ = 0;
        std::vector<message> received_;
        std::vector<outgoing> start_;
        std::multimap<std::string, outgoing> auto_answers_;
        struct held_request
        {
            message request;
            std::vector<outgoing> answers;
        };
        std::set<std::string> held_names_;
        std::vector<held_request> held_;
        mutable std::condition_variable held_changed_;
        bool take_held(int64_t _seq, held_request& _out);
        std::thread thread_;
    };
} // namespace testing_support
