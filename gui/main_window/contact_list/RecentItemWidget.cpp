#include "gui/main_window/contact_list/RecentItemWidget.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "common.shared/config/config.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/LastseenContainer.h"
#include "gui/controls/FederationIconWidget.h"
#include "gui/controls/TextWidget.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/contact_list/AbstractItemDelegateWithRegim.h"
#include "gui/main_window/contact_list/ContactDisplayName.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/MessageStateWidget.h"
#include "gui/main_window/contact_list/RecentsParams.h"
#include "gui/main_window/contact_list/RecentsViewMode.h"
#include "gui/main_window/contact_list/TimeWidget.h"
#include "gui/styles/StyleVariable.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/avatar_badges.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"

namespace recent_item_detail
{
    constexpr int nameFontSize = 16;
    constexpr int lineHeight = 20;
    constexpr int nameGap = 8;
    constexpr int federationSize = 20;
    constexpr int federationGap = 4;
    constexpr int alertHeight = 100;
    constexpr int alertLeft = 100;
    constexpr int alertRight = 20;
    constexpr int alertAvatar = 60;
    constexpr int alertAvatarX = 20;
    constexpr int mentionBadge = 20;
    constexpr int mentionRing = 4;
    constexpr int tooltipDelayMs = 400;
    constexpr int unknownsRegim = 7;

    int senderFontSize()
    {
        return Ui::isExtendedRecentsView() ? 15 : 14;
    }

    int stateSpacing()
    {
        return Utils::scaleValue(Ui::isCompactRecentsView() ? 12 : 8);
    }

    int verticalMargin()
    {
        if (Ui::isCompactRecentsView())
            return 14;
        return Ui::isStandardRecentsView() ? 9 : 4;
    }

    // Never ends between the halves of a surrogate pair.
    QString cutChars(const QString& _text, int _count)
    {
        if (_count < 0)
            _count = 0;
        if (_text.size() <= _count)
            return _text;
        if (_count > 0 && _text.at(_count - 1).isHighSurrogate() && _text.at(_count).isLowSurrogate())
            --_count;
        return _text.left(_count);
    }

    // A font's natural line is taller than the row's 20 (the shipped face's 15 pixels take 23):
    // the spacing brings every line of the text to 20, taken from the line's top, where the face
    // keeps room for accents, so descenders stay whole.
    void fitLines(Ui::TextWidget* _w)
    {
        const QFont& font = _w->unit().getFont();
        const int natural = std::max(Ui::TextRendering::getTextHeight(font), Ui::TextRendering::getEmojiSize(font, 0));
        _w->setLineSpacing(Utils::scaleValue(lineHeight) - natural);
    }

    QString firstWord(const QString& _text)
    {
        return _text.simplified().section(QLatin1Char(' '), 0, 0);
    }

    // The row is never shown, so its layouts get no resize events: children first lose their
    // cached hints, then each layout places its children inside the parent's new box.
    void invalidateLayouts(QWidget* _w)
    {
        for (auto child : _w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            invalidateLayouts(child);
        if (auto l = _w->layout())
            l->invalidate();
    }

    void activateLayouts(QWidget* _w)
    {
        if (auto l = _w->layout())
        {
            l->activate();
            l->setGeometry(_w->contentsRect());
        }
        for (auto child : _w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            activateLayouts(child);
    }

    Styling::ThemeColorKey key(Styling::StyleVariable _role)
    {
        return Styling::ThemeColorKey(_role);
    }
} // namespace recent_item_detail

namespace Ui
{
    using Styling::StyleVariable;
    namespace rid = recent_item_detail;

    RecentItemBase::RecentItemBase(const QString& _aimId) : QWidget(nullptr), aimId_(_aimId)
    {
        setAttribute(Qt::WA_DontShowOnScreen);
    }

    RecentItemBase::~RecentItemBase() = default;

    void RecentItemBase::updateFromState(const Data::DlgState& _state, const QStyleOptionViewItem& _option, const RecentRowParams& _params,
                                         int _rowState)
    {
        aimId_ = _state.aimId;
        rowState_ = _rowState;
        params_ = _params;
        rect_ = _option.rect;

        int flags = 0;
        if (_state.hasDraft())
            flags |= HasDraft;
        if (_state.official)
            flags |= Official;
        if (_state.outgoing)
            flags |= Outgoing;
        bool heads = Ui::getGuiSettings()->getBoolValue("show_groupchat_heads", true);
        // a call shows who read it only when we made it
        if (heads && _state.previewKind == 6)
            heads = _state.outgoing;
        if (heads)
            flags |= ShowHeads;
        if (_state.lastMessage && _state.lastMessage->isChatEvent())
            flags |= ChatEvent;
        dataFlags_ = flags;
    }

    void RecentItemBase::updateFromIndex(const QModelIndex& _index, const QStyleOptionViewItem& _option, const RecentRowParams& _params,
                                         int _rowState)
    {
        const auto state = _index.data(Qt::DisplayRole).value<Data::DlgState>();
        if (!state.aimId.isEmpty())
            updateFromState(state, _option, _params, _rowState);
    }

    void RecentItemBase::paintItem(QPainter*, const QRect&, const RecentRowParams&, int) {}

    void RecentItemBase::drawBackground(QPainter* _p)
    {
        if ((rowState_ & (RowSelected | RowHovered)) == 0)
            return;
        const auto params = Styling::getParameters();
        QColor color;
        if (rowState_ & RowSelected)
            color = params.getColor(StyleVariable::PRIMARY_SELECTED);
        else if (rowState_ & RowBaseFlag)
            color = params.getColor(StyleVariable::PRIMARY, 0.2);
        else
            color = params.getColor(StyleVariable::BASE_BRIGHT_INVERSE);
        if (color.isValid())
            _p->fillRect(rect(), color);
    }

    void RecentItemBase::setAimId(const QString& _aimId)
    {
        aimId_ = _aimId;
    }

    QString RecentItemBase::getAimId() const
    {
        return aimId_;
    }

    bool RecentItemBase::processEvent(QEvent* _event, const QModelIndex&, const QStyleOptionViewItem&, QAbstractItemView*)
    {
        return QWidget::event(_event);
    }

    bool RecentItemBase::isOverIgnoreMark() const
    {
        return false;
    }

    QTimer* RecentItemBase::ensureTooltipTimer()
    {
        if (!tooltipTimer_)
        {
            tooltipTimer_ = new QTimer(this);
            tooltipTimer_->setSingleShot(true);
            tooltipTimer_->setInterval(rid::tooltipDelayMs);
        }
        return tooltipTimer_;
    }

    RecentItemWidget::RecentItemWidget(bool _notificationForm, bool _archiveForm)
        : RecentItemBase(QString()), archiveForm_(_archiveForm), notificationForm_(_notificationForm)
    {
        state_ = new MessageStateWidget(this, _archiveForm);
        if (!_archiveForm)
            timeAndPin_ = new TimeAndPinWidget(this);
        federation_ = new FederationIconWidget(this);
        federation_->hide();
        setFixedHeight(_notificationForm ? Utils::scaleValue(rid::alertHeight) : getRecentsParams().itemHeight());

        name_ = new TextWidget(this, QString());
        TextRendering::TextUnitParams params;
        params.font_ = Fonts::appFontScaled(rid::nameFontSize);
        params.color_ = rid::key(StyleVariable::TEXT_SOLID);
        params.maxLinesCount_ = 1;
        name_->init(params);
        rid::fitLines(name_);

        initLayout();
        updateInternalGeometry();
        setMouseTracking(true);
        connect(Ui::getGuiSettings(), &qt_gui_settings::changed, this,
                [this](const QString& _key)
                {
                    if (_key == QLatin1String("settings_recents_view"))
                        updateInternalGeometry();
                });
    }

    RecentItemWidget::~RecentItemWidget() = default;

    void RecentItemWidget::initLayout()
    {
        rowLayout_ = Utils::emptyHLayout(this);

        messageArea_ = new QWidget(this);
        areaLayout_ = Utils::emptyVLayout(messageArea_);

        auto nameLine = Utils::emptyHLayout();
        federation_->setFixedSize(Utils::scaleSize(QSize(rid::federationSize, rid::federationSize)));
        nameLine->addWidget(federation_);
        // the gap goes with the mark, which this row never shows
        federationGap_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        nameLine->addSpacerItem(federationGap_);
        nameLine->addWidget(name_, 0, Qt::AlignVCenter);
        nameLine->addSpacerItem(new QSpacerItem(Utils::scaleValue(rid::nameGap), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        if (timeAndPin_)
            nameLine->addWidget(timeAndPin_);
        areaLayout_->addLayout(nameLine);

        messageLine_ = new QWidget(messageArea_);
        messageLine_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        lineLayout_ = Utils::emptyHLayout(messageLine_);

        textBlock_ = new QWidget(messageLine_);
        blockLayout_ = Utils::emptyGridLayout(textBlock_);
        sender_ = new TextWidget(textBlock_, QString());
        TextRendering::TextUnitParams senderParams;
        senderParams.font_ = Fonts::appFontScaled(rid::senderFontSize());
        senderParams.color_ = rid::key(StyleVariable::TEXT_SOLID);
        senderParams.maxLinesCount_ = 1;
        sender_->init(senderParams);
        rid::fitLines(sender_);
        blockLayout_->addWidget(sender_, 0, 0, Qt::AlignLeft | Qt::AlignTop);

        messageContainer_ = new QWidget(textBlock_);
        messageContainer_->setMinimumHeight(Utils::scaleValue(rid::lineHeight));
        auto containerLayout = Utils::emptyHLayout(messageContainer_);
        mediaType_ = new MediaTypeWidget(messageContainer_);
        mediaType_->hide();
        message_ = new TextWidget(messageContainer_, QString());
        TextRendering::TextUnitParams messageParams;
        messageParams.font_ = Fonts::appFontScaled(rid::senderFontSize());
        messageParams.color_ = rid::key(StyleVariable::BASE_PRIMARY);
        message_->init(messageParams);
        containerLayout->addWidget(mediaType_, 0, Qt::AlignLeft | Qt::AlignTop);
        containerLayout->addWidget(message_, 0, Qt::AlignLeft | Qt::AlignTop);
        containerLayout->addStretch();

        lineLayout_->addWidget(textBlock_);
        lineLayout_->addSpacing(rid::stateSpacing());
        lineLayout_->addWidget(state_, 0, Qt::AlignRight | Qt::AlignVCenter);
        areaLayout_->addWidget(messageLine_);

        rowLayout_->addWidget(messageArea_);
    }

    void RecentItemWidget::updateInternalGeometry()
    {
        const auto& recents = getRecentsParams();
        const bool compact = isCompactRecentsView();
        const int line = Utils::scaleValue(rid::lineHeight);
        const int width = rect_.width() > 0 ? rect_.width() : this->width();
        setFixedSize(width, notificationForm_ ? Utils::scaleValue(rid::alertHeight) : recents.itemHeight());

        if (notificationForm_)
        {
            setContentsMargins(Utils::scaleValue(rid::alertLeft), 0, Utils::scaleValue(rid::alertRight), 0);
        }
        else
        {
            const int v = Utils::scaleValue(rid::verticalMargin());
            setContentsMargins(recents.avatarX() + recents.avatarSize() + Utils::scaleValue(rid::nameGap), v, recents.itemRightPadding(),
                               v);
        }
        // the spacing before the marks follows the density
        if (auto spacing = lineLayout_->itemAt(1) ? lineLayout_->itemAt(1)->spacerItem() : nullptr)
            spacing->changeSize(rid::stateSpacing(), 0);
        areaLayout_->setAlignment((notificationForm_ || compact) ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignTop));

        textBlock_->setFixedHeight((isExtendedRecentsView() || notificationForm_) ? 2 * line : line);
        messageContainer_->setFixedHeight(archiveForm_ ? height() : messageLinesCount() * line);

        // the sender's and the message's size follow the density
        const QFont textFont = Fonts::appFontScaled(rid::senderFontSize());
        if (sender_->unit().getFont() != textFont)
        {
            TextRendering::TextUnitParams params;
            params.font_ = textFont;
            params.color_ = rid::key(StyleVariable::TEXT_SOLID);
            params.maxLinesCount_ = 1;
            sender_->init(params);
            rid::fitLines(sender_);
        }

        state_->adjustWidth();
        placeStateWidget();
        updateWidths();

        if (compact && !notificationForm_)
        {
            textBlock_->hide();
        }
        else
        {
            textBlock_->show();
            blockLayout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            blockLayout_->removeWidget(messageContainer_);
            if (isStandardRecentsView() && !notificationForm_)
                blockLayout_->addWidget(messageContainer_, 0, 1, Qt::AlignLeft | Qt::AlignTop);
            else
                blockLayout_->addWidget(messageContainer_, 1, 0, Qt::AlignLeft | Qt::AlignTop);
        }
        rid::invalidateLayouts(this);
        rid::activateLayouts(this);
    }

    void RecentItemWidget::placeStateWidget()
    {
        if (notificationForm_)
        {
            state_->hide();
            return;
        }
        const bool compact = isCompactRecentsView();
        if (compact && state_->parentWidget() != this)
        {
            lineLayout_->removeWidget(state_);
            state_->setParent(this);
            rowLayout_->addWidget(state_, 0, Qt::AlignRight | Qt::AlignVCenter);
        }
        else if (!compact && state_->parentWidget() != messageLine_)
        {
            rowLayout_->removeWidget(state_);
            state_->setParent(messageLine_);
            lineLayout_->addWidget(state_, 0, Qt::AlignRight | Qt::AlignVCenter);
        }
        ignoreIconRect_ = state_->ignoreMarkRect().translated(state_->mapTo(this, QPoint(0, 0)));
    }

    int RecentItemWidget::messageLinesCount() const
    {
        if (notificationForm_)
            return needShowSender() ? 1 : 2;
        if (!isExtendedRecentsView())
            return 1;
        return (needShowSender() && hasMedia_) ? 1 : 2;
    }

    bool RecentItemWidget::stateMarksShowSomething() const
    {
        if (notificationForm_)
            return false;
        return state_->hasContent() || ((dataFlags_ & HasDraft) && isCompactRecentsView());
    }

    void RecentItemWidget::updateFromState(const Data::DlgState& _state, const QStyleOptionViewItem& _option,
                                           const RecentRowParams& _params, int _rowState)
    {
        RecentItemBase::updateFromState(_state, _option, _params, _rowState);
        rect_.setHeight(height());
        setFixedWidth(rect_.width());

        if (timeAndPin_)
            timeAndPin_->setData(_state, _rowState);
        if (!notificationForm_)
            state_->setRowState(_rowState);

        fillRowData(_state);

        messageArea_->setVisible((_rowState & RowDragTarget) == 0);
        state_->setVisible(!notificationForm_ && (_rowState & RowDragTarget) == 0 && stateMarksShowSomething());
        updateInternalGeometry();
    }

    void RecentItemWidget::fillRowData(const Data::DlgState& _state)
    {
        const auto model = Logic::GetContactListModel();
        isGroupChat_ = model->isChat(_state.aimId);
        isChannel_ = isGroupChat_ && model->isChannel(_state.aimId);
        senderIsChat_ = isGroupChat_ && _state.senderAimId == _state.aimId;

        federation_->hide();

        QStringList typers;
        for (const auto& typing : _state.typings)
            typers.push_back(rid::firstWord(typing.chatterName));
        typingNames_ = typers.join(QStringLiteral(", "));
        typingCount_ = int(_state.typings.size());

        const bool selected = (rowState_ & RowSelected) != 0;
        hasMedia_ = _state.previewKind != 0;
        mediaType_->setMediaType(_state.previewKind);
        mediaType_->setSelected(selected);
        mediaType_->setVisible(mediaType_->hasMediaType() && !(dataFlags_ & HasDraft) && typingCount_ == 0);

        state_->setShowIgnoreMark(params_.regim == rid::unknownsRegim);
        state_->setShowHeads((dataFlags_ & ShowHeads) != 0);
        state_->setDlgState(_state);
        state_->setVisible(!notificationForm_ && (rowState_ & RowDragTarget) == 0 && stateMarksShowSomething());

        placeStateWidget();

        const auto textColor = rid::key(selected ? StyleVariable::TEXT_SOLID_PERMANENT : StyleVariable::TEXT_SOLID);
        name_->setColor(textColor);
        name_->setFixedHeight(Utils::scaleValue(rid::lineHeight));

        if (timeAndPin_)
            timeAndPin_->setVisible(!isCompactRecentsView() && params_.regim != rid::unknownsRegim && !notificationForm_ && !archiveForm_);

        sender_->setColor(textColor);
        updateTexts(_state);
    }

    bool RecentItemWidget::needShowSender() const
    {
        if (notificationForm_)
            return isGroupChat_ && !senderIsChat_ && !archiveForm_ && showSender_;
        return !(dataFlags_ & ChatEvent) && isGroupChat_ && !senderIsChat_ && !archiveForm_ && !(dataFlags_ & HasDraft) &&
               typingCount_ == 0;
    }

    bool RecentItemWidget::isNotificationSenderHidden()
    {
        if (Utils::isNotificationDataHidden())
            return true;
        return Ui::getGuiSettings()->getBoolValue("hide_sender_notification", false);
    }

    bool RecentItemWidget::isNotificationTextHidden()
    {
        if (Utils::isNotificationTextHidden())
            return true;
        if (const auto pin = LocalPIN::instance(); pin && pin->locked())
            return true;
        return Ui::getGuiSettings()->getBoolValue("hide_message_notification", false);
    }

    void RecentItemWidget::updateTexts(const Data::DlgState& _state)
    {
        if (notificationForm_)
        {
            showSender_ = !isNotificationSenderHidden();
            showText_ = !isNotificationTextHidden();
        }
        const QString text =
            _state.getPreviewText().isEmpty() && _state.lastMessage ? _state.lastMessage->getText().string() : _state.getPreviewText();
        messageSource_ = text.simplified();
        draftText_ = (_state.draftText.isEmpty() ? _state.draft.message.getText().string() : _state.draftText).simplified();

        if (!archiveForm_)
        {
            QString name = Logic::getContactDisplayName(Logic::ShowFavorites, _state.aimId).simplified();
            if (notificationForm_ && !showSender_)
                name = config::get().qstring_value(config::values::product_name);
            else if (notificationForm_ && notificationMode_ == 1)
                name = _state.friendly;
            name_->setText(Data::FString(name));

            QString sender;
            if (notificationForm_)
            {
                if (showSender_ && isGroupChat_ && !isChannel_)
                    sender = Logic::GetFriendlyContainer()->getFriendly(_state.senderAimId);
            }
            else if (dataFlags_ & ChatEvent)
            {
            }
            else if (_state.outgoing)
            {
                sender = QCoreApplication::translate("contact_list", "Me");
            }
            else
            {
                QString friendly = Logic::GetFriendlyContainer()->getFriendly(_state.senderAimId);
                if (friendly.isEmpty() || friendly == _state.senderAimId)
                    friendly = _state.senderFriendly;
                sender = rid::firstWord(friendly);
            }
            if (!notificationForm_ && !sender.isEmpty())
                sender += QStringLiteral(": ");
            senderText_ = sender;
            sender_->setText(Data::FString(sender),
                             rid::key((rowState_ & RowSelected) ? StyleVariable::TEXT_SOLID_PERMANENT : StyleVariable::TEXT_SOLID));
            alertText_ = showText_ ? messageSource_ : QString();
        }
        else
        {
            name_->setText(Data::FString(QCoreApplication::translate("contact_list", "Archive")));
        }

        const int lines = messageLinesCount();
        TextRendering::TextUnitParams params;
        params.font_ = Fonts::appFontScaled(rid::senderFontSize());
        params.color_ = rid::key((rowState_ & RowSelected) ? StyleVariable::TEXT_SOLID_PERMANENT : StyleVariable::BASE_PRIMARY);
        params.maxLinesCount_ = lines;
        params.lineBreak_ = TextRendering::WrapPolicy::WRAP_WHOLE_WORDS;
        // a row shows what was written; nothing in it is a link
        params.linkColor_ = params.color_.key();
        message_->init(params);
        rid::fitLines(message_);
        message_->setFixedHeight(lines * Utils::scaleValue(rid::lineHeight));

        updateMessageText(_state);
        updateWidths();
    }

    void RecentItemWidget::updateMessageText(const Data::DlgState&)
    {
        const bool selected = (rowState_ & RowSelected) != 0;
        const auto nameColor = rid::key(selected ? StyleVariable::TEXT_SOLID_PERMANENT : StyleVariable::TEXT_SOLID);
        const auto messageColor = rid::key(selected ? StyleVariable::TEXT_SOLID_PERMANENT : StyleVariable::BASE_PRIMARY);
        const auto draftColor = rid::key(selected ? StyleVariable::TEXT_SOLID_PERMANENT : StyleVariable::TEXT_PRIMARY);
        const int lines = messageLinesCount();

        if (notificationForm_)
        {
            message_->setText(Data::FString(alertText_), messageColor);
            return;
        }
        if (typingCount_ > 0)
        {
            message_->setText(Data::FString(typingNames_ + QLatin1Char(' ')), nameColor);
            message_->appendText(Data::FString(typingCount_ == 1 ? QCoreApplication::translate("contact_list", "is typing...")
                                                                 : QCoreApplication::translate("contact_list", "are typing...")),
                                 messageColor);
            return;
        }
        if (!(dataFlags_ & HasDraft))
        {
            const QFontMetrics metrics(Fonts::appFontScaled(rid::senderFontSize()));
            const int average = std::max(1, metrics.averageCharWidth());
            const int widgetWidth = std::max(width(), 1);
            const int fit = int(std::ceil((lines + 0.5) * widgetWidth / average));
            const QString cut = rid::cutChars(messageSource_, fit);
            if (isExtendedRecentsView() && needShowSender() && !hasMedia_)
            {
                message_->setText(Data::FString(sender_->getSourceText().string()), nameColor);
                message_->appendText(Data::FString(cut), messageColor);
            }
            else if (archiveForm_)
            {
                QString whole = messageSource_;
                const int room = widgetWidth * lines;
                if (whole.size() * average >= room)
                    whole = rid::cutChars(whole, (room - 3 * average) / average) + QStringLiteral("...");
                message_->setText(Data::FString(whole), rid::key(StyleVariable::BASE_PRIMARY));
            }
            else
            {
                message_->setText(Data::FString(cut), messageColor);
            }
            return;
        }
        message_->setText(Data::FString(QCoreApplication::translate("contact_list", "Draft") + QStringLiteral(": ")), draftColor);
        message_->appendText(Data::FString(draftText_), messageColor);
    }

    void RecentItemWidget::updateWidths()
    {
        const auto& recents = getRecentsParams();
        const bool compact = isCompactRecentsView();
        const bool standard = isStandardRecentsView();
        const QMargins margins = contentsMargins();
        const int line = Utils::scaleValue(rid::lineHeight);
        const bool marks = stateMarksShowSomething();

        int available = width() - margins.left() - margins.right();
        if (marks)
            available -= state_->width() + rid::stateSpacing();
        available = std::max(0, available);
        textBlock_->setFixedWidth(available);
        messageContainer_->setFixedWidth(available);

        int nameWidth = width() - margins.left() - margins.right();
        if (compact)
        {
            if (marks)
                nameWidth -= state_->width() + rid::stateSpacing();
        }
        else if (timeAndPin_ && timeAndPin_->isVisibleTo(this) && timeAndPin_->hasContent())
        {
            nameWidth -= timeAndPin_->width() + Utils::scaleValue(rid::nameGap);
        }
        if (federation_->isVisibleTo(this))
            nameWidth -= Utils::scaleValue(rid::federationSize + rid::federationGap);
        nameWidth = std::max(nameWidth, 1);
        name_->setMaxWidthAndResize(std::min(nameWidth, std::max(1, name_->getDesiredWidth())));
        name_->elide(nameWidth);
        name_->setFixedWidth(std::min(nameWidth, std::max(0, name_->getDesiredWidth())));
        name_->setFixedHeight(line);

        const int mediaWidth = mediaType_->isVisibleTo(messageContainer_) ? mediaType_->width() : 0;
        int senderWidth = 0;
        senderElided_ = false;
        if (sender_->getSourceText().string() != senderText_)
            sender_->setText(Data::FString(senderText_));
        if (needShowSender())
        {
            senderWidth = available;
            if (standard && isGroupChat_ && !isChannel_ && !archiveForm_)
            {
                const int desired = sender_->getDesiredWidth();
                if (desired < available - mediaWidth)
                {
                    senderWidth = desired;
                }
                else if (!notificationForm_)
                {
                    // the ": " stays visible after the cut
                    const QString colon = QStringLiteral(": ");
                    QString text = senderText_;
                    if (text.endsWith(colon))
                        text.chop(colon.size());
                    const QFontMetrics metrics(sender_->unit().getFont());
                    const int room = std::max(0, available - mediaWidth - metrics.horizontalAdvance(colon));
                    text = metrics.elidedText(text, Qt::ElideRight, room);
                    sender_->setText(Data::FString(text + colon));
                    senderWidth = std::min(available, sender_->getDesiredWidth());
                    senderElided_ = true;
                }
            }
        }
        sender_->setMaxWidthAndResize(std::max(1, senderWidth));
        sender_->setFixedSize(senderWidth, line);

        bool senderVisible = !sender_->getSourceText().isEmpty() && (!compact || notificationForm_) && needShowSender();
        if (senderVisible && isExtendedRecentsView() && !notificationForm_ && !hasMedia_)
            senderVisible = false;
        sender_->setVisible(senderVisible);

        if (standard && senderVisible && !senderElided_)
            messageContainer_->setFixedWidth(std::max(0, available - senderWidth));

        int messageWidth = available;
        if (!(dataFlags_ & HasDraft))
            messageWidth -= mediaWidth;
        if (standard && senderVisible && !senderElided_)
            messageWidth -= senderWidth;
        messageWidth = std::max(1, messageWidth);
        message_->setMaxWidthAndResize(messageWidth);
        message_->setFixedWidth(messageWidth);
        const int messageHeight = messageLinesCount() * line;
        message_->setFixedHeight(messageHeight);
        if (!archiveForm_)
            messageContainer_->setFixedHeight(messageHeight);

        const bool messageVisible = (notificationForm_ && showText_) ||
                                    ((!senderElided_ || (dataFlags_ & HasDraft)) && (!compact || notificationForm_)) || archiveForm_;
        message_->setVisible(messageVisible);
        Q_UNUSED(recents);
    }

    void RecentItemWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        drawBackground(&p);
        if (notificationForm_)
            drawNotificationAvatar(p);
        else if (rowState_ & RowDragTarget)
            drawQuickSendOverlay(p, rect());
        else
            drawChatAvatar(p);
    }

    void RecentItemWidget::drawChatAvatar(QPainter& _p)
    {
        const auto& recents = getRecentsParams();
        const int size = recents.avatarSize();
        bool isDefault = false;
        const QPixmap avatar = Logic::getContactAvatar(Logic::ShowFavorites, aimId_, name_->getSourceText().string(),
                                                       Utils::scaleBitmap(size), isDefault, false, rowState_, isCompactRecentsView());
        const QPixmap badge = Utils::getStatusBadge(aimId_, size, isCompactRecentsView());
        Utils::AvatarBadgeFlags flags = Utils::CompactStatus;
        if (dataFlags_ & Official)
            flags |= Utils::Official;
        if (Logic::GetContactListModel()->isMuted(aimId_))
            flags |= Utils::Muted;
        if (rowState_ & RowSelected)
            flags |= Utils::Selected;
        if (Logic::getLastSeenContainer()->isOnline(aimId_))
            flags |= Utils::Online;
        if (isCompactRecentsView())
            flags |= Utils::SmallOnlineDot;
        Utils::drawAvatarWithBadge(_p, QPoint(recents.avatarX(), (height() - size) / 2), avatar, badge, flags);
    }

    void RecentItemWidget::drawNotificationAvatar(QPainter& _p)
    {
        const int size = Utils::scaleValue(rid::alertAvatar);
        const QPoint at(Utils::scaleValue(rid::alertAvatarX), (height() - size) / 2);
        if (!showSender_)
        {
            _p.drawImage(QRect(at, QSize(size, size)), alertImage_);
            return;
        }
        bool isDefault = false;
        const QPixmap avatar =
            Logic::getContactAvatar(Logic::ShowFavorites, aimId_, name_->getSourceText().string(), Utils::scaleBitmap(size), isDefault);
        Utils::AvatarBadgeFlags flags = Utils::CompactStatus;
        if ((dataFlags_ & Official) && !isGroupChat_)
            flags |= Utils::Official;
        if (!mentionAlert_ && !isGroupChat_ && Logic::GetContactListModel()->isMuted(aimId_))
            flags |= Utils::Muted;
        if (rowState_ & RowSelected)
            flags |= Utils::Selected;
        if (Logic::getLastSeenContainer()->isOnline(aimId_))
            flags |= Utils::Online;
        Utils::drawAvatarWithBadge(_p, at, avatar, Utils::getStatusBadge(aimId_, size, false), flags);
        if (mentionAlert_)
        {
            const int d = Utils::scaleValue(rid::mentionBadge + 2 * rid::mentionRing);
            _p.save();
            _p.setPen(Qt::NoPen);
            _p.setBrush(Styling::getParameters().getColor((rowState_ & RowHovered) ? StyleVariable::BASE_BRIGHT_INVERSE
                                                                                   : StyleVariable::BASE_GLOBALWHITE));
            _p.drawEllipse(Utils::scaleValue(12), Utils::scaleValue(12), d, d);
            _p.restore();
            // made once, with the state of its first use
            static const QPixmap mark =
                getMentionMarkPixmap((rowState_ & RowSelected) != 0, QSize(rid::mentionBadge, rid::mentionBadge)).actualPixmap();
            _p.drawPixmap(Utils::scaleValue(16), Utils::scaleValue(16), mark);
        }
    }

    bool RecentItemWidget::processEvent(QEvent* _event, const QModelIndex& _index, const QStyleOptionViewItem& _option,
                                        QAbstractItemView* _view)
    {
        if (_event->type() == QEvent::MouseMove)
        {
            if (!Utils::isLongPathTooltipEnabled())
                return QWidget::event(_event);
            const auto pos = static_cast<QMouseEvent*>(_event)->pos() - _option.rect.topLeft();
            const bool overName = name_->unit().isElided() && QRect(name_->mapTo(this, QPoint(0, 0)), name_->size()).contains(pos);
            bool overDraft = false;
            if (state_ && (dataFlags_ & HasDraft) && isCompactRecentsView())
            {
                QRect draft = state_->draftMarkRect();
                draft = draft.isNull() ? QRect(QPoint(0, 0), state_->size()) : draft;
                overDraft = draft.translated(state_->mapTo(this, QPoint(0, 0))).contains(pos);
            }
            if (params_.regim == rid::unknownsRegim)
                overIgnoreMark_ = ignoreIconRect_.contains(pos);

            if (!overName && !overDraft)
            {
                if (tooltipTimer_)
                    tooltipTimer_->stop();
                tooltipIndex_ = QPersistentModelIndex();
                Tooltip::hide();
            }
            else if (QModelIndex(tooltipIndex_) != _index)
            {
                tooltipIndex_ = _index;
                const QPoint rowGlobal =
                    (_view && _view->viewport()) ? _view->viewport()->mapToGlobal(_option.rect.topLeft()) : mapToGlobal(QPoint(0, 0));
                if (overDraft)
                {
                    tooltipText_ = getDraftPreviewTextFor(draftText_);
                    QRect draft = state_->draftMarkRect();
                    if (draft.isNull())
                        draft = QRect(QPoint(0, 0), state_->size());
                    const int right = rowGlobal.x() + _option.rect.width() - getRecentsParams().itemRightPadding() - draft.width() / 2;
                    tooltipRect_ = QRect(QPoint(right, rowGlobal.y()), draft.size());
                }
                else
                {
                    tooltipText_ = Data::FString(Logic::GetFriendlyContainer()->getFriendly(aimId_));
                    const QRect visual = _view ? _view->visualRect(_index) : _option.rect;
                    tooltipRect_ = QRect(rowGlobal, visual.size());
                }
                Tooltip::hide();
                auto timer = ensureTooltipTimer();
                timer->disconnect(this);
                const QPersistentModelIndex captured = _index;
                connect(timer, &QTimer::timeout, this,
                        [this, captured]()
                        {
                            if (tooltipIndex_ != captured)
                                return;
                            Tooltip::TooltipParams params;
                            params.objectRect = tooltipRect_;
                            params.text = tooltipText_;
                            params.position = tooltipRect_.top() < 0 ? Tooltip::ArrowPointPos::Bottom : Tooltip::ArrowPointPos::Top;
                            Tooltip::show(params);
                        });
                timer->start();
            }
            _event->accept();
            return false;
        }
        if (_event->type() == QEvent::MouseButtonPress && params_.regim == rid::unknownsRegim && overIgnoreMark_)
        {
            Logic::GetContactListModel()->removeContactFromCL(aimId_);
            if (auto dispatcher = Ui::getDispatcher())
            {
                dispatcher->sendStatsEvent(36001, {});
                dispatcher->sendStatsEvent(51004, {});
            }
            _event->accept();
            return false;
        }
        return QWidget::event(_event);
    }

    ArchiveItemWidget::ArchiveItemWidget() : RecentItemWidget(false, true)
    {
        setAimId(QStringLiteral("~archive~"));
    }
} // namespace Ui
