#include "gui/main_window/input_widget/panels/PanelMain.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBoxLayout>
#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVariantAnimation>

#include "common.shared/utils/testing.h"
#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/ClickableWidget.h"
#include "gui/controls/CustomButton.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace panel_main_detail
    {
        constexpr int escapeTag = 100;

        int rowHeight()
        {
            return Utils::scaleValue(52);
        }
        int vMargin()
        {
            return Utils::scaleValue(8);
        }
        int buttonGap()
        {
            return Utils::scaleValue(6);
        }

        // The larger of the scaled 20 and the text emoji size, kept from the first viewport on.
        int emojiLineSize()
        {
            static const int size = std::max(Utils::scaleValue(20), Emoji::getTextEmojiSize());
            return size;
        }

        int documentMargin()
        {
            return (rowHeight() - 2 * vMargin() - emojiLineSize()) / 2;
        }

        // Draws the widget scaled with its opacity: a fading button grows or shrinks as well.
        class ButtonEffect : public QGraphicsOpacityEffect
        {
        public:
            using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

        protected:
            void draw(QPainter* _painter) override
            {
                const double side = Utils::scaleValue(20) + (Utils::scaleValue(32) - Utils::scaleValue(20)) * opacity();
                QRectF target(0, 0, side, side);
                target.moveCenter(boundingRect().center());
                QPoint offset;
                const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
                _painter->save();
                _painter->setRenderHint(QPainter::Antialiasing);
                _painter->setRenderHint(QPainter::SmoothPixmapTransform);
                _painter->setOpacity(opacity());
                _painter->setWorldTransform(QTransform());
                const QRectF source = pixmap.rect();
                QRectF deviceTarget = target;
                deviceTarget.moveCenter(QRectF(offset, QSizeF(pixmap.size()) / pixmap.devicePixelRatio()).center());
                _painter->drawPixmap(deviceTarget, pixmap, source);
                _painter->restore();
            }
        };

        CustomButton* makeInputButton(QWidget* _parent, const QString& _icon, const QString& _tooltip, bool _checkable)
        {
            auto button = new CustomButton(_parent, _icon, QSize(32, 32));
            button->setFixedSize(Utils::scaleSize(QSize(32, 32)));
            button->setCustomToolTip(_tooltip);
            button->setCheckable(_checkable);
            button->setChecked(false);
            button->setFocusPolicy(Qt::TabFocus);
            button->setFocusColor(Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY, 0.2));
            updateButtonColors(button, InputStyleMode::Default);
            return button;
        }
    } // namespace panel_main_detail

    InputSide::InputSide(QWidget* _parent, int _state) : QWidget(_parent), state_(_state)
    {
        setFixedWidth(widthOf(_state));
    }

    int InputSide::widthOf(int _state)
    {
        return _state == 1 ? Utils::scaleValue(52) : Utils::scaleValue(20);
    }

    void InputSide::setState(int _state)
    {
        if (state_ == _state)
            return;
        state_ = _state;
        if (!anim_)
        {
            anim_ = new QVariantAnimation(this);
            anim_->setDuration(200);
            anim_->setEasingCurve(QEasingCurve::InOutSine);
            connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& _v) { setFixedWidth(_v.toInt()); });
        }
        anim_->stop();
        anim_->setStartValue(width());
        anim_->setEndValue(widthOf(_state));
        anim_->start();
    }

    TextEditViewport::TextEditViewport(QWidget* _parent, QWidget* _textEdit, InputPanelMain* _panel)
        : QWidget(_parent), textEdit_(_textEdit), panel_(_panel)
    {
        textEdit_->setParent(this);
        textEdit_->move(0, 0);
        if (auto edit = qobject_cast<HistoryTextEdit*>(textEdit_))
        {
            edit->setDocumentMargin(panel_main_detail::documentMargin());
            edit->document()->clearUndoRedoStacks();
        }
    }

    void TextEditViewport::placeTextEdit()
    {
        const auto edit = qobject_cast<HistoryTextEdit*>(textEdit_);
        const double margin = edit ? edit->document()->documentMargin() : 0;
        const double factor = edit ? edit->getMarginFactor() : 1.0;
        textEdit_->move(-int(margin * factor), 0);
    }

    void TextEditViewport::resizeEvent(QResizeEvent* _event)
    {
        QWidget::resizeEvent(_event);
        const auto edit = qobject_cast<HistoryTextEdit*>(textEdit_);
        const int margin = edit ? int(edit->document()->documentMargin()) : 0;
        textEdit_->setFixedWidth(width() + margin);
        placeTextEdit();
    }

    InputPanelMain::InputPanelMain(QWidget* _parent, QWidget* _submitButton, int _features, int _mode)
        : QWidget(_parent), IEscapeCancellable(this, {}, panel_main_detail::escapeTag), submitButton_(_submitButton),
          textHeight_(panel_main_detail::rowHeight() - 2 * panel_main_detail::vMargin()), features_(_features), mode_(_mode)
    {
        Stickers::getCache().requestMeta();

        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto mainLayout = Utils::emptyVLayout(this);
        mainLayout->setAlignment(Qt::AlignTop);

        topHost_ = new QWidget(this);
        Testing::markForAutomation(topHost_, QStringLiteral("AS ChatInput topHost"));
        auto topLayout = Utils::emptyVLayout(topHost_);
        topLayout->setAlignment(Qt::AlignTop);
        emptyTop_ = new QWidget(topHost_);
        Testing::markForAutomation(emptyTop_, QStringLiteral("AS ChatInput emptyTop"));
        emptyTop_->setFixedHeight(panel_main_detail::vMargin());
        topLayout->addWidget(emptyTop_);
        topHost_->setFixedHeight(panel_main_detail::vMargin());
        currentTop_ = emptyTop_;
        mainLayout->addWidget(topHost_);

        bottomHost_ = new QWidget(this);
        bottomHost_->setFixedHeight(panel_main_detail::rowHeight() - panel_main_detail::vMargin());
        auto row = Utils::emptyHLayout(bottomHost_);
        row->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Expanding));
        mainLayout->addWidget(bottomHost_);

        const bool withAttach = hasFeature(features_, InputFeature::Attach);
        leftSide_ = new InputSide(bottomHost_, withAttach ? 1 : 0);
        Testing::markForAutomation(leftSide_, QStringLiteral("AS ChatInput leftHost"));
        if (withAttach)
        {
            auto leftLayout = Utils::emptyVLayout(leftSide_);
            leftLayout->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            leftLayout->setContentsMargins(Utils::scaleValue(12), 0, 0, 0);
            attachButton_ = new AttachFileButton(leftSide_);
            Testing::markForAutomation(attachButton_, QStringLiteral("AS ChatInput plusButton"));
            leftLayout->addWidget(attachButton_);
            leftLayout->addSpacing((panel_main_detail::rowHeight() - attachButton_->height()) / 2);
            connect(attachButton_, &ClickableWidget::clickedWithButton, this, &InputPanelMain::onAttachClicked);
        }
        row->addWidget(leftSide_);

        auto bubble = new BubbleWidget(bottomHost_, 0, panel_main_detail::vMargin(), Styling::StyleVariable::CHAT_PRIMARY);
        Testing::markForAutomation(bubble, QStringLiteral("AS ChatInput inputHost"));
        bubble->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        bubble->setMinimumHeight(panel_main_detail::rowHeight() - panel_main_detail::vMargin());
        auto bubbleRow = Utils::emptyHLayout(bubble);
        row->addWidget(bubble);

        const auto addColumn = [bubbleRow](QWidget* _widget, int _below, int _after)
        {
            auto column = Utils::emptyVLayout();
            column->setAlignment(Qt::AlignBottom);
            column->addWidget(_widget);
            column->addSpacing(_below);
            bubbleRow->addLayout(column);
            if (_after > 0)
                bubbleRow->addSpacing(_after);
        };

        strip_ = new ClickableWidget(bubble);
        strip_->setFixedWidth(Utils::scaleValue(16));
        strip_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        strip_->setFocusPolicy(Qt::NoFocus);
        strip_->setCursor(Qt::IBeamCursor);
        addColumn(strip_, panel_main_detail::vMargin(), 0);

        textEdit_ = new HistoryTextEdit(this);
        textEdit_->setFixedHeight(textHeight_);
        Testing::markForAutomation(textEdit_, mode_ == int(InputWidgetMode::ThreadSidebar) ? QStringLiteral("AS ChatInputSidebar input")
                                                                                           : QStringLiteral("AS ChatInput input"));
        spellCheck_ = Utils::createSpellCheckController(textEdit_);

        viewport_ = new TextEditViewport(bubble, textEdit_, this);
        viewport_->setFixedHeight(textHeight_);
        updateViewportMargins();
        addColumn(viewport_, panel_main_detail::vMargin(), 0);

        scheduledButton_ = panel_main_detail::makeInputButton(bubble, QStringLiteral(":/scheduled_messages/to_scheduled"),
                                                              QCoreApplication::translate("tooltips", "Scheduled messages"), false);
        Testing::markForAutomation(scheduledButton_, QStringLiteral("AS ChatInput scheduledButton"));
        scheduledButton_->hide();
        connect(scheduledButton_, &QAbstractButton::clicked, this, &InputPanelMain::scheduledButtonClicked);
        addColumn(scheduledButton_, (panel_main_detail::rowHeight() - scheduledButton_->height()) / 2, panel_main_detail::buttonGap());

        emojiButton_ = panel_main_detail::makeInputButton(bubble, QStringLiteral(":/smile"),
                                                          QCoreApplication::translate("tooltips", "Smileys and stickers"), true);
        Testing::markForAutomation(emojiButton_, QStringLiteral("AS ChatInput emojiAndStickerPicker"));
        connect(emojiButton_, &QAbstractButton::clicked, this,
                [this]
                {
                    const bool hadFocus = emojiButton_->hasFocus();
                    textEdit_->setFocus();
                    Q_EMIT emojiButtonClicked(hadFocus);
                });
        addColumn(emojiButton_, (panel_main_detail::rowHeight() - emojiButton_->height()) / 2, panel_main_detail::buttonGap());

        rightSide_ = new InputSide(bottomHost_, 1);
        Testing::markForAutomation(rightSide_, QStringLiteral("AS ChatInput pttButton"));
        row->addWidget(rightSide_);

        connect(strip_, &ClickableWidget::pressed, this, [this] { sendStripMouseEvent(QEvent::MouseButtonPress, true); });
        connect(strip_, &ClickableWidget::released, this, [this] { sendStripMouseEvent(QEvent::MouseButtonRelease, true); });
        connect(strip_, &ClickableWidget::moved, this,
                [this]
                {
                    if (QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
                        sendStripMouseEvent(QEvent::MouseMove, false);
                });
        connect(textEdit_, &TextEditEx::clicked, this, &InputPanelMain::onTextEditClicked);
        connect(textEdit_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                &InputPanelMain::onDocumentSizeChanged);
        connect(textEdit_->document(), &QTextDocument::contentsChanged, this, &InputPanelMain::onDocumentContentsChanged);

        updateTabOrder();
    }

    InputPanelMain::~InputPanelMain()
    {
        if (heightAnim_)
            heightAnim_->stop();
        if (attachPopup_)
            attachPopup_->deleteLater();
    }

    void InputPanelMain::sendStripMouseEvent(QEvent::Type _type, bool _clamp)
    {
        auto target = textEdit_->viewport();
        QPoint pos = target->mapFromGlobal(QCursor::pos());
        if (_clamp)
        {
            // kept above the document's bottom margin: a press there would land after the last
            // character instead of at the start of the last line
            const int bottom = target->height() - 1 - int(textEdit_->document()->documentMargin());
            pos = QPoint(1, pos.y() > bottom ? bottom : std::max(pos.y(), 1));
        }
        QMouseEvent event(_type, pos, target->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    void InputPanelMain::onTextEditClicked()
    {
        if (getGuiSettings() && getGuiSettings()->getBoolValue("fast_drop_search_results", false))
            Q_EMIT Utils::InterConnector::instance().fastDropSearch();
        textEdit_->setFocus();
    }

    void InputPanelMain::setScheduledButtonVisible(bool _visible)
    {
        scheduledButton_->setVisible(_visible);
    }

    void InputPanelMain::setEmojiButtonChecked(bool _checked)
    {
        emojiButton_->setChecked(_checked);
    }

    void InputPanelMain::focusTextEdit()
    {
        textEdit_->setFocus();
    }

    void InputPanelMain::focusEmojiButton()
    {
        emojiButton_->setFocus(Qt::TabFocusReason);
    }

    void InputPanelMain::focusAttachButton()
    {
        if (attachButton_)
            attachButton_->setFocus(Qt::TabFocusReason);
    }

    void InputPanelMain::updateTabOrder()
    {
        QList<QWidget*> chain;
        for (QWidget* w : {static_cast<QWidget*>(attachButton_), static_cast<QWidget*>(textEdit_), static_cast<QWidget*>(emojiButton_),
                           submitButton_.data()})
        {
            if (w)
                chain.push_back(w);
        }
        for (int i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
    }

    void InputPanelMain::updatePanelHeight()
    {
        // the hosts have fixed heights, which hold before any layout ran
        const int wanted = topHost_->maximumHeight() + bottomHost_->maximumHeight();
        if (wanted == maximumHeight() && wanted == minimumHeight())
            return;
        setFixedHeight(wanted);
        Q_EMIT panelHeightChanged(wanted);
    }

    int InputPanelMain::minTextHeight()
    {
        return panel_main_detail::rowHeight() - 2 * panel_main_detail::vMargin();
    }

    int InputPanelMain::maxTextHeight() const
    {
        if (auto window = Utils::InterConnector::instance().getMainWindow())
        {
            if (window->height() - window->getTitleHeight() <= window->minimumHeight())
            {
                int max = Utils::scaleValue(156);
                if (currentTop_)
                    max -= currentTop_->height() + panel_main_detail::vMargin();
                return max;
            }
        }
        return Utils::scaleValue(260) - 2 * panel_main_detail::vMargin();
    }

    int InputPanelMain::clampTextHeight(int _height) const
    {
        // at or above the maximum, the maximum: it wins also when it is below the minimum, and
        // clamping a clamped height again must not lift it back to the minimum
        const int max = maxTextHeight();
        if (_height >= max)
            return max;
        return std::max(_height, minTextHeight());
    }

    void InputPanelMain::updateViewportMargins()
    {
        const int margin = int(textEdit_->document()->documentMargin());
        const int right = textEdit_->verticalScrollBar()->isVisible() ? Utils::scaleValue(16) - margin : Utils::scaleValue(24) - margin;
        const QMargins wanted(0, 0, right, 0);
        if (textEdit_->viewportMargins() != wanted)
            textEdit_->setViewportMargins(wanted);
    }

    void InputPanelMain::onDocumentSizeChanged(const QSizeF& _size)
    {
        updateViewportMargins();
        textEdit_->ensureCursorVisible();
        const int target = clampTextHeight(_size.toSize().height());
        if (target == textHeight_)
            return;
        setTextHeight(target);
    }

    void InputPanelMain::setTextHeight(int _height, bool _force)
    {
        if (!_force && _height == textHeight_)
            return;
        textEdit_->setFixedHeight(clampTextHeight(_height));
        if (!heightAnim_)
        {
            heightAnim_ = new QVariantAnimation(this);
            heightAnim_->setDuration(100);
            heightAnim_->setEasingCurve(QEasingCurve::InOutSine);
            connect(heightAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& _v) { applyHeightStep(_v.toInt()); });
            connect(heightAnim_, &QVariantAnimation::finished, this,
                    [this]
                    {
                        const auto policy = textHeight_ < maxTextHeight() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
                        if (textEdit_->verticalScrollBarPolicy() != policy)
                            textEdit_->setVerticalScrollBarPolicy(policy);
                    });
        }
        heightAnim_->stop();
        heightAnim_->setStartValue(textHeight_);
        heightAnim_->setEndValue(_height);
        textHeight_ = _height;
        heightAnim_->start();
    }

    void InputPanelMain::applyHeightStep(int _value)
    {
        viewport_->setFixedHeight(clampTextHeight(_value));
        viewport_->placeTextEdit();
        bottomHost_->setFixedHeight(viewport_->maximumHeight() + panel_main_detail::vMargin());
        updateGeometry();
        updatePanelHeight();
    }

    void InputPanelMain::onDocumentContentsChanged()
    {
        if (textHeight_ < maxTextHeight())
        {
            auto bar = textEdit_->verticalScrollBar();
            bar->setValue(bar->minimum());
        }
        else if (textEdit_->cursorRect().bottom() >= textEdit_->rect().bottom())
        {
            auto bar = textEdit_->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
        if (!hasFeature(features_, InputFeature::Ptt))
            updateSubmitVisibility();
    }

    void InputPanelMain::onEditContentChanged()
    {
        if (editBar_ && currentTop_ == editBar_)
            updateSubmitVisibility();
    }

    void InputPanelMain::updateSubmitVisibility()
    {
        if (keepSubmitVisible_)
            return;
        const bool visible = !textEdit_->getPlainText().trimmed().isEmpty();
        if (visible == (rightSide_->getState() == 1))
            return;
        fadeInputButton(submitButton_, visible);
        rightSide_->setState(visible ? 1 : 0);
    }

    void InputPanelMain::setTopWidget(QWidget* _widget)
    {
        if (_widget)
        {
            for (auto child : topHost_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                child->setVisible(child == _widget);
            topHost_->setFixedHeight(_widget->height());
            if (editBar_ && _widget == editBar_)
            {
                addChild(std::make_shared<EscapeCancelItem>(
                    editBar_, [this] { Q_EMIT editCancelClicked(); }, panel_main_detail::escapeTag));
            }
            else if (draftBar_ && _widget == draftBar_)
            {
                addChild(std::make_shared<EscapeCancelItem>(
                    draftBar_, [this] { Q_EMIT draftVersionCancelled(); }, panel_main_detail::escapeTag));
            }
            else
            {
                if (editBar_)
                    removeChild(editBar_);
                if (draftBar_)
                    removeChild(draftBar_);
            }
        }
        else
        {
            topHost_->setFixedHeight(0);
        }
        currentTop_ = _widget;
        updatePanelHeight();
    }

    void InputPanelMain::setTopCollapsed(bool _collapsed)
    {
        if (_collapsed)
        {
            topHost_->setFixedHeight(0);
            currentTop_ = nullptr;
            updatePanelHeight();
        }
        else if (!currentTop_)
        {
            setTopWidget(emptyTop_);
        }
    }

    void InputPanelMain::resetToDefault()
    {
        const int leftState = hasFeature(features_, InputFeature::Attach) ? 1 : 0;
        if (leftState != leftSide_->getState())
        {
            fadeInputButton(attachButton_, leftState == 1);
            leftSide_->setState(leftState);
        }
        if (rightSide_->getState() != 1)
        {
            fadeInputButton(submitButton_, true);
            rightSide_->setState(1);
        }
        closePopups();
        setTopWidget(emptyTop_);
    }

    void InputPanelMain::initEditWidget()
    {
        if (editBar_)
            return;
        editBar_ = new EditMessageWidget(this);
        editBar_->setStyleMode(getStyleMode());
        Testing::markForAutomation(editBar_, QStringLiteral("AS ChatInput edit"));
        editBar_->setParent(topHost_);
        topHost_->layout()->addWidget(editBar_);
        connect(editBar_, &EditMessageWidget::cancelClicked, this, &InputPanelMain::editCancelClicked);
        connect(editBar_, &EditMessageWidget::messageClicked, this, &InputPanelMain::editedMessageClicked);
        connect(textEdit_->document(), &QTextDocument::contentsChanged, this, &InputPanelMain::onEditContentChanged);
    }

    void InputPanelMain::showEdit(std::shared_ptr<void> _message, int _kind)
    {
        initEditWidget();
        if (leftSide_->getState() != 0)
        {
            fadeInputButton(attachButton_, false);
            leftSide_->setState(0);
        }
        if (rightSide_->getState() != 1)
        {
            fadeInputButton(submitButton_, true);
            rightSide_->setState(1);
        }
        // the edit bar shows the message once it is built; it takes nothing yet
        Q_UNUSED(_message)
        Q_UNUSED(_kind)
        setTopWidget(editBar_);
    }

    void InputPanelMain::showDraftVersion(std::shared_ptr<void> _draft)
    {
        if (!draftBar_)
        {
            draftBar_ = new DraftVersionWidget(topHost_);
            topHost_->layout()->addWidget(draftBar_);
            connect(draftBar_, &DraftVersionWidget::cancel, this,
                    [this]
                    {
                        if (!draftBar_)
                            return;
                        resetToDefault();
                        Q_EMIT draftVersionCancelled();
                    });
            connect(draftBar_, &DraftVersionWidget::accept, this,
                    [this]
                    {
                        resetToDefault();
                        Q_EMIT draftVersionAccepted();
                    });
        }
        Q_UNUSED(_draft)
        setTopWidget(draftBar_);
    }

    bool InputPanelMain::isDraftVersionVisible() const
    {
        return draftBar_ && draftBar_->isVisible();
    }

    void InputPanelMain::closePopups()
    {
        if (attachPopup_)
        {
            attachPopup_->hideAnimated();
            removeChild(attachPopup_);
        }
    }

    void InputPanelMain::onAttachClicked(ClickType _type)
    {
        if (attachButton_ && attachButton_->isActive())
        {
            closePopups();
            return;
        }
        initAttachPopup();
        attachPopup_->setOpenedByKeyboard(_type == ClickType::byKeyboard);
        if (attachButton_)
        {
            QRect r = attachButton_->geometry();
            r.moveTopLeft(attachButton_->parentWidget()->mapToGlobal(r.topLeft()));
            attachPopup_->showAnimated(r);
        }
        if (_type == ClickType::byKeyboard)
            attachPopup_->selectFirstItem();
        textEdit_->setFocus();
    }

    void InputPanelMain::initAttachPopup()
    {
        if (attachPopup_)
            return;
        attachPopup_ = new AttachFilePopup(attachPopupParent_ ? attachPopupParent_.data() : window());
        attachPopup_->setPttEnabled(hasFeature(features_, InputFeature::Ptt));
        attachPopup_->setTasksEnabled(hasFeature(features_, InputFeature::Tasks));
        connect(attachPopup_, &AttachFilePopup::itemClicked, this,
                [this](AttachMediaType _type)
                {
                    qInfo().noquote() << QString::asprintf("about to attach media type %d", int(_type));
                    Q_EMIT attachMedia(_type);
                });
        connect(attachPopup_, &AttachFilePopup::visiblityChanged, this,
                [this](bool _visible)
                {
                    if (attachButton_)
                        attachButton_->setActive(_visible);
                    if (_visible)
                    {
                        addChild(std::make_shared<EscapeCancelItem>(
                            attachPopup_,
                            [this]
                            {
                                attachPopup_->hideAnimated();
                                removeChild(attachPopup_);
                            },
                            panel_main_detail::escapeTag));
                    }
                    else
                    {
                        removeChild(attachPopup_);
                    }
                });
        connect(textEdit_, &QTextEdit::textChanged, this,
                [this]
                {
                    attachPopup_->setOpenedByKeyboard(false);
                    closePopups();
                });
    }

    void InputPanelMain::showEvent(QShowEvent* _event)
    {
        QWidget::showEvent(_event);
        if (textEdit_->verticalScrollBar()->isVisible())
            updateViewportMargins();
    }

    void InputPanelMain::hideEvent(QHideEvent* _event)
    {
        closePopups();
        QWidget::hideEvent(_event);
    }

    void InputPanelMain::updateStyleImpl(InputStyleMode _mode)
    {
        if (attachButton_)
            attachButton_->setStyleMode(_mode);
        updateButtonColors(emojiButton_, _mode);
        if (editBar_)
            editBar_->setStyleMode(_mode);
    }

    void fadeInputButton(QWidget* _widget, bool _visible)
    {
        if (!_widget)
            return;
        auto effect = new panel_main_detail::ButtonEffect(_widget);
        effect->setOpacity(_visible ? 0.0 : 1.0);
        _widget->setGraphicsEffect(effect);
        _widget->setVisible(true);
        auto anim = new QPropertyAnimation(effect, "opacity", effect);
        anim->setDuration(200);
        anim->setEasingCurve(QEasingCurve::InOutQuad);
        anim->setStartValue(effect->opacity());
        anim->setEndValue(_visible ? 1.0 : 0.0);
        QPointer<QWidget> widget(_widget);
        QObject::connect(anim, &QPropertyAnimation::finished, effect,
                         [widget, effect, _visible]
                         {
                             if (!widget || widget->graphicsEffect() != effect)
                                 return;
                             widget->setVisible(_visible);
                             widget->setGraphicsEffect(nullptr);
                             widget->update();
                         });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
} // namespace Ui
