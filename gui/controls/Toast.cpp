#include "gui/controls/Toast.h"

#include <QFontMetrics>
#include <QTimer>

#include "gui/main_window/MainWindow.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"

namespace Ui
{
    Toast::Toast(const QString& _text, int _maxLines, QWidget* _parent) : QLabel(_parent)
    {
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0.8); color: white; padding: 8px; border-radius: 8px;"));
        setText(_text);
        const int width = std::min(Utils::scaleValue(360), _parent ? _parent->width() : Utils::scaleValue(360));
        setFixedWidth(width);
        const int lines = std::max(1, _maxLines);
        setMaximumHeight(fontMetrics().lineSpacing() * lines + Utils::scaleValue(16));
        adjustSize();
        if (_parent)
            move((_parent->width() - this->width()) / 2, _parent->height() - height() - Utils::scaleValue(24));
        QTimer::singleShot(4000, this, &QObject::deleteLater);
    }
} // namespace Ui

namespace Utils
{
    void showToastOverMainWindowNamed(const QString& _text, int _maxLines, const QString& _nameSuffix)
    {
        auto window = InterConnector::instance().getMainWindow(false);
        if (!window)
            return;
        // one notice at a time: a new one replaces the one still showing
        for (auto shown : window->findChildren<Ui::Toast*>(QString(), Qt::FindDirectChildrenOnly))
            delete shown;
        auto toast = new Ui::Toast(_text, _maxLines, window);
        toast->setObjectName(QStringLiteral("toast") + _nameSuffix);
        toast->show();
        toast->raise();
    }
} // namespace Utils
