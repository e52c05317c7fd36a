// Small session operations: the external configuration, the persons of messages, wallpaper files
// and the report of the privacy agreement.

#include "im.h"

#include <system_error>

#include <QFile>
#include <QtGlobal>

#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/configuration/app_config.h"
#include "core/configuration/external_config.h"
#include "core/core.h"
#include "core/tools/path_escape.h"
#include "core/utils.h"
#include "packets/gdpr_agreement.h"

namespace core::wim
{
    namespace
    {
        constexpr auto gdpr_retry_delay = std::chrono::milliseconds(1000);
        // "gdpr/agreement_reported_to_server" while a report is owed, and once the service has it
        constexpr int32_t gdpr_report_owed = 2;
        constexpr int32_t gdpr_report_done = 0;

        void add_person(archive::persons_map& _persons, const std::string& _id, const std::string& _friendly)
        {
            if (_id.empty() || _friendly.empty())
                return;
            archive::person p;
            p.friendly = _friendly;
            _persons->emplace(_id, std::move(p));
        }
    } // namespace

    void im::load_external_config()
    {
        auto& external = config::hosts::external_url_config::instance();
        if (config::get().is_on(config::features::external_url_config) && external.load_from_file() && external.is_loaded())
        {
            if (g_core)
            {
                g_core->run_in_core_thread(
                    []()
                    {
                        if (!g_core)
                            return;
                        coll_helper c(g_core->create_collection(), true);
                        g_core->post_message_to_gui("quorix/update/data", 0, c.get());
                    });
            }
            return;
        }

        const std::string url = g_core ? g_core->get_external_config_url() : std::string();
        if (url.empty())
            return;

        external_config_retry_ = false;
        config::hosts::load_external_config(url,
                                            [weak = weak_self(), url](ext_url_config_error _error, std::string)
                                            {
                                                const auto self = weak.lock();
                                                if (!self)
                                                    return;
                                                if (_error != ext_url_config_error::ok)
                                                    qWarning("load brixel-config.json failed: url = %s, error = %d", url.c_str(),
                                                             int(_error));
                                                // only a failed transfer is worth another try after the next good fetch
                                                self->external_config_retry_ = _error == ext_url_config_error::request_failed;
                                            });
    }

    void im::add_message_persons(const archive::history_message& _message, archive::persons_map& _persons)
    {
        if (!_persons)
            _persons = std::make_shared<archive::persons_map::element_type>();

        for (const auto& quote : _message.get_quotes())
        {
            add_person(_persons, quote.sender, quote.sender_friendly);
            add_person(_persons, quote.chat_id, quote.chat_name);
        }

        for (const auto& [id, name] : _message.get_mentions())
            add_person(_persons, id, name);

        if (const auto& chat = _message.get_chat_data())
        {
            if (!chat->sender.empty() && !chat->person.friendly.empty())
                _persons->emplace(chat->sender, chat->person);
        }

        if (const auto& event = _message.get_chat_event_data())
        {
            add_person(_persons, event->get_sender(), event->get_sender_friendly());
            const auto& members = event->get_members();
            const auto& names = event->get_members_friendly();
            for (size_t i = 0; i < members.size() && i < names.size(); ++i)
                add_person(_persons, members[i], names[i]);
            add_person(_persons, event->get_requested_by(), event->get_requested_by_friendly());
        }
    }

    archive::persons_map im::collect_message_persons(const archive::history_block& _messages)
    {
        auto persons = std::make_shared<archive::persons_map::element_type>();
        for (const auto& message : _messages)
        {
            if (message)
                add_message_persons(*message, persons);
        }
        return persons;
    }

    void im::remove_wallpaper_files(const std::string& _id)
    {
        get_wallpaper_loader();
        // the id comes from the GUI: it names one folder of the themes folder and nothing else
        const auto themes = std::filesystem::path(QFile::encodeName(common::utils::getProductDataPath()).toStdString()) / "themes";
        const auto folder = themes / std::filesystem::u8path(tools::escape_path_component(_id));
        async_tasks_->run_async_function(
            [folder]()
            {
                std::error_code ec;
                std::filesystem::remove_all(folder, ec);
                return 0;
            },
            "remove_wallpaper_files");
    }

    void im::init_gdpr_state()
    {
        const auto options = configuration::get_app_config();
        gdpr_report_pending_ = options && options->gdpr_user_has_agreed() && options->gdpr_agreement_reported_to_server() == gdpr_report_owed;
    }

    void im::report_gdpr_agreement(int64_t _seq)
    {
        if (gdpr_reported_.load() && !gdpr_report_pending_)
            return;

        if (get_aimsid().empty())
        {
            run_later(gdpr_retry_delay,
                      [weak = weak_self(), _seq]()
                      {
                          if (const auto self = weak.lock())
                              self->report_gdpr_agreement(_seq);
                      });
            return;
        }

        auto packet = std::make_shared<gdpr_agreement>(build_packet_params(), gdpr_agreement::accepted);
        post_packet(packet)->on_result = [weak = weak_self(), _seq](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            self->gdpr_report_pending_ = _result != wpie_success;
            if (_result == wpie_success)
                self->gdpr_reported_.exchange(true);

            configuration::set_app_option(configuration::Options::gdpr_agreement_reported_to_server,
                                          _result == wpie_success ? gdpr_report_done : gdpr_report_owed);
            configuration::save_app_config(utils::get_app_ini_path());
            if (!g_core)
                return;
            g_core->post_app_config();
            if (_seq != 0)
                self->post_to_gui("user_accept_gdpr_result", _seq);
        };
    }
} // namespace core::wim
