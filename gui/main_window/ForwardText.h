#pragma once

#include <functional>

#include <QString>

namespace Ui
{
    // Passes a text on to chats the user picks; the number of chats it went to.
    // Only the text is kept so far: no chats are offered yet, so nothing is sent.
    int forwardText(const QString& _text, const QString& _secondText, const QString& _thirdText);

    // Tests answer in place of the forwarding flow: given the texts, the number of chats.
    using ForwardTextSeam = std::function<int(const QString& _text, const QString& _secondText, const QString& _thirdText)>;
    void setForwardTextSeam(ForwardTextSeam _seam);
    // The text of the last call.
    QString lastForwardedText();
} // namespace Ui
