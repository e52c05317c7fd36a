#include "fetch_event_smartreply_suggest.h"

#include <iterator>

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_smartreply_suggest::fetch_event_smartreply_suggest() : suggests_(std::make_shared<smartreply::suggest_vec>()) {}

    fetch_event_smartreply_suggest::~fetch_event_smartreply_suggest() = default;

    int32_t fetch_event_smartreply_suggest::parse(const rapidjson::Value& _node_event_data)
    {
        auto read = smartreply::unserialize_suggests(_node_event_data);
        suggests_->insert(suggests_->end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        return 0;
    }

    void fetch_event_smartreply_suggest::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_smartreply_suggest(this, std::move(_on_complete));
    }
} // namespace core::wim
