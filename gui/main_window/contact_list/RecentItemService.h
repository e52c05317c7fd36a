#pragma once

#include <memory>

#include <QString>
#include "gui/main_window/contact_list/RecentItemWidget.h"

namespace Data
{
    class DlgState;
}

namespace Ui
{
    class TextWidget;
    namespace TextRendering
    {
        class TextUnit;
    }

    // A service entry of the chat list (an id between "~"), one line of text and nothing else.
    class RecentItemService : public RecentItemBase
    {
    public:
        explicit RecentItemService(const Data::DlgState& _state);
        ~RecentItemService() override;

        const QString& aimId() const { return aimId_; }

        void updateFromIndex(const QModelIndex& _index, const QStyleOptionViewItem& _option, const RecentRowParams& _params,
                             int _rowState) override;
        int kind() const { return kind_; }
        QString text() const;
        TextWidget* textWidget() const { return text_; }

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        // 0 for the strangers' entry, the only kind so far
        int kind_ = 0;
        TextWidget* text_ = nullptr;
        // kept ready for a counter the row does not draw yet
        std::unique_ptr<TextRendering::TextUnit> counterText_;
    };
} // namespace Ui
