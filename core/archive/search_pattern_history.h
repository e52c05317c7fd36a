#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

namespace core
{
    class async_executer;
}

namespace core::search
{
    // The patterns searched in one chat, newest first.
    struct contact_patterns
    {
        // differs from the file
        bool changed_ = false;
        std::filesystem::path file_path_;
        std::vector<std::string> patterns_;
    };

    struct get_patterns_handler
    {
        std::function<void(const std::vector<std::string>&)> on_result = [](const std::vector<std::string>&) {};
    };

    // The last ten search patterns of each chat, kept in "hst" files below the account's search folder.
    // Every operation runs on the executer passed in (one worker), so the store needs no lock; its
    // tasks hold it weakly and do nothing once it is gone.
    class search_pattern_history : public std::enable_shared_from_this<search_pattern_history>
    {
    public:
        static constexpr size_t max_patterns = 10;

        explicit search_pattern_history(std::filesystem::path _root);

        void add_pattern(const std::string& _pattern, const std::string& _contact, const std::shared_ptr<async_executer>& _executer);
        void remove_pattern(const std::string& _pattern, const std::string& _contact, const std::shared_ptr<async_executer>& _executer);
        // on_result runs on the core thread with the chat's list, unless the store is gone by then.
        std::shared_ptr<get_patterns_handler> get_patterns(const std::string& _contact, const std::shared_ptr<async_executer>& _executer);
        // Forgets the chat's list after saving it when it changed; a list that cannot be saved stays.
        void free_dialog(const std::string& _contact, const std::shared_ptr<async_executer>& _executer);
        // Writes every changed list; a failed write is tried again by the next call.
        void save_all(const std::shared_ptr<async_executer>& _executer);

        // The file of a chat's patterns.
        std::filesystem::path file_path_for(const std::string& _contact) const;

        // The patterns of an "hst" file: one a line, CR dropped, trimmed, empty lines skipped, at most 10.
        static std::vector<std::string> parse_patterns(std::string_view _bytes);
        // An empty list when the file is missing or cannot be read.
        static std::vector<std::string> load_patterns(const std::filesystem::path& _file);
        // Replaces the file whole; an empty list removes it.
        static bool save_patterns(const std::filesystem::path& _file, const std::vector<std::string>& _patterns);

        // The store writes its own files through save_all and has no JSON form; these keep it usable
        // wherever the session handles its caches alike.
        bool is_changed() const { return false; }
        void set_changed(bool) {}
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        int32_t unserialize(const rapidjson::Value& _node);

    private:
        contact_patterns& get_contact_patterns(const std::string& _contact);
        void save_all_now();

        std::map<std::string, contact_patterns> patterns_by_contact_;
        std::filesystem::path root_;
    };
} // namespace core::search
