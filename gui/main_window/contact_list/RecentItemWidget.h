#pragma once

#include <QImage>
#include <QModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStyleOptionViewItem>
#include <QWidget>

#include "gui/main_window/contact_list/AbstractItemDelegateWithRegim.h"
#include "gui/types/fstring.h"

class QAbstractItemView;
class QGridLayout;
class QHBoxLayout;
class QPainter;
class QSpacerItem;
class QTimer;
class QVBoxLayout;

namespace Data
{
    class DlgState;
}

namespace Ui
{
    class TextWidget;
    class MessageStateWidget;
    class MediaTypeWidget;
    class TimeAndPinWidget;
    class FederationIconWidget;

    // What the delegate hands every row it paints; the first value is the list regime.
    struct RecentRowParams
    {
        int32_t regim = -1;
        int32_t fixedWidth = -1;
        int32_t reserved1 = 0;
        int32_t reserved2 = 0;
        bool flag = false;
    };

    // Row state flags, set by the delegate for the row being painted.
    enum RecentRowState
    {
        RowSelected = 0x02,
        RowHovered = 0x04,
        RowDragTarget = 0x08,
        RowBaseFlag = 0x10,
    };

    // The base of every chat-list row: an off-screen widget that a delegate fills from a chat's
    // state and renders into the list.
    class RecentItemBase : public QWidget
    {
        Q_OBJECT

    public:
        // Bits derived from the chat's state on every update.
        enum DataFlag
        {
            HasDraft = 0x02,
            Official = 0x04,
            Outgoing = 0x08,
            ShowHeads = 0x10,
            ChatEvent = 0x20,
        };

        explicit RecentItemBase(const QString& _aimId);
        ~RecentItemBase() override;

        virtual void updateFromState(const Data::DlgState& _state, const QStyleOptionViewItem& _option, const RecentRowParams& _params,
                                     int _rowState);
        virtual void updateFromIndex(const QModelIndex& _index, const QStyleOptionViewItem& _option, const RecentRowParams& _params,
                                     int _rowState);
        virtual void paintItem(QPainter* _p, const QRect& _rect, const RecentRowParams& _params, int _rowState);
        virtual void drawBackground(QPainter* _p);
        virtual void setAimId(const QString& _aimId);
        virtual QString getAimId() const;
        virtual bool processEvent(QEvent* _event, const QModelIndex& _index, const QStyleOptionViewItem& _option, QAbstractItemView* _view);
        virtual bool isOverIgnoreMark() const;

        int rowState() const { return rowState_; }
        int dataFlags() const { return dataFlags_; }
        const RecentRowParams& rowParams() const { return params_; }
        const QRect& rowRect() const { return rect_; }
        const QModelIndex& tooltipIndex() const { return tooltipIndex_; }
        // The pending tooltip's timer, made on first use; tests fire it.
        QTimer* tooltipTimer() const { return tooltipTimer_; }

    protected:
        QTimer* ensureTooltipTimer();

        QString aimId_;
        QRect rect_;
        RecentRowParams params_;
        int rowState_ = 0;
        int dataFlags_ = 0;
        QTimer* tooltipTimer_ = nullptr;
        QPersistentModelIndex tooltipIndex_;
    };

    // The ordinary chat row; also the tray's notification row and the archive row.
    class RecentItemWidget : public RecentItemBase, public Logic::IconsDelegate
    {
        Q_OBJECT

    public:
        RecentItemWidget(bool _notificationForm, bool _archiveForm);
        ~RecentItemWidget() override;

        void updateFromState(const Data::DlgState& _state, const QStyleOptionViewItem& _option, const RecentRowParams& _params,
                             int _rowState) override;
        bool processEvent(QEvent* _event, const QModelIndex& _index, const QStyleOptionViewItem& _option,
                          QAbstractItemView* _view) override;
        bool isOverIgnoreMark() const override { return overIgnoreMark_; }

        virtual bool needShowSender() const;
        virtual void updateTexts(const Data::DlgState& _state);
        virtual void updateMessageText(const Data::DlgState& _state);
        virtual void updateWidths();
        virtual void initLayout();

        // Set by the notification window.
        void setNotificationMode(int _mode) { notificationMode_ = _mode; }
        void setAlertImage(const QImage& _image) { alertImage_ = _image; }
        void setMentionAlert(bool _value) { mentionAlert_ = _value; }

        bool isNotificationForm() const { return notificationForm_; }
        bool isArchiveForm() const { return archiveForm_; }
        bool isGroupChat() const { return isGroupChat_; }
        bool isSenderElided() const { return senderElided_; }
        int typingCount() const { return typingCount_; }
        const QString& typingNames() const { return typingNames_; }
        // The text the pending or shown tooltip has.
        const Data::FString& tooltipText() const { return tooltipText_; }

        TextWidget* nameWidget() const { return name_; }
        TextWidget* messageWidget() const { return message_; }
        TextWidget* senderWidget() const { return sender_; }
        MessageStateWidget* stateWidget() const { return state_; }
        MediaTypeWidget* mediaTypeWidget() const { return mediaType_; }
        TimeAndPinWidget* timeAndPinWidget() const { return timeAndPin_; }
        QWidget* messageArea() const { return messageArea_; }
        QWidget* textBlock() const { return textBlock_; }
        QWidget* messageContainer() const { return messageContainer_; }

        // Whether notifications hide the sender, and the text.
        static bool isNotificationSenderHidden();
        static bool isNotificationTextHidden();

    public Q_SLOTS:
        void updateInternalGeometry();

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        void fillRowData(const Data::DlgState& _state);
        void placeStateWidget();
        bool stateMarksShowSomething() const;
        int messageLinesCount() const;
        void drawChatAvatar(QPainter& _p);
        void drawNotificationAvatar(QPainter& _p);

        TextWidget* name_ = nullptr;
        TextWidget* message_ = nullptr;
        MessageStateWidget* state_ = nullptr;
        QWidget* messageArea_ = nullptr;
        TimeAndPinWidget* timeAndPin_ = nullptr;
        QWidget* messageLine_ = nullptr;
        QWidget* textBlock_ = nullptr;
        TextWidget* sender_ = nullptr;
        FederationIconWidget* federation_ = nullptr;
        QWidget* messageContainer_ = nullptr;
        MediaTypeWidget* mediaType_ = nullptr;
        QString typingNames_;
        int typingCount_ = 0;
        bool isGroupChat_ = false;
        bool senderIsChat_ = false;
        bool senderElided_ = false;
        bool archiveForm_ = false;
        QString alertText_;
        int notificationMode_ = 0;
        QImage alertImage_;
        bool showSender_ = true;
        bool showText_ = true;
        bool notificationForm_ = false;
        bool mentionAlert_ = false;
        bool overIgnoreMark_ = false;

        QHBoxLayout* rowLayout_ = nullptr;
        QVBoxLayout* areaLayout_ = nullptr;
        QHBoxLayout* lineLayout_ = nullptr;
        QGridLayout* blockLayout_ = nullptr;
        QSpacerItem* federationGap_ = nullptr;
        QString draftText_;
        QString messageSource_;
        // the sender as written, before any cut
        QString senderText_;
        bool hasMedia_ = false;
        bool isChannel_ = false;
        Data::FString tooltipText_;
        QRect tooltipRect_;
    };

    // The archive's entry in the chat list; a chat row in archive form until the archive has a
    // row of its own.
    class ArchiveItemWidget : public RecentItemWidget
    {
        Q_OBJECT

    public:
        ArchiveItemWidget();
    };
} // namespace Ui
