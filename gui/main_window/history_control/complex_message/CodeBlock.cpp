#include "gui/main_window/history_control/complex_message/CodeBlock.h"

namespace Ui::ComplexMessage
{
    namespace code_block_detail
    {
        // code that came without its block format gets it over the whole text
        Data::FString asCode(const Data::FString& _text)
        {
            if (_text.containsFormat(core::data::format_type::pre))
                return _text;
            Data::FString code(_text);
            code.addFormat(core::data::format_type::pre);
            return code;
        }
    } // namespace code_block_detail

    CodeBlock::CodeBlock(ComplexMessageItem* _parent, const Data::FString& _text)
        : TextBlock(_parent, Data::FStringView(code_block_detail::asCode(_text)), false)
    {
    }
} // namespace Ui::ComplexMessage
