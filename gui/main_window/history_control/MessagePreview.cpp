#include "gui/main_window/history_control/MessagePreview.h"

#include "gui/types/message.h"

namespace hist
{
    namespace preview_detail
    {
        std::optional<int>& kindForTests()
        {
            static std::optional<int> kind;
            return kind;
        }
    } // namespace preview_detail

    MessagePreview formatPreview(const Data::MessageBuddy& _message)
    {
        return {preview_detail::kindForTests().value_or(0), _message.getSummaryText()};
    }

    void setPreviewKindForTests(std::optional<int> _kind)
    {
        preview_detail::kindForTests() = _kind;
    }
} // namespace hist
