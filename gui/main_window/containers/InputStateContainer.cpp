#include "gui/main_window/containers/InputStateContainer.h"

#include "gui/main_window/input_widget/InputWidgetState.h"

namespace Logic
{
    namespace input_states_detail
    {
        const ConstInputStatePtr& sharedDefaultState()
        {
            static const ConstInputStatePtr state = std::make_shared<const Ui::InputWidgetState>();
            return state;
        }
    } // namespace input_states_detail

    InputStateContainer& InputStateContainer::instance()
    {
        static InputStateContainer container;
        return container;
    }

    InputStatePtr InputStateContainer::getOrCreate(const Key& _key)
    {
        if (_key.first.isEmpty())
            return {};
        auto& state = states_[_key];
        if (!state)
            state = std::make_shared<Ui::InputWidgetState>();
        return state;
    }

    ConstInputStatePtr InputStateContainer::get(const Key& _key) const
    {
        if (!_key.first.isEmpty())
        {
            if (const auto it = states_.find(_key); it != states_.end())
                return it->second;
        }
        return input_states_detail::sharedDefaultState();
    }

    const Ui::InputWidgetState* InputStateContainer::getRaw(const Key& _key) const
    {
        return get(_key).get();
    }

    InputStatePtr InputStateContainer::createDetached(const Key& _key) const
    {
        if (_key.first.isEmpty())
            return {};
        return std::make_shared<Ui::InputWidgetState>();
    }

    void InputStateContainer::clear()
    {
        states_.clear();
    }
} // namespace Logic
