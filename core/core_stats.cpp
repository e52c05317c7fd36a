#include "core.h"

#include <locale>
#include <map>

#include <sys/sysinfo.h>

#include <QCryptographicHash>
#include <QDir>
#include <QtGlobal>

#include "async_task.h"
#include "coll_helper.h"
#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "common.shared/utils/system_utils.h"
#include "connections/base_im.h"
#include "crash_sender.h"
#include "libquorix/src/quorix.h"
#include "send_feedback.h"
#include "statistics.h"
#include "stats/crashfreemetrics.h"
#include "utils.h"

namespace core
{
    namespace
    {
        constexpr int32_t start_session_event = 1002;
        constexpr int32_t feedback_sent_event = 22002;
        constexpr int32_t feedback_error_event = 22003;
        constexpr int64_t params_loaded_delay_ms = 300000;

        std::string total_ram_mib()
        {
            struct sysinfo info = {};
            if (::sysinfo(&info) != 0)
                return "0";
            const unsigned long long bytes = static_cast<unsigned long long>(info.totalram) * info.mem_unit;
            return std::to_string(bytes / 1048576);
        }

        std::string default_locale_name()
        {
            try
            {
                return std::locale("").name();
            }
            catch (const std::exception&)
            {
                return {};
            }
        }

        std::string text_value(const coll_helper& _params, std::string_view _name)
        {
            const char* text = _params.is_value_exist(_name) ? _params.get_value_as_string(_name) : nullptr;
            return text ? std::string(text) : std::string();
        }

        send_feedback::fields feedback_fields(const coll_helper& _params)
        {
            auto& cfg = config::get();
            send_feedback::fields fields;
            fields["fb.screen_resolution"] = text_value(_params, "screen_resolution");
            fields["fb.referrer"] = text_value(_params, "referrer");
            fields[std::string(cfg.string_value(config::values::feedback_version_id))] = text_value(_params, "version");
            fields["fb.question.159"] = text_value(_params, "os_version");
            fields["fb.question.178"] = text_value(_params, "build_type");
            fields[std::string(cfg.string_value(config::values::feedback_platform_id))] = text_value(_params, "platform");
            fields["fb.user_name"] = text_value(_params, "user_name");
            fields["fb.message"] = text_value(_params, "message");
            fields["fb.communication_email"] = text_value(_params, "communication_email");
            fields["Lang"] = text_value(_params, "language");
            fields["attachements_count"] = text_value(_params, "attachements_count");
            if (cfg.is_on(config::features::feedback_selected))
            {
                const std::string selected(cfg.string_value(config::values::feedback_selected_id));
                if (fields.find(selected) == fields.end())
                    fields[selected] = text_value(_params, selected);
            }
            return fields;
        }
    } // namespace

    void core_dispatcher::insert_event(int32_t _event_id, std::vector<std::pair<std::string, std::string>> _props)
    {
        std::weak_ptr<stats::statistics> weak = statistics_;
        if (weak.expired())
            return;
        run_in_core_thread(
            [weak = std::move(weak), _event_id, props = std::move(_props)]() mutable
            {
                if (auto statistics = weak.lock())
                    statistics->insert_event(_event_id, std::move(props));
            });
    }

    void core_dispatcher::insert_event(int32_t _event_id)
    {
        insert_event(_event_id, {});
    }

    void core_dispatcher::send_system_info_event(int32_t _n)
    {
        const QByteArray id = QByteArray::fromStdString(get_device_id());
        std::vector<std::pair<std::string, std::string>> props;
        props.emplace_back("hashed_user_key", QCryptographicHash::hash(id, QCryptographicHash::Md5).toHex().toStdString());
        props.emplace_back("Sys_RAM", total_ram_mib());
        props.emplace_back("Sys_Language", default_locale_name());
        props.emplace_back("Sys_OS_Version", common::utils::get_os_product_name().toStdString());
        insert_event(start_session_event + _n, std::move(props));
    }

    void core_dispatcher::start_statistics()
    {
        const bool enabled = quorixlib::value_bool("statistics_statlyn", config::get().is_on(config::features::statistics_statlyn));
        if (!enabled || statistics_)
            return;

        const auto folder = std::filesystem::path(common::utils::getProductDataPath().toStdString()) / "stats";
        statistics_ = std::make_shared<stats::statistics>(folder / "stats_sn.stg");

        run_in_core_thread(
            [this]()
            {
                if (!statistics_)
                    return;
                statistics_->init();
                send_system_info_event(0);
                statistics_timer_id_ = add_timer(
                    [this]()
                    {
                        if (statistics_)
                            send_system_info_event(1);
                        stop_timer(statistics_timer_id_);
                    },
                    params_loaded_delay_ms);
            });
    }

    bool core_dispatcher::is_statistics_enabled() const
    {
        const auto loaded = links().external_config_loaded;
        return loaded && loaded() && config::get().is_on(config::features::statistics);
    }

    void core_dispatcher::try_send_crash_report()
    {
        if (!report_sender_)
            return;
        const auto endpoint = links().crash_report_url;
        const std::string url = endpoint ? endpoint() : std::string();
        if (url.empty())
        {
            qWarning("empty url for sending report");
            return;
        }
        report_sender_->send_report(url);
    }

    void core_dispatcher::on_local_pin_state(const coll_helper& _params)
    {
        if (crashfree_metrics_)
            crashfree_metrics_->updateLockState(_params.get_value_as_bool("locked"));
    }

    void core_dispatcher::on_ui_activity_state(const coll_helper& _params)
    {
        if (crashfree_metrics_)
            crashfree_metrics_->updateUiActivityState(_params.get_value_as_bool("active"));
    }

    void core_dispatcher::on_feedback_send(int64_t _seq, const coll_helper& _params)
    {
        auto attachments = utils::get_string_vector(_params, "attachement");

        if (!config::get().is_on(config::features::contact_us_via_backend))
        {
            const send_feedback form(text_value(_params, "url"), feedback_fields(_params), text_value(_params, "aimid"),
                                     std::move(attachments));
            form.send(
                [this, _seq](bool _succeeded)
                {
                    run_in_core_thread(
                        [this, _seq, _succeeded]()
                        {
                            coll_helper c(create_collection(), true);
                            if (c.get())
                                c.set_value_as_bool("succeeded", _succeeded);
                            post_message_to_gui("feedback/sent", _seq, c.get());
                            insert_event(_succeeded ? feedback_sent_event : feedback_error_event);
                        });
                });
            return;
        }

        auto archive = std::make_shared<QString>();
        auto handlers = run_async_function(
            [archive]()
            {
                *archive = utils::create_feedback_logs_archive(QString());
                return 0;
            });
        handlers->on_result = [this, _seq, archive, attachments = std::move(attachments), message = text_value(_params, "message"),
                               opengl_mode = text_value(_params, "opengl_mode"), aimid = text_value(_params, "aimid")](int32_t)
        {
            if (auto im = find_im_by_id(0))
                im->send_feedback_to_server(_seq, archive->toStdString(), message, opengl_mode, aimid, attachments);
        };
    }

    void core_dispatcher::on_create_logs_archive(int64_t _seq, const coll_helper& _params)
    {
        const QString folder = QString::fromStdString(text_value(_params, "path"));
        auto archive = std::make_shared<QString>();
        auto handlers = run_async_function(
            [archive, folder]()
            {
                *archive = utils::create_logs_dir_archive(QDir(folder), 0);
                return 0;
            });
        handlers->on_result = [this, _seq, archive](int32_t)
        {
            coll_helper c(create_collection(), true);
            if (c.get() && !archive->isEmpty())
                c.set_value_as_string("archive", archive->toStdString());
            post_message_to_gui("logs_archive", _seq, c.get());
        };
    }
} // namespace core
