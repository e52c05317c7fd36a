#include "tests/gui_support/fake_core.h"

#include <algorithm>

#include <QFile>
#include <QJsonDocument>

#include "common.shared/core_gui_settings.h"
#include "core/collection.h"
#include "tests/gui_support/collection_json.h"

namespace testing_support
{
    namespace
    {
        // A scripted message of the form {"name", "seq", "data"}.
        bool readScripted(const QJsonValue& _value, std::string& _name, int64_t& _seq, bool& _hasData, QJsonObject& _data)
        {
            const auto o = _value.toObject();
            _name = o.value(QLatin1String("name")).toString().toStdString();
            _seq = int64_t(o.value(QLatin1String("seq")).toDouble(0));
            _hasData = o.contains(QLatin1String("data"));
            _data = o.value(QLatin1String("data")).toObject();
            return !_name.empty();
        }
    } // namespace

    fake_core::fake_core() : thread_([this] { run(); }) {}

    fake_core::~fake_core()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (gui_)
            gui_->release();
    }

    int32_t fake_core::add_ref()
    {
        return ref_count_.fetch_add(1) + 1;
    }

    int32_t fake_core::release()
    {
        const auto count = ref_count_.fetch_sub(1) - 1;
        if (count == 0)
            delete this;
        return count;
    }

    core::iconnector* fake_core::get_core_connector()
    {
        add_ref();
        return this;
    }

    core::iconnector* fake_core::get_gui_connector()
    {
        std::lock_guard lock(mutex_);
        if (gui_)
            gui_->add_ref();
        return gui_;
    }

    core::icore_factory* fake_core::get_factory()
    {
        add_ref();
        return this;
    }

    void fake_core::link(core::iconnector* _connector, const common::core_gui_settings& _settings)
    {
        std::vector<outgoing> start;
        {
            std::lock_guard lock(mutex_);
            if (gui_)
                gui_->release();
            gui_ = _connector;
            if (gui_)
                gui_->add_ref();
            settings_ = _settings;
            start = start_;
        }
        for (auto& m : start)
            enqueue(std::move(m));
    }

    void fake_core::unlink()
    {
        wait_posted();
        std::lock_guard lock(mutex_);
        ++unlinks_;
        if (gui_)
            gui_->release();
        gui_ = nullptr;
    }

    void fake_core::receive_message(std::string_view _name, int64_t _seq, core::icollection* _collection)
    {
        message m;
        m.name = std::string(_name);
        m.seq = _seq;
        m.has_collection = _collection != nullptr;
        if (_collection)
            m.collection = collection_to_json(_collection);
        std::vector<outgoing> answers;
        {
            std::lock_guard lock(mutex_);
            received_.push_back(m);
            const auto range = auto_answers_.equal_range(m.name);
            for (auto it = range.first; it != range.second; ++it)
            {
                auto a = it->second;
                a.seq = _seq;
                answers.push_back(std::move(a));
            }
            if (held_names_.count(m.name))
            {
                held_.push_back({std::move(m), std::move(answers)});
                held_changed_.notify_all();
                return;
            }
        }
        for (auto& a : answers)
            enqueue(std::move(a));
    }

    core::icollection* fake_core::create_collection()
    {
        return new core::collection();
    }

    bool fake_core::load_script(const QString& _path)
    {
        QFile f(_path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QJsonParseError error;
        const auto doc = QJsonDocument::fromJson(f.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return false;
        const auto root = doc.object();
        set_start(root.value(QLatin1String("start")).toArray());
        for (const auto& name : root.value(QLatin1String("hold")).toArray())
            hold_answers(name.toString().toStdString());
        for (const auto& a : root.value(QLatin1String("auto_answers")).toArray())
        {
            const auto o = a.toObject();
            add_auto_answer(o.value(QLatin1String("request")).toString().toStdString(),
                            o.value(QLatin1String("answer")).toString().toStdString(), o.value(QLatin1String("data")).toObject());
        }
        return true;
    }

    void fake_core::set_start(const QJsonArray& _messages)
    {
        std::vector<outgoing> start;
        for (const auto& v : _messages)
        {
            outgoing m;
            if (readScripted(v, m.name, m.seq, m.has_collection, m.data))
                start.push_back(std::move(m));
        }
        std::lock_guard lock(mutex_);
        start_ = std::move(start);
    }

    void fake_core::add_auto_answer(const std::string& _request, const std::string& _answer, const QJsonObject& _data)
    {
        std::lock_guard lock(mutex_);
        auto_answers_.emplace(_request, outgoing{_answer, 0, true, _data});
    }

    void fake_core::hold_answers(const std::string& _request)
    {
        std::lock_guard lock(mutex_);
        held_names_.insert(_request);
    }

    std::vector<fake_core::message> fake_core::held() const
    {
        std::lock_guard lock(mutex_);
        std::vector<message> result;
        for (const auto& h : held_)
            result.push_back(h.request);
        return result;
    }

    bool fake_core::wait_held(size_t _count, std::chrono::milliseconds _limit) const
    {
        std::unique_lock lock(mutex_);
        return held_changed_.wait_for(lock, _limit, [this, _count] { return held_.size() >= _count; });
    }

    bool fake_core::take_held(int64_t _seq, held_request& _out)
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(held_.begin(), held_.end(), [_seq](const held_request& _h) { return _h.request.seq == _seq; });
        if (it == held_.end())
            return false;
        _out = std::move(*it);
        held_.erase(it);
        return true;
    }

    bool fake_core::release_held(int64_t _seq)
    {
        held_request h;
        if (!take_held(_seq, h))
            return false;
        for (auto& a : h.answers)
            enqueue(std::move(a));
        return true;
    }

    bool fake_core::answer_held(int64_t _seq, const std::string& _answer, const QJsonObject& _data)
    {
        held_request h;
        if (!take_held(_seq, h))
            return false;
        enqueue(outgoing{_answer, _seq, true, _data});
        return true;
    }

    size_t fake_core::release_all_held()
    {
        std::vector<held_request> all;
        {
            std::lock_guard lock(mutex_);
            all.swap(held_);
        }
        for (auto& h : all)
        {
            for (auto& a : h.answers)
                enqueue(std::move(a));
        }
        return all.size();
    }

    void fake_core::post(const std::string& _name, int64_t _seq, const QJsonObject& _data)
    {
        enqueue(outgoing{_name, _seq, true, _data});
    }

    void fake_core::post_without_collection(const std::string& _name, int64_t _seq)
    {
        enqueue(outgoing{_name, _seq, false, {}});
    }

    void fake_core::enqueue(outgoing _message)
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(_message));
        }
        wake_.notify_all();
    }

    void fake_core::wait_posted()
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !delivering_; });
    }

    void fake_core::run()
    {
        std::unique_lock lock(mutex_);
        for (;;)
        {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            auto m = std::move(queue_.front());
            queue_.pop_front();
            auto gui = gui_;
            if (gui)
                gui->add_ref();
            delivering_ = true;
            lock.unlock();
            if (gui)
            {
                core::icollection* c = m.has_collection ? collection_from_json(m.data) : nullptr;
                gui->receive_message(m.name, m.seq, c);
                if (c)
                    c->release();
                gui->release();
            }
            lock.lock();
            delivering_ = false;
            if (queue_.empty())
                idle_.notify_all();
        }
    }

    std::vector<fake_core::message> fake_core::received() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

    std::vector<fake_core::message> fake_core::received(const std::string& _name) const
    {
        std::lock_guard lock(mutex_);
        std::vector<message> result;
        for (const auto& m : received_)
        {
            if (m.name == _name)
                result.push_back(m);
        }
        return result;
    }

    void fake_core::clear_received()
    {
        std::lock_guard lock(mutex_);
        received_.clear();
    }

    bool fake_core::is_linked() const
    {
        std::lock_guard lock(mutex_);
        return gui_ != nullptr;
    }

    int fake_core::unlink_count() const
    {
        std::lock_guard lock(mutex_);
        return unlinks_;
    }

    common::core_gui_settings fake_core::link_settings() const
    {
        std::lock_guard lock(mutex_);
        return settings_;
    }
} // namespace testing_support
