#include "gui/utils/text_utils.h"

#include <map>

#include <QProcess>
#include <QRegularExpression>

#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/types/fstring.h"

namespace text_utils_detail
{
    constexpr int maxTransliterated = 50;

    const std::map<QChar, QStringList>& transliterationTable()
    {
        static const std::map<QChar, QStringList> table = []
        {
            const std::pair<const char16_t*, QStringList> entries[] = {
                {u"А", {"a"}},
                {u"Б", {"b"}},
                {u"В", {"v", "w"}},
                {u"Г", {"g"}},
                {u"Д", {"d"}},
                {u"Е", {"e", "ye"}},
                {u"Ё", {"yo", "io", "jo", "e"}},
                {u"Ж", {"j", "z", "zh", "g"}},
                {u"З", {"z", "s"}},
                {u"И", {"i", "y"}},
                {u"Й", {"i", "y"}},
                {u"К", {"k", "ck", "c"}},
                {u"Л", {"l"}},
                {u"М", {"m"}},
                {u"Н", {"n"}},
                {u"О", {"o"}},
                {u"П", {"p"}},
                {u"Р", {"r"}},
                {u"С", {"s", "c"}},
                {u"Т", {"t"}},
                {u"У", {"u", "y"}},
                {u"Ф", {"f", "ph"}},
                {u"Х", {"h", "kh"}},
                {u"Ц", {"c", "ts"}},
                {u"Ч", {"ch"}},
                {u"Ш", {"sh", "sch"}},
                {u"Щ", {"sch", "shch"}},
                {u"Ъ", {"'", "i", "j", "y"}},
                {u"Ы", {"i", "y"}},
                {u"Ь", {"i", "j", "y", ""}},
                {u"Э", {"e"}},
                {u"Ю", {"u", "ju", "yu"}},
                {u"Я", {"ia", "ja", "ya"}},
                {u"A", {"А"}},
                {u"B", {"Б"}},
                {u"C", {"Ц", "К", "С"}},
                {u"D", {"Д"}},
                {u"E", {"Е", "Э", "Ё"}},
                {u"F", {"Ф"}},
                {u"G", {"Г", "ДЖ"}},
                {u"H", {"Х"}},
                {u"I", {"И", "Ы", "Ь", "Ъ", "Й"}},
                {u"J", {"Ж", "Ъ", "Ь", "ДЖ"}},
                {u"K", {"К"}},
                {u"L", {"Л"}},
                {u"M", {"М"}},
                {u"N", {"Н"}},
                {u"O", {"О"}},
                {u"P", {"П"}},
                {u"Q", {"К"}},
                {u"R", {"Р"}},
                {u"S", {"С"}},
                {u"T", {"Т"}},
                {u"U", {"У", "Ю"}},
                {u"V", {"В"}},
                {u"W", {"В"}},
                {u"X", {"КС", "ИКС"}},
                {u"Y", {"Й", "У", "Ы", "И", "Ъ", "Ь"}},
                {u"Z", {"З", "Ж"}},
                {u" ", {" "}},
                {u"'", {"Ь", "Ъ"}},
            };
            std::map<QChar, QStringList> result;
            for (const auto& [key, strings] : entries)
                result.emplace(QChar(key[0]), strings);
            return result;
        }();
        return table;
    }
} // namespace text_utils_detail

namespace Utils
{
    std::string chatTypeByAimId(const QString& _aimId)
    {
        const auto model = Logic::GetContactListModel();
        if (model->isChannel(_aimId))
            return "channel";
        if (model->isChat(_aimId))
            return "group";
        if (model->isThread(_aimId))
            return "thread";
        return "chat";
    }

    std::string statisticsCountBucket(unsigned _count)
    {
        if (_count <= 3)
            return std::to_string(_count);
        if (_count <= 5)
            return "4-5";
        if (_count <= 9)
            return "6-9";
        return "10+";
    }

    void sendGalleryMediaActionStat(const std::optional<std::string>& _category, const QString& _aimId)
    {
        if (!_category || _category->empty())
            return;
        if (auto dispatcher = Ui::getDispatcher())
            dispatcher->sendStatsEvent(56001, {{"category", *_category}, {"chat_type", chatTypeByAimId(_aimId)}});
    }

    Data::FString parseMarkdownLinks(const QString& _text)
    {
        static const QRegularExpression pattern(QStringLiteral(R"(\[(?<attr>.*?)\]\((?<link>\s*?\S*?\s*?)\))"));
        Data::FString result;
        int position = 0;
        auto it = pattern.globalMatch(_text);
        while (it.hasNext())
        {
            const auto match = it.next();
            result += Data::FString(_text.mid(position, match.capturedStart() - position));
            const auto title = match.captured(QStringLiteral("attr"));
            const auto link = match.captured(QStringLiteral("link"));
            position = match.capturedStart() + title.size() + link.size() + 4;
            const auto simplified = title.simplified();
            if (!simplified.isEmpty())
                result += Data::FString(simplified, core::data::format_type::link, link.toStdString());
        }
        result += Data::FString(_text.mid(position));
        return result;
    }

    QString stripMarkdownLinks(const QString& _text)
    {
        return parseMarkdownLinks(_text).string();
    }

    void stripMarkdownLinksInPlace(QString& _text)
    {
        _text = stripMarkdownLinks(_text);
    }

    QString trimmedWithBounds(const QString& _text, int* _start, int* _end)
    {
        int first = 0;
        while (first < _text.size() && _text.at(first).isSpace())
            ++first;
        int last = _text.size();
        if (first == _text.size())
            first = last;
        else
            while (last > first && _text.at(last - 1).isSpace())
                --last;
        if (_start)
            *_start = first;
        if (_end)
            *_end = last;
        return _text.mid(first, last - first);
    }

    void startDetachedQuoted(const QString& _program, const QStringList& _arguments)
    {
        QProcess::startDetached(_program, _arguments);
    }

    std::vector<QStringList> transliterationAlternatives(const QString& _text)
    {
        const auto& table = text_utils_detail::transliterationTable();
        std::vector<QStringList> result;
        const auto count = std::min<int>(_text.size(), text_utils_detail::maxTransliterated);
        result.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
        {
            const auto it = table.find(_text.at(i).toUpper());
            if (it == table.end())
                return {};
            result.push_back(it->second);
        }
        return result;
    }
} // namespace Utils
