// The messages from the GUI that the core handles itself; every other name goes to the IM container.

#include <sstream>

#include <QDebug>
#include <QtGlobal>

#include "coll_helper.h"
#include "connections/im_container.h"
#include "core.h"
#include "gui_settings.h"
#include "message_log.h"
#include "profiling/profiler.h"
#include "theme_settings.h"
#include "voip/voip_manager.h"

namespace core
{
    namespace
    {
        int64_t message_number_of(const coll_helper& _c, std::string_view _name)
        {
            const ivalue* v = _c.get() ? _c.get()->get_value(_name) : nullptr;
            if (!v)
                return 0;
            if (const auto n = v->get_as_int64())
                return n;
            return v->get_as_int();
        }

        QString message_text_of(const coll_helper& _c, std::string_view _name)
        {
            return QString::fromUtf8(_c.get_value_as_string(_name));
        }

        void append_if_present(QString& _line, const coll_helper& _c, std::string_view _key, const QString& _format)
        {
            if (_c.is_value_exist(_key))
                _line += _format.arg(message_number_of(_c, _key));
        }

        void append_gui_message_details(QString& _line, std::string_view _name, const coll_helper& _c)
        {
            if (_name == "archive/messages/get")
            {
                _line += QStringLiteral(" from: %1 count_early: %2 count_later: %3 after_search: %4")
                             .arg(QString::number(message_number_of(_c, "from")), QString::number(message_number_of(_c, "count_early")),
                                  QString::number(message_number_of(_c, "count_later")),
                                  _c.get_value_as_bool("after_search") ? QStringLiteral("1") : QStringLiteral("0"));
            }
            else if (_name == "archive/buddies/get" || _name == "archive/log/model")
            {
                if (_c.is_value_exist("ids"))
                {
                    _line += QStringLiteral(" ids: ");
                    if (const iarray* ids = _c.get_value_as_array("ids"))
                    {
                        for (int32_t i = 0; i < ids->size(); ++i)
                        {
                            const ivalue* v = ids->get_at(i);
                            const int64_t id = v ? (v->get_as_int64() ? v->get_as_int64() : v->get_as_int()) : 0;
                            _line += QStringLiteral("%1; ").arg(id);
                        }
                    }
                }
                append_if_present(_line, _c, "first_id", QStringLiteral(" first_id: %1; "));
                append_if_present(_line, _c, "last_id", QStringLiteral(" last_id: %1; "));
                append_if_present(_line, _c, "view_bottom", QStringLiteral("view_bottom: %1; "));
                append_if_present(_line, _c, "view_top", QStringLiteral("view_top: %1; "));
                append_if_present(_line, _c, "view_bottom_pending", QStringLiteral("view_bottom_pending: %1; "));
                append_if_present(_line, _c, "view_top_pending", QStringLiteral("view_top_pending: %1; "));
                if (_c.is_value_exist("hint"))
                    _line += QStringLiteral("hint: %1").arg(message_text_of(_c, "hint"));
            }
            else if (_name == "voip_call")
            {
                std::ostringstream description;
                voip_manager::VoipManager::describe_voip_call(description, _c);
                _line += QStringLiteral("type: %1").arg(message_text_of(_c, "type"));
                _line += QString::fromStdString(description.str());
            }
            else if (_name == "draft/set")
            {
                _line += QStringLiteral(" time %1").arg(message_number_of(_c, "timestamp"));
                _line += QStringLiteral(" sync %1").arg(_c.get_value_as_bool("sync") ? QStringLiteral("yes") : QStringLiteral("no"));
            }
        }
    } // namespace

    void core_dispatcher::log_message_from_gui(std::string_view _name, int64_t _seq, const coll_helper& _params) const
    {
        QString line =
            QStringLiteral("GUI->CORE: Req=%1 message=%2").arg(QString::number(_seq), QString::fromUtf8(_name.data(), int(_name.size())));
        append_message_log_summary(line, _params);
        append_gui_message_details(line, _name, _params);
        QMessageLogger("core/core", 0, nullptr).info().noquote() << line;
    }

    void core_dispatcher::on_message_from_gui(std::string_view _name, int64_t _seq, const coll_helper& _params)
    {
        if (_name.empty() || _name[0] != '_')
            log_message_from_gui(_name, _seq, _params);

        if (_name == "settings/value/set")
        {
            on_gui_settings_value_set(_params);
        }
        else if (_name == "settings/save")
        {
            if (gui_settings_)
                gui_settings_->save_if_needed(false);
        }
        else if (_name == "profiler/proc/start")
        {
            profiler::process_started(_params.get_value_as_string("name"), _params.get_value_as_int64("id"),
                                      _params.get_value_as_int64("ts"));
        }
        else if (_name == "profiler/proc/stop")
        {
            profiler::process_stopped(_params.get_value_as_int64("id"), _params.get_value_as_int64("ts"));
        }
        else if (_name == "themes/settings/set")
        {
            on_theme_settings_value_set(_params);
        }
        else if (_name == "themes/default/id")
        {
            if (theme_settings_)
            {
                theme_settings_->set_theme(_params.get_value_as_string("id"));
                theme_settings_->save_if_needed(false);
            }
        }
        else if (_name == "themes/default/scheme")
        {
            if (theme_settings_)
            {
                theme_settings_->set_scheme(_params.get_value_as_string("scheme"));
                theme_settings_->save_if_needed(false);
            }
        }
        else if (_name == "themes/default/wallpaper/id")
        {
            if (theme_settings_)
            {
                const std::string id = _params.get_value_as_string("global_wp_id");
                if (id.empty())
                    theme_settings_->erase_global_wallpaper();
                else
                    theme_settings_->set_global_wallpaper(id);
                theme_settings_->erase("id");
                theme_settings_->save_if_needed(false);
            }
        }
        else if (_name == "themes/wallpaper/urls")
        {
            on_theme_wallpaper_urls(_params);
        }
        else if (_name == "feedback/send")
        {
            on_feedback_send(_seq, _params);
        }
        else if (_name == "create_logs_archive")
        {
            on_create_logs_archive(_seq, _params);
        }
        else if (im_container_)
        {
            // the handlers may hand the collection on to the session, which reads and writes it
            coll_helper params(_params.get(), false);
            im_container_->on_message_from_gui(_name, _seq, params);
        }
    }
} // namespace core
