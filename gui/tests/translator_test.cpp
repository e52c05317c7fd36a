#include <gtest/gtest.h>

#include <QMetaType>
#include <QSignalSpy>
#include <QThread>

#include "gui/gui_settings.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/utils/application/meta_types.h"
#include "gui/utils/translator.h"
#include "libspellcheck/src/CorrectionActions.h"

using gui_testing::DispatcherTest;

namespace
{
    class TranslatorIn : public Utils::Translator
    {
    public:
        explicit TranslatorIn(QString _locale) : locale_(std::move(_locale)) {}

    protected:
        QString systemLocaleName() const override { return locale_; }

    private:
        QString locale_;
    };

    using TranslatorTest = DispatcherTest;
} // namespace

TEST_F(TranslatorTest, languageFromTheSettingElseTheSystem)
{
    auto settings = Ui::getGuiSettings();
    settings->clear();
    struct Case
    {
        const char* system;
        const char* setting;
        const char* lang;
    };
    const Case cases[] = {
        {"de_DE", nullptr, "de"}, {"ja_JP", nullptr, "en"}, {"", nullptr, "en"}, {"de_DE", "ru", "ru"}, {"ja_JP", "ru", "ru"}};
    for (const auto& c : cases)
    {
        settings->clear();
        if (c.setting)
            settings->setStringValue(QStringLiteral("language"), QString::fromLatin1(c.setting));
        EXPECT_EQ(TranslatorIn(QString::fromLatin1(c.system)).getLang(), QString::fromLatin1(c.lang)) << c.system;
    }

    settings->setStringValue(QStringLiteral("language"), QStringLiteral("pt"));
    core_->clear_received();
    TranslatorIn("en_US").updateLocale();
    const auto sent = core_->received("set_locale");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].collection, (QJsonObject{{"locale", "pt-br"}}));
    settings->clear();
}

TEST(Translator, phonePrefixOfTheSystemCountry)
{
    EXPECT_EQ(TranslatorIn("ru_RU").getCurrentPhoneCode(), QStringLiteral("+7"));
    EXPECT_EQ(TranslatorIn("de_DE").getCurrentPhoneCode(), QStringLiteral("+49"));
    EXPECT_EQ(TranslatorIn("xx_QQ").getCurrentPhoneCode(), QStringLiteral("+"));
}

namespace
{
    // Emits a dispatcher signal from another thread, as the core's side would.
    class Emitter : public QThread
    {
    public:
        explicit Emitter(Ui::core_dispatcher* _d) : d_(_d) {}
        void run() override
        {
            Q_EMIT d_->typingStatus(Logic::TypingFires{QStringLiteral("chat"), QStringLiteral("alice"), QStringLiteral("Alice"), 5}, true);
        }

    private:
        Ui::core_dispatcher* d_;
    };

    using MetaTypes = DispatcherTest;
} // namespace

TEST_F(MetaTypes, namesOfTheProgramsTypes)
{
    Utils::registerCustomMetaTypes();
    Utils::registerCustomMetaTypes();
    EXPECT_EQ(QMetaType::type("int64_t"), QMetaType::type("qint64"));
    EXPECT_EQ(QMetaType::type("uint32_t"), int(QMetaType::UInt));
    EXPECT_NE(QMetaType::type("Logic::TypingFires"), int(QMetaType::UnknownType));
    // the name stands for the spell checker's own flags
    EXPECT_EQ(QMetaType::type("SpellChecking::CorrectionActions"), qMetaTypeId<SpellChecking::CorrectionActions>());

    // a queued signal carries its record across threads
    Logic::TypingFires got;
    QObject receiver;
    QObject::connect(
        dispatcher(), &Ui::core_dispatcher::typingStatus, &receiver, [&got](Logic::TypingFires _t, bool) { got = _t; },
        Qt::QueuedConnection);
    Emitter emitter(dispatcher());
    emitter.start();
    emitter.wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(got.chatterName, QStringLiteral("Alice"));
    EXPECT_EQ(got.time, 5);
}
