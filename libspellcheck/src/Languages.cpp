#include "Languages.h"

#include <algorithm>

#include <QHash>
#include <QLocale>

namespace SpellChecking
{
    namespace languages_detail
    {
        // "en-US" and "en_US" give "en"; a code with neither separator stays whole
        QString cutLanguageCode(QStringView _code)
        {
            const auto cut = std::max(_code.indexOf(u'-'), _code.indexOf(u'_'));
            return (cut < 0 ? _code : _code.left(cut)).toString();
        }

        const QHash<QString, QChar::Script>& scriptsByCode()
        {
            static const auto byCode = []()
            {
                QHash<QString, QChar::Script> result;
                for (const auto& row : languageTable())
                    result.insert(QString::fromLatin1(row.code), row.script);
                return result;
            }();
            return byCode;
        }

        // stress marks that readers add to a word without changing its script
        bool isAcuteAccent(char32_t _c)
        {
            switch (_c)
            {
            case 0x0301:
            case 0x0341:
            case 0x02CA:
            case 0x030B:
            case 0x02DD:
            case 0x02F6:
            case 0x0317:
            case 0x02CF:
                return true;
            default:
                return false;
            }
        }

        template <typename F> void forEachCodePoint(QStringView _text, F _f)
        {
            for (qsizetype i = 0; i < _text.size(); ++i)
            {
                char32_t c = _text[i].unicode();
                if (QChar::isHighSurrogate(c) && i + 1 < _text.size() && _text[i + 1].isLowSurrogate())
                {
                    c = QChar::surrogateToUcs4(_text[i], _text[i + 1]);
                    ++i;
                }
                if (!_f(c))
                    return;
            }
        }
    } // namespace languages_detail

    const std::vector<LanguageScript>& languageTable()
    {
        static const std::vector<LanguageScript> table = {
            {"aa", QChar::Script_Latin},
            {"af", QChar::Script_Latin},
            {"ak", QChar::Script_Latin},
            {"ast", QChar::Script_Latin},
            {"ay", QChar::Script_Latin},
            {"az", QChar::Script_Latin},
            {"bi", QChar::Script_Latin},
            {"bs", QChar::Script_Latin},
            {"ca", QChar::Script_Latin},
            {"ceb", QChar::Script_Latin},
            {"ch", QChar::Script_Latin},
            {"chk", QChar::Script_Latin},
            {"cs", QChar::Script_Latin},
            {"cy", QChar::Script_Latin},
            {"da", QChar::Script_Latin},
            {"de", QChar::Script_Latin},
            {"ee", QChar::Script_Latin},
            {"efi", QChar::Script_Latin},
            {"en", QChar::Script_Latin},
            {"es", QChar::Script_Latin},
            {"et", QChar::Script_Latin},
            {"eu", QChar::Script_Latin},
            {"fi", QChar::Script_Latin},
            {"fil", QChar::Script_Latin},
            {"fj", QChar::Script_Latin},
            {"fo", QChar::Script_Latin},
            {"fr", QChar::Script_Latin},
            {"fur", QChar::Script_Latin},
            {"fy", QChar::Script_Latin},
            {"ga", QChar::Script_Latin},
            {"gaa", QChar::Script_Latin},
            {"gd", QChar::Script_Latin},
            {"gil", QChar::Script_Latin},
            {"gl", QChar::Script_Latin},
            {"gn", QChar::Script_Latin},
            {"gsw", QChar::Script_Latin},
            {"ha", QChar::Script_Latin},
            {"haw", QChar::Script_Latin},
            {"hil", QChar::Script_Latin},
            {"ho", QChar::Script_Latin},
            {"hr", QChar::Script_Latin},
            {"ht", QChar::Script_Latin},
            {"hu", QChar::Script_Latin},
            {"id", QChar::Script_Latin},
            {"ig", QChar::Script_Latin},
            {"ilo", QChar::Script_Latin},
            {"is", QChar::Script_Latin},
            {"it", QChar::Script_Latin},
            {"jv", QChar::Script_Latin},
            {"kaj", QChar::Script_Latin},
            {"kam", QChar::Script_Latin},
            {"kha", QChar::Script_Latin},
            {"kl", QChar::Script_Latin},
            {"kos", QChar::Script_Latin},
            {"kpe", QChar::Script_Latin},
            {"la", QChar::Script_Latin},
            {"lb", QChar::Script_Latin},
            {"ln", QChar::Script_Latin},
            {"lt", QChar::Script_Latin},
            {"lv", QChar::Script_Latin},
            {"mg", QChar::Script_Latin},
            {"mh", QChar::Script_Latin},
            {"mi", QChar::Script_Latin},
            {"ms", QChar::Script_Latin},
            {"mt", QChar::Script_Latin},
            {"na", QChar::Script_Latin},
            {"nb", QChar::Script_Latin},
            {"niu", QChar::Script_Latin},
            {"nl", QChar::Script_Latin},
            {"nn", QChar::Script_Latin},
            {"nr", QChar::Script_Latin},
            {"nso", QChar::Script_Latin},
            {"ny", QChar::Script_Latin},
            {"oc", QChar::Script_Latin},
            {"om", QChar::Script_Latin},
            {"pag", QChar::Script_Latin},
            {"pap", QChar::Script_Latin},
            {"pau", QChar::Script_Latin},
            {"pl", QChar::Script_Latin},
            {"pon", QChar::Script_Latin},
            {"pt", QChar::Script_Latin},
            {"qu", QChar::Script_Latin},
            {"rm", QChar::Script_Latin},
            {"rn", QChar::Script_Latin},
            {"ro", QChar::Script_Latin},
            {"rw", QChar::Script_Latin},
            {"sat", QChar::Script_Latin},
            {"se", QChar::Script_Latin},
            {"sg", QChar::Script_Latin},
            {"sid", QChar::Script_Latin},
            {"sk", QChar::Script_Latin},
            {"sl", QChar::Script_Latin},
            {"sm", QChar::Script_Latin},
            {"so", QChar::Script_Latin},
            {"sq", QChar::Script_Latin},
            {"ss", QChar::Script_Latin},
            {"st", QChar::Script_Latin},
            {"su", QChar::Script_Latin},
            {"sv", QChar::Script_Latin},
            {"sw", QChar::Script_Latin},
            {"tet", QChar::Script_Latin},
            {"tk", QChar::Script_Latin},
            {"tkl", QChar::Script_Latin},
            {"tl", QChar::Script_Latin},
            {"tn", QChar::Script_Latin},
            {"to", QChar::Script_Latin},
            {"tpi", QChar::Script_Latin},
            {"tr", QChar::Script_Latin},
            {"trv", QChar::Script_Latin},
            {"ts", QChar::Script_Latin},
            {"tvl", QChar::Script_Latin},
            {"tw", QChar::Script_Latin},
            {"ty", QChar::Script_Latin},
            {"und", QChar::Script_Latin},
            {"ve", QChar::Script_Latin},
            {"vi", QChar::Script_Latin},
            {"war", QChar::Script_Latin},
            {"wo", QChar::Script_Latin},
            {"xh", QChar::Script_Latin},
            {"yap", QChar::Script_Latin},
            {"yo", QChar::Script_Latin},
            {"za", QChar::Script_Latin},
            {"zu", QChar::Script_Latin},
            {"ab", QChar::Script_Cyrillic},
            {"ady", QChar::Script_Cyrillic},
            {"av", QChar::Script_Cyrillic},
            {"ba", QChar::Script_Cyrillic},
            {"be", QChar::Script_Cyrillic},
            {"bg", QChar::Script_Cyrillic},
            {"ce", QChar::Script_Cyrillic},
            {"inh", QChar::Script_Cyrillic},
            {"kbd", QChar::Script_Cyrillic},
            {"kk", QChar::Script_Cyrillic},
            {"krc", QChar::Script_Cyrillic},
            {"kum", QChar::Script_Cyrillic},
            {"ky", QChar::Script_Cyrillic},
            {"lez", QChar::Script_Cyrillic},
            {"mdf", QChar::Script_Cyrillic},
            {"mk", QChar::Script_Cyrillic},
            {"mn", QChar::Script_Cyrillic},
            {"myv", QChar::Script_Cyrillic},
            {"os", QChar::Script_Cyrillic},
            {"ru", QChar::Script_Cyrillic},
            {"sah", QChar::Script_Cyrillic},
            {"sr", QChar::Script_Cyrillic},
            {"tg", QChar::Script_Cyrillic},
            {"tt", QChar::Script_Cyrillic},
            {"tyv", QChar::Script_Cyrillic},
            {"udm", QChar::Script_Cyrillic},
            {"uk", QChar::Script_Cyrillic},
            {"uz", QChar::Script_Cyrillic},
            {"aeb", QChar::Script_Arabic},
            {"ar", QChar::Script_Arabic},
            {"arq", QChar::Script_Arabic},
            {"ary", QChar::Script_Arabic},
            {"arz", QChar::Script_Arabic},
            {"azb", QChar::Script_Arabic},
            {"bal", QChar::Script_Arabic},
            {"bej", QChar::Script_Arabic},
            {"bqi", QChar::Script_Arabic},
            {"brh", QChar::Script_Arabic},
            {"cja", QChar::Script_Arabic},
            {"cjm", QChar::Script_Arabic},
            {"ckb", QChar::Script_Arabic},
            {"dcc", QChar::Script_Arabic},
            {"doi", QChar::Script_Arabic},
            {"dyo", QChar::Script_Arabic},
            {"fa", QChar::Script_Arabic},
            {"gba", QChar::Script_Arabic},
            {"gbz", QChar::Script_Arabic},
            {"gjk", QChar::Script_Arabic},
            {"gju", QChar::Script_Arabic},
            {"glk", QChar::Script_Arabic},
            {"haz", QChar::Script_Arabic},
            {"hnd", QChar::Script_Arabic},
            {"hno", QChar::Script_Arabic},
            {"khw", QChar::Script_Arabic},
            {"ks", QChar::Script_Arabic},
            {"ku", QChar::Script_Arabic},
            {"kvx", QChar::Script_Arabic},
            {"kxp", QChar::Script_Arabic},
            {"lah", QChar::Script_Arabic},
            {"lki", QChar::Script_Arabic},
            {"lrc", QChar::Script_Arabic},
            {"luz", QChar::Script_Arabic},
            {"mfa", QChar::Script_Arabic},
            {"mvy", QChar::Script_Arabic},
            {"mzn", QChar::Script_Arabic},
            {"prd", QChar::Script_Arabic},
            {"prs", QChar::Script_Arabic},
            {"ps", QChar::Script_Arabic},
            {"rmt", QChar::Script_Arabic},
            {"sd", QChar::Script_Arabic},
            {"sdh", QChar::Script_Arabic},
            {"shi", QChar::Script_Arabic},
            {"skr", QChar::Script_Arabic},
            {"sus", QChar::Script_Arabic},
            {"swb", QChar::Script_Arabic},
            {"syr", QChar::Script_Arabic},
            {"ttt", QChar::Script_Arabic},
            {"ug", QChar::Script_Arabic},
            {"ur", QChar::Script_Arabic},
            {"zdj", QChar::Script_Arabic},
            {"hi", QChar::Script_Devanagari},
            {"kok", QChar::Script_Devanagari},
            {"mai", QChar::Script_Devanagari},
            {"mr", QChar::Script_Devanagari},
            {"ne", QChar::Script_Devanagari},
            {"sa", QChar::Script_Devanagari},
            {"am", QChar::Script_Ethiopic},
            {"ti", QChar::Script_Ethiopic},
            {"tig", QChar::Script_Ethiopic},
            {"wal", QChar::Script_Ethiopic},
            {"as", QChar::Script_Bengali},
            {"bn", QChar::Script_Bengali},
            {"bo", QChar::Script_Tibetan},
            {"dz", QChar::Script_Tibetan},
            {"el", QChar::Script_Greek},
            {"hy", QChar::Script_Armenian},
            {"he", QChar::Script_Hebrew},
            {"dv", QChar::Script_Thaana},
            {"pa", QChar::Script_Gurmukhi},
            {"gu", QChar::Script_Gujarati},
            {"or", QChar::Script_Oriya},
            {"ta", QChar::Script_Tamil},
            {"te", QChar::Script_Telugu},
            {"kn", QChar::Script_Kannada},
            {"ml", QChar::Script_Malayalam},
            {"si", QChar::Script_Sinhala},
            {"th", QChar::Script_Thai},
            {"lo", QChar::Script_Lao},
            {"my", QChar::Script_Myanmar},
            {"ka", QChar::Script_Georgian},
            {"ko", QChar::Script_Hangul},
            {"iu", QChar::Script_CanadianAboriginal},
            {"km", QChar::Script_Khmer},
            {"ja", QChar::Script_Katakana},
            {"zh", QChar::Script_Han},
            {"ii", QChar::Script_Yi},
        };
        return table;
    }

    QChar::Script scriptOfLanguage(QStringView _code)
    {
        const auto& byCode = languages_detail::scriptsByCode();
        const auto it = byCode.constFind(languages_detail::cutLanguageCode(_code));
        return it == byCode.cend() ? QChar::Script_Common : it.value();
    }

    QChar::Script scriptOfText(QStringView _text)
    {
        auto script = QChar::Script_Common;
        languages_detail::forEachCodePoint(_text,
                                           [&script](char32_t _c)
                                           {
                                               if (!QChar::isLetter(_c))
                                                   return true;
                                               script = QChar::script(_c);
                                               return false;
                                           });
        return script;
    }

    bool hasMixedScripts(QStringView _text)
    {
        if (_text.isEmpty())
            return true;
        const auto reference = scriptOfText(_text);
        bool mixed = false;
        languages_detail::forEachCodePoint(_text,
                                           [reference, &mixed](char32_t _c)
                                           {
                                               mixed = QChar::script(_c) != reference && !languages_detail::isAcuteAccent(_c);
                                               return !mixed;
                                           });
        return mixed;
    }

    QStringList languagesOf(const QStringList& _uiLanguages)
    {
        QStringList result;
        result.reserve(_uiLanguages.size());
        for (const auto& language : _uiLanguages)
            result.push_back(languages_detail::cutLanguageCode(language));
        result.sort();
        result.removeDuplicates();
        return result;
    }

    QVector<QChar::Script> scriptsOf(const QStringList& _languages)
    {
        QVector<QChar::Script> result;
        const auto& byCode = languages_detail::scriptsByCode();
        for (const auto& code : _languages)
        {
            const auto it = byCode.constFind(code);
            if (it == byCode.cend())
                continue;
            // Japanese and Chinese words are not split by spaces: they give no script to check
            const auto script = it.value();
            if (script == QChar::Script_Common || script == QChar::Script_Katakana || script == QChar::Script_Han)
                continue;
            result.push_back(script);
        }
        if (result.isEmpty())
            return {QChar::Script_Common};
        std::sort(result.begin(), result.end());
        result.erase(std::unique(result.begin(), result.end()), result.end());
        return result;
    }

    QStringList systemLanguages()
    {
        static const QStringList languages = languagesOf(QLocale::system().uiLanguages());
        return languages;
    }

    QVector<QChar::Script> systemScripts()
    {
        static const QVector<QChar::Script> scripts = scriptsOf(systemLanguages());
        return scripts;
    }
} // namespace SpellChecking
