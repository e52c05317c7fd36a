// Arbitrary bytes as a deep link through the parse and the sign-in redirect commands. Nothing
// crashes, and while no sign-in, provider sign-in or provider linking is pending nothing reaches
// the core: a crafted link can neither finish a sign-in nor link an account.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "core/collection.h"
#include "core/icore_interface.h"
#include "gui/core_dispatcher.h"
#include "gui/url_commands/UrlCommand.h"
#include "gui/utils/AuthUrls.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/KeychainManager.h"
#include "platform/data_location.h"

namespace
{
    // A core that only counts what the GUI sends it.
    class counting_core final : public core::icore_interface, public core::iconnector, public core::icore_factory
    {
    public:
        std::atomic<int> received{0};

        int32_t add_ref() override { return ++refs_; }
        int32_t release() override { return --refs_; }
        core::iconnector* get_core_connector() override { return add_ref(), this; }
        core::iconnector* get_gui_connector() override { return nullptr; }
        core::icore_factory* get_factory() override { return add_ref(), this; }
        void link(core::iconnector*, const common::core_gui_settings&) override {}
        void unlink() override {}
        void receive_message(std::string_view, int64_t, core::icollection*) override { ++received; }
        core::icollection* create_collection() override { return new core::collection(); }

    private:
        std::atomic<int32_t> refs_{1000}; // lives as long as the process
    };

    struct Harness
    {
        counting_core core;
        bool browserAnswer = false;
        std::unique_ptr<QTemporaryDir> data;

        Harness()
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            data = std::make_unique<QTemporaryDir>();
            qputenv(platform::data_location_env, data->path().toUtf8());
            static int argc = 1;
            static char name[] = "auth_redirect";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
            KeychainManager::instance()->setBackend(KeychainManager::makeFileBackend());
            Ui::createDispatcher({[this](core::icore_interface** _out)
                                  {
                                      *_out = &core;
                                      return true;
                                  },
                                  {}});
            QObject::connect(&Utils::InterConnector::instance(), &Utils::InterConnector::onAuthBrowserResponse,
                             [this] { browserAnswer = true; });
        }
    };

    Harness& harness()
    {
        static Harness h;
        return h;
    }

    // A sign-in answer that carries a state reaches the sign-in page only with the state of a
    // sign-in started here, and none is.
    void checkBrowserAnswer(const QUrl& _url)
    {
        if (harness().browserAnswer && QUrlQuery(_url.query(QUrl::PrettyDecoded)).hasQueryItem(QStringLiteral("state")))
            std::abort();
        harness().browserAnswer = false;
    }

    void run(const QString& _url)
    {
        harness().browserAnswer = false;
        auto command = Utils::parseUrlCommand(_url, Utils::UrlCommandSource::External);
        if (command->isValid())
            command->execute();
        checkBrowserAnswer(QUrl(_url.endsWith(QLatin1Char('/')) ? _url.chopped(1) : _url, QUrl::TolerantMode));
        const QUrl url(_url, QUrl::TolerantMode);
        Utils::AuthBrowserResult result(url);
        if (result.isValid())
            result.execute();
        checkBrowserAnswer(url);
        Utils::AuthModalResult modal(_url, _url);
        if (modal.isValid())
            modal.execute();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    auto& h = harness();
    Utils::AuthStates::reset();
    const int before = h.core.received;

    const auto text = QString::fromUtf8(reinterpret_cast<const char*>(_data), int(_size));
    run(text);
    // and the bytes as the path or the query of each redirect
    for (const char* prefix :
         {"quillo://authbrowser?", "quillo://providerauthbrowser/", "brixel-messenger://providerauthbrowser?", "quillo://authmodal/"})
        run(QString::fromLatin1(prefix) + text);

    if (h.core.received != before)
        std::abort();
    return 0;
}
