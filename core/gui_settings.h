#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace core
{
    class coll_helper;

    namespace tools
    {
        class binary_stream;
    }

    // The GUI's settings, kept by the core as named byte values in a TLV file. Core thread only; the
    // file is written in the background.
    class gui_settings : public std::enable_shared_from_this<gui_settings>
    {
    public:
        gui_settings(std::filesystem::path _file, std::filesystem::path _export_file);
        // Writes what is still unsaved, so nothing set just before the end is lost.
        virtual ~gui_settings();

        gui_settings(const gui_settings&) = delete;
        gui_settings& operator=(const gui_settings&) = delete;

        // False when the file is missing or unreadable.
        bool load();

        bool get_value(std::string_view _name, std::string& _value) const;
        // An empty stream removes the name; the store counts as changed in any case.
        void set_value(std::string_view _name, const tools::binary_stream& _data);
        void set_value(std::string_view _name, std::string_view _bytes);
        void remove_value(std::string_view _name);

        // Writes the file on the dispatcher's background pool when changed (or forced). A failed
        // write leaves the store changed, so a later save tries again.
        void save_if_needed(bool _force = false);
        // Saves every 10 s when changed.
        void start_save();
        bool is_changed() const { return changed_; }

        // "values": [{"name", "value"}], one per non-empty value.
        void serialize(coll_helper& _collection) const;

        // Forgets the values of a signed-in user: the login page and recents keys and the login's own keys.
        void clear_personal_values(std::string_view _login);

    protected:
        void mark_changed() { changed_ = true; }

    private:
        std::string serialize_file() const;

        const std::filesystem::path file_;
        const std::filesystem::path export_file_;
        std::map<std::string, std::string, std::less<>> values_;
        bool changed_ = false;
        int32_t timer_id_ = 0;
    };
} // namespace core
