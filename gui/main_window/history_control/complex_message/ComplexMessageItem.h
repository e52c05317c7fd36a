#pragma once

#include <vector>

#include <QDate>

#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/complex_message/IItemBlock.h"

namespace Ui
{
    class MessageTimeWidget;
}

namespace Ui::ComplexMessage
{
    class ComplexMessageItemLayout;

    // The history row of an ordinary message: its content is a list of blocks, stacked in the
    // message's bubble.
    class ComplexMessageItem : public HistoryControlPageItem
    {
        Q_OBJECT

    Q_SIGNALS:
        void hoveredBlockChanged();
        void layoutChanged();
        void leave();
        void removeMe();

    public Q_SLOTS:
        void setQuoteAnimation();
        void onObserveToSize() { observeToSize_ = true; }

    public:
        ComplexMessageItem(QWidget* _parent, const Data::MessageBuddy& _msg);
        ~ComplexMessageItem() override;

        // Adopts the blocks in display order; they become children of the item.
        void setItems(std::vector<IItemBlock*> _blocks);
        const std::vector<IItemBlock*>& getBlocks() const { return blocks_; }
        std::vector<IItemBlock*>& getBlocks() { return blocks_; }
        // Replaces a block by a text block of its source or placeholder text.
        bool replaceBlockWithSourceText(IItemBlock* _block, bool _useSourceText = false);

        bool isSingleBlockOfType(int _type) const;
        int countBlocks(int _mask) const;
        IItemBlock* blockAt(const QPoint& _pos, int _mode = 0, bool _deep = false) const;
        bool isSingleSticker() const { return isSingleBlockOfType(blockSticker); }
        bool isSingleFile() const { return isSingleBlockOfType(blockFileSharing); }
        bool isPlainTextMessage() const;
        bool hasDebugBlockFirst() const;
        int minBlockMaxWidth() const;
        bool isLastBlock(const IItemBlock* _block) const;
        bool isStandaloneSingleBlock() const;
        bool singleBlockFlag() const;
        bool hasShareableContent() const;
        bool layoutBubbleFlag() const;
        int getSinglePreviewKind() const;
        QString firstLinkText() const;
        QString firstStickerInfo() const;

        const QString& getChatAimId() const { return chatAimId_; }
        const QDate& getDate() const { return date_; }
        const QString& getSenderAimId() const { return senderAimId_; }
        const Data::MentionMap& getMentions() const { return mentions_; }
        IItemBlock* getHoveredBlock() const { return hoveredBlock_; }
        bool isQuoteAnimation() const { return quoteAnimationRequested_; }
        bool isObserveToSize() const { return observeToSize_; }
        void setDescription(const QString& _url, const Data::FString& _description);
        // Width of the share button with its margin; 0 while the item shows none.
        int getShareButtonWidth() const;
        void setHasShareButtonForTests(bool _has) { hasShareButton_ = _has; }
        void setSenderLabelWidthForTests(int _width) { senderLabelWidth_ = _width; }
        int getSenderLabelWidth() const { return senderLabelWidth_; }

        // A block's content size changed.
        void onBlockSizeChanged();
        void onHoveredBlockChanged(IItemBlock* _block);

        bool isOutgoing() const override { return isOutgoing_; }
        QString formatRecentsText() const override;
        MediaType getMediaType(int _mode = 0) const override;
        void startQuoteAnimation() override;
        void updateStyle() override;
        int32_t getTime() const override { return time_; }
        // Makes the time label in the bubble's corner.
        void setTime(int32_t _time);
        void setHideEdited(bool _hide);
        void setEdited(bool _edited) override;
        MessageTimeWidget* getTimeWidget() const { return timeWidget_; }
        // The sender's name above the blocks; group chats, incoming side only.
        void setSenderName(const QString& _name);
        bool isSenderLabelShown() const { return !senderName_.isEmpty() && hasSenderName(); }
        const QString& getSenderName() const { return senderName_; }
        void setButtons(const std::vector<std::vector<Data::ButtonInfo>>& _buttons);
        bool hasButtons() const { return !buttons_.empty(); }
        // The bot buttons' rows under the bubble.
        int getButtonsHeight() const;
        ComplexMessageItemLayout* itemLayout() const { return layout_; }
        void onVisibilityChanged(bool _visible) override;
        qint64 getId() const override { return id_; }
        qint64 getPrevId() const override { return prevId_; }
        const QString& getInternalId() const override { return internalId_; }
        void setLastStatus(LastStatus _status) override;
        int bottomOffset() const override;
        int bottomMargin() const override;
        bool isEditable() const override;
        bool isSingleMediaMessage() const override;
        bool hasSingleMediaBlock() const override;
        bool isSingleMedia() const override;
        void initEditing() override;
        void prepareForRemoval() override;
        void setEditable(bool _editable) override;
        int getPlatesOverlapMode() const override { return isSingleSticker() ? 1 : 0; }
        bool isThreadAllowed() const override { return !isSingleSticker(); }
        QList<QRect> getBlockEntries() const override;
        QRect getAvatarRect() const override;
        QRect getBubbleGeometry() const override;
        void updateSize() override;
        void updateLayout() override;
        void setHighlights(const highlightsV& _highlights) override;
        void resetHighlight() override;
        void startEditing() override {}

        // The width the content asks for at the item's width.
        int desiredWidth() const;

        QSize sizeHint() const override;

    private:
        bool hasProfileBlock() const;
        // A block went away without the item removing it.
        void onBlockDestroyed(IItemBlock* _block);
        void watchBlock(IItemBlock* _block);

        std::vector<IItemBlock*> blocks_;
        QString chatAimId_;
        QDate date_;
        IItemBlock* hoveredBlock_ = nullptr;
        int64_t id_ = -1;
        int64_t prevId_ = -1;
        QString internalId_;
        bool isOutgoing_ = false;
        bool hasId_ = false;
        int senderLabelWidth_ = 0;
        QString senderAimId_;
        QString avatarAimId_;
        QString senderFriendly_;
        Data::FString sourceText_;
        int32_t time_ = -1;
        bool quoteAnimationRequested_ = false;
        bool observeToSize_ = false;
        Data::MentionMap mentions_;
        QString descriptionUrl_;
        Data::FString description_;
        bool hasShareButton_ = false;
        ComplexMessageItemLayout* layout_ = nullptr;
        MessageTimeWidget* timeWidget_ = nullptr;
        bool hideEdited_ = false;
        QString senderName_;
        std::vector<std::vector<Data::ButtonInfo>> buttons_;
    };
} // namespace Ui::ComplexMessage
