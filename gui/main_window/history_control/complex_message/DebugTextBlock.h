#pragma once

#include "gui/main_window/history_control/complex_message/TextBlock.h"

namespace Ui::ComplexMessage
{
    // Shows the message id in front of the blocks for developers; it never enters copied,
    // quoted or edited text.
    class DebugTextBlock : public TextBlock
    {
        Q_OBJECT

    public:
        DebugTextBlock(ComplexMessageItem* _parent, int64_t _id, int _kind);

        int64_t getId() const { return id_; }
        void setId(int64_t _id) { id_ = _id; }
        int getKind() const { return kind_; }

        int getContentType() const override { return blockDebugText; }
        Data::FString getSourceText() const override { return {}; }
        // the id never enters a copied message
        QString getTextForCopy() const override { return {}; }
        bool isAllSelected() const override { return true; }
        Data::Quote getQuote() const override { return {}; }
        Data::FString getSelectedText(bool _isFullSelect, TextDestination) const override
        {
            return TextBlock::getSelectedText(_isFullSelect, TextDestination::selection);
        }

    private:
        int64_t id_;
        int kind_;
    };
} // namespace Ui::ComplexMessage
