#include "loader_types.h"

#include <algorithm>
#include <sstream>
#include <typeinfo>

#include "core/configuration/host_config.h"
#include "core/configuration/url_config.h"
#include "core/core_thread_runner.h"
#include "core/tools/filesharing_id.h"

namespace core::wim
{
    std::string describe_handler(const void* _address, const std::type_info& _result, const std::type_info& _progress)
    {
        std::ostringstream out;
        out << _address << " [ " << _result.name() << " : " << _progress.name() << " ]";
        return out.str();
    }

    void post_to_core(std::function<void()> _function)
    {
        core::post_to_core_thread(std::move(_function));
    }

    async_loader_log_params make_log_params(const tools::filesharing_id& _id)
    {
        async_loader_log_params result;
        result.need_log = true;
        result.masking.add_url_marker("aimsid", aimsid_range_evaluator());
        if (!_id.file_id.empty() && !_id.source_id.empty())
            result.masking.add_url_marker("source");
        return result;
    }

    log_replace_functor make_default_log_rules()
    {
        log_replace_functor rules;
        rules.add_url_marker("a");
        rules.add_url_marker("url");
        rules.add_url_marker("aimsid", aimsid_range_evaluator());
        if (const auto preview = urls::get_url(urls::url_type::url_content, 0); !preview.empty())
            rules.add_marker(preview);
        if (const auto files = config::hosts::get_host_url(config::hosts::host_url_type::files_parsing); !files.empty())
            rules.add_marker(files + '/');
        return rules;
    }

    void cancelled_tasks::add(const std::string& _key, int64_t _id)
    {
        std::lock_guard lock(mutex_);
        cancelled_[_key].push_back(_id);
    }

    bool cancelled_tasks::contains(const std::string& _key, int64_t _id) const
    {
        std::lock_guard lock(mutex_);
        const auto it = cancelled_.find(_key);
        return it != cancelled_.end() && std::find(it->second.begin(), it->second.end(), _id) != it->second.end();
    }

    bool cancelled_tasks::remove(const std::string& _key, int64_t _id)
    {
        std::lock_guard lock(mutex_);
        const auto it = cancelled_.find(_key);
        if (it == cancelled_.end())
            return false;
        auto& ids = it->second;
        const auto old_size = ids.size();
        ids.erase(std::remove(ids.begin(), ids.end(), _id), ids.end());
        const bool removed = ids.size() != old_size;
        if (ids.empty())
            cancelled_.erase(it);
        return removed;
    }

    bool cancelled_tasks::remove(const std::string& _key)
    {
        std::lock_guard lock(mutex_);
        return cancelled_.erase(_key) > 0;
    }
} // namespace core::wim
