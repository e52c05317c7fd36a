#include "window_utils.h"

#include <atomic>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegion>
#include <QWidget>

#include "VirtualDesktopManager.h"

namespace common::utils
{
    namespace
    {
        std::atomic<bool> space_down{false};

        // Follows the space bar through the application's key events; focus leaving the application
        // drops the state since its release will not be seen.
        class space_key_tracker : public QObject
        {
        public:
            using QObject::QObject;

            bool eventFilter(QObject* _watched, QEvent* _event) override
            {
                switch (_event->type())
                {
                case QEvent::KeyPress:
                case QEvent::KeyRelease:
                {
                    const auto key = static_cast<QKeyEvent*>(_event);
                    if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
                        space_down = _event->type() == QEvent::KeyPress;
                    break;
                }
                case QEvent::ApplicationDeactivate:
                    space_down = false;
                    break;
                default:
                    break;
                }
                return QObject::eventFilter(_watched, _event);
            }
        };

        void install_space_key_tracker()
        {
            if (const auto app = QCoreApplication::instance())
                app->installEventFilter(new space_key_tracker(app));
        }
    } // namespace
    Q_COREAPP_STARTUP_FUNCTION(install_space_key_tracker)

    bool is_space_pressed()
    {
        return space_down;
    }

    void move_to_current_desktop(QWidget* _first, QWidget* _second)
    {
        auto& manager = VirtualDesktops::VirtualDesktopManager::instance();
        manager.moveToCurrentDesktop(_second);
        manager.moveToCurrentDesktop(_first);
    }

    bool is_window_covered(QWidget* _widget)
    {
        if (!_widget || !_widget->window()->isVisible())
            return false;
        QRect window;
        std::vector<detail::stacked_window> above;
        if (!detail::windows_above(_widget, window, above))
            return false;
        return detail::is_covered(window, above);
    }

    namespace detail
    {
        bool is_covered(const QRect& _window, const std::vector<stacked_window>& _above)
        {
            QRegion visible(_window);
            bool overlapped = false;
            for (const auto& other : _above)
            {
                if (visible.isEmpty())
                    break;
                if (!other.visible || other.cloaked || !visible.intersects(other.rect))
                    continue;
                visible -= other.rect;
                overlapped = true;
            }
            if (!overlapped)
                return false;
            if (visible.isEmpty())
                return true;

            int64_t visible_area = 0;
            for (const auto& rect : visible)
                visible_area += int64_t(rect.width()) * rect.height();
            const auto window_area = int64_t(_window.width()) * _window.height();
            return window_area * 0.6 > visible_area;
        }
    } // namespace detail
} // namespace common::utils
