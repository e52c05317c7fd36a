#include "proxy_settings.h"

#include <utility>

#include "coll_helper.h"
#include "common.shared/url/url_parts.h"
#include "tools/binary_stream.h"
#include "tools/tlv.h"
#include "tools/tlvpack.h"

namespace core
{
    namespace
    {
        // Fields of the stored form's inner pack.
        enum stored_field : uint32_t
        {
            field_proxy_type = 1,
            field_server = 2,
            field_port = 3,
            field_username = 4,
            field_password = 5,
            field_need_auth = 6,
            field_auth_type = 7,
            field_use_system_proxy = 8,
        };

        const std::pair<std::string_view, proxy_type> type_table[] = {
            {"auto", proxy_type::auto_proxy},
            {"http", proxy_type::http},
            {"socks4", proxy_type::socks4},
            {"socks5", proxy_type::socks5},
        };

        const std::pair<std::string_view, proxy_auth> auth_table[] = {
            {"basic", proxy_auth::basic},
            {"digest", proxy_auth::digest},
            {"negotiate", proxy_auth::negotiate},
            {"ntlm", proxy_auth::ntlm},
        };

        // Leading spaces dropped, cut at the first space that remains.
        std::string_view first_word(std::string_view _entry)
        {
            const auto start = _entry.find_first_not_of(' ');
            if (start == std::string_view::npos)
                return {};
            _entry.remove_prefix(start);
            return _entry.substr(0, _entry.find(' '));
        }

        template <class F> void for_each_entry(std::string_view _list, char _separator, F&& _f)
        {
            while (true)
            {
                const auto end = _list.find(_separator);
                _f(_list.substr(0, end));
                if (end == std::string_view::npos)
                    break;
                _list.remove_prefix(end + 1);
            }
        }

        bool starts_with(std::string_view _text, std::string_view _prefix)
        {
            return _text.substr(0, _prefix.size()) == _prefix;
        }

        bool ends_with(std::string_view _text, std::string_view _suffix)
        {
            return _text.size() >= _suffix.size() && _text.substr(_text.size() - _suffix.size()) == _suffix;
        }

        // A host written as an IPv4 address: nothing but digits and dots, four parts.
        bool is_ipv4_literal(std::string_view _host)
        {
            return !_host.empty() && _host.find_first_not_of("0123456789.") == std::string_view::npos &&
                   proxy_detail::scan_dotted_address(_host, true);
        }

        template <class T> bool contains(const std::vector<T>& _list, std::string_view _value)
        {
            for (const auto& entry : _list)
            {
                if (entry == _value)
                    return true;
            }
            return false;
        }

        bool has_prefix_in(const std::vector<std::string>& _prefixes, std::string_view _value)
        {
            for (const auto& prefix : _prefixes)
            {
                if (!prefix.empty() && starts_with(_value, prefix))
                    return true;
            }
            return false;
        }
    } // namespace

    std::optional<proxy_type> proxy_type_from_text(std::string_view _text)
    {
        for (const auto& [text, value] : type_table)
        {
            if (text == _text)
                return value;
        }
        return std::nullopt;
    }

    std::optional<proxy_auth> proxy_auth_from_text(std::string_view _text)
    {
        for (const auto& [text, value] : auth_table)
        {
            if (text == _text)
                return value;
        }
        return std::nullopt;
    }

    namespace proxy_detail
    {
        bool scan_dotted_address(std::string_view _text, bool _full)
        {
            int parts = 1;
            int digits = 0;
            int value = 0;
            for (const char c : _text)
            {
                if (parts > 4)
                    return false;
                if (c >= '0' && c <= '9')
                {
                    if ((digits > 0 && value == 0) || digits >= 4)
                        return false;
                    value = value * 10 + (c - '0');
                    ++digits;
                }
                else if (c == '.')
                {
                    if (value > 255)
                        return false;
                    ++parts;
                    digits = 0;
                    value = 0;
                }
                else
                {
                    break;
                }
            }
            if (value > 255)
                return false;
            return !_full || parts == 4;
        }
    } // namespace proxy_detail

    bool proxy_settings::need_use_proxy(std::string_view _url, std::string_view _pinned_address) const
    {
        if (!use_proxy)
            return false;

        const std::string_view host = common::url::split_url(_url).host;
        if (contains(bypass_domains, host))
            return false;
        if (!_pinned_address.empty() &&
            (contains(bypass_addresses, _pinned_address) || has_prefix_in(bypass_address_prefixes, _pinned_address)))
            return false;
        for (const auto& suffix : bypass_domain_suffixes)
        {
            if (!suffix.empty() && ends_with(host, suffix))
                return false;
        }
        // a URL that names an address directly is matched like a pinned one
        if (is_ipv4_literal(host) && (contains(bypass_addresses, host) || has_prefix_in(bypass_address_prefixes, host)))
            return false;
        return true;
    }

    std::string proxy_settings::to_string() const
    {
        if (!use_proxy)
            return {};
        std::string text;
        if (need_auth)
            text += username + ":****@";
        text += server;
        if (port != -1)
            text += ":" + std::to_string(port);
        text += "; ignore list: [ ";
        for (const auto& entry : bypass_domains)
            text += entry + " ";
        for (const auto& entry : bypass_domain_suffixes)
            text += "*" + entry + " ";
        for (const auto& entry : bypass_addresses)
            text += entry + " ";
        for (const auto& entry : bypass_address_prefixes)
            text += entry + " ";
        text += "]";
        return text;
    }

    void proxy_settings::add_bypass_list(std::string_view _list)
    {
        for_each_entry(_list, ';',
                       [this](std::string_view _part)
                       {
                           const std::string_view entry = first_word(_part);
                           if (entry.empty())
                               return;
                           if (entry.size() >= 2 && starts_with(entry, "*."))
                               bypass_domain_suffixes.emplace_back(entry.substr(1));
                           else if (common::url::has_known_tld(entry))
                               bypass_domains.emplace_back(entry);
                           else if (proxy_detail::scan_dotted_address(entry, true))
                               bypass_addresses.emplace_back(entry);
                           else if (proxy_detail::scan_dotted_address(entry, false))
                               bypass_address_prefixes.emplace_back(entry);
                       });
    }

    void proxy_settings::add_no_proxy_list(std::string_view _list)
    {
        for_each_entry(_list, ',',
                       [this](std::string_view _part)
                       {
                           std::string_view entry = first_word(_part);
                           if (entry.empty())
                               return;
                           if (starts_with(entry, "*."))
                               entry.remove_prefix(1);
                           if (entry[0] == '.')
                           {
                               if (entry.size() > 1)
                                   bypass_domain_suffixes.emplace_back(entry);
                               return;
                           }
                           if (entry.find_first_not_of("0123456789.*") == std::string_view::npos)
                           {
                               if (is_ipv4_literal(entry))
                                   bypass_addresses.emplace_back(entry);
                               else if (const auto prefix = entry.substr(0, entry.find('*'));
                                        !prefix.empty() && proxy_detail::scan_dotted_address(prefix, false))
                                   bypass_address_prefixes.emplace_back(prefix);
                               return;
                           }
                           // a host name covers the host itself and every name below it
                           bypass_domains.emplace_back(entry);
                           bypass_domain_suffixes.push_back("." + std::string(entry));
                       });
    }

    void proxy_settings::serialize(coll_helper& _collection) const
    {
        _collection.set_value_as_int("settings_proxy_type", proxy_type);
        if (!server.empty())
            _collection.set_value_as_string("settings_proxy_server", server);
        _collection.set_value_as_int("settings_proxy_port", port);
        if (!username.empty())
            _collection.set_value_as_string("settings_proxy_username", username);
        if (!password.empty())
            _collection.set_value_as_string("settings_proxy_password", password);
        _collection.set_value_as_bool("settings_proxy_need_auth", need_auth);
        _collection.set_value_as_int("settings_proxy_auth_type", auth_type);
        _collection.set_value_as_bool("is_system", is_system);
        _collection.set_value_as_bool("settings_proxy_use_sys_proxy", use_system_proxy);
    }

    void proxy_settings::serialize(tools::binary_stream& _stream) const
    {
        tools::tlvpack fields;
        fields.push_child(tools::tlv(field_proxy_type, proxy_type));
        fields.push_child(tools::tlv(field_server, server));
        fields.push_child(tools::tlv(field_port, port));
        fields.push_child(tools::tlv(field_username, username));
        fields.push_child(tools::tlv(field_password, password));
        fields.push_child(tools::tlv(field_need_auth, need_auth));
        fields.push_child(tools::tlv(field_auth_type, auth_type));
        fields.push_child(tools::tlv(field_use_system_proxy, use_system_proxy));

        tools::tlvpack outer;
        outer.push_child(tools::tlv(0, fields));
        outer.serialize(_stream);
    }

    bool proxy_settings::unserialize(const tools::binary_stream& _stream)
    {
        tools::binary_stream input = _stream;
        tools::tlvpack outer;
        if (!outer.unserialize(input))
            return false;
        const auto record = outer.get_item(0);
        if (!record)
            return false;
        tools::binary_stream inner_bytes = record->get_value_stream();
        tools::tlvpack fields;
        if (!fields.unserialize(inner_bytes))
            return false;

        const auto type = fields.get_item(field_proxy_type);
        const auto port_field = fields.get_item(field_port);
        const auto need_auth_field = fields.get_item(field_need_auth);
        if (!type || !port_field || !need_auth_field)
            return false;

        if (const auto f = fields.get_item(field_server))
            server = f->get_value_string();
        if (const auto f = fields.get_item(field_username))
            username = f->get_value_string();
        if (const auto f = fields.get_item(field_password))
            password = f->get_value_string();
        port = port_field->get_value<int32_t>(0);
        proxy_type = type->get_value<int32_t>(0);
        need_auth = need_auth_field->get_value<bool>(false);
        use_proxy = proxy_type != int32_t(core::proxy_type::auto_proxy);
        const auto use_system = fields.get_item(field_use_system_proxy);
        use_system_proxy = use_system ? use_system->get_value<bool>(false) : true;
        if (const auto f = fields.get_item(field_auth_type))
            auth_type = f->get_value<int32_t>(0);
        return true;
    }
} // namespace core
