#include "gui/utils/UrlParser.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "common.shared/message_processing/link_finder.h"
#include "gui/url_config.h"

namespace
{
    using UrlType = Utils::UrlParser::UrlType;

    constexpr int kSchemeMailto = 2;
    constexpr int kSchemeVux = 11;
    constexpr int kMaxScheme = 15;

    // The first four units, lower-cased, decide the bucket: a text can then find every key it
    // may begin with through the bucket of its own first four units.
    struct KnownPrefixHash
    {
        size_t operator()(const std::u16string& _key) const
        {
            size_t seed = 0;
            for (size_t i = 0; i < 4 && i < _key.size(); ++i)
                seed ^= size_t(common::tools::unicode_lower(_key[i])) + 0x9E3779B9u + (seed << 6) + (seed >> 2);
            return seed;
        }
    };

    // Ranges of a link, in units from the start of the link text; length 0 when absent.
    struct LinkParts
    {
        QStringView afterScheme;
        QStringView user;
        QStringView password;
        QStringView host;
        QStringView path;
        QStringView query;
        QStringView fragment;
        int32_t port = -1;
    };

    bool startsWithIgnoringCase(QStringView _text, std::string_view _prefix)
    {
        if (size_t(_text.size()) < _prefix.size())
            return false;
        for (size_t i = 0; i < _prefix.size(); ++i)
        {
            if (common::tools::unicode_lower(char16_t(_text.at(int(i)).unicode())) != char16_t(uint8_t(_prefix[i])))
                return false;
        }
        return true;
    }

    qsizetype firstOf(QStringView _s, std::u16string_view _chars)
    {
        for (qsizetype i = 0; i < _s.size(); ++i)
        {
            if (_chars.find(char16_t(_s.at(i).unicode())) != std::u16string_view::npos)
                return i;
        }
        return _s.size();
    }

    LinkParts parseLink(QStringView _link, int _scheme)
    {
        LinkParts parts;
        const auto prefix = common::tools::scheme_prefix(_scheme);
        if (!startsWithIgnoringCase(_link, prefix))
            return parts;
        const auto rest = _link.mid(qsizetype(prefix.size()));
        parts.afterScheme = rest;

        const auto authorityEnd = firstOf(rest, u"/?#");
        const auto authority = rest.left(authorityEnd);
        auto hostPort = authority;
        if (const auto at = authority.indexOf(u'@'); at >= 0)
        {
            const auto userInfo = authority.left(at);
            if (const auto colon = userInfo.indexOf(u':'); colon >= 0)
            {
                parts.user = userInfo.left(colon);
                parts.password = userInfo.mid(colon + 1);
            }
            else
            {
                parts.user = userInfo;
            }
            hostPort = authority.mid(at + 1);
        }
        if (const auto colon = hostPort.indexOf(u':'); colon >= 0)
        {
            parts.host = hostPort.left(colon);
            const auto port = hostPort.mid(colon + 1);
            if (port.size() >= 1 && port.size() <= 5 &&
                std::all_of(port.begin(), port.end(), [](QChar _c) { return _c >= u'0' && _c <= u'9'; }))
                parts.port = port.toInt();
        }
        else
        {
            parts.host = hostPort;
        }

        auto tail = rest.mid(authorityEnd);
        if (tail.startsWith(u'/'))
        {
            const auto end = firstOf(tail, u"?#");
            parts.path = tail.left(end);
            tail = tail.mid(end);
        }
        if (tail.startsWith(u'?'))
        {
            const auto end = firstOf(tail, u"#");
            parts.query = tail.mid(1, end - 1);
            tail = tail.mid(end);
        }
        if (tail.startsWith(u'#'))
            parts.fragment = tail.mid(1);
        return parts;
    }

    bool urlSchemeAllowed(int _scheme)
    {
        return _scheme == -1 || common::tools::is_scheme_allowed(_scheme);
    }

    // Media kind of a path's suffix: the suffix table compares exact case, ours ignores it.
    UrlType mediaKind(QStringView _suffix)
    {
        std::u16string lower(_suffix.size(), u'\0');
        for (qsizetype i = 0; i < _suffix.size(); ++i)
        {
            const char16_t c = _suffix.at(i).unicode();
            lower[size_t(i)] = (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
        }
        const int index = common::tools::extension_kind(lower);
        if (index >= 0 && index <= 7)
            return UrlType::video;
        if (index >= 8 && index <= 14)
            return UrlType::image;
        return UrlType::undefined;
    }

    QStringView pathSuffix(QStringView _path)
    {
        const auto dot = _path.lastIndexOf(u'.');
        return dot < 0 ? QStringView() : _path.mid(dot + 1);
    }
} // namespace

namespace Utils
{
    struct UrlParser::Impl
    {
        std::unordered_map<std::u16string, UrlType, KnownPrefixHash> knownPrefixes;

        QString rawUrl;
        QString url;
        QString suffix;
        UrlType type = UrlType::undefined;
        int16_t scheme = -1;

        Impl()
        {
            knownPrefixes.max_load_factor(1.0f);
            knownPrefixes.rehash(8);
        }

        void add(std::u16string _key, UrlType _type)
        {
            if (_key.size() < 4)
                return;
            knownPrefixes.emplace(std::move(_key), _type);
        }

        // The kind of the longest key the text begins with.
        UrlType knownPrefixKind(QStringView _text) const
        {
            if (_text.size() < 4 || knownPrefixes.empty())
                return UrlType::undefined;
            const std::u16string head(reinterpret_cast<const char16_t*>(_text.data()), 4);
            const auto bucket = knownPrefixes.bucket(head);
            UrlType best = UrlType::undefined;
            size_t bestLength = 0;
            for (auto it = knownPrefixes.begin(bucket); it != knownPrefixes.end(bucket); ++it)
            {
                const auto& key = it->first;
                if (key.size() <= size_t(_text.size()) && key.size() > bestLength &&
                    std::equal(key.begin(), key.end(), reinterpret_cast<const char16_t*>(_text.data())))
                {
                    best = it->second;
                    bestLength = key.size();
                }
            }
            return best;
        }

        void classify(QStringView _link)
        {
            const auto parts = parseLink(_link, scheme);
            if (parts.host.isEmpty() || !urlSchemeAllowed(scheme))
            {
                type = UrlType::undefined;
            }
            else if (scheme == kSchemeMailto)
            {
                type = UrlType::email;
            }
            else if (const auto known = (parts.afterScheme.size() >= 4) ? knownPrefixKind(parts.afterScheme) : UrlType::undefined;
                     known != UrlType::undefined)
            {
                type = known;
            }
            else if (scheme == 0 || scheme == 1)
            {
                type = UrlType::site;
                if (!parts.path.isEmpty())
                {
                    const auto ext = pathSuffix(parts.path);
                    if (const auto media = mediaKind(ext); media != UrlType::undefined)
                        type = media;
                }
            }
            else if (scheme >= 3 && scheme <= 10)
            {
                type = UrlType::ftp;
            }
            else if (scheme == kSchemeVux)
            {
                type = UrlType::vux;
            }
            else if (scheme > kSchemeVux && scheme <= kMaxScheme)
            {
                type = UrlType::site;
            }
            else
            {
                const bool web = !parts.path.isEmpty() || !parts.query.isEmpty() || !parts.fragment.isEmpty() || parts.user.isEmpty();
                type = web ? UrlType::site : UrlType::email;
            }

            if (type == UrlType::image || type == UrlType::video)
                suffix = pathSuffix(parts.path).toString();
            url = format(parts);
        }

        QString format(const LinkParts& _parts) const
        {
            QString authority;
            if (!_parts.user.isEmpty())
            {
                authority += _parts.user.toString();
                if (!_parts.password.isEmpty())
                    authority += u':' + _parts.password.toString();
                authority += u'@';
            }
            authority += _parts.host.toString();
            if (_parts.port >= 0)
                authority += u':' + QString::number(_parts.port);

            if (type == UrlType::email && scheme == -1)
                return QStringLiteral("mailto:") + authority;

            const auto prefix = common::tools::scheme_prefix(scheme == -1 ? 1 : scheme);
            QString result = QString::fromLatin1(prefix.data(), int(prefix.size()));
            result += authority;
            result += _parts.path.toString();
            if (!_parts.query.isEmpty())
                result += u'?' + _parts.query.toString();
            if (!_parts.fragment.isEmpty())
                result += u'#' + _parts.fragment.toString();
            return result;
        }

        void reset()
        {
            rawUrl.clear();
            url.clear();
            suffix.clear();
            type = UrlType::undefined;
            scheme = -1;
        }
    };

    UrlParser::UrlParser() : d_(std::make_unique<Impl>())
    {
        for (const auto& prefix : common::tools::file_sharing_prefixes())
            d_->add(std::u16string(prefix.text, prefix.text + prefix.length), UrlType::filesharing);
        for (const auto& host : Ui::getUrlConfig().getFilesParsingHosts())
            d_->add(host.toStdU16String(), UrlType::filesharing);
    }

    UrlParser::~UrlParser() = default;

    void UrlParser::process(const QChar* _text, int _length, bool _allowDotComma)
    {
        reset();
        if (!_text || _length <= 0)
            return;
        const auto first = reinterpret_cast<const char16_t*>(_text);
        common::tools::link_range range;
        uint16_t kind = common::tools::no_scheme;
        // only the first token counts: the text is a link or begins with one
        common::tools::find_next_link(first, first + _length, range, kind, true, _allowDotComma);
        if (!range.start || range.length <= 0)
            return;

        d_->rawUrl = QString(reinterpret_cast<const QChar*>(range.start), range.length);
        if (const auto mention = d_->rawUrl.indexOf(QStringLiteral("@[")); mention >= 0 && d_->rawUrl.indexOf(u']', mention + 2) >= 0)
        {
            reset();
            return;
        }
        d_->scheme = (kind == common::tools::no_scheme) ? int16_t(-1) : int16_t(kind);
        d_->classify(d_->rawUrl);
    }

    void UrlParser::processUrl(int _scheme, const QChar* _text, int _length)
    {
        reset();
        if (!_text || _length <= 0)
            return;
        d_->rawUrl = QString(_text, _length);
        d_->scheme = (_scheme >= 0 && _scheme <= kMaxScheme) ? int16_t(_scheme) : int16_t(-1);
        d_->classify(d_->rawUrl);
    }

    void UrlParser::reset()
    {
        d_->reset();
    }

    void UrlParser::addKnownPrefix(const QString& _prefix, UrlType _type)
    {
        d_->add(_prefix.toStdU16String(), _type);
    }

    void UrlParser::addKnownPrefix(const QChar* _prefix, int _length, UrlType _type)
    {
        if (_prefix && _length > 0)
            d_->add(std::u16string(reinterpret_cast<const char16_t*>(_prefix), size_t(_length)), _type);
    }

    bool UrlParser::hasUrl() const
    {
        return !d_->rawUrl.isEmpty();
    }

    bool UrlParser::hasScheme() const
    {
        return d_->scheme != -1;
    }

    const QString& UrlParser::getRawUrl() const
    {
        return d_->rawUrl;
    }

    const QString& UrlParser::getUrl() const
    {
        return d_->url;
    }

    const QString& UrlParser::getFileSuffix() const
    {
        return d_->suffix;
    }

    UrlParser::UrlType UrlParser::getType() const
    {
        return d_->type;
    }

    FileSharingId UrlParser::getFileSharingId() const
    {
        if (!hasUrl() || !isFileSharing())
            return {};
        const auto& url = d_->url;
        const auto slash = url.lastIndexOf(u'/');
        if (slash < 0)
            return {};
        const auto question = url.lastIndexOf(u'?');
        const auto idEnd = (question > slash) ? question : url.size();
        FileSharingId id(url.mid(slash + 1, idEnd - slash - 1));
        if (const auto eq = url.lastIndexOf(u'='); eq >= 0)
            id.sourceId_ = url.mid(eq + 1);
        return id;
    }
} // namespace Utils
