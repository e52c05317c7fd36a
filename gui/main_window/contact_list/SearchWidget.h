#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui
{
    // The search field above the chat list: a line edit that reports the pattern, the navigation
    // keys and whether the user is searching (active).
    class SearchWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void search(const QString& _pattern);
        // The input got text after being empty.
        void searchBegin();
        void inputEmpty();
        void enterPressed();
        void upPressed();
        void downPressed();
        void selectFirstInRecents();
        void activeChanged(bool _isActive);

    public Q_SLOTS:
        void searchCompleted();
        void clearInput();
        void setText(const QString& _text);

    public:
        explicit SearchWidget(QWidget* _parent = nullptr);

        QLineEdit* input() const { return input_; }

        bool hasInputFocus() const;
        bool isActive() const { return active_; }
        bool isEmpty() const;
        QString getText() const;

        using QWidget::setFocus;
        // Focuses the input and makes the widget active.
        void setFocus();
        void setTabFocus();
        void setFocusToInput();
        // Clears the focus and leaves the active state.
        void setNonActive();
        // With true: clears the input, ends the search and hands the focus back to the message input.
        void clearSearch(bool _clearInput);

        void resetPlaceholder();
        // Shows _text until resetPlaceholder or the next temporary one, remembering the current one.
        void setTempPlaceholder(const QString& _text);
        QString placeholder() const;

        // While raised, any change of the input also leaves the active state.
        void setResetFlag(bool _raised) { resetFlag_ = _raised; }
        bool resetFlag() const { return resetFlag_; }

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;

    private:
        void setActive(bool _active);
        void onTextEdited(const QString& _text);

        QLineEdit* input_;
        QString savedPlaceholder_;
        QString lastText_;
        bool active_ = false;
        bool resetFlag_ = false;
    };
} // namespace Ui
