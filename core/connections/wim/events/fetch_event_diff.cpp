#include "fetch_event_diff.h"

#include <exception>

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_diff::fetch_event_diff()
        : diff_(std::make_shared<std::map<std::string, std::shared_ptr<contactlist>>>()),
          persons_(std::make_shared<archive::persons_map::element_type>())
    {
    }

    fetch_event_diff::~fetch_event_diff() = default;

    int32_t fetch_event_diff::parse(const rapidjson::Value& _node_event_data)
    {
        if (!_node_event_data.IsArray())
            return 15;
        try
        {
            for (const auto& element : _node_event_data.GetArray())
            {
                std::string type;
                tools::records::read_string(element, "type", type);
                const auto data = tools::records::find(element, "data");
                if (!data || !data->IsArray())
                    continue;

                auto list = std::make_shared<contactlist>();
                list->unserialize_from_diff(*data);
                if (const auto& persons = list->get_persons())
                {
                    for (const auto& [id, person] : *persons)
                        persons_->emplace(id, person);
                }
                diff_->emplace(std::move(type), std::move(list));
            }
        }
        catch (const std::exception&)
        {
            return 15;
        }
        return 0;
    }

    void fetch_event_diff::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_diff(this, std::move(_on_complete));
    }
} // namespace core::wim
