#include "gui/controls/BaseInputContainer.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include "common.shared/utils/testing.h"
#include "gui/controls/BaseInput.h"
#include "gui/controls/PhoneCodePicker.h"
#include "gui/controls/TextEditEx.h"
#include "gui/fonts.h"
#include "gui/main_window/login/RotatingSpinner.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/GraphicsEffects.h"
#include "gui/utils/PhoneFormatter.h"
#include "gui/utils/shadows.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace input_container_detail
    {
        // the code last accepted by any phone input of the process
        QString& lastAcceptedCode()
        {
            static QString code;
            return code;
        }

        void addShadow(QWidget* _widget)
        {
            auto shadow = new Utils::GraphicsDropShadowEffect(_widget);
            shadow->setBlurRadius(Utils::scaleValue(21));
            shadow->setOffset(0, Utils::scaleValue(1));
            shadow->setColor(QColor(0, 0, 0, 56));
            _widget->setGraphicsEffect(shadow);
        }

        void paintBackground(QWidget* _widget, const QRect& _rect, int _radius)
        {
            QPainter p(_widget);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(_rect, _radius, _radius);
            Utils::drawBubbleShadow(p, path, _radius, Utils::scaleValue(1), QColor(0, 0, 0, 2));
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.setPen(Qt::NoPen);
            p.fillPath(path, Styling::getParameters().getColor(Styling::StyleVariable::BASE_GLOBALWHITE_SECONDARY));
        }
    } // namespace input_container_detail

    using namespace input_container_detail;

    BaseInputContainer::BaseInputContainer(QWidget* _parent, int _kind) : QWidget(_parent), layout_(new QHBoxLayout(this))
    {
        const auto kind = InputType(_kind);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(Utils::scaleValue(62));
        layout_->setContentsMargins(Utils::scaleValue(20), 0, kind == InputType::Code ? Utils::scaleValue(12) : Utils::scaleValue(20), 0);
        layout_->setAlignment(Qt::AlignLeft | Qt::AlignBaseline);

        if (kind == InputType::Phone)
        {
            codePicker_ = new PhoneCodePicker(this);
            codePicker_->setFixedSize(Utils::scaleSize(QSize(40, 40)));
            Testing::markForAutomation(codePicker_, QStringLiteral("AS General phoneCodePicker"));
            layout_->addWidget(codePicker_);
            layout_->addSpacerItem(new QSpacerItem(Utils::scaleValue(5), 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
            codeInput_ = new CodeInput(this, QString());
            codeInput_->setText(codePicker_->code());
            Testing::markForAutomation(codeInput_, QStringLiteral("AS General phoneCodeInput"));
            layout_->addWidget(codeInput_);
            input_ = new PhoneInput(this);
            Testing::markForAutomation(input_, QStringLiteral("AS General phoneInput"));
            connect(codePicker_, &PhoneCodePicker::countrySelected, codeInput_, &CodeInput::setText);
            connect(codePicker_, &PhoneCodePicker::countrySelected, this, [this] { setPhone(input_->text()); });
            connect(codeInput_, &BaseInput::textEdited, this, &BaseInputContainer::onCodeChanged);
            connect(codeInput_, &BaseInput::textChanged, this, &BaseInputContainer::onCodeChanged);
            connect(codeInput_, &BaseInput::rightArrow, this,
                    [this]
                    {
                        if (codeInput_->isCursorAtEnd())
                            input_->setFocus(Qt::ShortcutFocusReason);
                    });
        }
        else
        {
            input_ = new CommonInput(this, _kind);
            if (kind == InputType::Password)
                Testing::markForAutomation(input_, QStringLiteral("AS General passwordInput"));
            else if (kind == InputType::Common)
                Testing::markForAutomation(input_, QStringLiteral("AS General commonInput"));
            if (kind == InputType::Code)
            {
                layout_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                leftSpacer_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
                layout_->addSpacerItem(leftSpacer_);
                spinner_ = new RotatingSpinner(this);
                spinner_->setFixedSize(Utils::scaleSize(QSize(24, 24)));
                spinner_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
                Testing::markForAutomation(spinner_, QStringLiteral("AS General code"));
            }
        }
        input_->setAttribute(Qt::WA_MacShowFocusRect, false);
        layout_->addWidget(input_);
        if (spinner_)
        {
            rightSpacer_ = new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Expanding);
            layout_->addSpacerItem(rightSpacer_);
            layout_->addWidget(spinner_);
            spinner_->hide();
        }

        connect(input_, &BaseInput::enterPressed, this, &BaseInputContainer::enterPressed);
        connect(input_, &BaseInput::textEdited, this, &BaseInputContainer::textEdited);
        connect(input_, &BaseInput::textEdited, this, [this] { updateSpacers(true); });
        if (kind == InputType::Phone)
            connect(input_, &BaseInput::textChanged, this, &BaseInputContainer::setPhone);
        connect(input_, &BaseInput::textChanged, this, &BaseInputContainer::textChanged);
        connect(input_, &BaseInput::textChanged, this, [this] { updateSpacers(true); });
        connect(input_, &BaseInput::emptyTextBackspace, this,
                [this]
                {
                    if (codeInput_)
                        codeInput_->setFocus();
                });
        connect(input_, &BaseInput::leftArrow, this,
                [this]
                {
                    if (codeInput_ && input_->isCursorAtStart())
                        codeInput_->setFocus();
                });
        if (kind == InputType::Code)
            updateSpacers(true);
        addShadow(this);
    }

    void BaseInputContainer::setText(const QString& _text)
    {
        input_->setText(_text);
    }

    QString BaseInputContainer::text() const
    {
        return input_->text();
    }

    void BaseInputContainer::setPlaceholderText(const QString& _text)
    {
        input_->setPlaceholderText(_text);
    }

    void BaseInputContainer::clear()
    {
        input_->clear();
    }

    void BaseInputContainer::setInputFocus()
    {
        input_->setFocus();
    }

    QString BaseInputContainer::getPhone() const
    {
        static const QRegularExpression separators(QStringLiteral("[\\s\\-]"));
        return input_->text().remove(separators);
    }

    QString BaseInputContainer::getCode() const
    {
        return codeInput_ ? codeInput_->text() : QString();
    }

    void BaseInputContainer::setPhone(const QString& _text)
    {
        const QString code = codeInput_ ? codeInput_->text() : QString();
        input_->setFormattedText(code.isEmpty() ? _text : Utils::formatNationalPhoneAsYouType(code, _text));
    }

    void BaseInputContainer::setCode(const QString& _code)
    {
        if (codeInput_)
            codeInput_->setText(_code);
        if (codePicker_)
            codePicker_->setCode(_code);
    }

    void BaseInputContainer::onCodeChanged()
    {
        if (!codePicker_)
            return;
        const QString code = codeInput_->text();
        if (code.isEmpty())
            return;
        codePicker_->setCode(code);
        if (code.size() > 4 && !codePicker_->isKnownCode(QString()))
        {
            const int n = lastAcceptedCode().isEmpty() ? 4 : lastAcceptedCode().size();
            codeInput_->setText(code.left(n));
            setPhone(code.mid(n));
            input_->setFocus();
            return;
        }
        if (code == u"+")
            return;
        lastAcceptedCode() = code;
        if (codePicker_->isKnownCode(QString()) || code.size() >= 4)
        {
            input_->setFocus();
            setPhone(input_->text());
        }
    }

    void BaseInputContainer::updateSpacers(bool _spinnerHidden)
    {
        if (!leftSpacer_ || !rightSpacer_)
            return;
        const int offset = _spinnerHidden ? 0 : Utils::scaleValue(24) - Utils::scaleValue(20);
        int editsWidth = 0;
        for (auto edit : input_->edits())
            editsWidth += edit->width();
        const int w = (width() - Utils::scaleValue(20) - Utils::scaleValue(12) - editsWidth) / 2;
        leftSpacer_->changeSize(w, 0, QSizePolicy::Fixed, QSizePolicy::Expanding);
        rightSpacer_->changeSize(w - offset, 0, QSizePolicy::Preferred, QSizePolicy::Expanding);
        layout_->invalidate();
    }

    void BaseInputContainer::setCodeLength(int _length)
    {
        input_->setCodeLength(_length);
    }

    void BaseInputContainer::setOptions(const LineEditEx::Options& _options)
    {
        if (auto edit = input_->currentEdit())
            edit->setOptions(_options);
    }

    void BaseInputContainer::startSpinner()
    {
        if (!spinner_)
            return;
        spinner_->show();
        updateSpacers(false);
        spinner_->startAnimation(QColor(), QColor());
    }

    void BaseInputContainer::stopSpinner()
    {
        if (!spinner_)
            return;
        spinner_->hide();
        updateSpacers(true);
        spinner_->stopAnimation();
    }

    void BaseInputContainer::mouseReleaseEvent(QMouseEvent* _event)
    {
        setFocus();
        QWidget::mouseReleaseEvent(_event);
    }

    void BaseInputContainer::focusInEvent(QFocusEvent* _event)
    {
        QWidget::focusInEvent(_event);
        input_->setFocus(_event->reason());
    }

    void BaseInputContainer::paintEvent(QPaintEvent*)
    {
        const QRect r = rect().adjusted(0, Utils::scaleValue(7), 0, -Utils::scaleValue(7));
        paintBackground(this, r, r.height() / 2);
    }

    TextEditInputContainer::TextEditInputContainer(QWidget* _parent, bool _formatTarget)
        : QWidget(_parent), edit_(new TextEditEx(this, Fonts::appFontScaled(16), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID),
                                                 true, false, _formatTarget))
    {
        Testing::markForAutomation(edit_, QStringLiteral("AS input textEdit"));
        edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        edit_->setMinimumHeight(Utils::scaleValue(88));
        edit_->setMaxHeight(Utils::scaleValue(112) - Utils::scaleValue(12));
        edit_->setTextInteractionFlags(Qt::TextEditorInteraction);
        edit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        edit_->setEnterKeyPolicy(TextEditEx::EnterKeyPolicy::NewLine);
        edit_->setFrameStyle(QFrame::NoFrame);
        edit_->viewport()->setAutoFillBackground(false);
        edit_->setStyleSheet(QStringLiteral("background: transparent;"));

        auto layout = new QHBoxLayout(this);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->setContentsMargins(Utils::scaleValue(16), Utils::scaleValue(12), Utils::scaleValue(12), 0);
        layout->addWidget(edit_);
        addShadow(this);
        connect(edit_->document(), &QTextDocument::contentsChange, this, &TextEditInputContainer::adjustHeight);
        connect(edit_, &QTextEdit::textChanged, this, &TextEditInputContainer::adjustHeight);
        setFixedHeight(Utils::scaleValue(112));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        adjustHeight();
    }

    TextEditInputContainer::~TextEditInputContainer() = default;

    void TextEditInputContainer::setText(const QString& _text)
    {
        edit_->setPlainText(_text, true, 5);
    }

    QString TextEditInputContainer::text() const
    {
        return edit_->getPlainText();
    }

    void TextEditInputContainer::setPlaceholderText(const QString& _text)
    {
        edit_->setPlaceholderText(_text);
    }

    void TextEditInputContainer::clear()
    {
        edit_->clearContent();
    }

    QTextDocument* TextEditInputContainer::document() const
    {
        return edit_->document();
    }

    void TextEditInputContainer::adjustHeight()
    {
        const int h = int(edit_->document()->size().height());
        const int minimum = Utils::scaleValue(88);
        edit_->setMinimumHeight(h > edit_->maximumHeight() ? edit_->maximumHeight() : std::max(h, minimum));
        edit_->setFixedHeight(std::min(Utils::scaleValue(112) - 2 * Utils::scaleValue(12), std::max(h, minimum)));
        update();
    }

    void TextEditInputContainer::mouseReleaseEvent(QMouseEvent* _event)
    {
        setFocus();
        QWidget::mouseReleaseEvent(_event);
    }

    void TextEditInputContainer::focusInEvent(QFocusEvent* _event)
    {
        QWidget::focusInEvent(_event);
        edit_->setFocus(_event->reason());
    }

    void TextEditInputContainer::paintEvent(QPaintEvent*)
    {
        paintBackground(this, rect(), Utils::scaleValue(16));
    }
} // namespace Ui
