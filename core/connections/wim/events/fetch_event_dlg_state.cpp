#include "fetch_event_dlg_state.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_dlg_state::fetch_event_dlg_state() : persons_(std::make_shared<archive::persons_map::element_type>()) {}

    fetch_event_dlg_state::~fetch_event_dlg_state() = default;

    void fetch_event_dlg_state::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_dlg_state(this, std::move(_on_complete));
    }
} // namespace core::wim
