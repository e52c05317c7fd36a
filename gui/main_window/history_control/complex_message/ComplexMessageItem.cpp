#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"

#include <algorithm>

#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemLayout.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/my_info.h"
#include "gui/utils/utils.h"

namespace Ui::ComplexMessage
{
    namespace complex_item_detail
    {
        QWidget* asWidget(IItemBlock* _block)
        {
            return dynamic_cast<QWidget*>(_block);
        }

        constexpr const char* watchedProperty = "complexItemWatchesBlock";

        bool isFsMedia(MediaType _type)
        {
            return _type == MediaType::mediaTypeFsPhoto || _type == MediaType::mediaTypeFsVideo || _type == MediaType::mediaTypeFsGif;
        }
    } // namespace complex_item_detail

    ComplexMessageItem::ComplexMessageItem(QWidget* _parent, const Data::MessageBuddy& _msg)
        : HistoryControlPageItem(_parent), chatAimId_(_msg.aimId), date_(_msg.date), id_(_msg.id), prevId_(_msg.prev),
          internalId_(_msg.internalId), isOutgoing_(_msg.isOutgoing()), hasId_(_msg.id != -1), sourceText_(_msg.text), time_(_msg.time),
          mentions_(_msg.mentions)
    {
        const auto myId = getMyInfo() ? getMyInfo()->aimId() : QString();
        if (_msg.hasChatSender)
            senderAimId_ = _msg.getSenderAimId();
        else
            senderAimId_ = isOutgoing_ ? myId : chatAimId_;

        setContact(chatAimId_);
        setBuddy(_msg);

        auto model = Logic::GetContactListModel();
        avatarAimId_ = model && model->isChannel(chatAimId_) ? chatAimId_ : _msg.getSenderAimId();
        if (auto names = Logic::GetFriendlyContainer())
            senderFriendly_ = names->getFriendly(senderAimId_);

        layout_ = new ComplexMessageItemLayout(this);
        setLayout(layout_);
        cachedWidth_ = -1;
    }

    ComplexMessageItem::~ComplexMessageItem()
    {
        // the blocks go with the widget after this item's own members are gone
        for (auto block : blocks_)
        {
            if (auto w = complex_item_detail::asWidget(block))
                w->disconnect(this);
        }
    }

    void ComplexMessageItem::watchBlock(IItemBlock* _block)
    {
        auto w = complex_item_detail::asWidget(_block);
        if (!w || w->property(complex_item_detail::watchedProperty).toBool())
            return;
        w->setProperty(complex_item_detail::watchedProperty, true);
        connect(w, &QObject::destroyed, this, [this, _block]() { onBlockDestroyed(_block); });
    }

    void ComplexMessageItem::onBlockDestroyed(IItemBlock* _block)
    {
        blocks_.erase(std::remove(blocks_.begin(), blocks_.end(), _block), blocks_.end());
        if (hoveredBlock_ == _block)
        {
            hoveredBlock_ = nullptr;
            Q_EMIT hoveredBlockChanged();
        }
        cachedWidth_ = -1;
    }

    void ComplexMessageItem::setTime(int32_t _time)
    {
        time_ = _time;
        if (!timeWidget_)
        {
            timeWidget_ = new MessageTimeWidget(this);
            timeWidget_->setContact(getChatIdForStyle());
            timeWidget_->setOutgoing(isOutgoing_);
            timeWidget_->setHideEdited(hideEdited_);
            timeWidget_->setEdited(isEdited());
            timeWidget_->show();
        }
        timeWidget_->setTime(_time);
        cachedWidth_ = -1;
        updateSize();
    }

    void ComplexMessageItem::setHideEdited(bool _hide)
    {
        if (std::exchange(hideEdited_, _hide) == _hide)
            return;
        if (timeWidget_)
            timeWidget_->setHideEdited(_hide);
    }

    void ComplexMessageItem::setEdited(bool _edited)
    {
        cachedWidth_ = -1;
        HistoryControlPageItem::setEdited(_edited);
        if (timeWidget_)
            timeWidget_->setEdited(isEdited());
    }

    void ComplexMessageItem::setSenderName(const QString& _name)
    {
        if (isOutgoingPosition() || _name.isEmpty())
            return;
        senderName_ = _name;
        const QFontMetrics metrics(MessageStyle::getQuoteTextFont());
        senderLabelWidth_ = metrics.horizontalAdvance(_name);
        cachedWidth_ = -1;
        updateSize();
    }

    void ComplexMessageItem::setButtons(const std::vector<std::vector<Data::ButtonInfo>>& _buttons)
    {
        buttons_ = _buttons;
        updateSize();
    }

    int ComplexMessageItem::getButtonsHeight() const
    {
        return int(buttons_.size()) * MessageStyle::getButtonsRowHeight();
    }

    QRect ComplexMessageItem::getAvatarRect() const
    {
        return layout_ ? layout_->getAvatarRect() : QRect();
    }

    QRect ComplexMessageItem::getBubbleGeometry() const
    {
        return layout_ ? layout_->getBubbleRect() : QRect();
    }

    void ComplexMessageItem::updateSize()
    {
        cachedWidth_ = -1;
        if (layout_)
            layout_->refresh();
        HistoryControlPageItem::updateSize();
    }

    void ComplexMessageItem::updateLayout()
    {
        updateSize();
    }

    void ComplexMessageItem::setItems(std::vector<IItemBlock*> _blocks)
    {
        blocks_ = std::move(_blocks);
        for (auto block : blocks_)
        {
            block->setParentMessage(this);
            if (auto w = complex_item_detail::asWidget(block))
                w->show();
            watchBlock(block);
            // initialised before the first paint
            block->onActivityChanged(true);
        }
        cachedWidth_ = -1;
        updateSize();
    }

    bool ComplexMessageItem::replaceBlockWithSourceText(IItemBlock* _block, bool _useSourceText)
    {
        if (!replaceBlockWithText(this, blocks_, _block, _useSourceText))
            return false;
        for (auto block : blocks_)
            watchBlock(block);
        if (hoveredBlock_ == _block)
            hoveredBlock_ = nullptr;
        cachedWidth_ = -1;
        updateSize();
        return true;
    }

    bool ComplexMessageItem::isSingleBlockOfType(int _type) const
    {
        const auto meaningful = std::count_if(blocks_.cbegin(), blocks_.cend(),
                                              [](const auto _b)
                                              {
                                                  const auto type = _b->getContentType();
                                                  return type != blockOther && type != blockDebugText;
                                              });
        return meaningful == 1 && blocks_.back()->getContentType() == _type;
    }

    int ComplexMessageItem::countBlocks(int _mask) const
    {
        if (_mask == blockAny)
            return int(blocks_.size());
        return int(std::count_if(blocks_.cbegin(), blocks_.cend(), [_mask](const auto _b) { return (_b->getContentType() & _mask) != 0; }));
    }

    IItemBlock* ComplexMessageItem::blockAt(const QPoint& _pos, int _mode, bool _deep) const
    {
        for (auto block : blocks_)
        {
            auto rect = block->getBlockGeometry();
            if (_mode == 1 && block->isSharingEnabled())
            {
                const int w = getShareButtonWidth();
                if (isOutgoingPosition())
                    rect.setLeft(rect.left() - w);
                else
                    rect.setRight(rect.right() + w);
            }
            if (!rect.contains(_pos))
                continue;
            if (_deep)
            {
                if (auto inner = block->findBlockUnder(_pos))
                    return inner;
            }
            return block;
        }
        return nullptr;
    }

    bool ComplexMessageItem::isPlainTextMessage() const
    {
        if (!description_.isEmpty())
            return true;
        for (auto block : blocks_)
        {
            const auto type = block->getContentType();
            if (type == blockText || type == blockCode || type == blockDebugText || type == blockQuote)
                continue;
            return false;
        }
        return true;
    }

    bool ComplexMessageItem::hasDebugBlockFirst() const
    {
        return !blocks_.empty() && blocks_.front()->getContentType() == blockDebugText;
    }

    int ComplexMessageItem::minBlockMaxWidth() const
    {
        if (isSingleSticker())
            return -1;
        int result = -1;
        for (auto block : blocks_)
        {
            const int w = block->getMaxWidth();
            if (w > 0 && (result == -1 || w < result))
                result = w;
        }
        return result;
    }

    bool ComplexMessageItem::isLastBlock(const IItemBlock* _block) const
    {
        return !blocks_.empty() && blocks_.back() == _block;
    }

    bool ComplexMessageItem::isStandaloneSingleBlock() const
    {
        if (blocks_.size() != 1)
            return true;
        auto generic = dynamic_cast<GenericBlock*>(blocks_.front());
        return !generic || generic->isStandalone();
    }

    bool ComplexMessageItem::singleBlockFlag() const
    {
        return blocks_.size() == 1 && blocks_.front()->singleBlockFlag();
    }

    bool ComplexMessageItem::hasShareableContent() const
    {
        return std::any_of(blocks_.cbegin(), blocks_.cend(),
                           [](const auto _b) { return _b->isSharingEnabled() || _b->containSharingBlock(); });
    }

    bool ComplexMessageItem::layoutBubbleFlag() const
    {
        return std::any_of(blocks_.cbegin(), blocks_.cend(), [](const auto _b) { return _b->isMarginRequired(); });
    }

    int ComplexMessageItem::getSinglePreviewKind() const
    {
        if (countBlocks(blockQuote) > 0)
            return 0;
        int kind = 0;
        int found = 0;
        for (auto block : blocks_)
        {
            if (const auto k = block->getPinPreviewType(); k != 0)
            {
                kind = k;
                ++found;
            }
        }
        return found == 1 ? kind : 0;
    }

    QString ComplexMessageItem::firstLinkText() const
    {
        for (auto block : blocks_)
        {
            const auto type = block->getContentType();
            if (type == blockFileSharing || type == blockLinkSnippet || type == blockSticker)
                return block->getSourceText().string();
        }
        return QString();
    }

    QString ComplexMessageItem::firstStickerInfo() const
    {
        for (auto block : blocks_)
        {
            if (block->getContentType() == blockSticker)
                return block->getStickerId();
        }
        return QString();
    }

    void ComplexMessageItem::setDescription(const QString& _url, const Data::FString& _description)
    {
        descriptionUrl_ = _url;
        description_ = _description;
    }

    int ComplexMessageItem::getShareButtonWidth() const
    {
        return hasShareButton_ ? Utils::scaleValue(28) + Utils::scaleValue(8) : 0;
    }

    void ComplexMessageItem::setQuoteAnimation()
    {
        quoteAnimationRequested_ = true;
    }

    void ComplexMessageItem::onBlockSizeChanged()
    {
        cachedWidth_ = -1;
        updateSize();
    }

    void ComplexMessageItem::onHoveredBlockChanged(IItemBlock* _block)
    {
        if (hoveredBlock_ == _block)
            return;
        hoveredBlock_ = _block;
        Q_EMIT hoveredBlockChanged();
    }

    QString ComplexMessageItem::formatRecentsText() const
    {
        if (blocks_.empty())
            return QStringLiteral("warning: invalid message block");
        QStringList texts;
        for (auto block : blocks_)
            texts.push_back(block->formatRecentsText());
        return texts.join(QChar::LineFeed);
    }

    MediaType ComplexMessageItem::getMediaType(int _mode) const
    {
        if (blocks_.empty())
            return MediaType::noMedia;
        if (countBlocks(blockPoll) > 0)
            return MediaType::mediaTypePoll;
        if (countBlocks(blockTask) > 0)
            return MediaType::mediaTypeTask;

        const auto previewable = std::count_if(blocks_.cbegin(), blocks_.cend(), [](const auto _b) { return _b->isPreviewable(); });
        const auto first = std::find_if(blocks_.cbegin(), blocks_.cend(),
                                        [](const auto _b)
                                        {
                                            const auto type = _b->getContentType();
                                            return type != blockQuote && type != blockDebugText;
                                        });
        if (first == blocks_.cend())
            return MediaType::noMedia;

        const bool forEdit = _mode != 0;
        const int b = (*first)->getMediaType();
        if ((*first)->getContentType() == blockFileSharing && previewable == 1)
        {
            // a file block may still report its preview kind instead of its file media type
            switch (b)
            {
            case 2:
                return MediaType::mediaTypeFsVideo;
            case 3:
                return MediaType::mediaTypeFsPhoto;
            case 4:
                return MediaType::mediaTypeFsGif;
            default:
                return MediaType(b);
            }
        }
        if (previewable == 1)
            return MediaType(b);
        return forEdit ? MediaType(b) : MediaType::noMedia;
    }

    void ComplexMessageItem::startQuoteAnimation()
    {
        for (auto block : blocks_)
            block->startQuoteAnimation();
        if (quoteAnimation_)
            quoteAnimation_->startQuoteAnimation();
    }

    void ComplexMessageItem::updateStyle()
    {
        for (auto block : blocks_)
            block->updateStyle();
        cachedWidth_ = -1;
        updateSize();
    }

    void ComplexMessageItem::onVisibilityChanged(bool _visible)
    {
        HistoryControlPageItem::onVisibilityChanged(_visible);
        for (auto block : blocks_)
            block->onActivityChanged(_visible);
    }

    void ComplexMessageItem::setLastStatus(LastStatus _status)
    {
        if (getLastStatus() != _status)
            HistoryControlPageItem::setLastStatus(_status);
    }

    int ComplexMessageItem::bottomMargin() const
    {
        if (isNextServiceItem())
            return MessageStyle::getItemBottomMarginToService();
        const bool chained = isNextOutgoing() == isOutgoing_ && !hasPlates() && isChainedToNext();
        return MessageStyle::getItemBottomMargin(chained);
    }

    int ComplexMessageItem::bottomOffset() const
    {
        int offset = 0;
        if (hasPlates())
        {
            const int shift = isSingleSticker() ? MessageStyle::getStickerBottomOffset() : MessageStyle::getPlatesBottomOffset();
            offset += MessageStyle::getPlateHeight() + shift - Utils::scaleValue(1);
        }
        return offset + bottomMargin();
    }

    bool ComplexMessageItem::isEditable() const
    {
        if (!HistoryControlPageItem::isEditable())
        {
            const auto myId = getMyInfo() ? getMyInfo()->aimId() : QString();
            if (!isThreadlessOrRoot() || senderAimId_.isEmpty() || senderAimId_ != myId)
                return false;
        }

        int texts = 0, previewFiles = 0, plainFiles = 0, links = 0, quotes = 0, polls = 0, profiles = 0, tasks = 0, others = 0;
        bool forwardedQuote = false;
        for (auto block : blocks_)
        {
            switch (block->getContentType())
            {
            case blockText:
            case blockCode:
                ++texts;
                break;
            case blockFileSharing:
                ++(block->isPreviewable() ? previewFiles : plainFiles);
                break;
            case blockLinkSnippet:
                ++links;
                break;
            case blockQuote:
                ++quotes;
                forwardedQuote = forwardedQuote || block->getQuote().isForward;
                break;
            case blockPoll:
                ++polls;
                break;
            case blockProfile:
                ++profiles;
                break;
            case blockTask:
                ++tasks;
                break;
            case blockDebugText:
                break;
            default:
                ++others;
                break;
            }
        }
        if (polls > 0 || tasks > 0)
            return false;
        const int files = previewFiles + plainFiles;
        if (texts > 0 && plainFiles == 0 && links == 0 && others == 0)
            return true;
        if (texts > 0 && (links > 0 || files > 0))
            return true;
        if (links > 0)
            return true;
        if (quotes > 0 && !forwardedQuote)
            return true;
        if (previewFiles > 0 && texts == 0 && links == 0)
            return true;
        return profiles > 0;
    }

    bool ComplexMessageItem::isSingleMediaMessage() const
    {
        if (countBlocks(blockQuote) > 0)
            return false;
        int kind = 0;
        int found = 0;
        for (auto block : blocks_)
        {
            if (const auto k = block->getPinPreviewType(); k != 0)
            {
                kind = k;
                ++found;
            }
        }
        return found == 1 && (kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7);
    }

    bool ComplexMessageItem::hasSingleMediaBlock() const
    {
        return isSingleBlockOfType(blockFileSharing) && complex_item_detail::isFsMedia(getMediaType(0));
    }

    bool ComplexMessageItem::isSingleMedia() const
    {
        return complex_item_detail::isFsMedia(getMediaType(0));
    }

    void ComplexMessageItem::initEditing()
    {
        for (auto block : blocks_)
            block->startSpellChecking();
    }

    void ComplexMessageItem::prepareForRemoval()
    {
        for (auto block : blocks_)
            block->cancelRequests();
    }

    void ComplexMessageItem::setEditable(bool _editable)
    {
        for (auto block : blocks_)
            block->setSpellCheckOn(_editable);
    }

    QList<QRect> ComplexMessageItem::getBlockEntries() const
    {
        QList<QRect> entries;
        for (auto block : blocks_)
            entries += block->getBlockEntries();
        return entries;
    }

    void ComplexMessageItem::setHighlights(const highlightsV& _highlights)
    {
        for (auto block : blocks_)
            block->highlight(_highlights);
    }

    void ComplexMessageItem::resetHighlight()
    {
        for (auto block : blocks_)
            block->removeHighlight();
    }

    bool ComplexMessageItem::hasProfileBlock() const
    {
        return countBlocks(blockProfile) > 0;
    }

    int ComplexMessageItem::desiredWidth() const
    {
        if (cachedWidth_ != -1)
            return cachedWidth_;
        int blocksWidth = 0;
        for (auto block : blocks_)
            blocksWidth = std::max(blocksWidth, block->desiredWidth(width()));
        // the time label stays inside the bubble
        if (timeWidget_)
            blocksWidth = std::max(blocksWidth, timeWidget_->width());

        int result = 0;
        if (blocks_.size() == 1 && hasProfileBlock() && senderLabelWidth_ >= Utils::scaleValue(230))
            result = std::min(senderLabelWidth_, blocksWidth);
        else
            result = std::max(senderLabelWidth_, blocksWidth);

        if (!hasProfileBlock() && (layoutBubbleFlag() || isSingleSticker()))
            result += 2 * MessageStyle::getBubbleHorPadding();
        cachedWidth_ = result;
        return result;
    }

    QSize ComplexMessageItem::sizeHint() const
    {
        const int minHeight = MessageStyle::getMinItemHeight();
        if (auto l = layout())
            return QSize(-1, std::max(l->sizeHint().height(), minHeight));
        return QSize(-1, minHeight);
    }
} // namespace Ui::ComplexMessage
