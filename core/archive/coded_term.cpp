#include "coded_term.h"

#include <QChar>
#include <QLocale>
#include <QString>
#include <QVector>

namespace core::archive
{
    namespace coded_term_detail
    {
        std::string utf8_of(uint32_t _symbol)
        {
            const char32_t symbol = char32_t(_symbol);
            return QString::fromUcs4(&symbol, 1).toUtf8().toStdString();
        }
    } // namespace coded_term_detail

    coded_term make_coded_term(std::string_view _keyword)
    {
        coded_term term;
        const auto lowered = QLocale().toLower(QString::fromUtf8(_keyword.data(), int(_keyword.size())));
        term.text = lowered.toUtf8().toStdString();
        for (const auto symbol : lowered.toUcs4())
            term.symbols.push_back(symbol);

        term.prefix.assign(term.symbols.size(), 0);
        for (size_t i = 1, k = 0; i < term.symbols.size(); ++i)
        {
            while (k > 0 && term.symbols[i] != term.symbols[k])
                k = size_t(term.prefix[k - 1]);
            if (term.symbols[i] == term.symbols[k])
                ++k;
            term.prefix[i] = int32_t(k);
        }
        return term;
    }

    search_pattern make_search_pattern(const coded_term& _term)
    {
        std::vector<std::pair<std::string, std::string>> characters;
        characters.reserve(_term.symbols.size());
        for (const auto symbol : _term.symbols)
            characters.emplace_back(coded_term_detail::utf8_of(symbol), coded_term_detail::utf8_of(QChar::toUpper(symbol)));
        return search_pattern::make(characters);
    }
} // namespace core::archive
