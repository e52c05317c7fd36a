#include "common.shared/message_processing/message_tokenizer.h"

#include <algorithm>
#include <array>
#include <ostream>

#include <QDebug>

#include "common.shared/config/config.h"
#include "common.shared/message_processing/link_finder.h"

namespace common::tools
{
    namespace
    {
        const char* token_type_name(token_type _type)
        {
            switch (_type)
            {
            case token_type::undefined:
                return "undefined";
            case token_type::text:
                return "text";
            case token_type::formatted_text:
                return "formatted_text";
            case token_type::url:
                return "url";
            }
            return "#unknown";
        }

        // Links to profiles, short links and the social network keep their trailing punctuation.
        const std::array<QString, 3>& profile_link_prefixes()
        {
            static const std::array<QString, 3> prefixes = {
                QStringLiteral("://") + QString::fromUtf8(config::get().url(config::urls::profile).data(),
                                                          int(config::get().url(config::urls::profile).size())),
                QStringLiteral("://s.palvex.invalid"),
                QStringLiteral("://social.palvex.invalid"),
            };
            return prefixes;
        }

        bool keeps_trailing_punctuation(QStringView _text)
        {
            const auto it =
                std::find_if(_text.begin(), _text.end(), [](QChar _c) { return _c == QLatin1Char(':') || _c == QLatin1Char('/'); });
            if (it == _text.end())
                return false;
            const QStringView rest = _text.mid(int(it - _text.begin()));
            const auto& prefixes = profile_link_prefixes();
            if (rest.startsWith(prefixes[0]) || rest.startsWith(prefixes[1]))
                return true;
            return rest.startsWith(prefixes[2]) && _text.endsWith(QLatin1Char('='));
        }

        bool is_passed_whole(core::data::format_type _type)
        {
            return _type == core::data::format_type::link || _type == core::data::format_type::mention ||
                   _type == core::data::format_type::pre;
        }
    } // namespace

    QDebug operator<<(QDebug _debug, token_type _type)
    {
        QDebugStateSaver saver(_debug);
        _debug.noquote() << token_type_name(_type);
        return _debug;
    }

    std::ostream& operator<<(std::ostream& _out, token_type _type)
    {
        return _out << token_type_name(_type);
    }

    message_tokenizer::message_tokenizer(const QString& _text)
    {
        tokenize(_text, nullptr);
    }

    message_tokenizer::message_tokenizer(const QString& _text, const core::data::format& _format) : mode_(token_type::formatted_text)
    {
        tokenize(_text, &_format);
    }

    message_tokenizer::message_tokenizer(const char16_t* _text, size_t _size)
        : message_tokenizer(QString(reinterpret_cast<const QChar*>(_text), int(_size)))
    {
    }

    message_tokenizer::message_tokenizer(const char16_t* _text, size_t _size, const core::data::format& _format)
        : message_tokenizer(QString(reinterpret_cast<const QChar*>(_text), int(_size)), _format)
    {
    }

    void message_tokenizer::tokenize(const QString& _text, const core::data::format* _format)
    {
        const int32_t size = _text.size();
        std::vector<std::pair<int32_t, int32_t>> pending = {{0, size}}; // [start, end)

        if (_format && !_format->empty())
        {
            for (const auto& r : *_format)
            {
                if (!is_passed_whole(r.type))
                    continue;
                const int32_t offset = r.range.offset;
                // Ranges outside the text cannot be cut out of it; empty ones carry nothing.
                if (offset < 0 || offset >= size || r.range.length <= 0)
                    continue;
                const int32_t length = std::min(r.range.length, size - offset);

                if (!pending.empty() && length > 0)
                {
                    auto& [u, end] = pending.back();
                    if (u <= offset && offset + length <= end)
                    {
                        if (offset == u)
                        {
                            u += length;
                            if (u == end)
                                pending.pop_back();
                        }
                        else
                        {
                            const int32_t tail = end;
                            end = offset;
                            if (offset + length < tail)
                                pending.emplace_back(offset + length, tail);
                        }
                    }
                }
                tokens_.push_back({mode_, _text.mid(offset, length), offset});
            }
        }

        for (const auto& [start, end] : pending)
            tokenize_interval(_text, start, end - start);

        std::sort(tokens_.begin(), tokens_.end(),
                  [](const message_token& _a, const message_token& _b) { return _a.position < _b.position; });
    }

    void message_tokenizer::add_text(const QString& _text, int32_t _from, int32_t _to)
    {
        if (_from < _to)
            tokens_.push_back({mode_, _text.mid(_from, _to - _from), _from});
    }

    void message_tokenizer::tokenize_interval(const QString& _text, int32_t _offset, int32_t _count)
    {
        _count = std::min(_count, int32_t(_text.size()) - _offset);
        if (_count <= 0)
            return;

        const auto* base = reinterpret_cast<const char16_t*>(_text.utf16());
        const char16_t* first = base + _offset;
        const char16_t* last = first + _count;
        const auto position = [base](const char16_t* _p) { return int32_t(_p - base); };

        int32_t c = _offset;
        link_range found;
        uint16_t kind = no_scheme;

        auto emit_link = [&]()
        {
            const int32_t f = position(found.start);
            add_text(_text, c, f);
            const int32_t scheme = kind == no_scheme ? -1 : int32_t(kind);
            tokens_.push_back({token_type::url, message_token::link{_text.mid(f, found.length), scheme}, f});
            c = f + found.length;
            found = {};
        };

        const bool trim_first = !keeps_trailing_punctuation(QStringView(_text).mid(_offset, _count));
        const char16_t* r = find_next_link(first, last, found, kind, trim_first, false);
        while (r != last)
        {
            if (found.length > 0)
            {
                emit_link();
            }
            else
            {
                add_text(_text, c, position(r));
                c = position(r);
            }
            r = find_next_link(r, last, found, kind, true, false);
        }
        if (found.length > 0)
            emit_link();
        add_text(_text, c, _offset + _count);

        // The next search, on any text, starts fresh.
        thread_scheme_searcher<char16_t>().reset();
        thread_tld_searcher<char16_t>().reset();
    }
} // namespace common::tools
