#include "tests/gui_support/gui_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/utils/KeychainManager.h"
#include "tests/gui_support/fake_core.h"

namespace testing_support
{
    void dispatch_to(fake_core* _core)
    {
        Ui::createDispatcher({[_core](core::icore_interface** _out)
                              {
                                  _core->add_ref();
                                  *_out = _core;
                                  return true;
                              },
                              {}});
        _core->wait_posted();
        QCoreApplication::sendPostedEvents();
    }

    bool load_program_fonts()
    {
        static const bool loaded = []
        {
            Fonts::initFontResources();
            Fonts::insertFamilySubstitutions();
            bool all = true;
            for (const auto& resource : Fonts::fontResources())
                all = QFontDatabase::addApplicationFont(resource) >= 0 && all;
            return all;
        }();
        return loaded;
    }

    void use_file_credential_store()
    {
        KeychainManager::instance()->setBackend(KeychainManager::makeFileBackend());
    }

    QList<QWidget*> find_by_automation_name(QWidget* _root, const QString& _name)
    {
        QList<QWidget*> result;
        if (!_root)
            return result;
        const auto matches = [&_name](const QWidget* _w) { return _w->property("automationName").toString() == _name; };
        if (matches(_root))
            result.append(_root);
        const auto children = _root->findChildren<QWidget*>();
        for (auto w : children)
        {
            if (matches(w))
                result.append(w);
        }
        return result;
    }

    QWidget* find_one_by_automation_name(QWidget* _root, const QString& _name)
    {
        const auto all = find_by_automation_name(_root, _name);
        return all.size() == 1 ? all.front() : nullptr;
    }

    bool saveScreenshot(const QImage& _image, const QString& _name, const QString& _variant)
    {
        const QString dir = qEnvironmentVariable("PALVEX_SCREENSHOT_DIR", QStringLiteral("screenshots"));
        QDir().mkpath(dir);
        const auto dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
        return _image.save(QStringLiteral("%1/%2_%3_%4.png").arg(dir, _name).arg(dpi).arg(_variant));
    }

    bool wait_until(const std::function<bool()>& _done)
    {
        // a generous limit: the wait ends as soon as the condition holds
        QDeadlineTimer deadline(20000);
        while (!_done())
        {
            if (deadline.hasExpired())
                return _done();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(1);
        }
        return true;
    }

    bool wait_until(const std::function<bool()>& _done, const std::function<void()>& _again, int _againMs)
    {
        QDeadlineTimer again(_againMs);
        return wait_until(
            [&]
            {
                if (_done())
                    return true;
                if (again.hasExpired())
                {
                    _again();
                    again.setRemainingTime(_againMs);
                }
                return false;
            });
    }

    void while_dialog_runs(std::function<void(Ui::GeneralDialog*)> _act)
    {
        auto timer = new QTimer();
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout,
                         [timer, _act]
                         {
                             auto dialog = Ui::GeneralDialog::getVisibleDialog();
                             if (!Ui::GeneralDialog::isActive() || !dialog)
                                 return;
                             timer->stop();
                             timer->deleteLater();
                             _act(dialog);
                         });
        timer->start();
    }

    void initEmojiCatalogue()
    {
        Emoji::registerEmojiPictures();
        Emoji::initEmojiTables();
    }
} // namespace testing_support
