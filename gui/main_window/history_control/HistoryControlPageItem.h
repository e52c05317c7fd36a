#pragma once

#include <memory>

#include <QPointer>
#include <QVariantMap>
#include <QVector>
#include <QWidget>

#include "gui/main_window/history_control/LastStatusAnimation.h"
#include "gui/main_window/history_control/QuoteColorAnimation.h"
#include "gui/types/contact_key.h"
#include "gui/types/fstring.h"
#include "gui/types/gallery.h"
#include "gui/types/message.h"
#include "gui/types/message_key.h"
#include "gui/types/quote.h"
#include "gui/types/thread.h"

#include "gui/types/chat_heads.h"
#include "gui/types/media_type.h"

class QAccessibleInterface;

namespace Utils
{
    class PersonTooltip;
}

namespace Ui
{

    // The base of every row of a chat history: the message record and its neighbours, the layout
    // flags the history sets, the delivery status and the read heads.
    class HistoryControlPageItem : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void mention(const QString& _aimId, const QString& _friendly);
        void selectionChanged();
        void edit(Data::MessageBuddySptr _msg, Ui::MediaType _mediaType);
        void quote(const Data::QuotesVec& _quotes);
        void sizeUpdated();
        void createTask(const Data::FString& _text, const Data::MentionMap& _mentions, const QString& _assignee, bool _isThreadFeedMessage);

    protected Q_SLOTS:
        virtual void onAvatarChanged(const QString& _aimId);
        virtual void onConfigChanged();
        void openThread() const;

    public:
        explicit HistoryControlPageItem(QWidget* _parent);
        ~HistoryControlPageItem() override;

        virtual bool isOutgoing() const = 0;
        virtual QString formatRecentsText() const = 0;
        virtual MediaType getMediaType(int _mode = 0) const = 0;
        virtual void startQuoteAnimation() = 0;
        virtual void updateStyle() = 0;
        virtual int32_t getTime() const = 0;

        virtual void selectByPos(const QPoint& _from, const QPoint& _to, const QPoint& _areaFrom, const QPoint& _areaTo);
        virtual bool hasMediaContent() const { return false; }
        virtual void clearSelection(bool _keepSingleSelection);
        virtual void setSelected(bool _selected);
        virtual bool isSelected() const { return selected_; }
        virtual void onVisibilityChanged(bool _visible);
        virtual void onVisibleRectChanged(const QRect&) {}
        virtual void onDistanceToViewportChanged(const QRect&, const QRect&) {}
        virtual void setHasAvatar(bool _value);
        virtual void setHasSenderName(bool _value);
        virtual void setChainedToPrev(bool _value);
        virtual void setChainedToNext(bool _value);
        virtual void setPrevMessageKey(const Logic::MessageKey& _key) { prevMessageKey_ = _key; }
        virtual void setNextMessageKey(const Logic::MessageKey& _key) { nextMessageKey_ = _key; }
        virtual void setContact(const QString& _aimId);
        virtual void updateFriendly(const QString&, const QString&) {}
        virtual void setDeliveredToServer(bool) {}
        virtual qint64 getId() const { return -1; }
        virtual qint64 getPrevId() const { return -1; }
        virtual const QString& getInternalId() const;
        virtual void setEdited(bool _edited) { edited_ = _edited; }
        virtual bool isEdited() const { return edited_; }
        virtual void setLastStatus(LastStatus _status);
        virtual LastStatus getLastStatus() const { return lastStatus_; }
        virtual void setHighlights(const highlightsV&) {}
        virtual void resetHighlight() {}
        virtual int bottomOffset() const { return bottomMargin(); }
        virtual int bottomMargin() const { return 0; }
        virtual void setHeads(const Data::HeadsVector& _heads);
        virtual void addHeads(const Data::HeadsVector& _heads);
        virtual void removeHeads(const Data::HeadsVector& _heads);
        virtual bool areTheSameHeads(const Data::HeadsVector& _heads) const;
        virtual void updateLayout() { updateSize(); }
        virtual void updateSize();
        virtual bool isSingleMediaMessage() const { return false; }
        // Rows with a top margin of their own (none yet) and rows the history scrolls to with an extra margin.
        virtual bool hasTopMargin() const { return false; }
        virtual int topMargin() const { return 0; }
        virtual bool hasExtraMargin() const { return false; }
        virtual void initEditing() {}
        virtual void prepareForRemoval() {}
        virtual bool isEditable() const;
        virtual bool isUpdateable() const { return true; }
        virtual bool hasSingleMediaBlock() const { return false; }
        virtual bool isSingleMedia() const { return false; }
        virtual bool isServiceItem() const { return false; }
        virtual void startEditing() {}
        virtual void setNextHasSenderName(bool _value);
        virtual QRect getBubbleGeometry() const { return QRect(); }
        virtual QRect getCornerMenuAnchorRect() const { return QRect(); }
        virtual int getPlatesOverlapMode() const { return 0; }
        virtual void setEditable(bool) {}
        virtual QRect getAvatarRect() const { return QRect(); }
        virtual QList<QRect> getBlockEntries() const { return {}; }
        virtual void drawLastStatusIcon(QPainter& _p, LastStatus _status, const QString& _aimId, const QString& _friendlyName,
                                        int _rightPadding);
        virtual void drawSelection(QPainter& _p, const QRect& _contentRect);
        virtual void drawHeads(QPainter& _p) const;
        virtual bool handleHeadsHover(const QRect& _itemRect, const QPoint& _pos);
        virtual bool clickHeads(const QRect& _itemRect, const QPoint& _pos, bool _leftButton);
        virtual void onChainsChanged() {}
        virtual bool selectByPosInMultiselect(const QPoint& _from, const QPoint& _to, const QPoint& _areaFrom, const QPoint& _areaTo);
        virtual void initialize();
        virtual bool isThreadAllowed() const { return true; }
        virtual bool supportsThreadsAndReactions() const { return true; }

        Data::MessageBuddy& buddy() { return buddy_; }
        const Data::MessageBuddy& buddy() const { return buddy_; }
        void setBuddy(const Data::MessageBuddy& _msg);

        void setIsChat(bool _isChat) { isChat_ = _isChat; }
        bool isChat() const { return isChat_; }
        void setUnsupported(bool _unsupported);
        bool isUnsupported() const { return unsupported_; }
        bool isContextMenuEnabled() const { return contextMenuEnabled_; }
        void setMarkedForFeed(bool _marked) { markedForFeed_ = _marked; }
        bool isMarkedForFeed() const { return markedForFeed_; }
        void setNextIsOutgoing(bool _value);
        bool isNextOutgoing() const { return nextIsOutgoing_; }
        void setNextIsServiceItem(bool _value);
        bool isNextServiceItem() const { return nextIsServiceItem_; }
        bool nextHasSenderName() const { return nextHasSenderName_; }
        void setMultiselectTestY(int _y) { multiselectTestY_ = _y; }
        int multiselectTestY() const { return multiselectTestY_; }
        void setThreadId(const QString& _threadId) { buddy_.threadId = _threadId; }
        const QString& getThreadId() const { return buddy_.threadId; }
        void setIsThreadRoot(bool _value) { isThreadRoot_ = _value; }
        bool hasAvatar() const { return hasAvatar_; }
        bool hasAvatarSet() const { return hasAvatarSet_; }
        bool hasSenderName() const { return hasSenderName_; }
        bool isChainedToPrev() const { return chainedToPrev_; }
        bool isChainedToNext() const { return chainedToNext_; }
        const QString& getContact() const { return aimId_; }
        const Data::HeadsVector& heads() const { return heads_; }
        const Logic::MessageKey& prevMessageKey() const { return prevMessageKey_; }
        const Logic::MessageKey& nextMessageKey() const { return nextMessageKey_; }
        int cachedWidth() const { return cachedWidth_; }
        bool isInitialized() const { return initialized_; }

        bool isOutgoingPosition() const { return buddy_.isOutgoingPosition(); }
        bool isFailedMessage() const { return buddy_.isFailed(); }
        bool isThreadFeedMessage() const;
        bool isThreadlessOrRoot() const;
        bool isMultiselectEnabled() const;
        Utils::ContactKey getContactKey() const;
        QString getChatIdForStyle() const;
        qint64 getThreadMsgId() const;
        bool hasPlates() const;
        bool hasThreadWithReplies() const;
        bool isRecordingPtt() const;
        void setThreadUpdate(const std::shared_ptr<Data::ThreadUpdate>& _update);
        const std::shared_ptr<Data::ThreadUpdate>& threadUpdate() const { return threadUpdate_; }
        void copyPlatesFrom(HistoryControlPageItem* _other);
        void updateThreadSubscription();
        void setSelectedImpl(bool _selected, bool _notify);
        LastStatusAnimation* lastStatusAnimation() const { return lastStatusAnimation_.data(); }
        Utils::PersonTooltip* personTooltip() const { return personTooltip_; }
        QuoteColorAnimation* quoteAnimation() const { return quoteAnimation_.data(); }

    protected:
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void mouseMoveEvent(QMouseEvent* _e) override;
        void wheelEvent(QWheelEvent* _e) override;
        void enterEvent(QEvent* _e) override;
        void leaveEvent(QEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;

        mutable int cachedWidth_ = -1;
        QPointer<QuoteColorAnimation> quoteAnimation_;
        void setMultiselectAllowed(bool _allowed) { multiselectAllowed_ = _allowed; }

    private:
        void onMultiselectChanged();

        bool isChat_ = false;
        bool selected_ = false;
        bool hasAvatar_ = false;
        bool hasSenderName_ = false;
        bool chainedToPrev_ = false;
        bool chainedToNext_ = false;
        bool nextIsServiceItem_ = false;
        bool hasAvatarSet_ = false;
        bool markedForFeed_ = false;
        bool edited_ = false;
        bool contextMenuEnabled_ = true;
        bool multiselectAllowed_ = true;
        int multiselectTestY_ = 0;
        LastStatus lastStatus_ = LastStatus::None;
        QString aimId_;
        QPointer<LastStatusAnimation> lastStatusAnimation_;
        Data::HeadsVector heads_;
        QPoint pressPos_;
        Logic::MessageKey prevMessageKey_;
        Logic::MessageKey nextMessageKey_;
        bool unsupported_ = false;
        bool nextHasSenderName_ = false;
        Data::MessageBuddy buddy_;
        bool nextIsOutgoing_ = false;
        bool initialized_ = false;
        std::shared_ptr<Data::ThreadUpdate> threadUpdate_;
        bool isThreadRoot_ = false;
        Utils::PersonTooltip* personTooltip_;
    };

    // The screen-reader name of a history row.
    QAccessibleInterface* makeAccessibleHistoryControlPageItem(QObject* _object);
} // namespace Ui

// The data of a context-menu action: "command", and "arg" only when there is one.
QMap<QString, QVariant> makeCommandData(const QString& _command, const QString& _arg = QString());
