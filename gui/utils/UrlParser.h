#pragma once

#include <QString>

namespace Utils
{
    // Recognises the URL in a text the user typed.
    class UrlParser
    {
    public:
        UrlParser() = default;

        // Resets the result and looks for the first URL of the text.
        void process(const QChar* _text, int _length, int _flags = 0);
        void process(const QString& _text, int _flags = 0) { process(_text.constData(), _text.size(), _flags); }
        bool hasUrl() const { return !url_.isEmpty(); }
        const QString& getUrl() const { return url_; }

    private:
        QString url_;
    };
} // namespace Utils
