#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QStringList>

#include "common.shared/message_processing/message_tokenizer.h"
#include "gui/types/fstring.h"

namespace HistoryControl
{
    class FileSharingInfo;
}

namespace Utils
{
    class UrlParser;
}

namespace Ui::ComplexMessage
{
    // What a piece of a message's text becomes; the numbers are stable.
    enum PartType
    {
        partText = 3,
        partFormattedText = 4,
        partLink = 5,
        partLinkPreview = 6,
        partImage = 8,
        partImageSticker = 9,
        partGif = 10,
        partGifSticker = 11,
        partVideo = 12,
        partVideoSticker = 13,
        partLottieSticker = 14,
        partVoice = 15,
        partFile = 16,
        partSticker = 18,
        partProfile = 19,
        partCode = 20,
    };

    // One piece of a message's text, in text order.
    struct MessagePart
    {
        int type = partText;
        Data::FString text;
        QString url;
        QString description;
        int position = -1;
        // 0, or 21 to 24 for a file or profile link inside formatted text
        int placement = 0;
        // the part carries formatting of its own
        bool formatted = false;
        std::shared_ptr<::HistoryControl::FileSharingInfo> fileSharing;
        int32_t setId = -1;
        int32_t stickerId = -1;
    };
    using MessageParts = std::vector<MessagePart>;

    struct SplitResult
    {
        MessageParts parts;
        // links without their own preview, and parts that show media
        int linkCount = 0;
        int mediaCount = 0;
        QString singleLink;
        bool hasLinkText = false;
        // the trailing single link left out of the parts for a snippet
        std::optional<MessagePart> droppedLink;
    };

    // Link prefixes of the deployment: internal services never get a preview, the cloud file
    // service gets a page snippet instead of a media preview. Empty unless configured.
    struct SplitterPrefixes
    {
        QStringList internalServices;
        QStringList cloud;
    };
    void setSplitterPrefixes(SplitterPrefixes _prefixes);
    const SplitterPrefixes& getSplitterPrefixes();

    // Cuts a text into parts: runs of text, links, file links, profile links and code.
    class TextSplitter
    {
    public:
        TextSplitter(const Data::FString& _text, Utils::UrlParser& _parser, bool _textOnly = false);
        TextSplitter(const QString& _text, Utils::UrlParser& _parser, bool _textOnly = false);

        bool hasNext() const;
        MessagePart next();
        // The last part came from the last token of the text.
        bool isAtEnd() const { return !hasNext(); }

    private:
        MessagePart makeUrlPart(const common::tools::message_token& _token);
        Data::FString slice(int _position, int _length) const;
        bool isInline(int _position) const;

        Data::FString text_;
        common::tools::message_tokenizer tokenizer_;
        Utils::UrlParser& parser_;
        bool formatted_;
        bool textOnly_;
        bool lastWasPreview_ = false;
    };

    // Format ranges from outside made safe: cut to the text, empty and negative ones dropped.
    Data::FString sanitizeFormats(const Data::FString& _text);

    // The whole text cut into parts with the collecting rules: trailing single page links left
    // for a snippet, previews turned into links where not allowed, text parts merged.
    SplitResult splitText(const Data::FString& _text, bool _previewsAllowed, bool _textOnly);
} // namespace Ui::ComplexMessage
