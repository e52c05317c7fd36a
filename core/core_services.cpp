#include "core.h"
#include "features.h"

#include <algorithm>
#include <thread>

#include "coll_helper.h"
#include "common.shared/config/config.h"
#include "connections/base_im.h"
#include "libquorix/src/quorix.h"
#include "main_thread.h"
#include "updates_manager.h"
#include "voip/voip_manager.h"

namespace core
{
    void core_dispatcher::set_service_links(service_links _links)
    {
        std::lock_guard<std::mutex> lock(service_links_mutex_);
        service_links_ = std::move(_links);
    }

    core_dispatcher::service_links core_dispatcher::links() const
    {
        std::lock_guard<std::mutex> lock(service_links_mutex_);
        return service_links_;
    }

    void core_dispatcher::post_voip_allocate(int64_t, std::string _text)
    {
        run_in_core_thread(
            [this, text = std::move(_text)]()
            {
                if (auto im = find_im_by_id(0))
                    im->send_voip_allocate(text);
            });
    }

    void core_dispatcher::post_voip_webrtc(int64_t, voip_webrtc_record _record)
    {
        run_in_core_thread(
            [this, record = std::move(_record)]()
            {
                if (auto im = find_im_by_id(0))
                    im->send_voip_webrtc(record);
            });
    }

    void core_dispatcher::post_call_events(std::string _text, int64_t _number)
    {
        run_in_core_thread(
            [this, text = std::move(_text), _number]()
            {
                if (auto im = find_im_by_id(0))
                    im->send_call_events(text, _number);
            });
    }

    void core_dispatcher::update_contact_counter(std::string _contact, int32_t _count)
    {
        run_in_core_thread(
            [this, contact = std::move(_contact), _count]()
            {
                if (auto im = find_im_by_id(0))
                    im->update_contact_counter(contact, _count);
            });
    }

    void core_dispatcher::update_parallel_packets_count()
    {
        const int32_t n = features::wim_parallel_packets_count();
        if (auto im = find_im_by_id(0))
            im->set_max_parallel_packets_count(uint32_t(std::max(n, 0)));
        if (const auto limit = links().set_transfer_limit)
            limit(2 * n);
    }

    void core_dispatcher::set_recents_avatars_size(int32_t _size)
    {
        gui_settings_record_.recents_avatars_size = _size;
    }

    void core_dispatcher::on_updates_init(const coll_helper& _params)
    {
        if (updates_manager_)
            updates_manager_->init(_params);
    }

    void core_dispatcher::on_updates_check(int64_t _seq, const coll_helper& _params)
    {
        if (updates_manager_)
            updates_manager_->check(_seq, _params);
    }

    void core_dispatcher::on_updates_run()
    {
        if (updates_manager_)
            updates_manager_->run_update();
    }

    void core_dispatcher::on_updates_sparkle_response() {}

    int64_t core_dispatcher::get_voip_init_memory() const
    {
        return voip_manager_ ? voip_manager_->get_voip_initialization_memory() : 0;
    }

    bool core_dispatcher::is_core_thread() const
    {
        std::shared_lock<std::shared_mutex> lock(link_mutex_);
        return core_thread_ && core_thread_->get_core_thread_id() == std::this_thread::get_id();
    }
} // namespace core
