#include "gui/main_window/contact_list/SearchWidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "gui/fonts.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace search_widget_detail
    {
        QString defaultPlaceholder()
        {
            return QCoreApplication::translate("search_widget", "Search");
        }
    } // namespace search_widget_detail

    SearchWidget::SearchWidget(QWidget* _parent) : QWidget(_parent), input_(new QLineEdit(this))
    {
        auto layout = new QHBoxLayout(this);
        layout->setContentsMargins(Utils::scaleValue(12), 0, Utils::scaleValue(12), 0);
        input_->setFont(Fonts::appFontScaled(15));
        input_->setPlaceholderText(search_widget_detail::defaultPlaceholder());
        input_->setClearButtonEnabled(true);
        layout->addWidget(input_);
        setFocusProxy(input_);
        input_->installEventFilter(this);
        connect(input_, &QLineEdit::textChanged, this, &SearchWidget::onTextEdited);
    }

    void SearchWidget::searchCompleted() {}

    void SearchWidget::clearInput()
    {
        input_->clear();
    }

    void SearchWidget::setText(const QString& _text)
    {
        input_->setText(_text);
    }

    bool SearchWidget::hasInputFocus() const
    {
        return hasFocus() || input_->hasFocus();
    }

    bool SearchWidget::isEmpty() const
    {
        return input_->text().isEmpty();
    }

    QString SearchWidget::getText() const
    {
        return input_->text();
    }

    void SearchWidget::setFocus()
    {
        input_->setFocus(Qt::MouseFocusReason);
        setActive(true);
    }

    void SearchWidget::setTabFocus()
    {
        input_->setFocus(Qt::TabFocusReason);
    }

    void SearchWidget::setFocusToInput()
    {
        input_->setFocus(Qt::OtherFocusReason);
    }

    void SearchWidget::setNonActive()
    {
        input_->clearFocus();
        setActive(false);
    }

    void SearchWidget::clearSearch(bool _clearInput)
    {
        if (!_clearInput)
            return;
        input_->clear();
        setNonActive();
        Q_EMIT Utils::InterConnector::instance().searchEnd();
        Q_EMIT Utils::InterConnector::instance().setFocusOnInput();
    }

    void SearchWidget::resetPlaceholder()
    {
        savedPlaceholder_.clear();
        input_->setPlaceholderText(search_widget_detail::defaultPlaceholder());
    }

    void SearchWidget::setTempPlaceholder(const QString& _text)
    {
        if (savedPlaceholder_.isEmpty())
            savedPlaceholder_ = input_->placeholderText();
        input_->setPlaceholderText(_text);
    }

    QString SearchWidget::placeholder() const
    {
        return input_->placeholderText();
    }

    bool SearchWidget::eventFilter(QObject* _object, QEvent* _event)
    {
        if (_object == input_ && _event->type() == QEvent::KeyPress)
        {
            switch (static_cast<QKeyEvent*>(_event)->key())
            {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Q_EMIT enterPressed();
                return true;
            case Qt::Key_Up:
                Q_EMIT upPressed();
                return true;
            case Qt::Key_Down:
                Q_EMIT downPressed();
                return true;
            default:
                break;
            }
        }
        if (_object == input_ && _event->type() == QEvent::MouseButtonPress)
            setActive(true);
        return QWidget::eventFilter(_object, _event);
    }

    void SearchWidget::setActive(bool _active)
    {
        if (active_ == _active)
            return;
        active_ = _active;
        Q_EMIT activeChanged(active_);
    }

    void SearchWidget::onTextEdited(const QString& _text)
    {
        const bool wasEmpty = lastText_.isEmpty();
        lastText_ = _text;
        if (resetFlag_)
        {
            setActive(false);
            resetPlaceholder();
            return;
        }
        if (_text.isEmpty())
        {
            Q_EMIT inputEmpty();
            Q_EMIT search(_text);
            return;
        }
        if (wasEmpty)
        {
            setActive(true);
            Q_EMIT searchBegin();
        }
        Q_EMIT search(_text);
    }
} // namespace Ui
