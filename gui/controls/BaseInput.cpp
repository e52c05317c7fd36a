#include "gui/controls/BaseInput.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "gui/controls/LineEditEx.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace base_input_detail
    {
        QValidator* sharedValidator(const char* _pattern)
        {
            // one per pattern for the whole process
            static std::map<std::string, QRegularExpressionValidator*> validators;
            auto& v = validators[_pattern];
            if (!v)
                v = new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(_pattern)));
            return v;
        }
    } // namespace base_input_detail

    BaseInput::BaseInput(QWidget* _parent) : QWidget(_parent), layout_(new QHBoxLayout(this))
    {
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
        createEdits(1);
    }

    BaseInput::~BaseInput() = default;

    void BaseInput::createEdits(int _count)
    {
        for (auto edit : edits_)
        {
            layout_->removeWidget(edit);
            delete edit;
        }
        edits_.clear();
        edits_.reserve(_count);
        current_ = 0;
        const QString sheet =
            Styling::getParameters().getLineEditCustomQss(Styling::StyleVariable::INVALID, Styling::StyleVariable::INVALID, 48);
        for (int i = 0; i < _count; ++i)
        {
            auto edit = new LineEditEx(this);
            edit->setFont(Fonts::appFontScaled(16));
            edit->setTextColor(Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID));
            edit->setCustomPlaceholderColor(Styling::ThemeColorKey(Styling::StyleVariable::BASE_PRIMARY));
            Utils::applyStyle(edit, sheet);
            edit->installEventFilter(this);
            edits_.push_back(edit);
        }
        for (int i = 0; i < _count; ++i)
        {
            auto edit = edits_[i];
            layout_->addWidget(edit);
            connect(edit, &LineEditEx::enter, this, &BaseInput::enterPressed);
            connect(edit, &QLineEdit::textChanged, this, [this] { Q_EMIT textChanged(text()); });
            connect(edit, &QLineEdit::textEdited, this, &BaseInput::textEdited);
            connect(edit, &QLineEdit::textEdited, this, [this](const QString& _text) { setText(_text); });
            connect(edit, &LineEditEx::emptyTextBackspace, this, &BaseInput::emptyTextBackspace);
            connect(edit, &LineEditEx::focusIn, this, [this, i] { current_ = i; });
        }
    }

    void BaseInput::setText(const QString& _text)
    {
        auto edit = currentEdit();
        if (!edit)
            return;
        const int fromEnd = edit->text().size() - edit->cursorPosition();
        edit->QLineEdit::setText(_text);
        edit->setCursorPosition(std::max(0, int(edit->text().size()) - fromEnd));
    }

    QString BaseInput::text() const
    {
        QString result;
        for (auto edit : edits_)
            result += edit->text();
        return result;
    }

    void BaseInput::setFont(const QFont& _font)
    {
        for (auto edit : edits_)
            edit->setFont(_font);
    }

    void BaseInput::setEchoMode(QLineEdit::EchoMode _mode)
    {
        for (auto edit : edits_)
            edit->setEchoMode(_mode);
    }

    void BaseInput::setPlaceholderText(const QString& _text)
    {
        for (auto edit : edits_)
            edit->setCustomPlaceholder(_text);
    }

    void BaseInput::setValidator(QValidator* _validator)
    {
        for (auto edit : edits_)
            edit->setValidator(_validator);
    }

    void BaseInput::setMaxLength(int _length)
    {
        for (auto edit : edits_)
            edit->setMaxLength(_length);
    }

    void BaseInput::clear()
    {
        for (auto edit : edits_)
            edit->clear();
        current_ = 0;
    }

    void BaseInput::setCursorMoveStyle(Qt::CursorMoveStyle _style)
    {
        for (auto edit : edits_)
            edit->setCursorMoveStyle(_style);
    }

    void BaseInput::focusPreviousEdit()
    {
        if (edits_.empty() || current_ <= 0)
            return;
        --current_;
        auto edit = edits_[current_];
        edit->setFocus();
        edit->setCursorPosition(edit->text().size());
        edit->deselect();
    }

    void BaseInput::focusNextEdit()
    {
        if (current_ >= int(edits_.size()) - 1)
            return;
        ++current_;
        auto edit = edits_[current_];
        edit->setFocus(Qt::ShortcutFocusReason);
        edit->setCursorPosition(edit->text().size());
        edit->deselect();
    }

    void BaseInput::selectAll()
    {
        for (auto edit : edits_)
            edit->selectAll();
    }

    void BaseInput::deselect()
    {
        if (isAllSelected())
            current_ = 0;
        for (auto edit : edits_)
            edit->deselect();
    }

    bool BaseInput::isAllSelected() const
    {
        return std::all_of(edits_.begin(), edits_.end(), [](auto _edit) { return _edit->selectedText() == _edit->text(); });
    }

    int BaseInput::lastFilledIndex() const
    {
        for (int i = int(edits_.size()) - 1; i >= 0; --i)
        {
            if (!edits_[i]->text().isEmpty())
                return i;
        }
        return 0;
    }

    LineEditEx* BaseInput::currentEdit() const
    {
        return (current_ >= 0 && current_ < int(edits_.size())) ? edits_[current_] : nullptr;
    }

    bool BaseInput::isLastEditCurrent() const
    {
        return edits_.size() >= 2 && current_ == int(edits_.size()) - 1;
    }

    bool BaseInput::isCursorAtStart() const
    {
        auto edit = currentEdit();
        return !edit || edit->text().isEmpty() || edit->cursorPosition() == 0;
    }

    bool BaseInput::isCursorAtEnd() const
    {
        auto edit = currentEdit();
        return !edit || edit->text().isEmpty() || edit->cursorPosition() == edit->text().size();
    }

    void BaseInput::focusEdit(int _index)
    {
        current_ = _index;
        if (auto edit = currentEdit())
            edit->setFocus();
    }

    bool BaseInput::eventFilter(QObject* _object, QEvent* _event)
    {
        if (_event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(_object, _event);
        auto keyEvent = static_cast<QKeyEvent*>(_event);
        const bool ctrl = keyEvent->modifiers().testFlag(Qt::ControlModifier);
        switch (keyEvent->key())
        {
        case Qt::Key_Left:
            if (ctrl)
                focusEdit(0);
            else if (isCursorAtStart())
                edits_.size() == 1 ? Q_EMIT leftArrow() : focusPreviousEdit();
            break;
        case Qt::Key_Right:
            if (ctrl)
                focusEdit(lastFilledIndex());
            else if (isCursorAtEnd())
                edits_.size() == 1 ? Q_EMIT rightArrow() : focusNextEdit();
            break;
        case Qt::Key_Home:
            focusEdit(0);
            break;
        case Qt::Key_End:
            focusEdit(lastFilledIndex());
            break;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (isAllSelected())
            {
                clear();
                focusEdit(0);
            }
            else
            {
                _event->accept();
            }
            break;
        default:
            if (keyEvent->matches(QKeySequence::SelectAll))
            {
                selectAll();
                const int last = lastFilledIndex();
                current_ = last;
                edits_[last]->setFocus();
            }
            break;
        }
        return false;
    }

    void BaseInput::focusInEvent(QFocusEvent* _event)
    {
        QWidget::focusInEvent(_event);
        if (auto edit = currentEdit())
        {
            edit->setFocus(_event->reason());
            if (_event->reason() != Qt::ShortcutFocusReason)
                edit->setCursorPosition(edit->text().size());
        }
    }

    CommonInput::CommonInput(QWidget* _parent, int _type) : BaseInput(_parent), type_(_type)
    {
        if (type_ == int(InputType::Password))
            setEchoMode(QLineEdit::Password);
        if (type_ == int(InputType::Code))
        {
            setCodeLength(6);
            setCursorMoveStyle(Qt::VisualMoveStyle);
            connect(this, &BaseInput::emptyTextBackspace, this,
                    [this]
                    {
                        focusPreviousEdit();
                        if (auto edit = currentEdit())
                            edit->clear();
                    });
        }
    }

    void CommonInput::setCodeLength(int _length)
    {
        if (type_ != int(InputType::Code))
            return;
        codeLength_ = _length;
        createEdits(_length);
        setValidator(base_input_detail::sharedValidator("[\\d]*"));
        setFont(Fonts::appFontScaledWithWeight(16, Fonts::FontWeight::Normal));
        setPlaceholderText(QStringLiteral("_"));
        const int advance = QFontMetrics(edits_.front()->font()).horizontalAdvance(u'_');
        setFixedWidth(_length * (advance + 2 * Utils::scaleValue(4)));
    }

    void CommonInput::setText(const QString& _text)
    {
        if (type_ != int(InputType::Code))
        {
            BaseInput::setText(_text);
            return;
        }
        if (_text.isEmpty())
        {
            focusPreviousEdit();
            return;
        }
        if (isLastEditCurrent())
        {
            currentEdit()->QLineEdit::setText(_text.left(1));
            return;
        }
        for (QChar c : _text)
        {
            currentEdit()->QLineEdit::setText(QString(c));
            focusNextEdit();
        }
    }

    CodeInput::CodeInput(QWidget* _parent, const QString& _code) : BaseInput(_parent), code_(_code)
    {
        setValidator(base_input_detail::sharedValidator("\\+?\\d*"));
        setFont(Fonts::appFontScaledWithWeight(16, Fonts::FontWeight::Normal));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        currentEdit()->QLineEdit::setText(_code);
    }

    void CodeInput::setText(const QString& _text)
    {
        QString t = _text == u"8" ? QStringLiteral("+7") : _text;
        if (!t.isEmpty() && !t.startsWith(u'+'))
            t.prepend(u'+');
        if (t != code_)
        {
            code_ = t;
            setFixedWidth(QFontMetrics(edits_.front()->font()).horizontalAdvance(t) + Utils::scaleValue(2));
            Q_EMIT codeChanged(t);
        }
        BaseInput::setText(code_);
    }

    PhoneInput::PhoneInput(QWidget* _parent) : BaseInput(_parent)
    {
        setValidator(base_input_detail::sharedValidator("[\\d\\s\\-]*"));
        setMaxLength(18);
        setFont(Fonts::appFontScaledWithWeight(16, Fonts::FontWeight::Normal));
        connect(this, &BaseInput::textChanged, this, &PhoneInput::setFormattedText);
    }

    void PhoneInput::setFormattedText(const QString& _text)
    {
        if (_text == lastText_)
            return;
        lastText_ = _text;
        BaseInput::setText(_text);
    }
} // namespace Ui
