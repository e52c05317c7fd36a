#include "search_data.h"

namespace core::search
{
    std::vector<search_item> search_data::take_block(size_t _count)
    {
        std::vector<search_item> block;
        block.reserve(std::min(_count, queue.size()));
        while (block.size() < _count && !queue.empty())
        {
            block.push_back(std::move(queue.back()));
            queue.pop_back();
        }
        return block;
    }

    void search_data::add_item(const std::string& _contact)
    {
        queue.emplace_back(_contact, std::make_shared<int64_t>(0), std::make_shared<int64_t>(0));
    }

    void search_data::merge(const std::string& _contact, const archive::history_block& _messages)
    {
        for (const auto& message : _messages)
        {
            if (!message)
                continue;
            const auto id = message->get_msgid();
            if (result_index.count(id) != 0)
                continue;
            if (result_index.size() < search_results_limit)
            {
                pending.push_back({_contact, message});
                result_index.emplace(id, int64_t(pending.size()) - 1);
                continue;
            }
            const auto oldest = result_index.begin();
            if (id < oldest->first)
                continue;
            int64_t slot = oldest->second;
            if (slot >= 0 && slot < int64_t(pending.size()))
            {
                pending[size_t(slot)] = {_contact, message};
            }
            else
            {
                pending.push_back({_contact, message});
                slot = int64_t(pending.size()) - 1;
            }
            result_index.erase(oldest);
            result_index.emplace(id, slot);
        }
    }

    int64_t search_data::id_bound() const
    {
        return result_index.size() >= search_results_limit ? result_index.begin()->first : -1;
    }
} // namespace core::search
