#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include "gui/main_window/history_control/complex_message/IItemBlock.h"
#include "gui/types/contact_key.h"

class QTimer;
class QuoteColorAnimation;

namespace Utils
{
    class PersonTooltip;
    enum class OpenAt;
} // namespace Utils

namespace Ui::ComplexMessage
{
    class GenericBlockLayout;

    // The base of every message block: the defaults of the block interface, the one-time
    // initialisation, resource unloading of blocks that hold heavy data, and the menu commands all
    // blocks share.
    class GenericBlock : public QWidget, public IItemBlock
    {
        Q_OBJECT

    Q_SIGNALS:
        void clicked();
        void setQuoteAnimation();
        void removeMe();

    public Q_SLOTS:
        void onResourceUnloadingTimeout();

    public:
        GenericBlock(ComplexMessageItem* _parent, const Data::FString& _sourceText, int _menuFlags, bool _isResourcesUnloadingEnabled);
        GenericBlock(ComplexMessageItem* _parent, const QString& _sourceText, int _menuFlags, bool _isResourcesUnloadingEnabled);
        ~GenericBlock() override;

        void setParentMessage(ComplexMessageItem* _parent) override;
        QSize blockSizeForMaxWidth(int _maxWidth) override;
        void clearSelection() override { setSelected(false); }
        void deleteLater() override { QWidget::deleteLater(); }
        QString formatRecentsText() const override { return getSourceText().string(); }
        int getMediaType() const override { return 0; }
        bool isSharingEnabled() const override { return true; }
        bool containSharingBlock() const override { return false; }
        bool isReplyQuote() const override { return false; }
        void onActivityChanged(bool _isActive) override;
        void onVisibleRectChanged(const QRect&) override {}
        void setMediaPaused(bool) override {}
        void onDistanceToViewportChanged(const QRect&, const QRect&) override {}
        QRect setBlockGeometry(const QRect& _rect) override;
        int getMenuFlags(const QPoint&) const override { return menuFlags_; }
        ComplexMessageItem* getParentComplexMessage() const override { return parent_; }
        Data::FString getSourceText() const override { return sourceText_; }
        Data::FString getEditableText() const override { return getSourceText(); }
        QString getPlaceholderText() const override { return getSourceText().string(); }
        const QString& getLink() const override;
        QString getTextForCopy() const override { return getSourceText().string(); }
        bool isBubbleRequired() const override { return bubbleRequired_; }
        bool isMarginRequired() const override { return bubbleRequired_; }
        bool isSelected() const override { return selected_; }
        bool onMenuItemTriggered(const QVariantMap& _params) override;
        void selectByPos(const QPoint& _from, const QPoint& _to, bool _topToBottom) override;
        void selectAll() override { setSelected(true); }
        void setSelected(bool _selected) override;
        bool replaceBlockWithSourceText(IItemBlock*) override { return false; }
        bool removeBlock(IItemBlock*) override { return false; }
        bool canBeStandalone() const override { return true; }
        bool updateFriendly(const QString&, const QString&) override { return false; }
        Data::Quote getQuote() const override { return Data::Quote(); }
        bool needFormatQuote() const override { return true; }
        IItemBlock* findBlockUnder(const QPoint&) const override { return nullptr; }
        int getContentType() const override { return blockOther; }
        QString getTrimmedText() const override { return QString(); }
        void startQuoteAnimation() override;
        void hide() override { QWidget::hide(); }
        bool isOverLink(const QPoint&) const override { return false; }
        QStringList getLinks() const override { return {}; }
        int getMaxWidth() const override { return -1; }
        QPoint getShareButtonPos(bool _isBubbleRequired, const QRect& _bubbleRect) const override;
        bool pressed(const QPoint&) override { return false; }
        bool clicked(const QPoint&) override { return true; }
        void releaseSelection() override {}
        void doubleClicked(const QPoint&, std::function<void(bool)> _callback) override;
        LinkInfo getLinkInfoAt(const QPoint&) const override { return {}; }
        std::optional<WordInfo> getWordAt(const QPoint&) const override { return std::nullopt; }
        bool replaceWordAt(const QString&, const QString&, const QPoint&) override { return false; }
        int desiredWidth(int) const override { return 0; }
        bool isSizeLimited() const override { return false; }
        int getPinPreviewType() const override { return 0; }
        void requestPinPreview() override {}
        bool isLinkMediaPreview() const override { return false; }
        bool isSmallPreview() const override { return false; }
        bool isAutoSizeAllowed() const override { return true; }
        QString getSenderAimid() const override;
        QString getStickerId() const override { return QString(); }
        void resetClipping() override {}
        void cancelRequests() override {}
        bool needsSeparateTimeLine() const override { return false; }
        void shiftHorizontally(int _dx) override;
        void setText(const Data::FString&) override {}
        void startSpellChecking() override {}
        void highlight(const highlightsV&) override {}
        void removeHighlight() override {}
        std::map<QString, QString> getFilePlaceholders() const override { return {}; }
        bool isPreviewable() const override { return false; }
        bool updateWith(IItemBlock* _other) override;
        bool isNeedStretchToOthers() const override { return false; }
        void stretchToWidth(int _width) override;
        QRect getBlockGeometry() const override;
        bool needsBlockSpacing() const override { return false; }
        void resetLayoutCache() override;
        bool isTimeInsideBlock() const override { return false; }
        bool isCenterAligned() const override { return false; }
        void resizeBlock(const QSize& _size) override;
        void updateContentSize(const QSize& _size) override;
        bool needsQuoteSourceText() const override { return true; }
        int getMinWidth() const override { return 0; }
        void setSpellCheckOn(bool) override {}
        bool updatePlaybackProgress(const Utils::FileSharingId&, int) override { return false; }
        void updateFileStatus() override {}
        bool isFileAccessRestricted() const override { return false; }
        bool isAntivirusCheckDone() const override { return false; }
        bool isFileAllowed() const override { return true; }
        bool isCloudActionEnabled() const override { return false; }
        bool canSaveToCloud() const override { return false; }
        bool isSavedToCloud() const override { return false; }
        bool isCodeOrTextOnly() const override { return false; }
        void hideTooltip() override {}
        bool isEmptyText() const override { return false; }

        QSize sizeHint() const override;

        bool isInitialized() const { return initialized_; }
        bool isInsideQuote() const { return insideQuote_; }
        bool isInsideForward() const { return insideForward_; }
        void setBubbleRequired(bool _required) { bubbleRequired_ = _required; }
        void setInsideQuote(bool _inside) { insideQuote_ = _inside; }
        void setInsideForward(bool _inside) { insideForward_ = _inside; }
        void setMessageId(int64_t _id) { messageId_ = _id; }
        int64_t getMessageId() const;
        int64_t getParentMessageId() const;
        QString getChatAimid() const;
        Utils::ContactKey getChatKey() const;
        bool isOutgoing() const;
        bool isStandalone() const;
        bool isTooltipActive() const { return tooltipShown_; }
        static QPoint mapPoint(const QPoint& _p, const QRect& _r) { return _p - _r.topLeft(); }
        void notifyBlockContentsChanged();
        void setSourceText(const Data::FString& _text) { sourceText_ = _text; }
        void showPersonTooltip(const QString& _aimId, const QRect& _globalRect);
        void hidePersonTooltip();
        QTimer* resourcesUnloadingTimer() const { return resourcesUnloadingTimer_; }

    protected:
        virtual void drawBlock(QPainter& _p, const QRect& _updateRect, const QColor& _quoteColor) = 0;
        virtual void initialize() = 0;
        virtual void onMenuCopyLink() {}
        virtual void onMenuCopyFile() {}
        virtual void onMenuSaveFileAs() {}
        virtual void onMenuOpenInBrowser() {}
        virtual void onMenuOpenFolder() {}
        virtual void onMenuCloudAction() {}
        virtual void restoreResources() {}
        virtual void releaseResources() {}

        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void wheelEvent(QWheelEvent* _e) override;
        void enterEvent(QEvent* _e) override;
        void paintEvent(QPaintEvent* _e) override;

        // The layout of the block, when it has one; through getBlockLayout.
        GenericBlockLayout* genericLayout() const;

    private:
        QPointer<QuoteColorAnimation> quoteAnimation_;
        int menuFlags_ = 0;
        ComplexMessageItem* parent_ = nullptr;
        QTimer* resourcesUnloadingTimer_ = nullptr;
        Utils::PersonTooltip* personTooltip_ = nullptr;
        Data::FString sourceText_;
        QPoint mousePressPos_;
        int64_t messageId_ = -1;
        bool bubbleRequired_ = true;
        bool initialized_ = false;
        bool isResourcesUnloadingEnabled_ = false;
        bool insideQuote_ = false;
        bool insideForward_ = false;
        bool selected_ = false;
        bool tooltipShown_ = false;
    };

    // Replaces _block of _blocks by a text block of its source or placeholder text and merges every
    // run of neighbouring text blocks into its first; false when _block is not in the list.
    bool replaceBlockWithText(ComplexMessageItem* _owner, std::vector<IItemBlock*>& _blocks, IItemBlock* _block, bool _useSourceText);
} // namespace Ui::ComplexMessage
