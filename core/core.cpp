#include "core.h"
#include "features.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <future>
#include <thread>
#include <utility>

#include <QDir>
#include <QRegularExpression>
#include <QtGlobal>

#include "async_task.h"
#include "coll_helper.h"
#include "common.shared/message_processing/link_finder.h"
#include "common.shared/utils/paths.h"
#include "common.shared/utils/system_utils.h"
#include "common.shared/versioninfo.h"
#include "configuration/app_config.h"
#include "connections/im_container.h"
#include "core_thread_runner.h"
#include "crash_sender.h"
#include "icore_interface.h"
#include "libquorix/src/quorix.h"
#include "log_replace_functor.h"
#include "message_log.h"
#include "main_thread.h"
#include "memory_stats/memory_stats_collector.h"
#include "network/network_change_notifier.h"
#include "profiling/profiler.h"
#include "scheduler.h"
#include "statistics.h"
#include "stats/crashfreemetrics.h"
#include "stats/graphitesender.h"
#include "tools/binary_stream.h"
#include "updates_manager.h"
#include "voip/voip_manager.h"
#include "zstd_helper.h"

namespace core
{
    std::unique_ptr<core_dispatcher> g_core;

    namespace
    {
        // One reference to a collection that moves with a task and is given back if the task is
        // dropped unrun.
        class collection_ref
        {
        public:
            explicit collection_ref(icollection* _collection) : collection_(_collection) {}
            collection_ref(const collection_ref& _other) : collection_(_other.collection_)
            {
                if (collection_)
                    collection_->add_ref();
            }
            collection_ref(collection_ref&& _other) noexcept : collection_(std::exchange(_other.collection_, nullptr)) {}
            collection_ref& operator=(const collection_ref&) = delete;
            collection_ref& operator=(collection_ref&&) = delete;
            ~collection_ref()
            {
                if (collection_)
                    collection_->release();
            }

            icollection* take() { return std::exchange(collection_, nullptr); }

        private:
            icollection* collection_;
        };

        // Numbers in the log are read whatever their integer width, so a detail never shows 0 just
        // because its sender chose the other width.
        int64_t number_of(const ivalue* _value)
        {
            if (!_value)
                return 0;
            if (const auto n = _value->get_as_int64())
                return n;
            return _value->get_as_int();
        }

        QString text_of(const ivalue* _value)
        {
            return _value ? QString::fromUtf8(_value->get_as_string()) : QString();
        }

        const ivalue* value_of(const coll_helper& _c, std::string_view _name)
        {
            return _c.get() ? _c.get()->get_value(_name) : nullptr;
        }

        int64_t number_of(const coll_helper& _c, std::string_view _name)
        {
            return number_of(value_of(_c, _name));
        }

        QString text_of(const coll_helper& _c, std::string_view _name)
        {
            return text_of(value_of(_c, _name));
        }

        const iarray* array_of(const coll_helper& _c, std::string_view _name)
        {
            const auto v = value_of(_c, _name);
            return v ? v->get_as_array() : nullptr;
        }

        int32_t size_of(const iarray* _array)
        {
            return _array ? _array->size() : 0;
        }

        coll_helper element_collection(const iarray* _array, int32_t _index)
        {
            const auto v = _array->get_at(_index);
            return coll_helper(v ? v->get_as_collection() : nullptr, false);
        }

        QString yes_no(bool _value)
        {
            return _value ? QStringLiteral("yes") : QStringLiteral("no");
        }

        void append_message_summary(QString& _line, const coll_helper& _c)
        {
            if (const auto error = number_of(_c, "error"))
                _line += QStringLiteral(" [%1]").arg(error);

            for (const std::string_view key : {"contact", "aimid", "aimId", "sn", "id", "stamp", "chat_id"})
            {
                if (_c.is_value_exist(key))
                {
                    _line += QStringLiteral(" <%1>").arg(text_of(_c, key));
                    break;
                }
            }

            if (const auto msgid = number_of(_c, "msgid"))
                _line += QStringLiteral(" %1").arg(msgid);

            if (_c.is_value_exist("contacts"))
            {
                _line += QLatin1Char(' ');
                const auto contacts = array_of(_c, "contacts");
                for (int32_t i = 0; i < size_of(contacts); ++i)
                    _line += QStringLiteral("%1; ").arg(text_of(contacts->get_at(i)));
            }
        }

        void append_progress(QString& _line, const coll_helper& _c, std::string_view _total_key, std::string_view _done_key)
        {
            if (!_c.is_value_exist(_total_key) || !_c.is_value_exist(_done_key))
                return;
            const int64_t total = number_of(_c, _total_key);
            const int64_t done = number_of(_c, _done_key);
            if (total <= 0)
            {
                _line += QStringLiteral(" Incorrect file size %1\n").arg(total);
                return;
            }
            // wide enough that no transfer size overflows the product
            const auto percent = static_cast<int64_t>(static_cast<__int128>(done) * 100 / total);
            _line += QStringLiteral(" %1 %% (%2/%3)").arg(QString::number(percent), QString::number(done), QString::number(total));
        }

        void append_labelled(QString& _line, const coll_helper& _c, const QString& _label, std::string_view _key)
        {
            if (_c.is_value_exist(_key))
                _line += QStringLiteral("%1 %2\n").arg(_label, text_of(_c, _key));
        }

        void append_download_details(QString& _line, const coll_helper& _c)
        {
            append_progress(_line, _c, "bytes_total", "bytes_transferred");
            append_progress(_line, _c, "file_size", "bytes_transfer");

            const auto options = configuration::get_app_config();
            if (options && options->is_full_log_enabled())
            {
                append_labelled(_line, _c, QStringLiteral("URL: "), "url");
                append_labelled(_line, _c, QStringLiteral("File URL: "), "file_url");
                append_labelled(_line, _c, QStringLiteral("Preview URL: "), "full_preview_uri");
            }
            for (const std::string_view key : {"local", "local_path", "file_name"})
                append_labelled(_line, _c, QStringLiteral("Path: "), key);
        }

        void append_voip_signal_details(QString& _line, const coll_helper& _c)
        {
            if (!_c.is_value_exist("sig_type"))
                return;
            _line += QStringLiteral("type: %1").arg(text_of(_c, "sig_type"));
            if (_c.is_value_exist("contact"))
                _line += QStringLiteral("; contact: %1").arg(text_of(_c, "contact"));
            if (_c.is_value_exist("param"))
                _line += QStringLiteral("; param: %1").arg(_c.get_value_as_bool("param") ? 1 : 0);
            if (_c.is_value_exist("string"))
                _line += QStringLiteral("; param: %1").arg(text_of(_c, "string"));
        }

        void append_server_ids_details(QString& _line, const coll_helper& _c)
        {
            const auto ids = array_of(_c, "ids");
            const int32_t n = size_of(ids);
            if (n <= 0)
                return;
            _line +=
                QStringLiteral("ids size: %1;first id: %2; last id: %3;")
                    .arg(QString::number(n), QString::number(number_of(ids->get_at(0))), QString::number(number_of(ids->get_at(n - 1))));
        }

        void append_messages_details(QString& _line, const coll_helper& _c, bool _with_internal_ids)
        {
            const auto messages = array_of(_c, "messages");
            const int32_t n = size_of(messages);
            if (n > 0)
            {
                _line += QStringLiteral("messages' size: %1 ids: ").arg(n);
                for (int32_t i = 0; i < n; ++i)
                {
                    const auto message = element_collection(messages, i);
                    if (message.is_value_exist("id"))
                        _line += QString::number(number_of(message, "id"));
                    if (_with_internal_ids && message.is_value_exist("internal_id"))
                        _line += QStringLiteral(" -> %1").arg(text_of(message, "internal_id"));
                    _line += QStringLiteral("; ");
                }
            }

            const auto intro = array_of(_c, "intro_messages");
            const int32_t m = size_of(intro);
            if (m > 0)
            {
                _line += QStringLiteral("intro messages' size: %1 ids: ").arg(m);
                for (int32_t i = 0; i < m; ++i)
                {
                    const auto message = element_collection(intro, i);
                    if (message.is_value_exist("id"))
                        _line += QStringLiteral("%1; ").arg(number_of(message, "id"));
                }
            }
        }

        void append_dlg_states_details(QString& _line, const coll_helper& _c)
        {
            const auto states = array_of(_c, "dlg_states");
            const int32_t n = size_of(states);
            _line += QStringLiteral(" contacts count: %1; ").arg(n);
            for (int32_t i = 0; i < n; ++i)
            {
                const auto state = element_collection(states, i);
                _line += QStringLiteral("%1: unreads %2, last_read_id %3; ")
                             .arg(text_of(state, "contact"), QString::number(number_of(state, "unreads")),
                                  QString::number(number_of(state, "yours_last_read")));
            }
        }

        void append_search_results_details(QString& _line, const coll_helper& _c)
        {
            const auto results = array_of(_c, "results");
            const int32_t n = size_of(results);
            _line += QStringLiteral(" count: %1; ").arg(n);
            for (int32_t i = 0; i < n; ++i)
                _line += QStringLiteral("%1; ").arg(text_of(element_collection(results, i), "contact"));
        }

        void append_message_details(QString& _line, std::string_view _name, const coll_helper& _c)
        {
            if (_name == "image/download/progress" || _name == "files/download/progress" || _name == "image/download/result" ||
                _name == "files/download/result" || _name == "files/preview_size/result")
            {
                append_download_details(_line, _c);
            }
            else if (_name == "voip_signal")
            {
                append_voip_signal_details(_line, _c);
            }
            else if (_name == "messages/received/server")
            {
                append_server_ids_details(_line, _c);
            }
            else if (_name == "archive/messages/pending")
            {
                append_messages_details(_line, _c, true);
            }
            else if (_name == "archive/messages/get/result" || _name == "archive/buddies/get/result" ||
                     _name == "messages/received/dlg_state" || _name == "messages/received/init" ||
                     _name == "messages/received/message_status")
            {
                append_messages_details(_line, _c, false);
            }
            else if (_name == "dlg_states")
            {
                append_dlg_states_details(_line, _c);
            }
            else if (_name == "connection/state")
            {
                _line += QStringLiteral("%1;").arg(text_of(_c, "state"));
            }
            else if (_name == "contacts/search/local/result")
            {
                append_search_results_details(_line, _c);
            }
            else if (_name == "core/logins")
            {
                _line +=
                    QStringLiteral(" login: %1; has_valid_login: %2; locked: %3;")
                        .arg(text_of(_c, "login"), yes_no(_c.get_value_as_bool("has_valid_login")), yes_no(_c.get_value_as_bool("locked")));
            }
            else if (_name == "need_login")
            {
                if (_c.is_value_exist("is_auth_error"))
                    _line += QStringLiteral("is_auth_error: %1;").arg(yes_no(_c.get_value_as_bool("is_auth_error")));
            }
        }

        QString core_to_gui_log_line(std::string_view _name, int64_t _seq, icollection* _collection)
        {
            QString line = QStringLiteral("CORE->GUI: Req=%1 message=%2")
                               .arg(QString::number(_seq), QString::fromUtf8(_name.data(), int(_name.size())));
            if (_collection)
            {
                const coll_helper c(_collection, false);
                append_message_summary(line, c);
                append_message_details(line, _name, c);
            }
            return line;
        }

        GraphiteEvent toGraphiteEvent(CrashfreeEvent _event)
        {
            switch (_event)
            {
            case CrashfreeEvent::Crashed:
                return GraphiteEvent::Crashed;
            case CrashfreeEvent::UserStarted:
                return GraphiteEvent::CrashfreeUserStarted;
            case CrashfreeEvent::SessionStarted:
                return GraphiteEvent::CrashfreeSessionStarted;
            }
            qFatal("unexpected crashfree event");
            return GraphiteEvent::Crashed;
        }

        QStringList crashfree_event_tags()
        {
            static const QStringList tags = {common::utils::get_os_product_name(), QString::fromStdString(VersionInfo().toString())};
            return tags;
        }
    } // namespace

    void append_message_log_summary(QString& _line, const coll_helper& _c)
    {
        append_message_summary(_line, _c);
    }

    core_dispatcher::core_dispatcher() : encryption_enabled_(features::encryption_enabled())
    {
        profiler::set_enabled(false);
    }

    core_dispatcher::~core_dispatcher()
    {
        bool linked = false;
        {
            std::shared_lock<std::shared_mutex> lock(link_mutex_);
            linked = core_thread_ || gui_connector_ || core_factory_;
        }
        if (linked)
        {
            qWarning("core dispatcher destroyed while linked");
            unlink();
        }
        profiler::flush_logs();
        // the members go in reverse order of declaration; the stop has emptied most of them
    }

    void core_dispatcher::link(icore_interface* _core, const common::core_gui_settings& _settings)
    {
        if (!_core)
            return;
        {
            std::shared_lock<std::shared_mutex> lock(link_mutex_);
            if (core_thread_)
            {
                qWarning("core is already linked");
                return;
            }
        }

        iconnector* gui_connector = _core->get_gui_connector();
        icore_factory* factory = _core->get_factory();

        std::unique_ptr<main_thread> thread;
        try
        {
            thread = std::make_unique<main_thread>();
        }
        catch (const std::exception& _e)
        {
            qCritical("core thread cannot be started: %s", _e.what());
            if (gui_connector)
                gui_connector->release();
            if (factory)
                factory->release();
            return;
        }

        {
            std::unique_lock<std::shared_mutex> lock(link_mutex_);
            gui_connector_ = gui_connector;
            core_factory_ = factory;
            core_thread_ = std::move(thread);
        }
        // timers and background completions reach the core thread through the dispatcher
        set_core_thread_runner([this](core_thread_function _function) { run_in_core_thread(std::move(_function)); });

        configuration::load_app_config(QDir::toNativeSeparators(common::utils::getProductDataPath() + QStringLiteral("/app.ini")));

        run_in_core_thread([this, settings = _settings]() { start(settings); });
    }

    void core_dispatcher::unlink()
    {
        main_thread* thread = nullptr;
        {
            std::shared_lock<std::shared_mutex> lock(link_mutex_);
            thread = core_thread_.get();
        }

        if (thread)
        {
            if (std::this_thread::get_id() == thread->get_core_thread_id())
            {
                qCritical("unlink called on the core thread: ignored");
                return;
            }

            // The promise is kept when the stop has run, and also if its task were dropped unrun.
            struct signal_when_gone
            {
                std::promise<void> done;
                ~signal_when_gone() { done.set_value(); }
            };
            auto signal = std::make_shared<signal_when_gone>();
            auto stopped = signal->done.get_future();
            thread->execute_core_context([this, signal = std::move(signal)]() { stop(); });
            stopped.wait();

            set_core_thread_runner({});
            std::unique_ptr<main_thread> ending;
            {
                std::unique_lock<std::shared_mutex> lock(link_mutex_);
                ending = std::move(core_thread_);
            }
            // runs what is still queued, then joins the thread
            ending.reset();
        }

        iconnector* gui_connector = nullptr;
        icore_factory* factory = nullptr;
        {
            std::unique_lock<std::shared_mutex> lock(link_mutex_);
            gui_connector = std::exchange(gui_connector_, nullptr);
            factory = std::exchange(core_factory_, nullptr);
        }
        if (gui_connector)
            gui_connector->release();
        if (factory)
            factory->release();
    }

    void core_dispatcher::receive_message_from_gui(std::string_view _name, int64_t _seq, icollection* _collection)
    {
        if (_collection)
            _collection->add_ref();
        collection_ref params(_collection);
        if (_name.empty())
            return;

        std::shared_lock<std::shared_mutex> lock(link_mutex_);
        if (!core_thread_)
            return;
        core_thread_->execute_core_context(
            [this, name = std::string(_name), _seq, params = std::move(params)]() mutable
            {
                const coll_helper helper(params.take(), true);
                on_message_from_gui(name, _seq, helper);
            });
    }

    void core_dispatcher::post_message_to_gui(std::string_view _name, int64_t _seq, icollection* _collection)
    {
        const QString line = core_to_gui_log_line(_name, _seq, _collection).simplified();
        qInfo("%s", line.toUtf8().constData());

        iconnector* gui_connector = nullptr;
        {
            std::shared_lock<std::shared_mutex> lock(link_mutex_);
            gui_connector = gui_connector_;
            if (gui_connector)
                gui_connector->add_ref();
        }
        if (!gui_connector)
            return;
        gui_connector->receive_message(_name, _seq, _collection);
        gui_connector->release();
    }

    void core_dispatcher::run_in_core_thread(std::function<void()> _function)
    {
        {
            std::shared_lock<std::shared_mutex> lock(link_mutex_);
            if (core_thread_)
            {
                core_thread_->execute_core_context(std::move(_function));
                return;
            }
        }
        // dropped: whatever it holds goes here, outside the lock
    }

    std::shared_ptr<async_task_handlers> core_dispatcher::run_async_function(std::function<int32_t()> _work)
    {
        // queued under the lock, so that the stop cannot destroy the executer meanwhile
        std::lock_guard<std::mutex> lock(async_executer_mutex_);
        if (!async_executer_)
            return std::make_shared<async_task_handlers>();
        return async_executer_->run_async_function(std::move(_work));
    }

    int32_t core_dispatcher::add_timer(std::function<void()> _function, int64_t _interval_ms)
    {
        std::lock_guard<std::mutex> lock(scheduler_mutex_);
        return scheduler_ ? scheduler_->add_timer(std::move(_function), _interval_ms) : 0;
    }

    int32_t core_dispatcher::add_single_shot_timer(std::function<void()> _function, int64_t _interval_ms)
    {
        std::lock_guard<std::mutex> lock(scheduler_mutex_);
        return scheduler_ ? scheduler_->add_single_shot_timer(std::move(_function), _interval_ms) : 0;
    }

    void core_dispatcher::stop_timer(int32_t _timer_id)
    {
        std::lock_guard<std::mutex> lock(scheduler_mutex_);
        if (scheduler_)
            scheduler_->stop_timer(_timer_id);
    }

    icollection* core_dispatcher::create_collection()
    {
        icore_factory* factory = nullptr;
        {
            std::shared_lock<std::shared_mutex> lock(link_mutex_);
            factory = core_factory_;
            if (factory)
                factory->add_ref();
        }
        if (!factory)
            return nullptr;
        icollection* collection = factory->create_collection();
        factory->release();
        return collection;
    }

    std::shared_ptr<base_im> core_dispatcher::find_im_by_id(int32_t _id) const
    {
        return im_container_ ? im_container_->get_im() : nullptr;
    }

    void core_dispatcher::switch_network_change_notifier()
    {
        const bool notify = features::notify_network_change();
        if (network_change_subscription_)
        {
            if (!notify)
                network_change_subscription_.reset();
            return;
        }
        if (notify)
            network_change_subscription_ = network_change_notifier::create(std::make_unique<network_change_observer>());
    }

    void core_dispatcher::local_search_started()
    {
        ++local_search_count_;
    }

    uint8_t core_dispatcher::local_search_finished()
    {
        return --local_search_count_;
    }

    bool core_dispatcher::is_single_local_search() const
    {
        return local_search_count_ == 1;
    }

    void core_dispatcher::update_crashfree_metrics()
    {
        if (logged_in_ && quorixlib::value_bool("graphite_enabled", false))
        {
            if (graphite_sender_)
                return;

            const QString login = im_container_ ? QString::fromStdString(im_container_->get_login()) : QString();
            graphite_sender_ = QSharedPointer<GraphiteSender>(new GraphiteSender(common::utils::getProductDataPath(), login),
                                                              [](GraphiteSender* _sender) { delete _sender; });

            auto send = [this](CrashfreeEvent _event)
            {
                if (graphite_sender_)
                    graphite_sender_->addEvent(toGraphiteEvent(_event), crashfree_event_tags());
            };
            auto idle_ms = []()
            {
                const int64_t ms = int64_t(quorixlib::value_int("crashfree_idle_to_new_session_secs", 1800)) * 1000;
                return int(std::clamp<int64_t>(ms, INT_MIN, INT_MAX));
            };
            crashfree_metrics_.reset();
            crashfree_metrics_ = std::make_unique<CrashfreeMetrics>(std::move(send), std::move(idle_ms));
            return;
        }

        crashfree_metrics_.reset();
        graphite_sender_.reset();
    }

    QSharedPointer<GraphiteSender> core_dispatcher::get_graphite_sender() const
    {
        return graphite_sender_;
    }

    void core_dispatcher::on_crash_report_sent()
    {
        bool linked = false;
        {
            std::shared_lock<std::shared_mutex> lock(link_mutex_);
            linked = bool(core_thread_);
        }
        if (!linked)
        {
            CrashfreeMetrics::postponeCrashEvent();
            return;
        }
        // the sender runs on its own thread; the metrics live on the core thread
        run_in_core_thread(
            [this]()
            {
                if (crashfree_metrics_)
                    crashfree_metrics_->sendCrashEvent();
                else
                    CrashfreeMetrics::postponeCrashEvent();
            });
    }

    std::shared_ptr<zstd_helper> core_dispatcher::get_zstd_helper() const
    {
        std::lock_guard<std::mutex> lock(zstd_helper_mutex_);
        return zstd_helper_;
    }

    std::string mask_aimsid(std::string_view _text)
    {
        tools::binary_stream stream;
        stream.write(_text);

        log_replace_functor masker;
        masker.add_marker("aimsid", aimsid_range_evaluator());
        masker(stream);

        const auto unread = stream.read_available();
        return std::string(unread.substr(0, unread.find('\0')));
    }

    QString mask_file_ids(const QString& _text)
    {
        static const QRegularExpression file_id(QStringLiteral("files\\/get\\/\\w+\\/"));
        QString masked = _text;
        return masked.replace(file_id, QStringLiteral("files/get/*/"));
    }
} // namespace core
