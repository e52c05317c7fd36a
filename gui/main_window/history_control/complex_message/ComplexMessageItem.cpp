#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"

#include <algorithm>

#include <QPainter>
#include <QUrl>

#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/StatusContainer.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/url_commands/UrlCommand.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/avatar_badges.h"
#include "gui/utils/bubble_path.h"
#include "gui/utils/default_avatars.h"
#include "gui/utils/features.h"
#include "gui/utils/shadows.h"
#include "gui/utils/svg_utils.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/SnippetCache.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemLayout.h"
#include "gui/main_window/history_control/complex_message/DebugTextBlock.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/my_info.h"
#include "gui/utils/utils.h"
#include "common.shared/utils/testing.h"
#include "gui/app_config.h"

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

        bool isDefaultWallpaper(const QString& _chatAimId)
        {
            auto& themes = Styling::getThemesContainer();
            const auto theme = themes.getCurrentTheme();
            return theme && themes.getContactWallpaperId(_chatAimId).id() == theme->getDefaultWallpaperId();
        }

        bool isExternalLink(const QString& _url)
        {
            return !_url.isEmpty() && !Utils::isRegisteredScheme(QUrl(_url).scheme());
        }

        // The external-link icon in a colour; made once per colour, so a theme switch gets its own.
        const QPixmap& externalLinkIcon(const QColor& _color)
        {
            static std::map<QRgb, QPixmap> icons;
            auto& icon = icons[_color.rgba()];
            if (icon.isNull())
                icon = Utils::renderSvgScaled(QStringLiteral(":/button_out"), QSize(8, 8), _color);
            return icon;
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

        initButtonTextUnit();

        layout_ = new ComplexMessageItemLayout(this);
        setLayout(layout_);

        if (auto selection = Utils::getSelectionManager())
        {
            connect(selection, &Utils::SelectionManager::selectionCleared, this,
                    [this]()
                    {
                        clearBlockSelections();
                        clearSelection(false);
                    });
        }
        if (auto statuses = Logic::GetStatusContainer())
        {
            connect(statuses, &Logic::StatusContainer::statusChanged, this,
                    [this](const QString& _aimId)
                    {
                        if (hasAvatar() && _aimId == avatarAimId_)
                            update();
                    });
        }

        if (auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::linkMetainfoMetaDownloaded, this, &ComplexMessageItem::onLinkMetainfoMetaDownloaded);

        cachedWidth_ = -1;
        if (layout_)
            layout_->refresh();
        updateSize();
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
        if (contextMenuBlock_ == _block && !contextMenuShown_)
            contextMenuBlock_ = nullptr;
        if (hoveredBlock_ == _block)
        {
            hoveredBlock_ = nullptr;
            if (!isMultiselectEnabled())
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
        if (senderLabel_)
            senderLabel_->setText(_name);
        else
            senderLabel_ = TextRendering::createTextUnit(_name, {}, TextRendering::LinkDetection::LINKS_OFF);
        updateSenderLabel();
        updateSize();
    }

    void ComplexMessageItem::updateSenderLabel()
    {
        if (!senderLabel_)
            return;
        cachedWidth_ = -1;
        senderLabel_->init(
            TextRendering::TextUnitParams(MessageStyle::getQuoteTextFont(), Styling::ColorParameter(Utils::getNameColor(avatarAimId_))));
        senderLabel_->evaluateDesiredSize();
        senderLabelWidth_ = senderLabel_->desiredWidth();
    }

    void ComplexMessageItem::initButtonTextUnit()
    {
        if (!buttonTextUnit_)
            buttonTextUnit_ = TextRendering::createTextUnit(QString(), {}, TextRendering::LinkDetection::LINKS_OFF);
        if (buttonTextUnit_)
            buttonTextUnit_->init(
                TextRendering::TextUnitParams(MessageStyle::getTextFont(), Styling::ThemeColorKey(Styling::StyleVariable::BASE_PRIMARY)));
    }

    void ComplexMessageItem::setButtons(const std::vector<std::vector<Data::ButtonInfo>>& _buttons)
    {
        // more than this would not fit under a bubble
        constexpr size_t maxButtonsInRow = 8;
        constexpr size_t maxRows = 14;
        std::vector<std::vector<BotButtonState>> rows;
        for (const auto& row : _buttons)
        {
            if (rows.size() == maxRows)
                break;
            std::vector<BotButtonState> states;
            for (const auto& info : row)
            {
                if (states.size() == maxButtonsInRow)
                    break;
                BotButtonState state;
                state.info = info;
                states.push_back(std::move(state));
            }
            rows.push_back(std::move(states));
        }
        updateButtonsFrom(rows);
    }

    void ComplexMessageItem::updateButtonsFrom(const std::vector<std::vector<BotButtonState>>& _rows)
    {
        // copied into a fresh list first: _rows may be this item's own buttons
        std::vector<std::vector<BotButtonState>> rows;
        std::vector<int> heights;
        for (const auto& source : _rows)
        {
            std::vector<BotButtonState> states;
            states.reserve(source.size());
            bool multiline = false;
            for (const auto& from : source)
            {
                // a request running on an old button is forgotten: its answer matches nothing now
                BotButtonState state;
                state.info.text = from.info.text;
                state.info.url = from.info.url;
                state.info.callbackData = from.info.callbackData;
                state.info.style = from.info.style;
                state.caption = state.info.text;
                state.isExternalLink = complex_item_detail::isExternalLink(state.info.url);
                multiline = multiline || state.isMultiline;
                states.push_back(std::move(state));
            }
            rows.push_back(std::move(states));
            heights.push_back(multiline ? MessageStyle::getButtonsRowHeightLarge() : MessageStyle::getButtonsRowHeight());
        }
        buttons_ = std::move(rows);
        buttonRowHeights_ = std::move(heights);
        updateSize();
    }

    int ComplexMessageItem::getButtonsHeight() const
    {
        int height = 0;
        for (const auto h : buttonRowHeights_)
            height += h;
        return height;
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

    void ComplexMessageItem::setBlocks(std::vector<IItemBlock*> _blocks)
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
        collectFilesPlaceholders();
        if (timeWidget_ && !blocks_.empty())
            updateTimeWidgetMode();
        cachedWidth_ = -1;
        updateSize();
    }

    void ComplexMessageItem::forgetBlock(IItemBlock* _block)
    {
        cachedWidth_ = -1;
        if (contextMenuBlock_ == _block && !contextMenuShown_)
            contextMenuBlock_ = nullptr;
        if (hoveredBlock_ == _block)
        {
            hoveredBlock_ = nullptr;
            if (!isMultiselectEnabled())
                Q_EMIT hoveredBlockChanged();
        }
    }

    void ComplexMessageItem::eraseBlock(IItemBlock* _block)
    {
        forgetBlock(_block);
        const bool inner =
            std::any_of(blocks_.cbegin(), blocks_.cend(), [_block](auto _b) { return _b != _block && _b->removeBlock(_block); });
        if (!inner)
        {
            if (const auto it = std::find(blocks_.begin(), blocks_.end(), _block); it != blocks_.end())
            {
                blocks_.erase(it);
                if (auto w = complex_item_detail::asWidget(_block))
                    w->disconnect(this);
                _block->deleteLater();
                updateTimeWidgetMode();
                for (auto block : blocks_)
                    block->updateShape();
            }
        }
        refreshLayout();
        update();
        Q_EMIT layoutChanged();
    }

    void ComplexMessageItem::removeBlock(IItemBlock* _block)
    {
        if (_block)
            eraseBlock(_block);
    }

    void ComplexMessageItem::removeBlocks(size_t _first, size_t _last)
    {
        _last = std::min(_last, blocks_.size());
        if (_first >= _last)
            return;
        const std::vector<IItemBlock*> range(blocks_.begin() + _first, blocks_.begin() + _last);
        for (auto it = range.rbegin(); it != range.rend(); ++it)
        {
            (*it)->hide();
            eraseBlock(*it);
        }
    }

    bool ComplexMessageItem::replaceBlockWithSourceText(IItemBlock* _block, bool _useSourceText)
    {
        forgetBlock(_block);
        // other rows of the same link read it here and show it as text too
        if (const auto link = _block->getSourceText().string(); !link.isEmpty())
            SnippetCache::instance().markRemoved(link);
        bool replaced = std::any_of(blocks_.cbegin(), blocks_.cend(),
                                    [_block](auto _b) { return _b != _block && _b->replaceBlockWithSourceText(_block); });
        if (!replaced && replaceBlockWithText(this, blocks_, _block, _useSourceText))
        {
            replaced = true;
            for (auto block : blocks_)
                watchBlock(block);
            updateTimeWidgetMode();
        }
        if (replaced)
            updateSize();
        Q_EMIT layoutChanged();
        return replaced;
    }

    void ComplexMessageItem::dropRemovedSnippets(ComplexMessageItem* _item)
    {
        if (!_item)
            return;
        const auto& cache = SnippetCache::instance();
        // a replacement merges neighbouring texts, so each block is looked for again before it goes
        const auto blocks = _item->blocks_;
        for (auto block : blocks)
        {
            const auto& current = _item->blocks_;
            if (std::find(current.cbegin(), current.cend(), block) == current.cend())
                continue;
            // a text already shows its link
            const auto type = block->getContentType();
            if (type == blockText || type == blockCode || type == blockDebugText)
                continue;
            const auto link = block->getSourceText().string();
            if (!link.isEmpty() && cache.isRemoved(link))
                _item->replaceBlockWithSourceText(block, true);
        }
    }

    void ComplexMessageItem::activatePreview(int _previewKind)
    {
        // no preview of a plain file
        if (_previewKind == 0 || _previewKind == 4)
            return;
        const auto it = std::find_if(blocks_.cbegin(), blocks_.cend(),
                                     [_previewKind](const auto _b) { return _b->getPinPreviewType() == _previewKind; });
        if (it != blocks_.cend())
            (*it)->requestPinPreview();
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
        updateSenderLabel();
        initButtonTextUnit();
        for (auto block : blocks_)
            block->updateStyle();
        if (timeWidget_)
            timeWidget_->updateText();
        bubblePathRect_ = QRect();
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

    bool ComplexMessageItem::isAvatarShown() const
    {
        if (hasAvatar() || isSingleSticker())
            return true;
        const auto media = getMediaType(0);
        return media != MediaType::noMedia && media != MediaType(7);
    }

    void ComplexMessageItem::updateAvatar()
    {
        auto storage = Logic::GetAvatarStorage();
        if (!storage)
            return;
        bool isDefault = false;
        avatar_ = storage->GetRounded(avatarAimId_, getDisplayName(), Utils::scaleBitmap(MessageStyle::getAvatarSize()), isDefault, false);
    }

    bool ComplexMessageItem::isOverAvatar(const QPoint& _pos) const
    {
        return isAvatarShown() && getAvatarRect().contains(_pos);
    }

    bool ComplexMessageItem::isOverSenderLabel(const QPoint& _pos) const
    {
        if (!senderLabel_ || !hasSenderName())
            return false;
        const auto size = senderLabel_->cachedSize();
        const QRect label(senderLabel_->horOffset(), senderLabel_->verOffset() - MessageStyle::getSenderBaseline(),
                          std::min(senderLabel_->desiredWidth(), size.width()), size.height());
        return label.contains(_pos);
    }

    QString ComplexMessageItem::getDisplayName() const
    {
        auto model = Logic::GetContactListModel();
        if (model && model->isChannel(chatAimId_))
        {
            if (auto names = Logic::GetFriendlyContainer())
                return names->getFriendly(chatAimId_);
        }
        return senderFriendly_;
    }

    QString ComplexMessageItem::getContactForThreads() const
    {
        // a thread's rows belong to the chat the thread hangs in
        return getChatIdForStyle();
    }

    void ComplexMessageItem::takeBlocks(ComplexMessageItem* _other, std::vector<IItemBlock*>::iterator _first,
                                        std::vector<IItemBlock*>::iterator _last)
    {
        if (!_other || _other == this)
            return;
        std::vector<IItemBlock*> moved(_first, _last);
        for (auto block : moved)
        {
            if (auto w = complex_item_detail::asWidget(block))
            {
                w->disconnect(_other);
                w->setProperty(complex_item_detail::watchedProperty, false);
                w->setParent(this);
                w->show();
            }
            block->setParentMessage(this);
            blocks_.push_back(block);
            watchBlock(block);
        }
        _other->blocks_.erase(_first, _last);
        _other->cachedWidth_ = -1;
        _other->updateSize();
        cachedWidth_ = -1;
        updateSize();
    }

    void ComplexMessageItem::updateFileSharingBlocks(ComplexMessageItem* _other)
    {
        cachedWidth_ = -1;
        if (!_other)
            return;
        if (blocks_.size() == _other->blocks_.size())
        {
            for (size_t i = 0; i < blocks_.size(); ++i)
            {
                if (blocks_[i]->getContentType() == blockFileSharing && _other->blocks_[i]->getContentType() == blockFileSharing)
                    blocks_[i]->updateWith(_other->blocks_[i]);
            }
        }
        copyPlatesFrom(_other);
    }

    int ComplexMessageItem::maxPreferredBlockWidth() const
    {
        int result = 0;
        for (auto block : blocks_)
            result = std::max(result, block->getPreferredWidth());
        return result;
    }

    void ComplexMessageItem::updateBlocksState()
    {
        for (auto block : blocks_)
            block->updateFileStatus();
    }

    bool ComplexMessageItem::isTextWithEmbedded() const
    {
        bool embedded = false;
        for (auto block : blocks_)
        {
            if (block->isEmbedded())
                embedded = true;
            else if (block->getContentType() != blockText)
                return false;
        }
        return embedded;
    }

    bool ComplexMessageItem::hasRestrictedBlock() const
    {
        return std::any_of(blocks_.cbegin(), blocks_.cend(), [](const auto _b) { return _b->isFileAccessRestricted(); });
    }

    bool ComplexMessageItem::isAllSelected() const
    {
        if (HistoryControlPageItem::isSelected())
            return true;
        return !blocks_.empty() && std::all_of(blocks_.cbegin(), blocks_.cend(), [](const auto _b) { return _b->isAllSelected(); });
    }

    bool ComplexMessageItem::hasSharedContact() const
    {
        return buddy().sharedContact.has_value();
    }

    bool ComplexMessageItem::isSingleMediaBlockFlag() const
    {
        return blocks_.size() == 1 && blocks_.front()->isMediaBlock();
    }

    void ComplexMessageItem::refreshLayout()
    {
        cachedWidth_ = -1;
        if (layout_)
            layout_->refresh();
    }

    void ComplexMessageItem::clearBlockSelections()
    {
        for (auto block : blocks_)
            block->clearSelection();
        refreshLayout();
        update();
    }

    void ComplexMessageItem::selectByPos(const QPoint& _from, const QPoint& _to, const QPoint& _areaFrom, const QPoint& _areaTo)
    {
        const bool multiselect = isMultiselectEnabled();
        if (multiselect)
            clearBlockSelections();
        if (selectByPosInMultiselect(_from, _to, _areaFrom, _areaTo))
            return;

        const bool downwards = _to.y() >= _from.y();
        const auto top = downwards ? _from : _to;
        const auto bottom = downwards ? _to : _from;
        for (auto block : blocks_)
        {
            const auto geometry = block->getBlockGeometry();
            const QRect global(mapToGlobal(geometry.topLeft()), geometry.size());
            if (global.bottom() < top.y() || global.top() > bottom.y())
            {
                block->clearSelection();
                continue;
            }
            block->selectByPos(top, bottom, downwards);
            if (block->isSelected() && multiselect)
                clearBlockSelections();
        }
        update();
    }

    bool ComplexMessageItem::hasMediaContent() const
    {
        if (isSingleSticker())
            return true;
        const auto media = getMediaType(0);
        return media != MediaType::noMedia && media != MediaType(7);
    }

    void ComplexMessageItem::clearSelection(bool _keepSingleSelection)
    {
        if (!_keepSingleSelection)
            clearBlockSelections();
        HistoryControlPageItem::clearSelection(_keepSingleSelection);
    }

    void ComplexMessageItem::setSelected(bool _selected)
    {
        for (auto block : blocks_)
            block->setSelected(_selected);
        HistoryControlPageItem::setSelected(_selected);
    }

    bool ComplexMessageItem::isSelected() const
    {
        return HistoryControlPageItem::isSelected() ||
               std::any_of(blocks_.cbegin(), blocks_.cend(), [](const auto _b) { return _b->isSelected(); });
    }

    void ComplexMessageItem::onVisibleRectChanged(const QRect& _visibleRect)
    {
        cachedWidth_ = -1;
        const auto content = layout_ ? layout_->getContentRect().intersected(_visibleRect) : QRect();
        for (auto block : blocks_)
            block->onVisibleRectChanged(block->getBlockGeometry().intersected(content));
        HistoryControlPageItem::onVisibleRectChanged(_visibleRect);
    }

    void ComplexMessageItem::onDistanceToViewportChanged(const QRect& _itemRect, const QRect& _viewportRect)
    {
        for (auto block : blocks_)
            block->onDistanceToViewportChanged(_itemRect, _viewportRect);
    }

    void ComplexMessageItem::setHasAvatar(bool _value)
    {
        HistoryControlPageItem::setHasAvatar(_value);
        if (!isOutgoingPosition() && (_value || isAvatarShown()))
            updateAvatar();
        else
            avatar_ = QPixmap();
        refreshLayout();
        HistoryControlPageItem::updateSize();
    }

    void ComplexMessageItem::setHasSenderName(bool _value)
    {
        const bool wasShown = senderLabel_ && hasSenderName();
        HistoryControlPageItem::setHasSenderName(_value);
        const bool shown = senderLabel_ && hasSenderName();
        if (wasShown == shown)
            return;
        cachedWidth_ = -1;
        for (auto block : blocks_)
            block->updateShape();
    }

    void ComplexMessageItem::updateFriendly(const QString& _aimId, const QString& _friendly)
    {
        if (_aimId.isEmpty() || _friendly.isEmpty())
            return;
        bool changed = false;
        if (isChat() && _aimId == avatarAimId_ && senderFriendly_ != _friendly)
        {
            senderFriendly_ = _friendly;
            if (!isOutgoingPosition())
            {
                senderName_ = _friendly;
                if (senderLabel_)
                    senderLabel_->setText(_friendly);
                else
                    senderLabel_ = TextRendering::createTextUnit(_friendly, {}, TextRendering::LinkDetection::LINKS_OFF);
                updateSenderLabel();
            }
            changed = true;
        }
        if (auto it = mentions_.find(_aimId); it != mentions_.end() && it->second != _friendly)
            it->second = _friendly;
        for (auto block : blocks_)
            changed = block->updateFriendly(_aimId, _friendly) || changed;
        if (changed)
        {
            refreshLayout();
            HistoryControlPageItem::updateSize();
        }
    }

    void ComplexMessageItem::setDeliveredToServer(bool _delivered)
    {
        if (isOutgoing_)
            hasId_ = _delivered;
    }

    void ComplexMessageItem::onChainsChanged()
    {
        if (!contextMenuShown_)
            contextMenuBlock_ = nullptr;
        for (auto block : blocks_)
            block->updateShape();
        bubblePathRect_ = QRect();
        update();
    }

    void ComplexMessageItem::initialize()
    {
        setMouseTracking(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        refreshLayout();
        updateSize();
        HistoryControlPageItem::initialize();
        auto window = Utils::InterConnector::instance().getMainWindow();
        // set up again when the message-id block comes or goes; one connection is enough
        if (window && !copyShortcutConnection_)
            copyShortcutConnection_ = connect(window, &MainWindow::copyShortcutPressed, this,
                                              [this]()
                                              {
                                                  // only a row with a selection answers the shortcut
                                                  if (isSelected())
                                                      Q_EMIT copy();
                                              });
    }

    QRect ComplexMessageItem::getCornerMenuAnchorRect() const
    {
        if (!layout_)
            return QRect();
        return isSingleSticker() ? layout_->getContentRect() : layout_->getBubbleRect();
    }

    void ComplexMessageItem::leaveEvent(QEvent* _e)
    {
        _e->ignore();
        if (hoveredBlock_)
        {
            hoveredBlock_ = nullptr;
            if (!isMultiselectEnabled())
                Q_EMIT hoveredBlockChanged();
        }
        Q_EMIT leave();
        bool hadHover = false;
        for (auto& row : buttons_)
        {
            for (auto& button : row)
            {
                hadHover = hadHover || button.hovered;
                button.hovered = false;
            }
        }
        if (hasButtons() && hadHover)
            update();
        unsetCursor();
        HistoryControlPageItem::leaveEvent(_e);
    }

    void ComplexMessageItem::onAvatarChanged(const QString& _aimId)
    {
        HistoryControlPageItem::onAvatarChanged(_aimId);
        if (_aimId == avatarAimId_ && isAvatarShown() && !isOutgoingPosition())
        {
            updateAvatar();
            update();
        }
    }

    void ComplexMessageItem::onConfigChanged()
    {
        const bool spellCheck =
            Utils::isSpellCheckEnabled() && (!getGuiSettings() || getGuiSettings()->getBoolValue("settings_spell_check", true));
        for (auto block : blocks_)
            block->setSpellCheckOn(spellCheck);
        HistoryControlPageItem::onConfigChanged();
        update();
    }

    // drawing

    bool ComplexMessageItem::needsBubble() const
    {
        if (blocks_.size() >= 2)
            return true;
        if (std::any_of(blocks_.cbegin(), blocks_.cend(), [](const auto _b) { return _b->isBubbleRequired(); }))
            return true;
        return hasButtons() && !isSingleSticker();
    }

    bool ComplexMessageItem::drawsSenderHeader() const
    {
        return senderLabel_ && hasSenderName() && blocks_.size() == 1 && !blocks_.front()->isBubbleRequired() && !isSingleSticker();
    }

    int ComplexMessageItem::bubbleCornerFlags() const
    {
        const bool outgoing = isOutgoingPosition();
        int flags = Utils::BubbleTopLeft | Utils::BubbleTopRight | Utils::BubbleBottomRight | Utils::BubbleBottomLeft;
        if (isChainedToPrev())
            flags |= outgoing ? Utils::BubbleTopRightSmall : Utils::BubbleTopLeftSmall;
        if (isChainedToNext())
            flags |= outgoing ? Utils::BubbleBottomRightSmall : Utils::BubbleBottomLeftSmall;
        if (!needsBubble() && drawsSenderHeader())
            flags &= ~(Utils::BubbleBottomRight | Utils::BubbleBottomLeft | Utils::BubbleBottomRightSmall | Utils::BubbleBottomLeftSmall);
        return flags;
    }

    bool ComplexMessageItem::hasBubbleBorder() const
    {
        // outgoing bubbles never get a border
        return !isOutgoingPosition() && Styling::getParameters(getChatIdForStyle()).isChatWallpaperBorderNeeded();
    }

    bool ComplexMessageItem::hasBubbleShadow() const
    {
        return !hasBubbleBorder() && !drawsSenderHeader();
    }

    void ComplexMessageItem::drawBubble(QPainter& _p, const QColor& _highlight)
    {
        const auto bubbleRect = layout_ ? layout_->getBubbleRect() : QRect();
        if (bubbleRect.isNull() || (!needsBubble() && !drawsSenderHeader()))
            return;

        if (bubbleRect != bubblePathRect_ || bubblePath_.isEmpty())
        {
            auto rect = bubbleRect;
            if (!needsBubble() && drawsSenderHeader())
            {
                // only the sender's name gets a bubble
                const int cut = blocks_.front()->getBlockGeometry().height();
                if (rect.height() - cut > 0)
                    rect.setHeight(rect.height() - cut);
            }
            bubblePath_ =
                Utils::messageBubblePath(rect, MessageStyle::getBorderRadius(), MessageStyle::getBorderRadiusSmall(), bubbleCornerFlags());
            bubblePathRect_ = bubbleRect;
        }

        const bool border = hasBubbleBorder();
        if (!border && !drawsSenderHeader())
            Utils::drawBubbleShadow(_p, bubblePath_);

        _p.fillPath(bubblePath_, MessageStyle::getBodyBrush(isOutgoingPosition(), getChatIdForStyle(), buddy().scheduled));
        if (_highlight.isValid())
            _p.fillPath(bubblePath_, _highlight);

        if (border)
            Utils::drawBubbleBorder(_p, bubblePath_.boundingRect(), MessageStyle::getBorderColor(), MessageStyle::getBorderWidth(),
                                    MessageStyle::getBorderRadius());
    }

    QColor ComplexMessageItem::buttonColor(const QString& _chatAimId, bool _outgoingPosition, bool _hovered, bool _pressed)
    {
        using Styling::StyleVariable;
        auto role = StyleVariable::CHAT_SECONDARY;
        if (!_outgoingPosition)
            role = _pressed ? StyleVariable::CHAT_PRIMARY_ACTIVE
                            : (_hovered ? StyleVariable::CHAT_PRIMARY_HOVER : StyleVariable::CHAT_PRIMARY);
        auto color = Styling::getParameters().getColor(role);
        color.setAlpha(complex_item_detail::isDefaultWallpaper(_chatAimId) ? 178 : 229);
        return color;
    }

    ButtonTextStyle ComplexMessageItem::buttonTextStyle(Data::ButtonInfo::Style _style, const QString& _chatAimId, bool _outgoingPosition)
    {
        using Styling::StyleVariable;
        ButtonTextStyle result{StyleVariable::BASE_PRIMARY, {}};
        auto iconRole = StyleVariable::BASE_PRIMARY;
        switch (_style)
        {
        case Data::ButtonInfo::Style::PRIMARY:
            result.role = iconRole = StyleVariable::TEXT_PRIMARY;
            break;
        case Data::ButtonInfo::Style::ATTENTION:
            result.role = iconRole = StyleVariable::SECONDARY_ATTENTION;
            break;
        default:
            if (_outgoingPosition)
                result.role = StyleVariable::GHOST_PRIMARY_INVERSE;
            else
                result.role = complex_item_detail::isDefaultWallpaper(_chatAimId) ? StyleVariable::BASE_PRIMARY
                                                                                  : StyleVariable::GHOST_PRIMARY_INVERSE;
            break;
        }
        result.icon = complex_item_detail::externalLinkIcon(Styling::getParameters().getColor(iconRole));
        return result;
    }

    void ComplexMessageItem::drawButtons(QPainter& _p, const QColor& _highlight)
    {
        const auto bubbleRect = layout_ ? layout_->getBubbleRect() : QRect();
        if (buttons_.empty() || bubbleRect.isNull())
            return;

        auto r = bubbleRect;
        const int radius = MessageStyle::getBorderRadius();
        const int w = MessageStyle::getBorderWidth();
        const int rowsHeight = getButtonsHeight();
        const bool free = isSingleSticker();

        QRect area;
        int rowsTop = 0;
        if (free)
        {
            // under a sticker the buttons hang on their own
            if (!isSenderLabelShown())
                r.translate(0, -MessageStyle::getBubbleVerPadding());
            area = QRect(r.left(), r.bottom() + 1 + radius, r.width(), rowsHeight);
            rowsTop = area.top();
        }
        else
        {
            // the area starts inside the bubble, so the two read as one shape
            area = QRect(r.left(), r.bottom() + 1 - radius, r.width(), rowsHeight + radius);
            rowsTop = r.bottom() + 1;
        }

        const int flags = free ? 15 : (Utils::BubbleBottomRight | Utils::BubbleBottomLeft);
        const auto areaPath = Utils::messageBubblePath(area, radius, MessageStyle::getBorderRadiusSmall(), flags);
        const bool outgoing = isOutgoingPosition();
        _p.fillPath(areaPath, buttonColor(chatAimId_, outgoing, false, false));
        if (_highlight.isValid())
            _p.fillPath(areaPath, _highlight);

        const auto lineColor = Styling::getParameters().getColor(Styling::StyleVariable::GHOST_QUATERNARY);
        Utils::drawBubbleBorder(_p, free ? QRectF(area) : QRectF(area.adjusted(0, -radius, 0, 0)), lineColor, w, radius);

        _p.save();
        QPen pen(lineColor, w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        _p.setPen(pen);
        int y = rowsTop;
        for (size_t row = 0; row < buttons_.size(); ++row)
        {
            auto& buttons = buttons_[row];
            const int h = row < buttonRowHeights_.size() ? buttonRowHeights_[row] : MessageStyle::getButtonsRowHeight();
            const int n = int(buttons.size());
            if (n >= 2)
            {
                const double column = double(r.width()) / n;
                for (int i = 0; i < n; ++i)
                {
                    const int left = r.left() + int(std::lround(i * column));
                    const int right = r.left() + int(std::lround((i + 1) * column));
                    if (i > 0)
                        _p.drawLine(QLineF(left, y, left, y + h));
                    buttons[size_t(i)].rect = QRect(left, y, right - left, h).adjusted(w, w, -w, -w);
                }
            }
            else if (n == 1)
            {
                buttons.front().rect = QRect(r.left(), y, r.width(), h).adjusted(w, w, -w, -w);
            }
            y += h;
            if (row + 1 < buttons_.size())
                _p.drawLine(QLineF(r.left(), y, r.right() + 1, y));
        }
        _p.restore();

        for (auto& row : buttons_)
        {
            for (auto& button : row)
                drawButton(_p, button, button.rect, areaPath);
        }
    }

    void ComplexMessageItem::drawButton(QPainter& _p, BotButtonState& _button, const QRect& _rect, const QPainterPath& _area)
    {
        const bool outgoing = isOutgoingPosition();
        const auto style = buttonTextStyle(_button.info.style, chatAimId_, outgoing);
        if (_button.hovered || _button.pressed)
        {
            _p.save();
            _p.setClipRect(_rect);
            _p.fillPath(_area, buttonColor(chatAimId_, outgoing, _button.hovered, _button.pressed));
            _p.restore();
        }

        if (buttonTextUnit_ && !_button.loading)
        {
            const int available = std::max(1, _rect.width() - 2 * MessageStyle::getBubbleHorPadding());
            buttonTextUnit_->setText(_button.info.text, Styling::ThemeColorKey(style.role));
            buttonTextUnit_->elide(available);
            const int height = buttonTextUnit_->getHeight(available);
            const int textWidth = std::min(available, buttonTextUnit_->desiredWidth());
            const int x = _rect.center().x() - textWidth / 2;
            const bool oneLine = buttonTextUnit_->getLinesCount() <= 1;
            _p.save();
            if (_button.requestTime.isValid())
                _p.setOpacity(0.5);
            if (oneLine)
            {
                buttonTextUnit_->setOffsets(x, _rect.top() + _rect.height() / 2);
                buttonTextUnit_->draw(_p, TextRendering::ANCHOR_MIDDLE);
            }
            else
            {
                buttonTextUnit_->setOffsets(x, _rect.top() + (_rect.height() - height) / 2);
                buttonTextUnit_->draw(_p, TextRendering::ANCHOR_TOP);
            }
            _p.restore();
        }

        if (complex_item_detail::isExternalLink(_button.info.url) && !style.icon.isNull())
        {
            const int margin = MessageStyle::getCornerIconMargin();
            const auto iconSize = style.icon.size() / style.icon.devicePixelRatio();
            _p.drawPixmap(_rect.right() + 1 - margin - iconSize.width(), _rect.top() + margin, style.icon);
        }

        if (_button.loading)
        {
            const auto size = MessageStyle::getIconSize();
            QRect spinner(QPoint(), size);
            spinner.moveCenter(_rect.center());
            _p.save();
            _p.setPen(MessageStyle::getActionButtonFramePen());
            _p.setBrush(Qt::NoBrush);
            // clockwise from the animation's angle
            _p.drawArc(spinner, -spinnerAngle_ * 16, -270 * 16);
            _p.restore();
        }
    }

    void ComplexMessageItem::drawAvatar(QPainter& _p)
    {
        const auto rect = getAvatarRect();
        if (!rect.isValid() || avatar_.isNull())
            return;
        Utils::drawAvatarWithBadge(_p, rect.topLeft(), avatar_, avatarAimId_, Utils::StatusBadgeState::Normal, Utils::AvatarBadgeFlags());
    }

    void ComplexMessageItem::paintEvent(QPaintEvent* _e)
    {
        updateMessageIdBlock();
        QWidget::paintEvent(_e);
        if (!layout_)
            return;

        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);

        if (isMultiselectEnabled())
            drawSelection(p, layout_->getBubbleRect());

        const auto highlight = quoteAnimation_ ? quoteAnimation_->getQuoteColor() : QColor();
        drawButtons(p, highlight);
        drawBubble(p, highlight);

        if (!avatar_.isNull() && isAvatarShown())
            drawAvatar(p);

        if (senderLabel_ && hasSenderName())
        {
            const auto bubble = layout_->getBubbleRect();
            senderLabel_->setOffsets(bubble.left() + MessageStyle::getBubbleHorPadding(),
                                     bubble.top() + MessageStyle::getBubbleVerPadding() + MessageStyle::getSenderBaseline());
            senderLabel_->getHeight(std::max(1, bubble.width() - 2 * MessageStyle::getBubbleHorPadding()));
            senderLabel_->draw(p, TextRendering::ANCHOR_BASELINE);
        }

        if (getLastStatus() != LastStatus::None)
            drawLastStatusIcon(p, getLastStatus(), avatarAimId_, getDisplayName(), 0);
        drawHeads(p);
    }
    // updates in place

    bool ComplexMessageItem::isSameContent(const std::vector<IItemBlock*>& _mine, const std::vector<IItemBlock*>& _other)
    {
        if (_mine.size() != _other.size())
            return false;
        for (size_t i = 0; i < _mine.size(); ++i)
        {
            const int type = _other[i]->getContentType();
            if (_mine[i]->getContentType() != type)
                return false;
            // a text block takes its new text in place; anything else is rebuilt when it changed
            if (type != blockText && _mine[i]->getSourceText().string() != _other[i]->getSourceText().string())
                return false;
        }
        return true;
    }

    void ComplexMessageItem::updateWith(ComplexMessageItem* _other)
    {
        if (!_other || _other == this)
            return;
        // a row that shows a sent message keeps its server id
        if (_other->id_ == -1 && id_ != -1)
            return;

        cachedWidth_ = -1;
        id_ = _other->id_;
        prevId_ = _other->prevId_;
        internalId_ = _other->internalId_;
        if (id_ != -1)
            hasId_ = true;
        descriptionUrl_ = _other->descriptionUrl_;
        mentions_.clear();
        mentions_ = _other->mentions_;
        sourceText_ = _other->sourceText_;
        senderFriendly_ = _other->senderFriendly_;
        senderAimId_ = _other->senderAimId_;

        const auto reacted = [](const ComplexMessageItem* _item)
        {
            const auto& reactions = _item->buddy().reactions;
            return reactions && reactions->exist;
        };
        const bool editedChanged = isEdited() != _other->isEdited();
        const bool reactionFlagsChanged = reacted(this) != reacted(_other);
        const bool buttonsPresent = hasButtons() || _other->hasButtons();
        const bool threadChanged = buddy().threadId != _other->buddy().threadId;

        setBuddy(_other->buddy());

        if (editedChanged)
        {
            cachedWidth_ = -1;
            HistoryControlPageItem::setEdited(_other->isEdited());
            if (timeWidget_)
                timeWidget_->setEdited(isEdited());
        }
        hideEdited_ = _other->hideEdited_;
        if (timeWidget_)
            timeWidget_->setHideEdited(hideEdited_);

        updateButtonsFrom(_other->buttons_);
        dropRemovedSnippets(_other);

        // Both lists are walked together; a link snippet on one side only is skipped. A mismatch
        // nothing explains ends the walk, and the tails are settled from where it stopped.
        auto& theirs = _other->blocks_;
        size_t mine = 0;
        size_t other = 0;
        while (mine < blocks_.size() && other < theirs.size())
        {
            const int mineType = blocks_[mine]->getContentType();
            const int otherType = theirs[other]->getContentType();
            if (mineType == otherType)
            {
                blocks_[mine]->updateWith(theirs[other]);
                ++mine;
                ++other;
                continue;
            }
            const bool mineSnippet = mineType == blockLinkSnippet;
            const bool otherSnippet = otherType == blockLinkSnippet;
            if (!mineSnippet && !otherSnippet)
            {
                qCritical("wrong update message view for message %lld", static_cast<long long>(id_));
                break;
            }
            if (mineSnippet)
                ++mine;
            if (otherSnippet)
                ++other;
        }

        cachedWidth_ = -1;
        if (blocks_.size() > theirs.size())
        {
            removeBlocks(mine, blocks_.size());
        }
        else if (blocks_.size() < theirs.size() && other < theirs.size())
        {
            const auto first = blocks_.size();
            takeBlocks(_other, theirs.begin() + other, theirs.end());
            for (auto i = first; i < blocks_.size(); ++i)
                blocks_[i]->onActivityChanged(true);
            refreshLayout();
        }

        description_ = _other->description_;
        collectFilesPlaceholders();
        updateTimeWidgetMode();
        setChainedToPrev(_other->isChainedToPrev());
        setChainedToNext(_other->isChainedToNext());
        setNextIsServiceItem(_other->isNextServiceItem());

        if (editedChanged || reactionFlagsChanged || buttonsPresent || threadChanged)
        {
            cachedWidth_ = -1;
            refreshLayout();
            updateSize();
        }

        if (timeWidget_)
            Testing::markForAutomation(timeWidget_, QStringLiteral("AS HistoryPage messageTime ") + QString::number(id_));

        if (isMultiselectEnabled() && isSelected())
            notifySelectionState(true);
        update();
    }

    void ComplexMessageItem::updateMessageIdBlock()
    {
        const auto config = getAppConfig();
        if (!config)
            return;
        const bool on = config->showMessageIds();
        if (!on && !config->isShowMessageIdsChanged())
            return;

        bool changed = false;
        const auto isIdBlock = [](IItemBlock* _block)
        {
            auto debug = _block->getContentType() == blockDebugText ? dynamic_cast<DebugTextBlock*>(_block) : nullptr;
            return debug && debug->getKind() == 1 ? debug : nullptr;
        };
        const auto showNew = [this]()
        {
            auto block = new DebugTextBlock(this, id_, 1);
            block->setParentMessage(this);
            block->onActivityChanged(true);
            block->show();
            watchBlock(block);
            return block;
        };

        if (on)
        {
            int found = 0;
            for (auto& block : blocks_)
            {
                auto debug = isIdBlock(block);
                if (!debug)
                    continue;
                ++found;
                if (debug->getId() == id_)
                    continue;
                debug->disconnect(this);
                debug->deleteLater();
                block = showNew();
                changed = true;
            }
            if (found == 0)
            {
                blocks_.insert(blocks_.begin(), showNew());
                changed = true;
            }
        }
        else
        {
            const auto firstGone = std::stable_partition(blocks_.begin(), blocks_.end(), [&isIdBlock](auto _b) { return !isIdBlock(_b); });
            for (auto it = firstGone; it != blocks_.end(); ++it)
            {
                forgetBlock(*it);
                if (auto w = complex_item_detail::asWidget(*it))
                    w->disconnect(this);
                (*it)->hide();
                (*it)->deleteLater();
                changed = true;
            }
            blocks_.erase(firstGone, blocks_.end());
        }

        if (!changed)
            return;
        // a new block first: the row goes through its set-up again
        cachedWidth_ = -1;
        initialize();
    }

    void ComplexMessageItem::onLinkMetainfoMetaDownloaded(int64_t _seq, bool _success, Data::LinkMetadata _meta)
    {
        Q_UNUSED(_meta)
        const auto it = snippetRequestsBySeq_.find(_seq);
        if (it == snippetRequestsBySeq_.end())
            return;
        const auto request = it->second;
        snippetRequestsBySeq_.erase(it);

        if (_success || request.deferred)
        {
            // Link previews are not shown by this build (the item makes no snippet blocks), so a
            // placeholder stays and the link keeps its text rather than vanish.
            cachedWidth_ = -1;
            refreshLayout();
        }
        Q_EMIT layoutChanged();
    }

    void ComplexMessageItem::setPttProgress(const Utils::FileSharingId& _id, int _progress)
    {
        for (auto block : blocks_)
        {
            if (block->updatePlaybackProgress(_id, _progress))
                return;
        }
    }
} // namespace Ui::ComplexMessage
