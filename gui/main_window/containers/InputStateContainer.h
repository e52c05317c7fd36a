#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include <QString>

namespace Ui
{
    struct InputWidgetState;
}

namespace Logic
{
    using InputStatePtr = std::shared_ptr<Ui::InputWidgetState>;
    // The state every chat without one of its own reads; nobody may write into it, or text meant
    // for one chat would show in another.
    using ConstInputStatePtr = std::shared_ptr<const Ui::InputWidgetState>;

    // The message inputs' states, one per chat and kind of history page, kept across chat switches.
    class InputStateContainer
    {
    public:
        // The chat id and the kind of history page the input sits on.
        using Key = std::pair<QString, std::uint8_t>;

        static InputStateContainer& instance();

        // Null for an empty chat id.
        InputStatePtr getOrCreate(const Key& _key);
        // The key's state, or the shared default when the key has none.
        ConstInputStatePtr get(const Key& _key) const;
        const Ui::InputWidgetState* getRaw(const Key& _key) const;
        // A fresh state kept by the caller alone; null for an empty chat id.
        InputStatePtr createDetached(const Key& _key) const;
        void clear();

        std::size_t size() const { return states_.size(); }

    private:
        std::map<Key, InputStatePtr> states_;
    };
} // namespace Logic
