#include "core/archive/search_pattern_history.h"

#include <algorithm>
#include <system_error>

#include <QLocale>
#include <QString>

#include "core/archive/storage.h"
#include "core/async_task.h"
#include "core/tools/binary_stream.h"
#include "core/tools/path_escape.h"

namespace core::search
{
    namespace search_pattern_history_detail
    {
        std::string lower(const std::string& _text)
        {
            return QLocale().toLower(QString::fromUtf8(_text.data(), int(_text.size()))).toUtf8().toStdString();
        }

        void remove_equal(std::vector<std::string>& _patterns, const std::string& _pattern)
        {
            const auto key = lower(_pattern);
            _patterns.erase(std::remove_if(_patterns.begin(), _patterns.end(), [&key](const std::string& _p) { return lower(_p) == key; }),
                            _patterns.end());
        }

        // One line of the file holds one pattern: a line break inside becomes a space.
        std::string one_line(const std::string& _pattern)
        {
            auto text = QString::fromUtf8(_pattern.data(), int(_pattern.size()));
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            text.replace(QLatin1Char('\r'), QLatin1Char(' '));
            return text.trimmed().toUtf8().toStdString();
        }
    } // namespace search_pattern_history_detail

    using namespace search_pattern_history_detail;

    std::vector<std::string> search_pattern_history::parse_patterns(std::string_view _bytes)
    {
        std::vector<std::string> patterns;
        size_t start = 0;
        while (start <= _bytes.size())
        {
            auto end = _bytes.find('\n', start);
            if (end == std::string_view::npos)
                end = _bytes.size();
            std::string line;
            line.reserve(end - start);
            for (const auto c : _bytes.substr(start, end - start))
            {
                if (c != '\r')
                    line += c;
            }
            const auto trimmed = QString::fromUtf8(line.data(), int(line.size())).trimmed();
            if (!trimmed.isEmpty())
                patterns.push_back(trimmed.toUtf8().toStdString());
            start = end + 1;
        }
        if (patterns.size() > max_patterns)
            patterns.resize(max_patterns);
        return patterns;
    }

    std::vector<std::string> search_pattern_history::load_patterns(const std::filesystem::path& _file)
    {
        tools::binary_stream data;
        if (!archive::storage::load_from_file(_file, data, archive::encryption_mode::master_key_if_enabled, {}))
            return {};
        return parse_patterns(data.read_available());
    }

    bool search_pattern_history::save_patterns(const std::filesystem::path& _file, const std::vector<std::string>& _patterns)
    {
        if (_patterns.empty())
        {
            // an empty file cannot be written; without a file the list reads back empty all the same
            std::error_code ec;
            std::filesystem::remove(_file, ec);
            return !ec;
        }
        std::string text;
        for (const auto& p : _patterns)
        {
            if (!text.empty())
                text += '\n';
            text += p;
        }
        tools::binary_stream data;
        data.write(text.data(), text.size());
        return archive::storage::save_to_file(_file, data, archive::encryption_mode::master_key_if_enabled, {});
    }

    search_pattern_history::search_pattern_history(std::filesystem::path _root) : root_(std::move(_root)) {}

    std::filesystem::path search_pattern_history::file_path_for(const std::string& _contact) const
    {
        auto folder = _contact;
        std::replace(folder.begin(), folder.end(), '|', '_');
        // the id comes from outside: it must stay one folder below the root
        return root_ / tools::escape_path_component(folder) / "hst";
    }

    contact_patterns& search_pattern_history::get_contact_patterns(const std::string& _contact)
    {
        auto it = patterns_by_contact_.find(_contact);
        if (it == patterns_by_contact_.end())
        {
            contact_patterns patterns;
            patterns.file_path_ = file_path_for(_contact);
            patterns.patterns_ = load_patterns(patterns.file_path_);
            it = patterns_by_contact_.emplace(_contact, std::move(patterns)).first;
        }
        return it->second;
    }

    void search_pattern_history::add_pattern(const std::string& _pattern, const std::string& _contact,
                                             const std::shared_ptr<async_executer>& _executer)
    {
        _executer->run_async_function(
            [weak = weak_from_this(), pattern = one_line(_pattern), _contact]()
            {
                const auto self = weak.lock();
                if (!self)
                    return 0;
                auto& entry = self->get_contact_patterns(_contact);
                if (pattern.empty())
                    return 0;
                remove_equal(entry.patterns_, pattern);
                entry.patterns_.insert(entry.patterns_.begin(), pattern);
                if (entry.patterns_.size() > max_patterns)
                    entry.patterns_.resize(max_patterns);
                entry.changed_ = true;
                return 0;
            });
    }

    void search_pattern_history::remove_pattern(const std::string& _pattern, const std::string& _contact,
                                                const std::shared_ptr<async_executer>& _executer)
    {
        _executer->run_async_function(
            [weak = weak_from_this(), _pattern, _contact]()
            {
                const auto self = weak.lock();
                if (!self)
                    return 0;
                auto& entry = self->get_contact_patterns(_contact);
                if (entry.patterns_.empty())
                    return 0;
                const auto before = entry.patterns_.size();
                remove_equal(entry.patterns_, _pattern);
                if (entry.patterns_.size() != before)
                    entry.changed_ = true;
                return 0;
            });
    }

    std::shared_ptr<get_patterns_handler> search_pattern_history::get_patterns(const std::string& _contact,
                                                                               const std::shared_ptr<async_executer>& _executer)
    {
        auto handler = std::make_shared<get_patterns_handler>();
        auto result = std::make_shared<std::vector<std::string>>();
        std::weak_ptr<search_pattern_history> weak = weak_from_this();
        _executer
            ->run_async_function(
                [weak, _contact, result]()
                {
                    const auto self = weak.lock();
                    if (!self)
                        return -1;
                    *result = self->get_contact_patterns(_contact).patterns_;
                    return 0;
                })
            ->on_result = [weak, handler, result](int32_t _error)
        {
            if (_error == 0 && !weak.expired())
                handler->on_result(*result);
        };
        return handler;
    }

    void search_pattern_history::free_dialog(const std::string& _contact, const std::shared_ptr<async_executer>& _executer)
    {
        _executer->run_async_function(
            [weak = weak_from_this(), _contact]()
            {
                const auto self = weak.lock();
                if (!self)
                    return 0;
                const auto it = self->patterns_by_contact_.find(_contact);
                if (it == self->patterns_by_contact_.end())
                    return 0;
                // what the user searched since the last save must not be lost with the list
                if (it->second.changed_ && !save_patterns(it->second.file_path_, it->second.patterns_))
                    return 0;
                self->patterns_by_contact_.erase(it);
                return 0;
            });
    }

    void search_pattern_history::save_all(const std::shared_ptr<async_executer>& _executer)
    {
        _executer->run_async_function(
            [self = shared_from_this()]()
            {
                self->save_all_now();
                return 0;
            });
    }

    void search_pattern_history::save_all_now()
    {
        for (auto& [contact, entry] : patterns_by_contact_)
        {
            if (entry.changed_ && save_patterns(entry.file_path_, entry.patterns_))
                entry.changed_ = false;
        }
    }

    void search_pattern_history::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        if (!_node.IsObject())
            _node.SetObject();
    }

    int32_t search_pattern_history::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }
} // namespace core::search
