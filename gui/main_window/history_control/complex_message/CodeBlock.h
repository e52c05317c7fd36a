#pragma once

#include "gui/main_window/history_control/complex_message/TextBlock.h"

namespace Ui::ComplexMessage
{
    // A code part of a message: its text drawn as a pre-formatted paragraph in the monospace font.
    class CodeBlock : public TextBlock
    {
        Q_OBJECT

    public:
        CodeBlock(ComplexMessageItem* _parent, const Data::FString& _text);

        int getContentType() const override { return blockCode; }
        bool isCodeOrTextOnly() const override { return true; }
    };
} // namespace Ui::ComplexMessage
