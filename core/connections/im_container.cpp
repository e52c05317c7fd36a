#include "im_container.h"

#include <mutex>

namespace core
{
    namespace
    {
        std::mutex g_record_mutex;
        std::vector<im_container::received_message> g_received;
        std::shared_ptr<const im_container::receiver> g_receiver;
        std::shared_ptr<const im_container::downloader> g_downloader;
    } // namespace

    im_container::im_container(std::shared_ptr<voip_manager::VoipManager> _voip_manager,
                               std::shared_ptr<memory_stats::memory_stats_collector> _memory_stats_collector)
        : voip_manager_(std::move(_voip_manager)), memory_stats_collector_(std::move(_memory_stats_collector))
    {
    }

    void im_container::create() {}

    void im_container::on_message_from_gui(std::string_view _name, int64_t _seq, const coll_helper& _params)
    {
        // the record keeps the collection beyond the handling
        if (auto c = _params.get())
            c->add_ref();
        received_message message{std::string(_name), _seq, coll_helper(_params.get(), true), std::this_thread::get_id()};

        std::shared_ptr<const receiver> to;
        {
            std::lock_guard<std::mutex> lock(g_record_mutex);
            to = g_receiver;
            if (!to)
            {
                g_received.push_back(std::move(message));
                return;
            }
        }
        (*to)(message);
    }

    std::shared_ptr<base_im> im_container::get_im_by_id(int32_t) const
    {
        return {};
    }

    std::string im_container::get_first_login() const
    {
        return {};
    }

    bool im_container::has_valid_login() const
    {
        return false;
    }

    void im_container::download_file(int32_t _priority, std::string_view _url, std::string_view _file_path, std::string_view _request_name,
                                     bool _flag, download_completion _completion)
    {
        std::shared_ptr<const downloader> session;
        {
            std::lock_guard<std::mutex> lock(g_record_mutex);
            session = g_downloader;
        }
        if (!session)
            return;
        (*session)(download_request{_priority, std::string(_url), std::string(_file_path), std::string(_request_name), _flag,
                                    std::move(_completion)});
    }

    std::vector<im_container::received_message> im_container::take_received()
    {
        std::lock_guard<std::mutex> lock(g_record_mutex);
        return std::exchange(g_received, {});
    }

    void im_container::set_receiver(receiver _receiver)
    {
        auto to = _receiver ? std::make_shared<const receiver>(std::move(_receiver)) : nullptr;
        std::lock_guard<std::mutex> lock(g_record_mutex);
        g_receiver = std::move(to);
    }

    void im_container::set_downloader(downloader _downloader)
    {
        auto to = _downloader ? std::make_shared<const downloader>(std::move(_downloader)) : nullptr;
        std::lock_guard<std::mutex> lock(g_record_mutex);
        g_downloader = std::move(to);
    }
} // namespace core
