#pragma once

#include <QPointer>

#include "gui/controls/TextEditEx.h"
#include "gui/main_window/input_widget/ComposerStandIns.h"

class QTimer;
class QVariantAnimation;

namespace Ui
{
    class HistoryUndoStack;

    // The composer's text box: its own undo history, a fading placeholder, navigation keys handed
    // to the popups above it and to the chat history.
    class HistoryTextEdit : public TextEditEx
    {
        Q_OBJECT

    Q_SIGNALS:
        void needsMentionComplete(int _position);
        void navigationKeyPressed(int _key, Qt::KeyboardModifiers _modifiers);

    public:
        explicit HistoryTextEdit(QWidget* _parent);
        ~HistoryTextEdit() override;

        HistoryUndoStack* getUndoStack() const { return stack_; }
        EmoticonReplacer& getEmoticonReplacer() { return replacer_; }

        void processTextChange();
        bool isDocumentEmpty() const { return documentEmpty_; }
        void setPlaceholderAnimationEnabled(bool _enabled) { placeholderAnimationEnabled_ = _enabled; }
        // Returns the previous page.
        QObject* setOwnerPage(QObject* _page);
        QObject* ownerPage() const { return ownerPage_; }
        double getMarginFactor() const { return marginFactor_; }

        // Tries the emoticon replacement for the word before the separator just typed.
        bool replaceEmoticon();

        // The popups that take the navigation keys first, in their priority.
        QList<QWidget*> getPopupReceivers() const;

        QVariantAnimation* placeholderAnimation() const { return placeholderAnim_; }
        QVariantAnimation* fadeOutAnimation() const { return fadeAnim_; }
        bool isPlaceholderHiding() const { return placeholderHiding_; }
        // Whether a paint now would draw the placeholder, and where and in which colour.
        bool isPlaceholderDrawn() const;
        const QString& placeholderCaption() const { return placeholderText_; }
        QColor placeholderColor() const;
        int placeholderOffset() const;
        QTimer* typingTimer() const { return typingTimer_; }

        // the panel keeps the text clear of the scroll bar
        using QAbstractScrollArea::setViewportMargins;
        using QAbstractScrollArea::viewportMargins;

    public Q_SLOTS:
        void undo();
        void redo();

    protected:
        void keyPressEvent(QKeyEvent* _event) override;
        void paintEvent(QPaintEvent* _event) override;
        void contextMenuEvent(QContextMenuEvent* _event) override;
        bool focusNextPrevChild(bool _next) override;
        QMenu* getContextMenu() override;

    private:
        void updatePlaceholderState();
        void startPlaceholderTransition(bool _hiding, int _duration);
        void performUndoRedo(bool _undo);
        void checkMentionAtCursor();

        QString placeholderText_;
        QVariantAnimation* placeholderAnim_;
        QVariantAnimation* fadeAnim_;
        bool placeholderHiding_ = false;
        bool documentEmpty_ = true;
        bool preeditActive_ = false;
        bool placeholderAnimationEnabled_ = true;
        HistoryUndoStack* stack_;
        EmoticonReplacer replacer_;
        QTimer* typingTimer_;
        bool drawOwnCursor_ = true;
        double marginFactor_ = 1.0;
        QPointer<QObject> ownerPage_;
    };
} // namespace Ui
