#include "zstd_helper.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <QtGlobal>
#include <zstd.h>

#include "connections/im_container.h"
#include "core.h"
#include "features.h"
#include "tools/zstd_context.h"
#include "zdicts/builtin_dicts.h"

namespace core
{
    namespace
    {
        constexpr std::string_view request_family = "im-zstd-dict-desktop-request";
        constexpr std::string_view response_family = "im-zstd-dict-desktop-response";
        constexpr std::string_view dict_suffix = ".zdict";
        constexpr int32_t download_priority = 200;
        constexpr std::string_view download_request_name = "zdictsDownload";

        bool contains(std::string_view _text, std::string_view _part)
        {
            return _text.find(_part) != std::string_view::npos;
        }

        bool starts_with_ignoring_case(std::string_view _text, std::string_view _prefix)
        {
            if (_text.size() < _prefix.size())
                return false;
            for (size_t i = 0; i < _prefix.size(); ++i)
            {
                auto c = _text[i];
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
                if (c != _prefix[i])
                    return false;
            }
            return true;
        }

        std::string file_name_of_url(std::string_view _url)
        {
            const auto slash = _url.rfind('/');
            return std::string(slash == std::string_view::npos ? _url : _url.substr(slash + 1));
        }

        // What reaches the log of a name from outside: printable ASCII only.
        std::string printable(std::string_view _text)
        {
            std::string out;
            out.reserve(_text.size());
            for (const char c : _text)
                out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
            return out;
        }

        zstd_helper::dict_info builtin_dict(std::string_view _name, const unsigned char* _data, size_t _size)
        {
            zstd_helper::dict_info info;
            info.source = zstd_helper::builtin;
            info.path = std::string(_name);
            info.data = _data;
            info.size = uint32_t(_size);
            info.name = std::string(_name);
            info.date_key = zstd_helper::get_date_key(_name);
            return info;
        }

        zstd_helper::dict_info file_dict(const std::filesystem::path& _path)
        {
            zstd_helper::dict_info info;
            info.source = zstd_helper::file;
            info.path = _path.u8string();
            info.name = _path.filename().u8string();
            info.date_key = zstd_helper::get_date_key(info.name);
            return info;
        }

        void sort_by_date_key(std::vector<zstd_helper::dict_info>& _list)
        {
            std::stable_sort(_list.begin(), _list.end(),
                             [](const zstd_helper::dict_info& _a, const zstd_helper::dict_info& _b) { return _a.date_key < _b.date_key; });
        }

        bool has_name(const std::vector<zstd_helper::dict_info>& _list, std::string_view _name)
        {
            return std::any_of(_list.begin(), _list.end(), [_name](const zstd_helper::dict_info& _d) { return _d.name == _name; });
        }

        // A download that answered with something else (an error page, a cut file) must not become
        // the current dictionary: every compressed request would fail with it.
        bool is_loadable_dictionary(const std::string& _path)
        {
            std::ifstream in(std::filesystem::u8path(_path), std::ios::binary);
            if (!in)
                return false;
            const std::vector<char> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (in.bad() || ZSTD_getDictID_fromDict(content.data(), content.size()) == 0)
                return false;
            ZSTD_DDict* ddict = ZSTD_createDDict(content.data(), content.size());
            const bool ok = ddict != nullptr;
            ZSTD_freeDDict(ddict);
            return ok;
        }
    } // namespace

    void zstd_helper::spin_lock::lock() noexcept
    {
        while (flag_.exchange(1, std::memory_order_acquire) != 0)
            std::this_thread::yield();
    }

    void zstd_helper::spin_lock::unlock() noexcept
    {
        flag_.store(0, std::memory_order_release);
    }

    zstd_helper::zstd_helper(std::filesystem::path _folder) : folder_(std::move(_folder))
    {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (ec)
            qWarning("zstd_helper: cannot create %s: %s", folder_.u8string().c_str(), ec.message().c_str());
        scan();
    }

    zstd_helper::~zstd_helper()
    {
        const auto id = timer_id_.load();
        if (id != 0 && g_core)
            g_core->stop_timer(id);
    }

    std::string zstd_helper::get_last_request_dict() const
    {
        const auto list = request_list();
        return list && !list->empty() ? list->back().name : std::string();
    }

    std::string zstd_helper::get_last_response_dict() const
    {
        const auto list = response_list();
        return list && !list->empty() ? list->back().name : std::string();
    }

    int32_t zstd_helper::compress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size,
                                  std::string_view _dict_name, int _level)
    {
        _out_size = 0;
        const auto dict = find_dictionary(_dict_name);
        if (!dict)
            return tools::zstd_status::unknown_dictionary;
        if (_level < 0)
            _level = features::zstd_compression_level();

        if (dict->source == builtin)
            return tools::zstd_compress_with_dict_data(_src, _size, _dst, _capacity, &_out_size, dict->name, dict->data, dict->size,
                                                       _level);
        return tools::zstd_compress(_src, _size, _dst, _capacity, &_out_size, dict->path, _level);
    }

    int32_t zstd_helper::decompress(const char* _src, size_t _size, char* _dst, size_t _capacity, uint32_t& _out_size,
                                    std::string_view _dict_name)
    {
        _out_size = 0;
        if (_dict_name.empty())
            return tools::zstd_decompress(_src, _size, _dst, _capacity, &_out_size, {});

        const auto dict = find_dictionary(_dict_name);
        if (!dict)
            return tools::zstd_status::unknown_dictionary;
        if (dict->source == builtin)
            return tools::zstd_decompress_with_dict_data(_src, _size, _dst, _capacity, &_out_size, dict->name, dict->data, dict->size);
        return tools::zstd_decompress(_src, _size, _dst, _capacity, &_out_size, dict->path);
    }

    void zstd_helper::on_dictionary_failure(std::string_view _dict_name)
    {
        uint8_t expected = 0;
        if (!reinit_pending_.compare_exchange_strong(expected, 1))
            return;

        if (!_dict_name.empty())
            log("failure " + std::string(_dict_name) + "\r\n" + get_dicts_text());

        if (!g_core)
        {
            reinit_pending_ = 0;
            return;
        }
        g_core->run_in_core_thread(
            [weak = weak_from_this()]()
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                self->scan();
                self->reinit_pending_ = 0;
                log("reinitialization of dictionaries\r\n" + self->get_dicts_text());
            });
    }

    void zstd_helper::start_auto_update(std::weak_ptr<im_container> _im_container)
    {
        start_auto_update(std::move(_im_container), update_intervals{});
    }

    void zstd_helper::start_auto_update(std::weak_ptr<im_container> _im_container, update_intervals _intervals)
    {
        if (timer_id_ != 0 || !g_core)
            return;

        im_container_ = std::move(_im_container);

        const auto period_ms = _intervals.period_ms;
        timer_id_ = g_core->add_timer(
            [weak = weak_from_this(), period_ms]()
            {
                const auto self = weak.lock();
                if (!self || !g_core)
                    return;
                g_core->stop_timer(self->timer_id_);
                self->check_for_downloads();
                self->timer_id_ = g_core->add_timer(
                    [weak]()
                    {
                        if (const auto s = weak.lock())
                            s->check_for_downloads();
                    },
                    period_ms);
            },
            _intervals.first_ms);

        log("start auto-update dictionaries\r\n" + get_dicts_text());
    }

    void zstd_helper::reinit_dictionaries()
    {
        scan();
    }

    std::string zstd_helper::get_dicts_text() const
    {
        std::string text = "dicts: ";
        for (const auto& list : {request_list(), response_list()})
        {
            if (!list)
                continue;
            for (const auto& dict : *list)
            {
                if (dict.source == builtin)
                    text += '*';
                text += dict.name;
                text += "; ";
            }
        }
        return text;
    }

    bool zstd_helper::is_request_dict(std::string_view _name)
    {
        return contains(_name, request_family);
    }

    bool zstd_helper::is_response_dict(std::string_view _name)
    {
        return !is_request_dict(_name) && contains(_name, response_family);
    }

    std::string zstd_helper::get_date_key(std::string_view _name)
    {
        const auto dash = _name.rfind('-');
        const auto dot = _name.rfind('.');
        if (dash == std::string_view::npos || dot == std::string_view::npos || dash > dot)
            return {};
        std::string tag(_name.substr(dash + 1, dot - dash - 1));
        if (tag.size() <= 5)
            return {};
        // day, month, year -> year, month, day
        std::swap(tag[0], tag[4]);
        std::swap(tag[1], tag[5]);
        return tag;
    }

    bool zstd_helper::is_downloadable(std::string_view _url, std::string_view _file_name)
    {
        constexpr std::string_view scheme = "https://";
        if (!starts_with_ignoring_case(_url, scheme))
            return false;
        // a host, then a path that ends in the file name
        const auto rest = _url.substr(scheme.size());
        const auto first_slash = rest.find('/');
        if (first_slash == 0 || first_slash == std::string_view::npos)
            return false;

        constexpr std::string_view prefix = "im-zstd-dict-desktop-";
        if (_file_name.substr(0, prefix.size()) != prefix)
            return false;
        auto tail = _file_name.substr(prefix.size());
        if (tail.substr(0, 8) == "request-")
            tail.remove_prefix(8);
        else if (tail.substr(0, 9) == "response-")
            tail.remove_prefix(9);
        else
            return false;
        if (tail.size() != 6 + dict_suffix.size() || tail.substr(6) != dict_suffix)
            return false;
        return std::all_of(tail.begin(), tail.begin() + 6, [](char _c) { return _c >= '0' && _c <= '9'; });
    }

    void zstd_helper::scan()
    {
        auto requests = std::make_shared<dict_list>();
        auto responses = std::make_shared<dict_list>();
        requests->push_back(
            builtin_dict(zdicts::builtin_request_dict_name, builtin_request_dict_data(), zdicts::builtin_request_dict_bytes));
        responses->push_back(
            builtin_dict(zdicts::builtin_response_dict_name, builtin_response_dict_data(), zdicts::builtin_response_dict_bytes));

        std::error_code ec;
        std::filesystem::directory_iterator it(std::filesystem::absolute(folder_, ec), ec);
        // a listing that fails on the way keeps what it found so far
        for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        {
            std::error_code type_ec;
            if (!it->is_regular_file(type_ec))
                continue;
            const auto name = it->path().filename().u8string();
            const auto dot = name.rfind('.');
            if (dot == std::string::npos || std::string_view(name).substr(dot) != dict_suffix)
                continue;

            auto info = file_dict(it->path());
            dict_list* list = is_request_dict(info.name) ? requests.get() : is_response_dict(info.name) ? responses.get() : nullptr;
            if (list && !has_name(*list, info.name))
                list->push_back(std::move(info));
        }

        sort_by_date_key(*requests);
        sort_by_date_key(*responses);
        {
            std::lock_guard<spin_lock> lock(request_lock_);
            request_dicts_ = std::move(requests);
        }
        {
            std::lock_guard<spin_lock> lock(response_lock_);
            response_dicts_ = std::move(responses);
        }
    }

    void zstd_helper::check_for_downloads()
    {
        const auto container = im_container_.lock();
        if (!container)
            return;

        for (const auto& url : {features::zstd_request_dict_url(), features::zstd_response_dict_url()})
        {
            const auto file_name = file_name_of_url(url);
            if (find_dictionary(file_name))
                continue;
            // the name becomes a file in our folder and a header value
            if (!is_downloadable(url, file_name))
            {
                log("refused dictionary download " + printable(file_name) + ": not https or not a dictionary name");
                continue;
            }

            const auto path = (folder_ / std::filesystem::u8path(file_name)).u8string();
            container->download_file(download_priority, url, path, download_request_name, true,
                                     [weak = weak_from_this(), file_name, path](bool _success)
                                     {
                                         if (const auto self = weak.lock())
                                             self->on_downloaded(_success, file_name, path);
                                     });
        }
    }

    void zstd_helper::on_downloaded(bool _success, const std::string& _file_name, const std::string& _path)
    {
        if (_success && !is_loadable_dictionary(_path))
        {
            log("downloaded " + _file_name + " is no zstd dictionary");
            std::error_code ec;
            std::filesystem::remove(std::filesystem::u8path(_path), ec);
            _success = false;
        }
        if (!_success)
        {
            log("failed to download " + _file_name);
            return;
        }
        add_dictionary(file_dict(std::filesystem::u8path(_path)));
        log("downloaded " + _file_name + "\r\n" + get_dicts_text());
    }

    bool zstd_helper::add_dictionary(dict_info _info)
    {
        const bool request = is_request_dict(_info.name);
        if (!request && !is_response_dict(_info.name))
            return false;

        auto& lock = request ? request_lock_ : response_lock_;
        auto& current = request ? request_dicts_ : response_dicts_;

        // held for the copy too, so that two additions at once cannot lose one
        std::lock_guard<spin_lock> guard(lock);
        if (current && has_name(*current, _info.name))
            return false;
        auto updated = current ? std::make_shared<dict_list>(*current) : std::make_shared<dict_list>();
        updated->push_back(std::move(_info));
        sort_by_date_key(*updated);
        current = std::move(updated);
        return true;
    }

    std::optional<zstd_helper::dict_info> zstd_helper::find_dictionary(std::string_view _name) const
    {
        dict_list_ptr list;
        if (is_request_dict(_name))
            list = request_list();
        else if (is_response_dict(_name))
            list = response_list();
        if (!list)
            return std::nullopt;

        const auto it = std::find_if(list->begin(), list->end(), [_name](const dict_info& _d) { return _d.name == _name; });
        if (it == list->end())
            return std::nullopt;
        return *it;
    }

    zstd_helper::dict_list_ptr zstd_helper::request_list() const
    {
        std::lock_guard<spin_lock> lock(request_lock_);
        return request_dicts_;
    }

    zstd_helper::dict_list_ptr zstd_helper::response_list() const
    {
        std::lock_guard<spin_lock> lock(response_lock_);
        return response_dicts_;
    }

    void zstd_helper::log(const std::string& _text)
    {
        if (g_core)
            qInfo("zstd_helper: %s", _text.c_str());
    }
} // namespace core
