#include "gui/main_window/ForwardText.h"

namespace forward_text_detail
{
    Ui::ForwardTextSeam& seam()
    {
        static Ui::ForwardTextSeam s;
        return s;
    }

    QString& lastText()
    {
        static QString t;
        return t;
    }
} // namespace forward_text_detail

namespace Ui
{
    int forwardText(const QString& _text, const QString& _secondText, const QString& _thirdText)
    {
        forward_text_detail::lastText() = _text;
        if (const auto& s = forward_text_detail::seam())
            return s(_text, _secondText, _thirdText);
        return 0;
    }

    void setForwardTextSeam(ForwardTextSeam _seam)
    {
        forward_text_detail::seam() = std::move(_seam);
    }

    QString lastForwardedText()
    {
        return forward_text_detail::lastText();
    }
} // namespace Ui
