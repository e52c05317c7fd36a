#include "send_stat.h"

#include <cmath>

#include "common.shared/config/config.h"
#include "common.shared/versioninfo.h"
#include "core/core.h"
#include "core/http_request.h"
#include "core/tools/strings.h"
#include "core/tools/system.h"

namespace core::wim
{
    send_stat::send_stat(wim_packet_params _params) : wim_packet(std::move(_params)) {}

    std::string send_stat::timezone_hours(int64_t _local_utc_offset, int64_t _time_offset)
    {
        const auto hours = static_cast<int64_t>(std::round(static_cast<double>(_local_utc_offset - _time_offset) / 3600.0));
        return (hours >= 1 ? "+" : "") + std::to_string(hours);
    }

    int32_t send_stat::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto& params = get_params();
        const auto& product = config::get();
        const auto encode = [](std::string_view _v) { return tools::percent_encode(_v); };
        const std::string device_id = g_core ? g_core->get_device_id() : std::string();
        const std::string os_version = g_core ? g_core->get_gui_settings_record().os_version : std::string();

        std::string url = "https://" + std::string(product.url(config::urls::stat_base)) + "/stat/stat";
        url += "?app=" + encode(product.string_value(config::values::client_rapi));
        url += "&deviceId=" + encode(device_id);
        url += "&devId=" + encode(params.devid);
        url += "&gaid=null&idfa=null";
        url += "&language=" + encode(params.locale.substr(0, 2));
        url += "&osVersion=" + encode(os_version);
        url += "&platform=windows";
        url += "&timezone=" + encode(timezone_hours(tools::local_utc_offset(), params.timeoffset));
        url += "&uin=" + encode(params.aimid);
        url += "&version=" + encode(VersionInfo().toString());

        _request->set_url(url);
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();
        return wpie_success;
    }
} // namespace core::wim
