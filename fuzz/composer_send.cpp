// Arbitrary bytes as a formatted text with format ranges and a mention map, put into a composer
// and sent through the dispatcher to the fake core: nothing crashes, and every "send_message"
// carries at most 10,000 UTF-16 units, never begins with a low surrogate and has every format
// range inside its text.
//
// Layout: flags (1: formatting in the input on, 2: a quote attached), repeat count, range count,
// then per range its type, offset and length (one byte and two 16-bit words), mention count, then
// per mention an id length and the id, and the rest as UTF-8 text repeated 1 + repeat times.
#include <cstdint>
#include <cstdlib>

#include <QJsonArray>

#include "common.shared/config/config.h"
#include "fuzz/gui_fuzz_world.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/types/fstring.h"

namespace
{
    struct ComposerSendWorld : gui_fuzz::World
    {
        ComposerSendWorld()
        {
            connectCore();
            window = new QWidget();
            window->resize(600, 200);
            input = new Ui::InputWidget(QStringLiteral("fuzz@example.org"), false, window, 0, nullptr, Ui::InputWidgetMode::Chat);
            window->show();
            input->setActive(true);
        }

        QWidget* window = nullptr;
        Ui::InputWidget* input = nullptr;
    };

    ComposerSendWorld& world()
    {
        static auto* w = new ComposerSendWorld();
        return *w;
    }

    struct Reader
    {
        const uint8_t* data;
        size_t size;

        bool has(size_t _n) const { return size >= _n; }
        uint8_t byte()
        {
            if (!size)
                return 0;
            --size;
            return *data++;
        }
        int word() { return byte() | (byte() << 8); }
    };

    void setFormattingInInput(bool _on)
    {
        auto c = std::make_shared<config::external_configuration>();
        c->feature_overrides.emplace_back(config::features::formatting_in_input, _on);
        config::set_external_configuration(c, false);
    }

    qint64 jsonNumber(const QJsonValue& _value)
    {
        if (_value.isObject() && !_value.toObject().isEmpty())
            return qint64(_value.toObject().begin().value().toDouble());
        return qint64(_value.toDouble());
    }

    void checkSent(const QJsonObject& _message)
    {
        const QString text = _message.value(QLatin1String("message")).toString();
        if (text.size() > 10000)
            std::abort();
        if (!text.isEmpty() && text.front().isLowSurrogate())
            std::abort();
        for (const auto& value : _message.value(QLatin1String("message_format")).toArray())
        {
            const auto range = value.toObject();
            const auto offset = jsonNumber(range.value(QLatin1String("offset")));
            const auto length = jsonNumber(range.value(QLatin1String("length")));
            if (offset < 0 || length < 0 || offset + length > text.size())
                std::abort();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    auto& w = world();
    Reader in{_data, _size};
    if (!in.has(3))
        return 0;
    const int flags = in.byte();
    const int repeat = 1 + in.byte();
    const int rangeCount = in.byte() % 8;

    core::data::format format;
    for (int i = 0; i < rangeCount && in.has(5); ++i)
    {
        const auto type = core::data::format_type(1u << (in.byte() % 11));
        const int offset = in.word();
        const int length = in.word();
        format.push_back({type, {offset, length, 0}, std::nullopt});
    }

    Data::MentionMap mentions;
    const int mentionCount = in.byte() % 4;
    for (int i = 0; i < mentionCount && in.has(1); ++i)
    {
        const size_t length = std::min<size_t>(in.byte() % 32, in.size);
        const QString id = QString::fromUtf8(reinterpret_cast<const char*>(in.data), int(length));
        in.data += length;
        in.size -= length;
        mentions[id] = QStringLiteral("Friend");
    }

    // decoded from UTF-8, so no lone surrogate comes from the input itself
    const QString piece = QString::fromUtf8(reinterpret_cast<const char*>(in.data), int(in.size));
    if (piece.isEmpty())
        return 0;
    QString text;
    for (int i = 0; i < repeat && text.size() < 24000; ++i)
        text += piece;

    setFormattingInInput(flags & 1);
    auto& state = w.input->state();
    state.mentions_ = mentions;
    state.quotes_.clear();
    if (flags & 2)
    {
        Data::Quote quote;
        quote.text = Data::FString(piece.left(64));
        quote.senderId = QStringLiteral("other@example.org");
        quote.chatId = QStringLiteral("fuzz@example.org");
        state.quotes_.push_back(quote);
    }
    w.input->setInputText(Data::FString(text, format));
    w.input->send();

    for (const auto& m : w.core->received("send_message"))
        checkSent(m.collection);
    w.core->clear_received();
    return 0;
}
