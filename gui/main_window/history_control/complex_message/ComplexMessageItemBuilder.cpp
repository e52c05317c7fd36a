#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "common.shared/config/config.h"
#include "gui/app_config.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/gui_settings.h"
#include "gui/main_window/history_control/FileSharingInfo.h"
#include "gui/main_window/history_control/complex_message/CodeBlock.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/DebugTextBlock.h"
#include "gui/main_window/history_control/complex_message/QuoteBlock.h"
#include "gui/main_window/history_control/complex_message/TextBlock.h"

namespace Ui::ComplexMessage
{
    namespace item_builder_detail
    {
        using core::data::format_type;

        bool previewsAllowed()
        {
            return config::get().is_on(config::features::snippet_in_chat);
        }

        bool bigEmojiSetting()
        {
            auto settings = Ui::getGuiSettings();
            return !settings || settings->getBoolValue("allow_big_emoji", true);
        }

        QString extensionOf(const QString& _url)
        {
            const QUrl url(_url);
            const auto path = url.isValid() && !url.path().isEmpty() ? url.path() : _url;
            return QFileInfo(path).suffix().toLower();
        }

        // Where the text's first ordered list starts, when the text begins with one.
        bool startsWithOrderedList(const Data::FString& _text)
        {
            for (const auto& r : _text.formatting())
            {
                if (r.type == format_type::ordered_list && r.range.offset == 0)
                    return true;
            }
            return false;
        }

        bool endsWithOrderedList(const Data::FString& _text)
        {
            int end = _text.size();
            while (end > 0 && _text.at(end - 1).isSpace())
                --end;
            for (const auto& r : _text.formatting())
            {
                if (r.type == format_type::ordered_list && r.range.offset + r.range.length >= end)
                    return true;
            }
            return false;
        }

        // The parts of a quote: a sticker, a text kept whole, or its link and description.
        SplitResult quoteParts(const Data::Quote& _quote, bool _textOnly)
        {
            if (_quote.setId != -1 && _quote.stickerId != -1)
            {
                SplitResult r;
                MessagePart sticker;
                sticker.type = partSticker;
                sticker.setId = _quote.setId;
                sticker.stickerId = _quote.stickerId;
                r.parts.push_back(std::move(sticker));
                return r;
            }
            if (_quote.description.isEmpty())
            {
                if (_quote.text.startsWith(u'>'))
                {
                    SplitResult r;
                    MessagePart whole;
                    whole.text = sanitizeFormats(_quote.text);
                    whole.formatted = whole.text.hasFormatting();
                    whole.type = whole.formatted ? partFormattedText : partText;
                    whole.position = 0;
                    r.parts.push_back(std::move(whole));
                    return r;
                }
                return splitText(_quote.text, previewsAllowed(), _textOnly);
            }
            auto r = splitText(Data::FString(_quote.url), previewsAllowed(), _textOnly);
            auto d = splitText(_quote.description, previewsAllowed(), _textOnly);
            r.parts.insert(r.parts.end(), d.parts.begin(), d.parts.end());
            r.linkCount += d.linkCount;
            r.mediaCount += d.mediaCount;
            return r;
        }

        QString partWord(int _type)
        {
            switch (_type)
            {
            case partImage:
                return QCoreApplication::translate("poll_block", "Photo");
            case partImageSticker:
            case partGifSticker:
            case partVideoSticker:
            case partLottieSticker:
                return QCoreApplication::translate("poll_block", "Sticker");
            case partGif:
                return QCoreApplication::translate("poll_block", "GIF");
            case partVideo:
                return QCoreApplication::translate("poll_block", "Video");
            case partVoice:
                return QCoreApplication::translate("poll_block", "Voice message");
            case partFile:
            case 17:
                return QCoreApplication::translate("poll_block", "File");
            default:
                return QString();
            }
        }
        // The parts with a trailing single link put back where the splitter left it for a snippet.
        MessageParts withSingleLink(const SplitResult& _split)
        {
            auto parts = _split.parts;
            if (!_split.droppedLink)
                return parts;
            auto link = *_split.droppedLink;
            if (!parts.empty() && (parts.back().type == partText || parts.back().type == partFormattedText))
                parts.back().text += link.text;
            else
                parts.push_back(std::move(link));
            return parts;
        }
        bool isTextPart(int _type)
        {
            return _type == partText || _type == partFormattedText;
        }

        // Links become text and join the text around them: no link gets a block of its own yet.
        MessageParts asTextLinks(MessageParts _parts)
        {
            MessageParts out;
            for (auto& part : _parts)
            {
                if (part.type == partLinkPreview || part.type == partLink)
                    part.type = part.formatted ? partFormattedText : partText;
                if (!out.empty() && isTextPart(part.type) && isTextPart(out.back().type))
                {
                    out.back().text += part.text;
                    if (part.type == partFormattedText)
                        out.back().type = partFormattedText;
                    out.back().formatted = out.back().formatted || part.formatted;
                    continue;
                }
                out.push_back(std::move(part));
            }
            return out;
        }
    } // namespace item_builder_detail

    int linkMediaKind(const QString& _url)
    {
        static const QStringList video = {"avi", "mkv", "wmv", "flv", "3gp", "mpeg4", "mp4", "webm", "mov", "m4v"};
        static const QStringList image = {"jpg", "jpeg", "png", "bmp", "tif", "tiff", "webp"};
        const auto ext = item_builder_detail::extensionOf(_url);
        if (video.contains(ext))
            return 1;
        if (image.contains(ext))
            return 0;
        if (ext == u"gif")
            return 2;
        return 3;
    }

    std::vector<IItemBlock*> makeBlocks(const SplitResult& _split, ComplexMessageItem* _item, int, BuildMode _mode)
    {
        using namespace item_builder_detail;
        const bool bigEmoji = _mode == BuildMode::own ? bigEmojiSetting() : false;

        // the item shows no link snippets yet: links stay in the text
        auto parts = asTextLinks(withSingleLink(_split));

        std::vector<IItemBlock*> blocks;
        TextBlock* lastText = nullptr;
        bool lastEndsInList = false;
        for (const auto& part : parts)
        {
            GenericBlock* block = nullptr;
            switch (part.type)
            {
            case partText:
            case partLink:
            {
                const auto text = part.text.string().trimmed();
                if (!text.isEmpty())
                    block = new TextBlock(_item, text, bigEmoji);
                break;
            }
            case partFormattedText:
            {
                if (part.text.string().trimmed().isEmpty())
                    break;
                auto text = Data::FStringView(part.text).trimmed().toFString();
                // a list cut by another part goes on counting
                if (lastText && lastEndsInList && startsWithOrderedList(text))
                    Data::FStringView(text).setOrderedListStartIndex(lastText->getLastListNumber() + 1);
                block = new TextBlock(_item, Data::FStringView(text), bigEmoji);
                break;
            }
            case partLinkPreview:
            {
                // the item refuses snippets: the link stays text
                const auto text = part.text.string().trimmed();
                if (!text.isEmpty())
                    block = new TextBlock(_item, text, bigEmoji);
                break;
            }
            case partCode:
                if (!part.text.isEmpty())
                    block = new CodeBlock(_item, part.text);
                break;
            default:
                // media, stickers and contacts have no blocks yet
                break;
            }
            if (!block)
                continue;
            if (part.type != partCode && part.type != partLinkPreview)
                block->inlineWithText = part.placement != 0;
            if (auto text = qobject_cast<TextBlock*>(block); text && part.type != partCode)
            {
                lastText = text;
                lastEndsInList = endsWithOrderedList(part.text);
            }
            blocks.push_back(block);
        }
        return blocks;
    }

    ComplexMessageItem* makeComplexItem(QWidget* _parent, const Data::MessageBuddy& _msg, int _itemMode)
    {
        using namespace item_builder_detail;
        auto item = new ComplexMessageItem(_parent, _msg);
        const bool textOnly = _itemMode == 1;

        std::vector<IItemBlock*> quoteBlocks;
        for (int i = 0; i < _msg.quotes.size(); ++i)
        {
            const auto& quote = _msg.quotes[i];
            auto quoteBlock = new QuoteBlock(item, quote);
            const auto parts = quoteParts(quote, textOnly);
            for (auto b : makeBlocks(parts, item, 0, quote.isForward ? BuildMode::forward : BuildMode::quote))
                quoteBlock->addBlock(static_cast<GenericBlock*>(b));
            quoteBlock->setQuotesCount(_msg.quotes.size());
            quoteBlock->setQuoteIndex(i);
            quoteBlocks.push_back(quoteBlock);
        }

        std::vector<IItemBlock*> ownBlocks;
        const bool hasRemoteFile = _msg.getFileSharing() && _msg.getFileSharing()->getLocalPath().isEmpty();
        if (!_msg.isSticker() && !_msg.sharedContact && !_msg.task && !_msg.geo && !hasRemoteFile)
        {
            const auto text = _msg.description.isEmpty() ? _msg.text : Data::FString(_msg.url);
            auto split = splitText(text, previewsAllowed(), textOnly);
            if (!_msg.description.isEmpty())
            {
                auto d = splitText(_msg.description, previewsAllowed(), textOnly);
                split.parts.insert(split.parts.end(), d.parts.begin(), d.parts.end());
            }
            ownBlocks = makeBlocks(split, item, int(quoteBlocks.size()), BuildMode::own);
        }

        if (!ownBlocks.empty())
        {
            for (auto q : quoteBlocks)
                static_cast<QuoteBlock*>(q)->setReplyBlock(ownBlocks.front());
        }

        std::vector<IItemBlock*> blocks;
        if (auto config = getAppConfig(); config && config->showMessageIds())
            blocks.push_back(new DebugTextBlock(item, _msg.id, 1));
        blocks.insert(blocks.end(), quoteBlocks.begin(), quoteBlocks.end());
        blocks.insert(blocks.end(), ownBlocks.begin(), ownBlocks.end());
        item->setBlocks(std::move(blocks));
        if (!quoteBlocks.empty())
        {
            Data::FString joined;
            for (auto q : quoteBlocks)
                joined += q->getSourceText();
            for (auto b : ownBlocks)
                joined += b->getSourceText();
            item->setSourceText(joined);
        }
        item->setQuotesCount(int(quoteBlocks.size()));

        if (_msg.hasChatSender)
        {
            auto name = _msg.chatFriendly;
            if (name.isEmpty())
            {
                if (auto names = Logic::GetFriendlyContainer())
                    name = names->getFriendly(_msg.getSenderAimId());
            }
            item->setSenderName(name);
        }
        if (!_msg.description.isEmpty())
            item->setDescription(_msg.url, _msg.description);
        item->setEdited(_msg.isEdited());
        item->setHideEdited(_msg.isHideEdit());
        item->setTime(_msg.time);
        item->setButtons(_msg.buttons);
        return item;
    }

    QString formatPartsText(const QString& _text)
    {
        using namespace item_builder_detail;
        const auto parts = withSingleLink(splitText(Data::FString(_text), true, false));
        QString result;
        for (const auto& part : parts)
        {
            const auto& text = part.text.string();
            switch (part.type)
            {
            case partText:
            case partLink:
            case partLinkPreview:
            case 7:
            case partProfile:
                if (text.startsWith(u'\n'))
                    result += u'\n';
                else if (text.startsWith(u' '))
                    result += u' ';
                result += text.trimmed();
                break;
            default:
                if (const auto word = partWord(part.type); !word.isEmpty())
                    result += word;
                else
                    result += text;
                break;
            }
            if (text.endsWith(u'\n'))
                result += u'\n';
            // the blank before the next word stays too
            else if (part.type == partText && text.endsWith(u' '))
                result += u' ';
        }
        return result;
    }
} // namespace Ui::ComplexMessage
