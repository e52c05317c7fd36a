#pragma once

#include <memory>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

#include "gui/main_window/EscapeCancellable.h"
#include "gui/main_window/input_widget/ComposerStandIns.h"
#include "gui/main_window/input_widget/InputWidgetFeatures.h"
#include "gui/main_window/input_widget/InputWidgetUtils.h"

class QVariantAnimation;

namespace Ui
{
    class CustomButton;
    class ClickableWidget;
    class HistoryTextEdit;
    class InputPanelMain;

    // A side column of the writing row: wide (1) or narrow (any other state), animated between.
    class InputSide : public QWidget
    {
    public:
        InputSide(QWidget* _parent, int _state);

        void setState(int _state);
        int getState() const { return state_; }
        static int widthOf(int _state);
        QVariantAnimation* widthAnimation() const { return anim_; }

    private:
        QVariantAnimation* anim_ = nullptr;
        int state_;
    };

    // Clips the text edit, which is one document margin wider and shifted left by it, so that
    // the document's left margin never shows.
    class TextEditViewport : public QWidget
    {
    public:
        TextEditViewport(QWidget* _parent, QWidget* _textEdit, InputPanelMain* _panel);

        // Puts the text edit at its place for the current margin.
        void placeTextEdit();

    protected:
        void resizeEvent(QResizeEvent* _event) override;

    private:
        QWidget* textEdit_;
        InputPanelMain* panel_;
    };

    // The writing panel: attach button, the bubble with the text box, the scheduled and emoji
    // buttons, a column for the submit button, and the edit or draft bar above.
    class InputPanelMain : public QWidget, public StyledInputElement, public IEscapeCancellable
    {
        Q_OBJECT

    Q_SIGNALS:
        void editedMessageClicked();
        void editCancelClicked();
        void emojiButtonClicked(bool _fromKeyboard);
        void scheduledButtonClicked();
        void attachMedia(Ui::AttachMediaType _mediaType);
        void draftVersionAccepted();
        void draftVersionCancelled();
        void panelHeightChanged(int _height);

    public:
        InputPanelMain(QWidget* _parent, QWidget* _submitButton, int _features, int _mode);
        ~InputPanelMain() override;

        HistoryTextEdit* getTextEdit() const { return textEdit_; }
        AttachFileButton* getAttachButton() const { return attachButton_; }
        QObject* getSpellCheckController() const { return spellCheck_; }
        void setAttachPopupParent(QWidget* _parent) { attachPopupParent_ = _parent; }
        void setScheduledButtonVisible(bool _visible);
        void setEmojiButtonChecked(bool _checked);
        void focusTextEdit();
        void focusEmojiButton();
        void focusAttachButton();
        void updateTabOrder();
        void updatePanelHeight();
        void setTopWidget(QWidget* _widget);
        void setTopCollapsed(bool _collapsed);
        void resetToDefault();
        // The message record and its kind go to the edit bar when it can show them.
        void showEdit(std::shared_ptr<void> _message, int _kind);
        void showDraftVersion(std::shared_ptr<void> _draft);
        bool isDraftVersionVisible() const;
        void setKeepSubmitVisible(bool _keep) { keepSubmitVisible_ = _keep; }
        void closePopups();
        void updateSubmitVisibility();
        int maxTextHeight() const;
        static int minTextHeight();

        // parts the composer and the tests look at
        QWidget* topHost() const { return topHost_; }
        QWidget* bottomHost() const { return bottomHost_; }
        QWidget* emptyTopWidget() const { return emptyTop_; }
        QWidget* currentTopWidget() const { return currentTop_; }
        InputSide* leftSide() const { return leftSide_; }
        InputSide* rightSide() const { return rightSide_; }
        TextEditViewport* textViewport() const { return viewport_; }
        ClickableWidget* clickableStrip() const { return strip_; }
        CustomButton* scheduledButton() const { return scheduledButton_; }
        CustomButton* emojiButton() const { return emojiButton_; }
        EditMessageWidget* editBar() const { return editBar_; }
        DraftVersionWidget* draftBar() const { return draftBar_; }
        AttachFilePopup* attachPopup() const { return attachPopup_; }
        QVariantAnimation* heightAnimation() const { return heightAnim_; }
        int currentTextHeight() const { return textHeight_; }
        void updateViewportMargins();

    protected:
        void showEvent(QShowEvent* _event) override;
        void hideEvent(QHideEvent* _event) override;
        void updateStyleImpl(InputStyleMode _mode) override;

    private:
        void onAttachClicked(ClickType _type);
        void initAttachPopup();
        void initEditWidget();
        void onTextEditClicked();
        void onDocumentSizeChanged(const QSizeF& _size);
        void onDocumentContentsChanged();
        void onEditContentChanged();
        void setTextHeight(int _height, bool _force = false);
        void applyHeightStep(int _value);
        int clampTextHeight(int _height) const;
        void sendStripMouseEvent(QEvent::Type _type, bool _clamp);

        QWidget* topHost_;
        QWidget* currentTop_ = nullptr;
        QWidget* bottomHost_;
        InputSide* leftSide_;
        InputSide* rightSide_;
        QWidget* emptyTop_;
        EditMessageWidget* editBar_ = nullptr;
        DraftVersionWidget* draftBar_ = nullptr;
        TextEditViewport* viewport_;
        HistoryTextEdit* textEdit_;
        AttachFileButton* attachButton_ = nullptr;
        CustomButton* scheduledButton_;
        CustomButton* emojiButton_;
        QPointer<QWidget> submitButton_;
        QVariantAnimation* heightAnim_ = nullptr;
        int textHeight_;
        bool keepSubmitVisible_ = false;
        int features_;
        int mode_;
        AttachFilePopup* attachPopup_ = nullptr;
        QPointer<QWidget> attachPopupParent_;
        QObject* spellCheck_ = nullptr;
        ClickableWidget* strip_ = nullptr;
    };

    // Fades a button in (growing from 20 to 32) or out; nothing for a null widget.
    void fadeInputButton(QWidget* _widget, bool _visible);
} // namespace Ui
