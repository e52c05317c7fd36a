#pragma once

#include <memory>

#include <QString>

#include "gui/types/filesharing_id.h"

namespace Utils
{
    // Tells whether a text is (or begins with) a link, of which kind, and gives it back in a clean form.
    class UrlParser
    {
    public:
        enum class UrlType : int32_t
        {
            undefined = 0,
            image = 1,
            video = 2,
            filesharing = 3,
            site = 4,
            email = 5,
            ftp = 6,
            vux = 7,
            profile = 8,
        };

        UrlParser();
        ~UrlParser();
        UrlParser(const UrlParser&) = delete;
        UrlParser& operator=(const UrlParser&) = delete;

        // The link in the first token of the text; _allowDotComma keeps a trailing "." or ",".
        void process(const QChar* _text, int _length, bool _allowDotComma = false);
        void process(const QString& _text, bool _allowDotComma = false) { process(_text.constData(), _text.size(), _allowDotComma); }
        // Classifies a link that was already cut out of a text, with the scheme found there (-1: none).
        void processUrl(int _scheme, const QChar* _text, int _length);
        void processUrl(int _scheme, const QString& _text) { processUrl(_scheme, _text.constData(), _text.size()); }
        void reset();

        // Keys under four characters are ignored; a key already present keeps its kind.
        void addKnownPrefix(const QString& _prefix, UrlType _type);
        void addKnownPrefix(const QChar* _prefix, int _length, UrlType _type);

        bool hasUrl() const;
        bool hasScheme() const;
        const QString& getRawUrl() const;
        const QString& getUrl() const;
        const QString& getFileSuffix() const;
        UrlType getType() const;
        bool isImage() const { return getType() == UrlType::image; }
        bool isVideo() const { return getType() == UrlType::video; }
        bool isMedia() const { return isImage() || isVideo(); }
        bool isFileSharing() const { return getType() == UrlType::filesharing; }
        bool isSite() const { return getType() == UrlType::site; }
        bool isEmail() const { return getType() == UrlType::email; }
        bool isFtp() const { return getType() == UrlType::ftp; }
        bool isProfile() const { return getType() == UrlType::profile; }
        FileSharingId getFileSharingId() const;

    private:
        struct Impl;
        std::unique_ptr<Impl> d_;
    };
} // namespace Utils
