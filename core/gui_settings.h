#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "tools/binary_stream.h"

namespace core
{
    class coll_helper;

    // The GUI's settings, kept by the core as named byte values that only the GUI interprets
    // ("ui2.stg"). Core thread only; the file is written in the background.
    class gui_settings : public std::enable_shared_from_this<gui_settings>
    {
    public:
        // _exported_file: a JSON file imported once when there is no settings file (may be empty).
        gui_settings(std::filesystem::path _settings_file, std::filesystem::path _exported_file);
        // Writes what is still unsaved, so nothing set just before the end is lost.
        virtual ~gui_settings();

        gui_settings(const gui_settings&) = delete;
        gui_settings& operator=(const gui_settings&) = delete;

        // False when the file is missing, unreadable or damaged (entries read before the damage stay)
        // and no export file could be imported.
        bool load();

        // An empty stream removes the name; the store counts as changed in any case.
        virtual void set_value(std::string_view _name, const tools::binary_stream& _data);
        void set_value(std::string_view _name, std::string_view _bytes);
        // False when there is no such name; otherwise _data becomes a copy of the value.
        virtual bool get_value(std::string_view _name, tools::binary_stream& _data) const;
        bool get_value(std::string_view _name, std::string& _bytes) const;
        void erase(std::string_view _name);
        void remove_value(std::string_view _name) { erase(_name); }

        // Forgets the values of a signed-in user: the login page, recents and status values, and every
        // name that begins with _prefix (when not empty). Saves when something went.
        void clear_personal(std::string_view _prefix);
        void clear_personal_values(std::string_view _login) { clear_personal(_login); }

        // Writes the file on the core's background executer when changed (or forced). A failed write
        // leaves the store changed, so a later save tries again.
        void save_if_needed(bool _force = false);
        // Saves every 10 s when changed.
        void start_save_timer();
        void start_save() { start_save_timer(); }
        bool is_changed() const { return changed_; }

        // The file's form: one record per name (in name order), holding a pack of the name (0) and the bytes (1).
        void serialize(tools::binary_stream& _stream) const;
        // "values": [{"name", "value"}], one per non-empty value.
        void serialize_to_collection(coll_helper& _collection) const;
        void serialize(coll_helper& _collection) const { serialize_to_collection(_collection); }

    protected:
        void mark_changed() { changed_ = true; }

    private:
        bool unserialize(tools::binary_stream& _data);
        bool import_exported();

        const std::filesystem::path settings_file_;
        const std::filesystem::path exported_file_;
        std::map<std::string, tools::binary_stream, std::less<>> values_;
        bool changed_ = false;
        int32_t timer_id_ = 0;
    };
} // namespace core
