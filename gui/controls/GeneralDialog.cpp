#include "gui/controls/GeneralDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/SemitransparentWindowAnimated.h"
#include "gui/controls/TextEditEx.h"
#include "gui/controls/TextWidget.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/styles/StyledWidget.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/shadows.h"
#include "gui/utils/utils.h"
#include "gui/voip/VideoWindow.h"

namespace general_dialog_detail
{
    std::vector<Ui::GeneralDialog*>& dialogs()
    {
        static std::vector<Ui::GeneralDialog*> list;
        return list;
    }

    // Running execute() calls: every way out of the loop lowers it, so a dialog destroyed while
    // running or nested dialogs never leave it raised.
    int& executing()
    {
        static int count = 0;
        return count;
    }

    QRect mainWindowRect()
    {
        if (auto main = Utils::InterConnector::instance().getMainWindow())
            return main->rect();
        if (auto active = QApplication::activeWindow())
            return active->rect();
        return QRect();
    }
} // namespace general_dialog_detail

namespace Ui
{
    using namespace general_dialog_detail;

    GeneralDialog::GeneralDialog(QWidget* _mainWidget, QWidget* _parent, const Options& _options)
        : QDialog(nullptr), mainWidget_(_mainWidget), options_(_options)
    {
        semiWindow_ = new SemitransparentWindowAnimated(_parent, 100, false);
        semiWindow_->setCloseWindowInfo({-1, 1});
        semiWindow_->hide();
        auto semiLayout = Utils::emptyVLayout(semiWindow_);
        semiLayout->setAlignment(Qt::AlignHCenter);
        setParent(semiWindow_);
        semiLayout->addWidget(this);

        setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::NoDropShadowWindowHint);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        setAttribute(Qt::WA_QuitOnClose, false);
        installEventFilter(this);

        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, Utils::scaleValue(10), 0, Utils::scaleValue(10));
        auto frame = new QWidget(this);
        frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        frame->setMaximumHeight(maximumContentHeight() + 2 * shadowWidth());
        auto frameLayout = Utils::emptyVLayout(frame);
        frameLayout->addStretch();
        shadowHost_ = new QWidget(frame);
        frameLayout->addWidget(shadowHost_, 1);
        frameLayout->addStretch();
        layout->addWidget(frame);

        auto shadowLayout = Utils::emptyVLayout(shadowHost_);
        shadowLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
        mainHost_ = new Styling::StyledWidget(shadowHost_);
        mainHost_->setDefaultBackground();
        mainHost_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        Testing::markForAutomation(mainHost_, QStringLiteral("AS GeneralPopup"));
        if (options_.fixedWidth_)
            mainHost_->setFixedWidth(options_.preferredWidth_ > 0 ? options_.preferredWidth_ : Utils::scaleValue(360));
        else
            mainHost_->setMaximumSize(mainWindowRect().size() - 2 * Utils::scaleSize(QSize(8, 8)));
        shadowLayout->addWidget(mainHost_);

        auto hostLayout = Utils::emptyVLayout(mainHost_);
        hostLayout->setSizeConstraint(QLayout::SetMaximumSize);
        const auto makeHost = [this, hostLayout](const char* _name, QSizePolicy::Policy _h, QSizePolicy::Policy _v)
        {
            auto host = new QWidget(mainHost_);
            host->setSizePolicy(_h, _v);
            host->hide();
            Testing::markForAutomation(host, QString::fromLatin1(_name));
            hostLayout->addWidget(host);
            return host;
        };
        headerLabelHost_ = makeHost("AS GeneralPopup headerLabel", QSizePolicy::Preferred, QSizePolicy::Fixed);
        errorHost_ = makeHost("AS GeneralPopup errorLabel", QSizePolicy::Expanding, QSizePolicy::Maximum);
        Utils::applyStyle(errorHost_, QStringLiteral("height: 1dip;"));
        textHost_ = makeHost("AS GeneralPopup textLabel", QSizePolicy::Expanding, QSizePolicy::Maximum);
        Utils::applyStyle(textHost_, QStringLiteral("height: 1dip;"));
        if (mainWidget_)
        {
            mainWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
            hostLayout->addWidget(mainWidget_);
        }
        areaWidget_ = makeHost("AS GeneralPopup areaWidget", QSizePolicy::Preferred, QSizePolicy::Preferred);
        bottomWidget_ = makeHost("AS GeneralPopup bottomWidget", QSizePolicy::Expanding, QSizePolicy::Maximum);

        labelColorKey_ = Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID);
        shadowPending_ = true;

        auto& hub = Utils::InterConnector::instance();
        for (QWidget* w = semiWindow_; w; w = w->parentWidget())
        {
            if (qobject_cast<VideoWindow*>(w))
            {
                connect(&hub, &Utils::InterConnector::rejectVideoWindowConfirmHangup, this, &GeneralDialog::reject);
                break;
            }
        }
        semiWindow_->hide();
        if (options_.withSemiwindowAnimation_)
            QCoreApplication::processEvents();
        if (options_.rejectable_)
        {
            connect(&hub, &Utils::InterConnector::closeAnySemitransparentWindow, this, &GeneralDialog::rejectDialog);
            connect(&hub, &Utils::InterConnector::closeAnyPopupWindow, this, &GeneralDialog::rejectDialog);
        }
        connect(&hub, &Utils::InterConnector::mainWindowResized, this, &GeneralDialog::updateSize);
        connect(&hub, &Utils::InterConnector::acceptGeneralDialog, this, &GeneralDialog::acceptDialog);
        connect(&hub, &Utils::InterConnector::applicationLocked, this, &GeneralDialog::close);

        if (auto focused = qobject_cast<QWidget*>(QApplication::focusObject()))
        {
            connect(this, &QDialog::finished, focused, [focused](int) { focused->setFocus(); });
        }
        setFocus();
        dialogs().insert(dialogs().begin(), this);
    }

    GeneralDialog::~GeneralDialog()
    {
        auto& list = dialogs();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (semiWindow_)
        {
            // closed, and released too: every dialog would otherwise leave a hidden overlay
            // behind in its window
            semiWindow_->close();
            semiWindow_->deleteLater();
        }
    }

    QWidget* GeneralDialog::card() const
    {
        return mainHost_;
    }

    int GeneralDialog::availableWidth() const
    {
        return mainHost_->maximumWidth() - 2 * Utils::scaleValue(16);
    }

    void GeneralDialog::addLabel(const QString& _text, Qt::Alignment _alignment, int _maxLinesNumber)
    {
        addLabel(_text, Fonts::appFontScaled(22), _alignment, _maxLinesNumber);
    }

    void GeneralDialog::addLabel(const QString& _text, const QFont& _font, Qt::Alignment _alignment, int _maxLinesNumber)
    {
        if (headerLabelHost_->layout())
        {
            if (auto label = headerLabelHost_->findChild<TextUnitLabel*>())
                label->setText(_text);
            return;
        }
        headerLabelHost_->show();
        auto layout = Utils::emptyHLayout(headerLabelHost_);
        auto unit = TextRendering::createTextUnit(_text);
        TextRendering::TextUnitParams params;
        params.font_ = _font;
        params.monospaceFont_ = _font;
        params.color_ = labelColorKey_;
        params.maxLinesCount_ = _maxLinesNumber;
        unit->init(params);
        const int width = availableWidth();
        auto label = new TextUnitLabel(headerLabelHost_, std::move(unit), TextRendering::ANCHOR_TOP, width, true);
        label->setMaximumWidth(width);
        Testing::markForAutomation(label, QStringLiteral("AS GeneralPopup label"));
        int left = Utils::scaleValue(16);
        if (_alignment & Qt::AlignHCenter)
            left += (width - label->width()) / 2;
        const int top = (_alignment & Qt::AlignVCenter) ? Utils::scaleValue(20) : Utils::scaleValue(8);
        layout->setContentsMargins(left, top, 0, 0);
        layout->setAlignment(layout->alignment() | Qt::AlignTop);
        layout->addWidget(label);
        if (options_.withThreadPlate_)
        {
            layout->addSpacing(Utils::scaleValue(16));
            layout->addWidget(makeThreadPlate(headerLabelHost_), 0, Qt::AlignRight);
            layout->addSpacing(Utils::scaleValue(16));
        }
    }

    void GeneralDialog::addText(const QString& _text, int _topOffset)
    {
        addText(_text, _topOffset, Fonts::appFontScaled(15), Styling::getParameters().getColor(Styling::StyleVariable::BASE_PRIMARY));
    }

    void GeneralDialog::addText(const QString& _text, int _topOffset, const QFont& _font, const QColor& _color)
    {
        auto unit = TextRendering::createTextUnit(_text);
        TextRendering::TextUnitParams params;
        params.font_ = _font;
        params.monospaceFont_ = _font;
        params.color_ = _color.isValid() ? Styling::ColorParameter(_color)
                                         : Styling::ColorParameter(Styling::ThemeColorKey(Styling::StyleVariable::BASE_PRIMARY));
        unit->init(params);
        const int width = availableWidth();
        auto label = new TextUnitLabel(textHost_, std::move(unit), TextRendering::ANCHOR_TOP, width, false);
        label->setFixedWidth(width);
        label->resize(width, std::min(label->sizeHint().height(), Utils::scaleValue(300)));
        label->setFixedHeight(label->height());
        Testing::markForAutomation(label, QStringLiteral("AS GeneralPopup textLabel"));
        auto layout = Utils::emptyHLayout(textHost_);
        layout->setContentsMargins(Utils::scaleValue(16), _topOffset, Utils::scaleValue(16), 0);
        layout->addWidget(label);
        textHost_->show();
    }

    void GeneralDialog::addError(const QString& _errorText)
    {
        const QString background =
            QStringLiteral("background-color: %1; ").arg(Styling::getParameters().getColorHex(Styling::StyleVariable::BASE_GLOBALWHITE));
        const QString sheet =
            QStringLiteral("QWidget { ") + background +
            QStringLiteral("border: none; padding-left: 16dip; padding-right: 16dip; padding-top: 0dip; padding-bottom: 0dip; }");
        errorHost_->show();
        errorHost_->setContentsMargins(0, Utils::scaleValue(16), 0, Utils::scaleValue(16));
        auto layout = Utils::emptyVLayout(errorHost_);
        const auto font = Fonts::appFontScaled(16);
        const int width = mainHost_->width();
        const auto makeEdit = [&](const QString& _text, const char* _name)
        {
            auto edit = new TextEditEx(errorHost_, font, Styling::ThemeColorKey(Styling::StyleVariable::SECONDARY_ATTENTION), true, true);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            Utils::applyStyle(edit, sheet);
            edit->QTextEdit::setText(_text);
            edit->adjustHeight(width);
            Testing::markForAutomation(edit, QString::fromLatin1(_name));
            return edit;
        };
        layout->addWidget(
            makeEdit(QCoreApplication::translate("popup_window", "Unfortunately, an error occurred:"), "AS GeneralPopup errorLabel"));
        auto spacer = new QLabel(errorHost_);
        spacer->setFixedHeight(Utils::scaleValue(16));
        Utils::applyStyle(spacer, background);
        Testing::markForAutomation(spacer, QStringLiteral("AS GeneralPopup SpacerRed"));
        layout->addWidget(spacer);
        layout->addWidget(makeEdit(_errorText, "AS GeneralPopup errorText"));
    }

    QLayout* GeneralDialog::bottomLayout()
    {
        if (!bottomWidget_->layout())
        {
            auto layout = new QHBoxLayout(bottomWidget_);
            layout->setSpacing(0);
            layout->setContentsMargins(Utils::scaleMargins(QMargins(16, 16, 16, 16)));
            layout->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        }
        return bottomWidget_->layout();
    }

    DialogButton* GeneralDialog::addAcceptButton(const QString& _buttonText, bool _isEnabled)
    {
        auto button = new DialogButton(bottomWidget_, _buttonText, CONFIRM);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->adjustSize();
        button->setEnabled(_isEnabled);
        connect(button, &DialogButton::clicked, this, &GeneralDialog::accept, Qt::QueuedConnection);
        Testing::markForAutomation(button, QStringLiteral("AS GeneralPopup nextButton"));
        bottomLayout()->addWidget(button);
        nextButton_ = button;
        bottomWidget_->show();
        return button;
    }

    DialogButton* GeneralDialog::addCancelButton(const QString& _buttonText, bool _isEnabled)
    {
        auto button = new DialogButton(bottomWidget_, _buttonText, CANCEL);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->adjustSize();
        button->setEnabled(_isEnabled);
        connect(button, &DialogButton::clicked, this, &GeneralDialog::reject, Qt::QueuedConnection);
        Testing::markForAutomation(button, QStringLiteral("AS GeneralPopup cancelButton"));
        bottomLayout()->addWidget(button);
        nextButton_ = button;
        bottomWidget_->show();
        return button;
    }

    std::pair<DialogButton*, DialogButton*> GeneralDialog::addButtonsPair(const QString& _buttonTextLeft, const QString& _buttonTextRight,
                                                                          int _flags, QWidget* _area, bool _callColors)
    {
        auto left = new DialogButton(bottomWidget_, _buttonTextLeft, CANCEL);
        left->setObjectName(QStringLiteral("left_button"));
        left->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        connect(left, &DialogButton::clicked, this, &GeneralDialog::leftButtonClick, Qt::QueuedConnection);
        if (!(_flags & KeepOpenOnLeftClick))
            connect(left, &DialogButton::clicked, this, &GeneralDialog::reject, Qt::QueuedConnection);
        Testing::markForAutomation(left, QStringLiteral("AS GeneralPopup cancelButton"));

        auto right = new DialogButton(bottomWidget_, _buttonTextRight, CONFIRM, _callColors);
        right->setEnabled(!(_flags & RightButtonDisabled));
        right->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        nextButton_ = right;
        connect(right, &DialogButton::clicked, this, &GeneralDialog::rightButtonClick, Qt::QueuedConnection);
        if (!(_flags & KeepOpenOnRightClick))
            connect(right, &DialogButton::clicked, this, &GeneralDialog::accept, Qt::QueuedConnection);
        Testing::markForAutomation(right, QStringLiteral("AS GeneralPopup nextButton"));

        auto layout = static_cast<QHBoxLayout*>(bottomLayout());
        layout->addWidget(left);
        layout->addSpacing(Utils::scaleValue(16));
        layout->addWidget(right);
        bottomWidget_->show();

        if (_area)
        {
            auto areaLayout = Utils::emptyVLayout(areaWidget_);
            areaLayout->addWidget(_area);
            Testing::markForAutomation(_area, QStringLiteral("AS GeneralPopup area"));
            areaWidget_->show();
        }
        return {right, left};
    }

    void GeneralDialog::leftButtonClick()
    {
        if (auto left = bottomWidget_->findChild<DialogButton*>(QStringLiteral("left_button")))
            left->setEnabled(true);
        Q_EMIT leftButtonClicked();
    }

    void GeneralDialog::rightButtonClick()
    {
        if (nextButton_)
            nextButton_->setEnabled(true);
        Q_EMIT rightButtonClicked();
    }

    bool GeneralDialog::execute()
    {
        if (shadowPending_)
        {
            shadowPending_ = false;
            Utils::setWidgetShadow(shadowHost_, true, 0);
        }
        if (options_.withSemiwindowAnimation_)
        {
            if (!semiWindow_->isVisible())
                semiWindow_->showAnimated();
        }
        else
        {
            semiWindow_->setStep(0);
            semiWindow_->show();
        }
        show();
        ++executing();
        QPointer<GeneralDialog> guard(this);
        const int result = exec();
        --executing();
        if (!guard)
            return false;
        close();
        if (semiWindow_->isVisible())
            semiWindow_->hideAnimated();
        return result == QDialog::Accepted;
    }

    bool GeneralDialog::isActive()
    {
        return executing() > 0;
    }

    GeneralDialog* GeneralDialog::getVisibleDialog()
    {
        for (auto dialog : dialogs())
        {
            if (dialog->isVisible() || dialog->semiWindow_->isVisible())
                return dialog;
        }
        return nullptr;
    }

    void GeneralDialog::setButtonsAreaMargins(const QMargins& _margins)
    {
        bottomLayout()->setContentsMargins(_margins);
    }

    void GeneralDialog::setButtonsFocusPolicy(Qt::FocusPolicy _policy)
    {
        if (auto left = bottomWidget_->findChild<DialogButton*>(QStringLiteral("left_button")))
            left->setFocusPolicy(_policy);
        if (nextButton_)
            nextButton_->setFocusPolicy(_policy);
    }

    DialogButton* GeneralDialog::detachAcceptButton()
    {
        if (nextButton_)
            disconnect(nextButton_, &DialogButton::clicked, this, &GeneralDialog::accept);
        return nextButton_;
    }

    void GeneralDialog::setBackgroundColor(Styling::StyleVariable _role)
    {
        mainHost_->setBackgroundKey(Styling::ThemeColorKey(_role));
    }

    void GeneralDialog::setTransparentBackground(bool _transparent)
    {
        if (_transparent)
            mainHost_->setBackgroundColor(Qt::transparent);
        else
            mainHost_->setDefaultBackground();
    }

    int GeneralDialog::getHeaderHeight() const
    {
        return headerLabelHost_->layout() ? headerLabelHost_->sizeHint().height() : 0;
    }

    void GeneralDialog::updateSize()
    {
        semiWindow_->updateSize();
    }

    int GeneralDialog::maximumContentHeight()
    {
        return Utils::scaleValue(660);
    }

    int GeneralDialog::verticalMargin()
    {
        return Utils::scaleValue(10);
    }

    int GeneralDialog::shadowWidth()
    {
        return Ui::getGuiSettings()->getShadowWidth();
    }

    void GeneralDialog::setButtonActive(bool _active)
    {
        if (nextButton_)
            nextButton_->setEnabled(_active);
    }

    void GeneralDialog::rejectDialog(const Utils::CloseWindowInfo& _info)
    {
        if (std::find(options_.ignoredInfos_.begin(), options_.ignoredInfos_.end(), _info) != options_.ignoredInfos_.end())
            return;
        if (!options_.rejectable_)
            return;
        if (options_.withSemiwindowAnimation_)
            semiWindow_->hideAnimated();
        QDialog::reject();
    }

    void GeneralDialog::rejectDialogAnimated()
    {
        if (!options_.rejectable_)
            return;
        if (options_.withSemiwindowAnimation_)
            semiWindow_->hideAnimated();
        QDialog::reject();
    }

    void GeneralDialog::acceptDialog()
    {
        if (options_.withSemiwindowAnimation_)
            semiWindow_->hideAnimated();
        QDialog::accept();
    }

    void GeneralDialog::done(int _r)
    {
        if (auto w = window())
            w->setFocus();
        QDialog::done(_r);
    }

    void GeneralDialog::setAcceptButtonText(const QString& _text)
    {
        if (nextButton_)
            nextButton_->setText(_text);
    }

    void GeneralDialog::setOverlayClicksDisabled(bool _disabled)
    {
        semiWindow_->setCloseOnClickDisabled(_disabled);
    }

    bool GeneralDialog::eventFilter(QObject* _obj, QEvent* _event)
    {
        if (_event->type() == QEvent::KeyPress || _event->type() == QEvent::ShortcutOverride)
        {
            auto key = static_cast<QKeyEvent*>(_event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            {
                _event->accept();
                return true;
            }
            if (key->key() == Qt::Key_Escape)
            {
                close();
                Q_EMIT Utils::InterConnector::instance().closeAnyPopupWindow(Utils::CloseWindowInfo());
                Q_EMIT Utils::InterConnector::instance().selectContactsWidgetClosedByEscape();
                _event->accept();
                return true;
            }
        }
        return QDialog::eventFilter(_obj, _event);
    }

    QSize GeneralDialog::sizeHint() const
    {
        return layout() ? layout()->sizeHint() : QDialog::sizeHint();
    }

    void GeneralDialog::mousePressEvent(QMouseEvent* _e)
    {
        QDialog::mousePressEvent(_e);
        if (options_.rejectable_ && !mainHost_->rect().contains(mainHost_->mapFrom(this, _e->pos())))
        {
            Q_EMIT Utils::InterConnector::instance().closeAnyPopupWindow(Utils::CloseWindowInfo());
            _e->ignore();
            return;
        }
        _e->accept();
    }

    void GeneralDialog::keyPressEvent(QKeyEvent* _e)
    {
        if (ignoredKeys_.count(_e->key()))
            return;
        if (_e->key() == Qt::Key_Escape)
        {
            Q_EMIT Utils::InterConnector::instance().closeAnyPopupWindow(Utils::CloseWindowInfo());
            return;
        }
        if (_e->key() == Qt::Key_Return || _e->key() == Qt::Key_Enter)
        {
            if (!options_.ignoreEnterKey_ && (!nextButton_ || nextButton_->isEnabled()))
                accept();
            else
                _e->ignore();
            return;
        }
        QDialog::keyPressEvent(_e);
    }

    void GeneralDialog::moveEvent(QMoveEvent* _e)
    {
        QDialog::moveEvent(_e);
        Q_EMIT moved(this);
    }

    void GeneralDialog::resizeEvent(QResizeEvent* _e)
    {
        QDialog::resizeEvent(_e);
        semiWindow_->updateSize();
        Q_EMIT resized(this);
    }

    void GeneralDialog::showEvent(QShowEvent* _e)
    {
        QDialog::showEvent(_e);
        Q_EMIT shown(this);
    }

    void GeneralDialog::hideEvent(QHideEvent* _e)
    {
        Q_EMIT hidden(this);
        QDialog::hideEvent(_e);
    }
} // namespace Ui
