#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>

#include "common.shared/config/config.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/containers/InputStateContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/HistoryUndoStack.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/main_window/input_widget/SubmitButton.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/main_window/input_widget/panels/ViewStandIns.h"
#include "gui/main_window/input_widget/tests/input_widget_fixture.h"
#include "gui/media/ptt/AudioDevices.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/InterConnector.h"
#include "gui/tests/log_capture.h"
#include "gui/utils/scheduled_time.h"

using namespace input_widget_testing;
using Ui::InputView;
using Ui::InputWidget;
using ft = core::data::format_type;

namespace composer_send_test_detail
{
    const QString sendChat = QStringLiteral("bob@example.org");
    const QString sendChannel = QStringLiteral("news@chat.hollis");
    constexpr int sendPttFeature = 0x2;
    constexpr qint64 sendClockMs = 1765000000123;

    // A number of the record, whatever width the collection gave it.
    qint64 num(const QJsonValue& _value)
    {
        if (_value.isObject() && !_value.toObject().isEmpty())
            return qint64(_value.toObject().begin().value().toDouble());
        return qint64(_value.toDouble());
    }

    Data::Quote makeSendQuote(const QString& _text)
    {
        Data::Quote quote;
        quote.text = Data::FString(_text);
        quote.senderId = QStringLiteral("carol@example.org");
        quote.chatId = sendChat;
        quote.msgId = 7;
        quote.time = 1700000000;
        return quote;
    }

    // Composers over the fake core with statistics on, a fake clock and formatting in the input
    // switched as a case asks.
    class SendTest : public InputWidgetTest
    {
    protected:
        void SetUp() override
        {
            InputWidgetTest::SetUp();
            setFormatting(true);
            InputWidget::setClockForTests([] { return sendClockMs; });
            ptt::setInputDevicesSeam([] { return QStringList{QStringLiteral("mic")}; });
            core_->clear_received();
        }

        void TearDown() override
        {
            InputWidget::setClockForTests({});
            Utils::setScheduledTimeSeam({});
            ptt::setInputDevicesSeam({});
            Logic::ResetContactListModel();
            Logic::InputStateContainer::instance().clear();
            config::reset_external_configuration();
            InputWidgetTest::TearDown();
        }

        static void setFormatting(bool _on)
        {
            auto c = std::make_shared<config::external_configuration>();
            c->feature_overrides.emplace_back(config::features::statistics, true);
            c->feature_overrides.emplace_back(config::features::formatting_in_input, _on);
            config::set_external_configuration(c, false);
        }

        InputWidget* make(const QString& _contact = sendChat, int _features = 0, bool _scheduled = false)
        {
            auto input = new InputWidget(_contact, _scheduled, window(), _features, nullptr, Ui::InputWidgetMode::Chat);
            input->setGeometry(0, 0, 600, input->height());
            input->show();
            input->setActive(true);
            core_->clear_received();
            return input;
        }

        static Ui::HistoryTextEdit* edit(InputWidget* _input) { return _input->mainPanel()->getTextEdit(); }

        static void addQuotes(InputWidget* _input, const QVector<Data::Quote>& _quotes)
        {
            _input->state().quotes_ = _quotes;
            _input->forceUpdateView();
        }

        static void pressEnter(InputWidget* _input) { Q_EMIT edit(_input)->enter(); }

        static void clickSubmit(InputWidget* _input) { Q_EMIT _input->submitButton()->clickedWithButton(Ui::ClickType::byMouse); }

        std::vector<QJsonObject> posted(const std::string& _name) const
        {
            std::vector<QJsonObject> result;
            for (const auto& m : core_->received(_name))
                result.push_back(m.collection);
            return result;
        }

        // The record as names, statistics written "stats <id>".
        std::vector<std::string> record() const
        {
            std::vector<std::string> names;
            for (const auto& m : core_->received())
                names.push_back(m.name == "stats" ? "stats " + std::to_string(num(m.collection.value("event"))) : m.name);
            return names;
        }

        static std::vector<int> formatTypes(const QJsonObject& _message, const char* _key = "message_format")
        {
            std::vector<int> types;
            for (const auto& range : _message.value(_key).toArray())
                types.push_back(int(num(range.toObject().value("type"))));
            return types;
        }
    };
} // namespace composer_send_test_detail
using namespace composer_send_test_detail;

TEST_F(SendTest, theSendMessageCollectionFollowsTheInput)
{
    const struct
    {
        const char* name;
        Data::FString input;
        bool formatting;
        QString message;
        std::vector<int> types;
    } cases[] = {
        {"plain", Data::FString(QStringLiteral("hello")), true, QStringLiteral("hello"), {}},
        {"trimmed", Data::FString(QStringLiteral("  hello  ")), true, QStringLiteral("hello"), {}},
        {"bold word",
         Data::FString(QStringLiteral("one two"), core::data::range_format{ft::bold, {4, 3, 0}, std::nullopt}),
         true,
         QStringLiteral("one two"),
         {int(ft::bold)}},
        {"inline code", Data::FString(QStringLiteral("`x`")), true, QStringLiteral("x"), {int(ft::inline_code)}},
        {"code block", Data::FString(QStringLiteral("```y```")), true, QStringLiteral("y"), {int(ft::pre)}},
        {"inline code, formatting off", Data::FString(QStringLiteral("`x`")), false, QStringLiteral("`x`"), {}},
        {"code block, formatting off", Data::FString(QStringLiteral("```y```")), false, QStringLiteral("y"), {int(ft::pre)}},
        // the core reads texts as C strings, so a NUL would end the message there
        {"NUL inside", Data::FString(QStringLiteral("one") + QChar(0) + QStringLiteral(" two")), true, QStringLiteral("one two"), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        setFormatting(c.formatting);
        auto input = make();
        input->setInputText(c.input);
        pressEnter(input);
        const auto sent = posted("send_message");
        ASSERT_EQ(sent.size(), 1u);
        const auto& m = sent[0];
        EXPECT_EQ(m.value("message").toString(), c.message);
        EXPECT_EQ(formatTypes(m), c.types);
        EXPECT_EQ(m.value("is_scheduled"), QJsonValue(false));
        EXPECT_EQ(m.value("contact").toString(), sendChat);
        EXPECT_EQ(m.value("description"), QJsonValue(QString()));
        EXPECT_EQ(m.value("url"), QJsonValue(QString()));
        EXPECT_EQ(m.value("chat_sender"), QJsonValue(QString()));
        for (const char* absent : {"id", "msg_time", "quotes", "mentions", "draft_delete_time"})
            EXPECT_FALSE(m.contains(absent)) << absent;
        if (c.types.empty())
            EXPECT_FALSE(m.contains("message_format"));
        delete input;
    }
}

TEST_F(SendTest, mentionsQuotesAndChannelsGoWithTheMessage)
{
    // a mention typed in the edit goes, one only in the state does not
    auto input = make();
    input->state().mentions_[QStringLiteral("ghost@example.org")] = QStringLiteral("Ghost");
    edit(input)->setFocus();
    edit(input)->insertMention(QStringLiteral("dave@example.org"), QStringLiteral("Dave"));
    edit(input)->insertPlainText(QStringLiteral("hi"));
    pressEnter(input);
    auto sent = posted("send_message");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].value("message").toString().startsWith(QStringLiteral("@[dave@example.org]")));
    const auto mentions = sent[0].value("mentions").toArray();
    ASSERT_EQ(mentions.size(), 1);
    EXPECT_EQ(mentions[0].toObject().value("aimid").toString(), QStringLiteral("dave@example.org"));
    EXPECT_EQ(mentions[0].toObject().value("friendly").toString(), QStringLiteral("Dave"));
    delete input;

    // a quote keeps its url and description only when both equal the text sent
    input = make();
    auto same = makeSendQuote(QStringLiteral("first"));
    same.url = QStringLiteral("hello");
    same.description = Data::FString(QStringLiteral("hello"));
    auto other = makeSendQuote(QStringLiteral("second"));
    other.url = QStringLiteral("hello");
    other.description = Data::FString(QStringLiteral("something else"));
    addQuotes(input, {same, other});
    input->setInputText(Data::FString(QStringLiteral("hello")));
    pressEnter(input);
    sent = posted("send_message");
    ASSERT_EQ(sent.size(), 1u);
    const auto quotes = sent[0].value("quotes").toArray();
    ASSERT_EQ(quotes.size(), 2);
    EXPECT_EQ(quotes[0].toObject().value("text").toString(), QStringLiteral("first"));
    EXPECT_EQ(quotes[0].toObject().value("url").toString(), QStringLiteral("hello"));
    EXPECT_EQ(quotes[0].toObject().value("description").toString(), QStringLiteral("hello"));
    EXPECT_EQ(quotes[1].toObject().value("url").toString(), QString());
    EXPECT_EQ(quotes[1].toObject().value("description").toString(), QString());
    delete input;

    // in a channel the channel is the sender
    Logic::ContactListModel::Kind channel;
    channel.isChat = true;
    channel.isChannel = true;
    channel.role = QStringLiteral("admin");
    Logic::GetContactListModel()->setKind(sendChannel, channel);
    input = make(sendChannel);
    input->setInputText(Data::FString(QStringLiteral("news")));
    pressEnter(input);
    sent = posted("send_message");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("chat_sender").toString(), sendChannel);
    delete input;
}

TEST_F(SendTest, longQuotesGoFirstOnTheirOwn)
{
    const struct
    {
        int quoteLength;
        std::vector<QString> messages;
        std::vector<int> quoteCounts;
    } cases[] = {
        {8999, {QStringLiteral("hi")}, {1}},
        {9000, {QString(), QStringLiteral("hi")}, {1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.quoteLength);
        auto input = make();
        addQuotes(input, {makeSendQuote(QString(c.quoteLength, u'q'))});
        input->setInputText(Data::FString(QStringLiteral("hi")));
        pressEnter(input);
        const auto sent = posted("send_message");
        ASSERT_EQ(sent.size(), c.messages.size());
        for (size_t i = 0; i < sent.size(); ++i)
        {
            EXPECT_EQ(sent[i].value("message").toString(), c.messages[i]) << i;
            EXPECT_EQ(sent[i].value("quotes").toArray().size(), c.quoteCounts[i]) << i;
        }
        delete input;
    }
}

TEST_F(SendTest, aStoredDraftIsDeletedByTheFirstMessageOnly)
{
    auto input = make();
    input->state().draft_.message.text = Data::FString(QStringLiteral("draft"));
    input->setInputText(Data::FString(QString(15000, u'a')));
    pressEnter(input);
    input->setInputText(Data::FString(QStringLiteral("again")));
    pressEnter(input);
    const auto sent = posted("send_message");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(num(sent[0].value("draft_delete_time")), sendClockMs / 1000);
    EXPECT_FALSE(sent[1].contains("draft_delete_time"));
    EXPECT_FALSE(sent[2].contains("draft_delete_time"));
}

TEST_F(SendTest, longTextsGoInChunks)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct
    {
        const char* name;
        QString text;
        std::vector<int> sizes;
    } cases[] = {
        {"no spaces", QString(25000, u'a'), {10000, 10000, 5000}},
        {"last space", QString(9990, u'a') + u' ' + QString(10, u'b'), {9990, 11}},
        {"last line feed", QString(9000, u'a') + u'\n' + QString(2000, u'b'), {9000, 2001}},
        {"surrogate pair at the cut", QString(9999, u'a') + emoji + QString(10, u'b'), {9999, 12}},
        {"mention marker at the cut", QString(9995, u'a') + QStringLiteral("@[bob]") + QString(10, u'b'), {9995, 16}},
        // "@[" whose text up to the next "]" holds a blank is no marker, so the cut stays
        {"stray marker opener at the cut",
         QString(9997, u'a') + QStringLiteral("@[") + QString(10, u'b') + QStringLiteral(" x]"),
         {10000, 12}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto input = make();
        input->setInputText(Data::FString(c.text));
        pressEnter(input);
        const auto sent = posted("send_message");
        std::vector<int> sizes;
        QString joined;
        for (const auto& m : sent)
        {
            const QString part = m.value("message").toString();
            sizes.push_back(part.size());
            joined += part;
            ASSERT_FALSE(part.isEmpty());
            EXPECT_FALSE(part.front().isLowSurrogate());
            EXPECT_FALSE(part.back().isHighSurrogate());
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(joined, c.text) << "nothing lost or doubled";
        if (sizes.size() > 1)
            EXPECT_EQ(sent[1].value("message").toString().front(), c.text.at(c.sizes[0]));
        delete input;
    }
}

TEST_F(SendTest, aRangeAcrossTheCutContinuesAndOnlyTheFirstPartCarriesTheQuotes)
{
    auto input = make();
    addQuotes(input, {makeSendQuote(QStringLiteral("quoted"))});
    input->setInputText(Data::FString(QString(10010, u'a'), core::data::range_format{ft::bold, {9990, 20, 0}, std::nullopt}));
    pressEnter(input);
    const auto sent = posted("send_message");
    ASSERT_EQ(sent.size(), 2u);
    const auto first = sent[0].value("message_format").toArray();
    const auto second = sent[1].value("message_format").toArray();
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(num(first[0].toObject().value("offset")), 9990);
    EXPECT_EQ(num(first[0].toObject().value("length")), 10);
    EXPECT_EQ(num(second[0].toObject().value("offset")), 0);
    EXPECT_EQ(num(second[0].toObject().value("length")), 10);
    EXPECT_EQ(sent[0].value("quotes").toArray().size(), 1);
    EXPECT_FALSE(sent[1].contains("quotes"));
}

TEST_F(SendTest, editsGoOutAsUpdateMessage)
{
    const struct
    {
        const char* name;
        Data::MessageContentType type;
        QString before;
        QString description;
        bool quoted;
        QString typed;
        bool posts;
        QString key;
        QString value;
    } cases[] = {
        {"text changed",
         Data::MessageContentType::base,
         QStringLiteral("old"),
         {},
         false,
         QStringLiteral("new"),
         true,
         QStringLiteral("message"),
         QStringLiteral("new")},
        {"nothing changed", Data::MessageContentType::base, QStringLiteral("old"), {}, false, QStringLiteral("old"), false, {}, {}},
        {"text erased, quotes kept",
         Data::MessageContentType::base,
         QStringLiteral("old"),
         {},
         true,
         QString(),
         true,
         QStringLiteral("message"),
         QString()},
        {"no text before, none after", Data::MessageContentType::base, QString(), {}, true, QString(), false, {}, {}},
        {"caption of a file", Data::MessageContentType::fileSharing, QStringLiteral("https://files.example.org/get/abc"),
         QStringLiteral("caption"), false, QStringLiteral("  new caption  "), true, QStringLiteral("description"),
         QStringLiteral("new caption")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto input = make();
        auto message = std::make_shared<Data::MessageBuddy>();
        message->id = 42;
        message->time = 1700000000;
        message->aimId = sendChat;
        message->type = c.type;
        message->text = Data::FString(c.before);
        message->description = Data::FString(c.description);
        if (c.quoted)
            message->quotes.push_back(makeSendQuote(QStringLiteral("quoted")));
        input->state().edit_ = message;
        input->state().textBeforeEdit_ = Data::FString(c.before);
        input->setView(InputView::Edit, Ui::UpdateMode::Force);
        EXPECT_EQ(input->maxInputLength(), 10000);
        EXPECT_EQ(input->submitButton()->getState(), Ui::SubmitButton::State::Edit);
        input->setInputText(Data::FString(c.typed));
        clickSubmit(input);

        const auto updates = posted("update_message");
        EXPECT_TRUE(posted("send_message").empty());
        ASSERT_EQ(updates.size(), c.posts ? 1u : 0u);
        if (c.posts)
        {
            EXPECT_EQ(num(updates[0].value("id")), 42);
            EXPECT_EQ(num(updates[0].value("msg_time")), 1700000000);
            EXPECT_EQ(updates[0].value(c.key).toString(), c.value);
            EXPECT_FALSE(updates[0].contains("draft_delete_time"));
        }
        EXPECT_FALSE(input->state().edit_);
        EXPECT_EQ(input->state().view_, InputView::Default);
        EXPECT_TRUE(edit(input)->getPlainText().isEmpty());
        delete input;
    }
}

TEST_F(SendTest, aTextSendPostsInOrderAndLeavesTheComposerEmpty)
{
    const QString botChat = QStringLiteral("100500");
    // the chat list keeps only group chats that it marks as suspicious
    const QString groupChat = QStringLiteral("team@chat.hollis");
    Data::DlgState suspicious;
    suspicious.aimId = groupChat;
    suspicious.isChat = true;
    suspicious.suspicious = true;
    suspicious.lastMsgId = 3;
    suspicious.time = 300;
    Logic::ContactListModel::Kind group;
    group.isChat = true;
    group.role = QStringLiteral("member");
    Logic::GetContactListModel()->setKind(groupChat, group);
    ASSERT_TRUE(QMetaObject::invokeMethod(Logic::GetRecentsModel(), "dlgStates", Qt::DirectConnection,
                                          Q_ARG(QVector<Data::DlgState>, QVector<Data::DlgState>{suspicious})));
    ASSERT_TRUE(Logic::GetRecentsModel()->isSuspicious(groupChat));

    static QStringList lines;
    const struct
    {
        QString chat;
        bool enter;
        QString text;
        const char* kind;
        std::vector<std::string> tail;
    } cases[] = {
        {groupChat, true, QStringLiteral("secret words"), "stats 34002", {"stats 51006"}},
        {botChat, false, QStringLiteral("secret words"), "stats 34002", {"stats 6013"}},
        // the quotes go alone, counted as a message without text; an ordinary chat adds nothing after
        {sendChat, true, QStringLiteral("   "), "stats 34001", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chat.toStdString());
        auto input = make(c.chat);
        QSignalSpy sent(input, &InputWidget::sendMessage);
        QSignalSpy quotesCount(input, &InputWidget::quotesCountChanged);
        addQuotes(input, {makeSendQuote(QStringLiteral("@[dave@example.org] said"))});
        input->state().mentions_[QStringLiteral("dave@example.org")] = QStringLiteral("Dave");
        input->state().replyMark_ = true;
        input->setInputText(Data::FString(c.text));
        edit(input)->getUndoStack()->pushText(Data::FString(c.text));
        core_->clear_received();

        lines.clear();
        const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& _msg) { lines << _msg; });
        if (c.enter)
            pressEnter(input);
        else
            clickSubmit(input);
        qInstallMessageHandler(previous);

        std::vector<std::string> expected = {c.enter ? "stats 16002" : "stats 16001"};
        if (!c.enter)
            expected.clear();
        for (const char* name : {c.kind, "stats 34003", "stats 38002", "send_message", "draft/set"})
            expected.push_back(name);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        if (!c.enter)
            expected.push_back("stats 16001");
        EXPECT_EQ(record(), expected);

        for (const auto& m : core_->received("stats"))
        {
            const auto props = m.collection.value("props").toArray();
            const auto event = num(m.collection.value("event"));
            if (event == 34003 || event == 38002)
            {
                ASSERT_EQ(props.size(), 1) << event;
                EXPECT_EQ(props[0].toObject().value("name").toString(), event == 34003 ? "Quotes_MessagesCount" : "Mentions_Count");
                EXPECT_EQ(props[0].toObject().value("value").toString(), "1") << event;
            }
        }

        const auto draft = posted("draft/set");
        ASSERT_EQ(draft.size(), 1u);
        EXPECT_EQ(draft[0].value("message").toString(), QString());
        EXPECT_EQ(draft[0].value("contact").toString(), c.chat);
        EXPECT_EQ(draft[0].value("sync"), QJsonValue(false));
        EXPECT_EQ(num(draft[0].value("timestamp")), sendClockMs);

        ASSERT_EQ(sent.count(), 1);
        EXPECT_EQ(sent.at(0).at(0).toString(), c.chat);
        EXPECT_TRUE(edit(input)->getPlainText().isEmpty());
        EXPECT_EQ(edit(input)->getUndoStack()->count(), 0);
        EXPECT_TRUE(input->state().quotes_.isEmpty());
        EXPECT_FALSE(input->state().replyMark_);
        EXPECT_FALSE(input->isQuotesVisible());
        ASSERT_FALSE(quotesCount.isEmpty());
        EXPECT_EQ(quotesCount.last().at(0).toInt(), 0);
        EXPECT_EQ(input->state().view_, InputView::Default);

        EXPECT_TRUE(lines.contains(QStringLiteral("current chat ") + c.chat));
        EXPECT_TRUE(lines.contains(QStringLiteral("Iput type 1 send message to contact: %1. is scheduled: false").arg(c.chat)));
        for (const auto& line : lines)
            EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
        delete input;
    }
}

TEST_F(SendTest, enterAndSubmitRules)
{
    enum class Act
    {
        Enter,
        Click,
    };
    const struct
    {
        const char* name;
        int features;
        bool active;
        QString text;
        bool quoted;
        Act act;
        int sends;
        bool recording;
    } cases[] = {
        {"inactive composer", 0, false, QStringLiteral("hello"), false, Act::Enter, 0, false},
        {"white space only", 0, true, QStringLiteral("   "), false, Act::Enter, 0, false},
        {"white space with quotes", 0, true, QStringLiteral("   "), true, Act::Enter, 1, false},
        {"empty with quotes, Enter", sendPttFeature, true, QString(), true, Act::Enter, 0, false},
        {"empty with quotes, click with voice", sendPttFeature, true, QString(), true, Act::Click, 0, true},
        {"empty with quotes, click without voice", 0, true, QString(), true, Act::Click, 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto input = make(sendChat, c.features);
        if (c.quoted)
            addQuotes(input, {makeSendQuote(QStringLiteral("quoted"))});
        input->setInputText(Data::FString(c.text));
        if (!c.active)
            input->setActive(false);
        core_->clear_received();
        if (c.act == Act::Enter)
            pressEnter(input);
        else
            clickSubmit(input);

        const auto sent = posted("send_message");
        ASSERT_EQ(int(sent.size()), c.sends);
        if (c.sends)
        {
            EXPECT_EQ(sent[0].value("message").toString(), QString());
            EXPECT_EQ(sent[0].value("quotes").toArray().size(), 1);
        }
        EXPECT_EQ(input->state().view_, c.recording ? InputView::Ptt : InputView::Default);
        if (c.recording)
        {
            EXPECT_TRUE(input->pttPanel()->calls().contains(QStringLiteral("record")));
            const auto stats = core_->received("stats");
            ASSERT_EQ(stats.size(), 1u);
            EXPECT_EQ(num(stats[0].collection.value("event")), 65010);
            QStringList props;
            for (const auto& p : stats[0].collection.value("props").toArray())
                props << p.toObject().value("name").toString() + u'=' + p.toObject().value("value").toString();
            EXPECT_EQ(props, (QStringList{QStringLiteral("from=primary"), QStringLiteral("chat_type=chat")}));
        }
        delete input;
    }
}

TEST_F(SendTest, scheduledSendsAskForTheTime)
{
    constexpr int64_t chosen = 1800000000;
    const struct
    {
        const char* name;
        bool scheduledPage;
        std::optional<int64_t> answer;
        bool opensScheduledPage;
    } cases[] = {
        {"scheduled page, cancelled", true, std::nullopt, false},
        {"scheduled page, time chosen", true, chosen, false},
        {"menu of an ordinary page", false, chosen, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto input = make(sendChat, 0, c.scheduledPage);
        int asked = 0;
        Utils::setScheduledTimeSeam(
            [&asked, &c](int64_t) -> std::optional<int64_t>
            {
                ++asked;
                return c.answer;
            });
        QSignalSpy opened(&Utils::InterConnector::instance(), &Utils::InterConnector::openDialogScheduled);
        // the chat list shows an unsent text for the chat
        Data::DlgState listed;
        listed.aimId = sendChat;
        listed.lastMsgId = 3;
        listed.time = 300;
        listed.draftText = QStringLiteral("later");
        ASSERT_TRUE(QMetaObject::invokeMethod(Logic::GetRecentsModel(), "dlgStates", Qt::DirectConnection,
                                              Q_ARG(QVector<Data::DlgState>, QVector<Data::DlgState>{listed})));
        ASSERT_EQ(Logic::GetRecentsModel()->getDlgState(sendChat).draftText, QStringLiteral("later"));
        input->setInputText(Data::FString(QStringLiteral("later")));
        core_->clear_received();
        gui_testing::LogCapture log;
        if (c.scheduledPage)
            pressEnter(input);
        else
            Q_EMIT input->submitButton()->scheduledDialogSetTime();
        EXPECT_EQ(log.contains(QStringLiteral("Iput type 1 send message to contact: %1. is scheduled: true").arg(sendChat)),
                  c.answer.has_value());
        EXPECT_FALSE(log.contains(QStringLiteral("is scheduled: false")));
        EXPECT_EQ(Logic::GetRecentsModel()->getDlgState(sendChat).draftText.isEmpty(), c.opensScheduledPage)
            << "only the menu of an ordinary page empties the chat list's draft";

        EXPECT_EQ(asked, 1);
        const auto sent = posted("send_message");
        ASSERT_EQ(sent.size(), c.answer ? 1u : 0u);
        if (c.answer)
        {
            EXPECT_EQ(sent[0].value("is_scheduled"), QJsonValue(true));
            EXPECT_EQ(num(sent[0].value("msg_time")), *c.answer);
            EXPECT_EQ(edit(input)->getPlainText(), QString());
        }
        else
        {
            EXPECT_EQ(edit(input)->getPlainText(), QStringLiteral("later")) << "a cancel loses nothing";
        }
        // the scheduled page keeps no drafts
        EXPECT_EQ(posted("draft/set").size(), c.scheduledPage ? 0u : 1u);
        ASSERT_EQ(opened.count(), c.opensScheduledPage ? 1 : 0);
        if (c.opensScheduledPage)
            EXPECT_EQ(opened.at(0).at(0).toString(), sendChat);
        EXPECT_EQ(input->state().scheduledTime_, 0);
        delete input;
    }
}

// The time dialog runs its own event loop; a composer closed meanwhile sends nothing.
TEST_F(SendTest, aComposerClosedDuringTheTimeDialogSendsNothing)
{
    QPointer<InputWidget> input = make(sendChat, 0, true);
    Utils::setScheduledTimeSeam(
        [&input](int64_t) -> std::optional<int64_t>
        {
            delete input.data();
            return int64_t(1'900'000'000);
        });
    input->setInputText(Data::FString(QStringLiteral("later")));
    core_->clear_received();
    input->onScheduledDialogSetTime();
    EXPECT_TRUE(input.isNull());
    EXPECT_TRUE(posted("send_message").empty());
}

TEST_F(SendTest, voiceFromTheSubmitButton)
{
    auto input = make(sendChat, sendPttFeature);
    clickSubmit(input);
    ASSERT_EQ(input->state().view_, InputView::Ptt);
    ASSERT_TRUE(input->recordingMode());
    EXPECT_EQ(*input->recordingMode(), 2);

    // scheduling while recording stops the recording and waits for its file before asking
    int asked = 0;
    Utils::setScheduledTimeSeam(
        [&asked](int64_t) -> std::optional<int64_t>
        {
            ++asked;
            return std::nullopt;
        });
    Q_EMIT input->submitButton()->scheduledDialogSetTime();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(input->state().pttScheduled_);
    EXPECT_EQ(input->pttPanel()->calls(), (QStringList{QStringLiteral("record"), QStringLiteral("stop"), QStringLiteral("send")}));

    // a click in the voice view sends the recording
    clickSubmit(input);
    EXPECT_EQ(input->pttPanel()->calls().count(QStringLiteral("send")), 2);
    EXPECT_TRUE(posted("send_message").empty());

    Q_EMIT input->pttPanel()->pttRemoved();
    EXPECT_EQ(input->state().view_, InputView::Default);
    EXPECT_FALSE(input->submitButton()->isCircleHoverEnabled());
    EXPECT_FALSE(input->pttPanel()->isCircleHoverEnabled());
}
