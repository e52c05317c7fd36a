#include "gui/main_window/ConnectionWidget.h"

#include <QHBoxLayout>

#include "gui/controls/TextWidget.h"
#include "gui/fonts.h"
#include "gui/main_window/ProgressAnimation.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace connection_widget_detail
    {
        int& liveConnectionWidgets()
        {
            static int count = 0;
            return count;
        }
    } // namespace connection_widget_detail

    ConnectionWidget::ConnectionWidget(QWidget* _parent, const Styling::ThemeColorKey& _textColor)
        : QWidget(_parent), textWidget_(new TextWidget(this, QString())), spinner_(new ProgressAnimation(this))
    {
        ++connection_widget_detail::liveConnectionWidgets();
        auto layout = Utils::emptyHLayout(this);
        spinner_->setFixedWidth(Utils::scaleValue(28));
        layout->addWidget(spinner_);
        layout->addWidget(textWidget_);
        layout->addStretch();

        TextRendering::TextUnitParams params;
        params.font_ = Fonts::appFontScaledWithWeight(16, Fonts::FontWeight::Normal);
        params.color_ = _textColor.isValid() ? _textColor : Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID);
        textWidget_->init(params);

        if (auto dispatcher = getDispatcher())
        {
            connect(dispatcher, &core_dispatcher::connectionStateChanged, this, &ConnectionWidget::connectionStateChanged);
            connectionStateChanged(dispatcher->getConnectionState());
        }
    }

    ConnectionWidget::~ConnectionWidget()
    {
        --connection_widget_detail::liveConnectionWidgets();
    }

    int ConnectionWidget::liveCount()
    {
        return connection_widget_detail::liveConnectionWidgets();
    }

    QString ConnectionWidget::text() const
    {
        return textWidget_->getSourceText().string();
    }

    void ConnectionWidget::connectionStateChanged(ConnectionState _state)
    {
        lastState_ = int(_state);
        QString text;
        switch (_state)
        {
        case ConnectionState::stateConnecting:
            if (!suspended_)
                spinner_->start();
            text = QCoreApplication::translate("connection", "Connecting");
            break;
        case ConnectionState::stateUpdating:
            if (!suspended_)
                spinner_->start();
            text = QCoreApplication::translate("connection", "Updating");
            break;
        case ConnectionState::stateOnline:
            text = QCoreApplication::translate("connection", "Online");
            spinner_->stop();
            break;
        case ConnectionState::stateUnknown:
            spinner_->stop();
            break;
        default:
            // a state of a newer core: no text, the spinner as it is
            break;
        }
        // the text widget takes the size of its text
        textWidget_->setText(Data::FString(text));
    }

    void ConnectionWidget::suspendAnimation()
    {
        suspended_ = true;
        spinner_->stop();
    }

    void ConnectionWidget::resumeAnimation()
    {
        suspended_ = false;
        if (auto dispatcher = getDispatcher())
            connectionStateChanged(dispatcher->getConnectionState());
    }
} // namespace Ui
