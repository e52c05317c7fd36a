#include "gui/main_window/history_control/complex_message/TextSplitter.h"

#include <algorithm>

#include "common.shared/config/config.h"
#include "gui/gui_settings.h"
#include "gui/main_window/history_control/FileSharingInfo.h"
#include "gui/main_window/history_control/SnippetCache.h"
#include "gui/utils/UrlParser.h"

namespace Ui::ComplexMessage
{
    namespace text_splitter_detail
    {
        using core::data::format_type;
        using UrlType = Utils::UrlParser::UrlType;

        SplitterPrefixes& prefixes()
        {
            static SplitterPrefixes p;
            return p;
        }

        bool startsWithAny(const QString& _s, const QStringList& _prefixes)
        {
            for (const auto& p : _prefixes)
            {
                if (!p.isEmpty() && _s.startsWith(p, Qt::CaseInsensitive))
                    return true;
            }
            return false;
        }

        bool mediaShown()
        {
            auto settings = Ui::getGuiSettings();
            return !settings || settings->getBoolValue("show_video_and_images", true);
        }

        // Formats of the slice other than the code block.
        bool hasRunFormats(const Data::FString& _s)
        {
            for (const auto& r : _s.formatting())
            {
                if (r.type != format_type::pre)
                    return true;
            }
            return false;
        }

        int fileSharingPartType(const QString& _fileId)
        {
            const auto t = ::HistoryControl::contentTypeOfFileId(_fileId);
            const int sticker = t.subtype_ == 2 ? 1 : 0;
            switch (t.type_)
            {
            case 2:
                return partImage + sticker;
            case 3:
                return partGif + sticker;
            case 4:
                return partVideo + sticker;
            case 5:
                return partVoice;
            case 6:
                return partLottieSticker;
            default:
                return partFile;
            }
        }

        bool isTextType(int _type)
        {
            return _type == partText || _type == partFormattedText;
        }

        bool isMediaType(int _type)
        {
            return _type == partLinkPreview || (_type >= partImage && _type <= partVideoSticker);
        }
    } // namespace text_splitter_detail

    void setSplitterPrefixes(SplitterPrefixes _prefixes)
    {
        text_splitter_detail::prefixes() = std::move(_prefixes);
    }

    const SplitterPrefixes& getSplitterPrefixes()
    {
        return text_splitter_detail::prefixes();
    }

    Data::FString sanitizeFormats(const Data::FString& _text)
    {
        if (!_text.hasFormatting())
            return _text;
        using core::data::format_type;
        const int size = _text.size();
        core::data::format safe;
        for (auto r : _text.formatting())
        {
            if (r.range.offset < 0 || r.range.length <= 0 || r.range.offset >= size)
                continue;
            r.range.length = std::min(r.range.length, size - r.range.offset);
            safe.push_back(std::move(r));
        }
        // The tokenizer hands out links, mentions and code blocks whole, each as its own token: ranges
        // of these kinds that overlap, or come out of order, would give the same text twice.
        std::stable_sort(safe.begin(), safe.end(), [](const auto& _a, const auto& _b) { return _a.range.offset < _b.range.offset; });
        core::data::format kept;
        int wholeEnd = 0;
        for (auto& r : safe)
        {
            if (r.type == format_type::link || r.type == format_type::mention || r.type == format_type::pre)
            {
                if (r.range.offset < wholeEnd)
                    continue;
                wholeEnd = r.range.offset + r.range.length;
            }
            kept.push_back(std::move(r));
        }
        return Data::FString(_text.string(), kept);
    }

    TextSplitter::TextSplitter(const Data::FString& _text, Utils::UrlParser& _parser, bool _textOnly)
        : text_(_text), tokenizer_(_text.hasFormatting() ? common::tools::message_tokenizer(_text.string(), _text.formatting())
                                                         : common::tools::message_tokenizer(_text.string())),
          parser_(_parser), formatted_(_text.hasFormatting()), textOnly_(_textOnly)
    {
    }

    TextSplitter::TextSplitter(const QString& _text, Utils::UrlParser& _parser, bool _textOnly)
        : TextSplitter(Data::FString(_text), _parser, _textOnly)
    {
    }

    bool TextSplitter::hasNext() const
    {
        return tokenizer_.has_token();
    }

    Data::FString TextSplitter::slice(int _position, int _length) const
    {
        if (!formatted_)
            return Data::FString(text_.string().mid(_position, _length));
        return Data::FStringView(text_, _position, _length).toFString();
    }

    bool TextSplitter::isInline(int _position) const
    {
        if (_position <= 0)
            return false;
        const auto& s = text_.string();
        if (s.at(_position - 1) == u'\n')
            return false;
        if (_position >= 2)
        {
            const auto a = s.at(_position - 2);
            const auto b = s.at(_position - 1);
            if ((a == u'\n' && b == u' ') || (a == u' ' && b == u' '))
                return false;
        }
        return true;
    }

    MessagePart TextSplitter::next()
    {
        using common::tools::token_type;
        const auto token = tokenizer_.current();
        tokenizer_.next();

        if (token.type == token_type::url)
            return makeUrlPart(token);

        MessagePart part;
        const auto& text = std::get<QString>(token.data);
        part.position = token.position;
        part.text = slice(token.position, text.size());
        part.formatted = part.text.hasFormatting();
        if (token.type == token_type::formatted_text)
            part.type = part.text.containsFormat(core::data::format_type::pre) ? partCode : partFormattedText;
        else
            part.type = partText;
        lastWasPreview_ = false;
        return part;
    }

    MessagePart TextSplitter::makeUrlPart(const common::tools::message_token& _token)
    {
        using namespace text_splitter_detail;
        const auto& link = std::get<common::tools::message_token::link>(_token.data);

        MessagePart part;
        part.position = _token.position;
        part.text = slice(_token.position, link.text.size());
        part.url = link.text;
        part.formatted = part.text.hasFormatting();
        // inside a formatted run the link stays formatted text
        const auto pick = [&part](int _plain, int _formatted) { return part.formatted ? _formatted : _plain; };

        parser_.processUrl(link.kind, link.text);
        const auto type = parser_.hasUrl() ? parser_.getType() : UrlType::undefined;
        lastWasPreview_ = false;

        if (type == UrlType::undefined || startsWithAny(link.text, getSplitterPrefixes().internalServices))
        {
            part.type = pick(partText, partFormattedText);
            return part;
        }

        if (!mediaShown() && !textOnly_ && type == UrlType::filesharing &&
            ::HistoryControl::contentTypeOfFileId(parser_.getFileSharingId().fileId_).type_ != 2)
        {
            part.type = pick(partText, partFormattedText);
            return part;
        }

        const auto setPlacement = [this, &part]()
        {
            if (!hasRunFormats(part.text) || part.text.containsFormat(core::data::format_type::pre))
                return;
            part.placement =
                21 + (isInline(part.position) ? 2 : 0) + (part.text.containsFormat(core::data::format_type::ordered_list) ? 0 : 1);
        };

        switch (type)
        {
        case UrlType::filesharing:
            part.type = fileSharingPartType(parser_.getFileSharingId().fileId_);
            setPlacement();
            break;
        case UrlType::site:
            part.type = partLink;
            break;
        case UrlType::email:
            part.type = pick(partText, partFormattedText);
            break;
        case UrlType::ftp:
        case UrlType::vux:
            part.type = pick(partLink, partFormattedText);
            break;
        case UrlType::profile:
            part.type = partProfile;
            setPlacement();
            break;
        case UrlType::image:
        case UrlType::video:
            if (startsWithAny(link.text, getSplitterPrefixes().cloud))
            {
                part.type = partLink;
            }
            else
            {
                part.type = partLinkPreview;
                part.url = parser_.getUrl();
                lastWasPreview_ = true;
            }
            break;
        default:
            part.type = pick(partText, partFormattedText);
            break;
        }
        return part;
    }

    SplitResult splitText(const Data::FString& _text, bool _previewsAllowed, bool _textOnly)
    {
        using namespace text_splitter_detail;
        const auto text = sanitizeFormats(_text);

        // texts the sender made links of, and links whose previews were removed: they stay in the text
        QStringList linkTexts;
        for (const auto& l : SnippetCache::instance().getRemovedLinks())
            linkTexts.push_back(l);
        for (const auto& r : text.formatting())
        {
            if (r.type == format_type::link || r.type == format_type::mention)
                linkTexts.push_back(text.string().mid(r.range.offset, r.range.length));
        }
        const auto containsLinkText = [&linkTexts](const MessagePart& _p)
        {
            for (const auto& l : linkTexts)
            {
                if (!l.isEmpty() && _p.text.string().contains(l))
                    return true;
            }
            return false;
        };

        SplitResult result;
        Utils::UrlParser parser;
        // links to profiles of the service
        const auto profile = config::get().url(config::urls::profile);
        if (!profile.empty())
            parser.addKnownPrefix(QString::fromUtf8(profile.data(), int(profile.size())) + u'/', UrlType::profile);
        TextSplitter splitter(text, parser, _textOnly);
        MessageParts parts;
        while (splitter.hasNext())
        {
            auto part = splitter.next();
            const bool last = !splitter.hasNext();
            if (part.type == partLink)
            {
                const bool first = result.linkCount == 0;
                ++result.linkCount;
                if (first)
                    result.singleLink = part.url;
                if (last && first && result.mediaCount == 0)
                {
                    result.droppedLink = std::move(part);
                    continue;
                }
                result.hasLinkText = true;
            }
            else if (isMediaType(part.type))
            {
                ++result.mediaCount;
                if (part.type == partLinkPreview && !_previewsAllowed)
                    part.type = partLink;
            }
            else if (!isTextType(part.type) && part.type != partCode && containsLinkText(part))
            {
                part.type = part.formatted ? partFormattedText : partText;
                part.placement = 0;
            }
            parts.push_back(std::move(part));
        }

        // neighbouring text parts become one; code stays on its own
        for (auto& part : parts)
        {
            if (!result.parts.empty() && isTextType(part.type) && isTextType(result.parts.back().type))
            {
                auto& prev = result.parts.back();
                prev.text += part.text;
                prev.formatted = prev.formatted || part.formatted;
                if (part.type == partFormattedText)
                    prev.type = partFormattedText;
                continue;
            }
            result.parts.push_back(std::move(part));
        }
        return result;
    }
} // namespace Ui::ComplexMessage
