#include "fetch_event_diff.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_diff::fetch_event_diff() : persons_(std::make_shared<archive::persons_map::element_type>()) {}

    fetch_event_diff::~fetch_event_diff() = default;

    void fetch_event_diff::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_diff(this, std::move(_on_complete));
    }
} // namespace core::wim
