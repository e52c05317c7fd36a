#pragma once

#include <vector>

#include <QLineEdit>
#include <QWidget>

class QHBoxLayout;
class QValidator;

namespace Ui
{
    class LineEditEx;

    enum class InputType
    {
        Common = 0,
        Password = 1,
        Code = 2,
        Phone = 3,
    };

    // One or more line edits side by side that behave as one input.
    class BaseInput : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void textEdited();
        void textChanged(const QString&);
        void emptyTextBackspace();
        void enterPressed();
        void leftArrow();
        void rightArrow();

    public:
        explicit BaseInput(QWidget* _parent);
        ~BaseInput() override;

        virtual void setText(const QString& _text);
        virtual QString text() const;
        virtual void setFont(const QFont& _font);
        virtual void setEchoMode(QLineEdit::EchoMode _mode);
        virtual void setPlaceholderText(const QString& _text);
        virtual void setValidator(QValidator* _validator);
        virtual void setMaxLength(int _length);
        virtual void setCodeLength(int) {}
        virtual void setFormattedText(const QString&) {}
        virtual void clear();
        virtual void setCursorMoveStyle(Qt::CursorMoveStyle _style);
        virtual void focusPreviousEdit();
        virtual void focusNextEdit();
        virtual void selectAll();
        virtual void deselect();
        virtual bool isAllSelected() const;
        virtual int lastFilledIndex() const;
        virtual LineEditEx* currentEdit() const;
        virtual void createEdits(int _count);
        virtual bool isLastEditCurrent() const;

        bool isCursorAtStart() const;
        bool isCursorAtEnd() const;
        const std::vector<LineEditEx*>& edits() const { return edits_; }
        int current() const { return current_; }

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;
        void focusInEvent(QFocusEvent* _event) override;
        void focusEdit(int _index);

        std::vector<LineEditEx*> edits_;
        QHBoxLayout* layout_;
        int current_ = 0;
    };

    // Login, password or the boxes of a confirmation code.
    class CommonInput : public BaseInput
    {
        Q_OBJECT

    public:
        CommonInput(QWidget* _parent, int _type);
        void setText(const QString& _text) override;
        void setCodeLength(int _length) override;

    private:
        int type_;
        int codeLength_ = 6;
    };

    // The country code: "8" means "+7", a missing "+" is added.
    class CodeInput : public BaseInput
    {
        Q_OBJECT

    Q_SIGNALS:
        void codeChanged(const QString& _code);

    public:
        CodeInput(QWidget* _parent, const QString& _code);
        void setText(const QString& _text) override;

    private:
        QString code_;
    };

    // The national number: digits, blanks and hyphens, at most 18.
    class PhoneInput : public BaseInput
    {
        Q_OBJECT

    public:
        explicit PhoneInput(QWidget* _parent);
        void setFormattedText(const QString& _text) override;

    private:
        QString lastText_;
    };
} // namespace Ui
