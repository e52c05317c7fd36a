#include "gui/main_window/passcode/LocalPINWidget.h"

#include <algorithm>
#include <cmath>

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "common.shared/utils/testing.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/LineEditEx.h"
#include "gui/controls/TextWidget.h"
#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/my_info.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace local_pin_widget_detail
    {
        QString footerPart(const char* _text)
        {
            return QCoreApplication::translate("local_pin", _text);
        }

        // The own picture: a round letter picture until the avatar cache draws real ones.
        class OwnAvatar : public QWidget
        {
        public:
            explicit OwnAvatar(QWidget* _parent) : QWidget(_parent) { setFixedSize(Utils::scaleValue(80), Utils::scaleValue(80)); }

            void setContact(const QString& _aimId, const QString& _friendly)
            {
                const auto name = _friendly.trimmed().isEmpty() ? _aimId.trimmed() : _friendly.trimmed();
                letter_ = name.isEmpty() ? QString() : name.left(1).toUpper();
                update();
            }

        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(Styling::getParameters().getColor(Styling::StyleVariable::PRIMARY));
                p.drawEllipse(rect());
                if (letter_.isEmpty())
                    return;
                p.setPen(Styling::getParameters().getColor(Styling::StyleVariable::BASE_GLOBALWHITE_PERMANENT));
                p.setFont(Fonts::appFontScaledWithWeight(36, Fonts::FontWeight::SemiBold));
                p.drawText(rect(), Qt::AlignCenter, letter_);
            }

        private:
            QString letter_;
        };

        QString lineEditStyle(bool _error)
        {
            return Styling::getParameters().getLineEditQss(_error, 32, Styling::StyleVariable::BASE_BRIGHT, 1.0);
        }
        // end-to-end runs follow the screen's errors in the log
        void logErrorForTests([[maybe_unused]] bool _mismatch)
        {
#ifdef PALVEX_TESTS
            qInfo().noquote() << QStringLiteral("AS LocalPin error: %1")
                                     .arg(_mismatch ? QStringLiteral("Passcodes don't match") : QStringLiteral("Wrong passcode"));
#endif
        }
    } // namespace local_pin_widget_detail

    using namespace local_pin_widget_detail;

    // The footer's text laid out with the link in its own colour.
    struct FooterWidget::Text
    {
        QString before = footerPart("If you forgot your passcode, you can ");
        QString link = footerPart("log out");
        QString after = footerPart(" and authorize again.");
        QTextLayout layout;
        int width = 0;
        int height = 0;

        QString whole() const { return before + link + after; }

        void layOut(int _width)
        {
            width = std::max(1, _width);
            layout.setText(whole());
            layout.setFont(Fonts::appFontScaled(14));
            QTextOption option(Qt::AlignHCenter);
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            QTextLayout::FormatRange linkRange;
            linkRange.start = before.size();
            linkRange.length = link.size();
            linkRange.format.setForeground(Styling::getParameters().getColor(Styling::StyleVariable::PRIMARY));
            layout.setFormats({linkRange});
            layout.beginLayout();
            qreal y = 0;
            while (true)
            {
                auto line = layout.createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(width);
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            layout.endLayout();
            height = int(std::ceil(y));
        }

        int desiredWidth() const { return QFontMetrics(Fonts::appFontScaled(14)).horizontalAdvance(whole()) + 1; }
    };

    FooterWidget::FooterWidget(QWidget* _parent) : QWidget(_parent), text_(std::make_unique<Text>())
    {
        text_->layOut(text_->desiredWidth());
        resize(text_->width, text_->height);
        setMouseTracking(true);
    }

    FooterWidget::~FooterWidget() = default;

    QSize FooterWidget::sizeHint() const
    {
        return QSize(width(), text_->height);
    }

    QString FooterWidget::text() const
    {
        return text_->whole();
    }

    QRect FooterWidget::linkRect() const
    {
        const int start = text_->before.size();
        const int end = start + text_->link.size();
        QRect box;
        for (int i = 0; i < text_->layout.lineCount(); ++i)
        {
            const auto line = text_->layout.lineAt(i);
            const int from = std::max(start, line.textStart());
            const int to = std::min(end, line.textStart() + line.textLength());
            if (from >= to)
                continue;
            const qreal x1 = line.cursorToX(from);
            const qreal x2 = line.cursorToX(to);
            box |= QRectF(QPointF(std::min(x1, x2), line.y()), QPointF(std::max(x1, x2), line.y() + line.height())).toAlignedRect();
        }
        return box;
    }

    bool FooterWidget::onLink(const QPoint& _pos) const
    {
        return linkRect().contains(_pos);
    }

    void FooterWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setPen(Styling::getParameters().getColor(Styling::StyleVariable::BASE_PRIMARY));
        text_->layout.draw(&p, QPointF(0, 0));
    }

    void FooterWidget::resizeEvent(QResizeEvent* _event)
    {
        if (text_->width != width())
        {
            text_->layOut(width());
            updateGeometry();
        }
        QWidget::resizeEvent(_event);
    }

    void FooterWidget::mouseMoveEvent(QMouseEvent* _event)
    {
        setCursor(onLink(_event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QWidget::mouseMoveEvent(_event);
    }

    void FooterWidget::mousePressEvent(QMouseEvent* _event)
    {
        pressedOnLink_ = onLink(_event->pos());
        _event->accept();
    }

    void FooterWidget::mouseReleaseEvent(QMouseEvent* _event)
    {
        if (pressedOnLink_ && onLink(_event->pos()))
            Q_EMIT logOutClicked();
        pressedOnLink_ = false;
        _event->accept();
    }

    struct LocalPINWidget::Private
    {
        QLabel* errorLabel = nullptr;
        TextWidget* name = nullptr;
        LineEditEx* currentInput = nullptr;
        LineEditEx* newInput = nullptr;
        LineEditEx* repeatInput = nullptr;
        OwnAvatar* avatar = nullptr;
        DialogButton* cancelButton = nullptr;
        DialogButton* okButton = nullptr;
        FooterWidget* footer = nullptr;
        int mode = Create;
        qint64 checkSequence = -1;
        QString pendingPasscode;

        LineEditEx* makeInput(QWidget* _parent, const QString& _placeholder, const QString& _automation) const
        {
            auto input = new LineEditEx(_parent);
            input->setCustomPlaceholder(_placeholder);
            input->setCustomPlaceholderColor(Styling::ThemeColorKey(Styling::StyleVariable::BASE_PRIMARY));
            input->setFixedWidth(Utils::scaleValue(mode == Unlock ? 180 : 260));
            input->setFont(Fonts::appFontScaled(16));
            input->setFrame(false);
            input->setAttribute(Qt::WA_MacShowFocusRect, false);
            input->setEchoMode(QLineEdit::Password);
            input->setFocusPolicy(Qt::StrongFocus);
            Utils::applyStyle(input, lineEditStyle(false));
            Testing::markForAutomation(input, _automation);
            return input;
        }
    };

    LocalPINWidget::LocalPINWidget(int _mode, QWidget* _parent) : QFrame(_parent), d(std::make_unique<Private>())
    {
        d->mode = _mode;
        if (_parent)
            _parent->installEventFilter(this);
        if (_mode != Unlock)
            setAttribute(Qt::WA_DeleteOnClose);

        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (_mode == Unlock)
            layout->addStretch();

        d->avatar = new OwnAvatar(this);
        layout->addWidget(d->avatar, 0, Qt::AlignHCenter);
        layout->addSpacing(Utils::scaleValue(8));

        d->name = new TextWidget(this, QString());
        TextRendering::TextUnitParams params;
        params.font_ = Fonts::appFontScaledWithWeight(22, Fonts::FontWeight::SemiBold);
        params.color_ = Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID);
        params.align_ = TextRendering::HorizontalAlign::CENTER;
        params.maxLinesCount_ = 1;
        d->name->init(params);
        Testing::markForAutomation(d->name, QStringLiteral("AS LocalPin name"));
        layout->addWidget(d->name, 0, Qt::AlignHCenter);
        layout->addSpacing(Utils::scaleValue(30));

        if (_mode == Change || _mode == Unlock || _mode == Remove)
        {
            d->currentInput =
                d->makeInput(this, QCoreApplication::translate("local_pin", "Current passcode"), QStringLiteral("AS LocalPin pinInput"));
            layout->addWidget(d->currentInput, 0, Qt::AlignHCenter);
        }
        if (_mode == Create || _mode == Change)
        {
            if (_mode == Change)
                layout->addSpacing(Utils::scaleValue(20));
            d->newInput =
                d->makeInput(this, QCoreApplication::translate("local_pin", "New passcode"), QStringLiteral("AS LocalPin newPinInput"));
            layout->addWidget(d->newInput, 0, Qt::AlignHCenter);
            layout->addSpacing(Utils::scaleValue(20));
            d->repeatInput = d->makeInput(this, QCoreApplication::translate("local_pin", "Re-enter new passcode"),
                                          QStringLiteral("AS LocalPin newPinRepeatInput"));
            layout->addWidget(d->repeatInput, 0, Qt::AlignHCenter);
        }

        layout->addSpacing(Utils::scaleValue(8));
        d->errorLabel = new QLabel(this);
        d->errorLabel->setFont(Fonts::appFontScaled(14));
        d->errorLabel->setStyleSheet(QStringLiteral("color: #ef5350"));
        d->errorLabel->setMinimumHeight(Utils::scaleValue(20));
        d->errorLabel->setAlignment(Qt::AlignHCenter);
        d->errorLabel->setObjectName(QStringLiteral("errorLabel"));
        Testing::markForAutomation(d->errorLabel, QStringLiteral("AS LocalPin error"));
        layout->addWidget(d->errorLabel, 0, Qt::AlignHCenter);
        layout->addSpacing(Utils::scaleValue(24));

        auto buttons = new QFrame(this);
        buttons->setFixedWidth(Utils::scaleValue(260));
        auto buttonsLayout = new QHBoxLayout(buttons);
        buttonsLayout->setContentsMargins(0, 0, 0, 0);
        buttonsLayout->setSpacing(0);
        if (_mode != Unlock)
        {
            d->cancelButton = new DialogButton(buttons, QCoreApplication::translate("local_pin", "Cancel"), CANCEL);
            d->cancelButton->setFixedWidth(Utils::scaleValue(116));
            Testing::markForAutomation(d->cancelButton, QStringLiteral("AS LocalPin cancel"));
            buttonsLayout->addWidget(d->cancelButton);
            buttonsLayout->addSpacing(Utils::scaleValue(16));
            connect(d->cancelButton, &DialogButton::clicked, this, &LocalPINWidget::onCancel);
        }
        d->okButton = new DialogButton(
            buttons, _mode == Unlock ? QCoreApplication::translate("local_pin", "Next") : QCoreApplication::translate("local_pin", "Apply"),
            CONFIRM);
        d->okButton->setFixedWidth(Utils::scaleValue(_mode == Unlock ? 180 : 116));
        d->okButton->setEnabled(false);
        Testing::markForAutomation(d->okButton, QStringLiteral("AS LocalPin apply"));
        buttonsLayout->addWidget(d->okButton);
        layout->addWidget(buttons, 0, Qt::AlignHCenter);
        connect(d->okButton, &DialogButton::clicked, this, &LocalPINWidget::onOk);

        if (_mode == Unlock)
        {
            layout->addStretch();
            d->footer = new FooterWidget(this);
            d->footer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            Testing::markForAutomation(d->footer, QStringLiteral("AS LocalPin footer"));
            layout->addWidget(d->footer);
            connect(d->footer, &FooterWidget::logOutClicked, this, &LocalPINWidget::onLogOut);
        }
        layout->addSpacing(Utils::scaleValue(16));

        for (auto input : {d->currentInput, d->newInput, d->repeatInput})
        {
            if (input)
                connect(input, &QLineEdit::textChanged, this, &LocalPINWidget::onInputChanged);
        }
        if (_mode != Create)
        {
            if (auto dispatcher = getDispatcher())
                connect(dispatcher, &core_dispatcher::localPINChecked, this,
                        [this](int64_t _seq, bool _result) { onPINChecked(_seq, _result); });
        }
        connect(getMyInfo(), &my_info::received, this, &LocalPINWidget::onMyInfoLoaded);
        onMyInfoLoaded();
    }

    LocalPINWidget::~LocalPINWidget() = default;

    int LocalPINWidget::mode() const
    {
        return d->mode;
    }

    bool LocalPINWidget::canApply() const
    {
        const auto filled = [](const LineEditEx* _input) { return _input && !_input->text().isEmpty(); };
        switch (d->mode)
        {
        case Create:
            return filled(d->newInput) && filled(d->repeatInput);
        case Change:
            return filled(d->currentInput) && filled(d->newInput) && filled(d->repeatInput);
        case Unlock:
        case Remove:
            return filled(d->currentInput);
        default:
            return false;
        }
    }

    bool LocalPINWidget::eventFilter(QObject* _obj, QEvent* _event)
    {
        if (_obj == parent() && _event->type() == QEvent::Resize)
            setFixedSize(static_cast<QResizeEvent*>(_event)->size());
        return false;
    }

    void LocalPINWidget::keyPressEvent(QKeyEvent* _event)
    {
        if ((_event->key() == Qt::Key_Return || _event->key() == Qt::Key_Enter) && canApply())
        {
            onOk();
            _event->accept();
        }
        else
        {
            _event->ignore();
        }
        QFrame::keyPressEvent(_event);
    }

    void LocalPINWidget::showEvent(QShowEvent* _event)
    {
        QFrame::showEvent(_event);
        if (auto input = d->mode == Create ? d->newInput : d->currentInput)
            input->setFocus();
    }

    void LocalPINWidget::showError(bool _mismatch)
    {
        logErrorForTests(_mismatch);
        if (_mismatch)
        {
            // one translated text for the program's run
            static const QString text = QCoreApplication::translate("local_pin", "Passcodes don't match");
            d->errorLabel->setText(text);
            Testing::markForAutomation(d->errorLabel, QStringLiteral("AS LocalPin errorPasswordDontMatch"));
            for (auto input : {d->newInput, d->repeatInput})
                Utils::applyStyle(input, lineEditStyle(true));
        }
        else
        {
            d->errorLabel->setText(QCoreApplication::translate("local_pin", "Wrong passcode"));
            Testing::markForAutomation(d->errorLabel, QStringLiteral("AS LocalPin errorWrongPassword"));
            Utils::applyStyle(d->currentInput, lineEditStyle(true));
        }
    }

    void LocalPINWidget::onInputChanged(const QString&)
    {
        d->errorLabel->clear();
        d->errorLabel->setMinimumHeight(Utils::scaleValue(20));
        d->okButton->setEnabled(canApply());
        for (auto input : {d->currentInput, d->newInput, d->repeatInput})
        {
            if (input)
                Utils::applyStyle(input, lineEditStyle(false));
        }
    }

    void LocalPINWidget::onOk()
    {
        // the button only looks disabled; its clicks still arrive
        if (!canApply())
            return;
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        if (d->mode == Create || d->mode == Change)
        {
            if (d->repeatInput->text() != d->newInput->text())
            {
                showError(true);
                return;
            }
        }
        if (d->mode == Create)
        {
            dispatcher->localpinSet(d->newInput->text());
            LocalPIN::instance()->setEnabled(true);
            Q_EMIT Utils::InterConnector::instance().closeAnyPopupWindow(Utils::CloseWindowInfo{-1, 0});
            close();
            return;
        }
        if (d->mode == Change)
            d->pendingPasscode = d->newInput->text();
        d->checkSequence = dispatcher->localpinEntered(d->currentInput->text());
    }

    void LocalPINWidget::onPINChecked(qint64 _seq, bool _result)
    {
        if (_seq != d->checkSequence || d->checkSequence < 0)
            return;
        d->checkSequence = -1;
        if (!_result)
        {
            showError(false);
            return;
        }
        auto dispatcher = getDispatcher();
        auto lock = LocalPIN::instance();
        if (d->mode == Change)
        {
            if (dispatcher)
                dispatcher->localpinSet(d->pendingPasscode);
            d->pendingPasscode.clear();
            lock->setEnabled(true);
        }
        else if (d->mode == Unlock)
        {
            lock->setLocked(false);
        }
        else if (d->mode == Remove)
        {
            if (dispatcher)
                dispatcher->localpinDisable();
            lock->setEnabled(false);
            lock->setLocked(false);
        }

        if (d->mode == Unlock)
        {
            d->currentInput->clear();
            lock->unlock();
        }
        else
        {
            Q_EMIT Utils::InterConnector::instance().closeAnyPopupWindow(Utils::CloseWindowInfo{-1, 0});
            close();
        }
    }

    void LocalPINWidget::onMyInfoLoaded()
    {
        auto info = getMyInfo();
        d->name->setText(Data::FString(info->friendly()));
        d->name->setMaxWidthAndResize(Utils::scaleValue(260));
        d->avatar->setContact(info->aimId(), info->friendly());
    }

    void LocalPINWidget::onCancel()
    {
        Q_EMIT Utils::InterConnector::instance().closeAnyPopupWindow(Utils::CloseWindowInfo{-1, 0});
    }

    void LocalPINWidget::onLogOut()
    {
        const bool confirmed = Utils::getConfirmation(QCoreApplication::translate("popup_window", "Cancel"),
                                                      QCoreApplication::translate("popup_window", "Yes"),
                                                      QCoreApplication::translate("popup_window", "Are you sure you want to sign out?"),
                                                      QCoreApplication::translate("popup_window", "Sign out"), nullptr);
        if (!confirmed)
        {
            if (d->currentInput)
                d->currentInput->setFocus();
            return;
        }
        getGuiSettings()->setStringValue(QStringLiteral("feedback_email"), QString());
        if (auto dispatcher = getDispatcher())
            dispatcher->postMessageToCore("logout", nullptr);
        Q_EMIT Utils::InterConnector::instance().logout();
        close();
    }
} // namespace Ui
