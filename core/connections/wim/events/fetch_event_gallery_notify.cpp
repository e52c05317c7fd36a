#include "fetch_event_gallery_notify.h"

#include <utility>

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_gallery_notify::fetch_event_gallery_notify(std::string _my_aimid) : my_aimid_(std::move(_my_aimid)) {}

    fetch_event_gallery_notify::~fetch_event_gallery_notify() = default;

    void fetch_event_gallery_notify::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_gallery_notify(this, std::move(_on_complete));
    }
} // namespace core::wim
