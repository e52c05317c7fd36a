#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common.shared/message_processing/text_formatting.h"
#include "core/archive/not_sent_messages.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    class auth_parameters;

    // The string under the key; "" when it is absent or not a string.
    std::string read_message_text(const coll_helper& _coll, std::string_view _key);
    // The format ranges under the key; a range sharing its offset with a code block gives way to it.
    core::data::format read_message_format(const coll_helper& _coll, std::string_view _key);
    // "quotes", each quote's time taken back to the service's clock.
    std::vector<archive::quote> read_quotes(const coll_helper& _coll, const auth_parameters& _auth);
    // "mentions" as aimid -> friendly name; the first entry of an aimid wins.
    std::map<std::string, std::string> read_mentions(const coll_helper& _coll);

    // Versions of a chat's scheduled list compare as decimal numbers; a text that is no number is 0.
    int64_t scheduled_version_number(const std::string& _version);

    // A pending message for one recipient of the GUI's "send_message" or "update_message".
    // _now_seconds: the local clock in whole seconds.
    archive::not_sent_message_sptr make_not_sent_message(const std::string& _contact, const coll_helper& _coll,
                                                         const auth_parameters& _auth, int64_t _now_seconds);
    // The variant for a local file still to upload; empty when the file does not exist.
    archive::not_sent_message_sptr make_file_sharing_not_sent_message(const std::string& _contact, const std::string& _local_path,
                                                                      const coll_helper& _coll, const auth_parameters& _auth,
                                                                      int64_t _now_seconds);
} // namespace core::wim
