#pragma once

#include <QWidget>

#include "gui/controls/LineEditEx.h"

class QHBoxLayout;
class QSpacerItem;
class QTextDocument;

namespace Ui
{
    class BaseInput;
    class CodeInput;
    class PhoneCodePicker;
    class RotatingSpinner;
    class TextEditEx;

    // The large rounded input of the sign-in pages: common, password, code boxes or phone.
    class BaseInputContainer : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void textEdited();
        void textChanged(const QString&);
        void enterPressed();

    public:
        BaseInputContainer(QWidget* _parent, int _kind);

        virtual void setText(const QString& _text);
        virtual QString text() const;
        virtual void setPlaceholderText(const QString& _text);
        virtual void clear();
        virtual void setInputFocus();

        // The number without blanks and hyphens.
        QString getPhone() const;
        QString getCode() const;
        void setPhone(const QString& _text);
        void setCode(const QString& _code);
        void onCodeChanged();
        void updateSpacers(bool _spinnerHidden);
        void setCodeLength(int _length);
        void setOptions(const LineEditEx::Options& _options);
        void startSpinner();
        void stopSpinner();

        BaseInput* input() const { return input_; }
        CodeInput* codeInput() const { return codeInput_; }
        PhoneCodePicker* codePicker() const { return codePicker_; }
        RotatingSpinner* spinner() const { return spinner_; }

    protected:
        void mouseReleaseEvent(QMouseEvent* _event) override;
        void focusInEvent(QFocusEvent* _event) override;
        void paintEvent(QPaintEvent* _event) override;

    private:
        QHBoxLayout* layout_;
        PhoneCodePicker* codePicker_ = nullptr;
        RotatingSpinner* spinner_ = nullptr;
        CodeInput* codeInput_ = nullptr;
        BaseInput* input_ = nullptr;
        QSpacerItem* leftSpacer_ = nullptr;
        QSpacerItem* rightSpacer_ = nullptr;
    };

    // The same look around a multi-line edit for free text.
    class TextEditInputContainer : public QWidget
    {
        Q_OBJECT

    public:
        TextEditInputContainer(QWidget* _parent, bool _formatTarget);
        ~TextEditInputContainer() override;

        virtual void setText(const QString& _text);
        virtual QString text() const;
        virtual void setPlaceholderText(const QString& _text);
        virtual void clear();

        QTextDocument* document() const;
        TextEditEx* edit() const { return edit_; }

    protected:
        void mouseReleaseEvent(QMouseEvent* _event) override;
        void focusInEvent(QFocusEvent* _event) override;
        void paintEvent(QPaintEvent* _event) override;

    private:
        void adjustHeight();

        TextEditEx* edit_;
    };
} // namespace Ui
