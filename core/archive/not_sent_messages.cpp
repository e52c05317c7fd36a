#include "not_sent_messages.h"

#include <atomic>

#include "core/tools/ticks.h"
#include "core/utils.h"

namespace core::archive
{
    namespace
    {
        std::string make_internal_id()
        {
            // the counter starts at the time of its first use, so ids of two runs do not meet
            static std::atomic<int64_t> counter{tools::ticks_since_epoch().count()};
            return utils::generate_uuid() + '-' + std::to_string(counter++);
        }

        history_message_sptr make_message(std::string _internal_id)
        {
            // an empty message that carries only the request id
            auto message = history_message::make_updated(-1, _internal_id.empty() ? make_internal_id() : std::move(_internal_id));
            message->set_updated(false);
            return message;
        }
    } // namespace

    not_sent_message::not_sent_message(std::string _contact, std::string _internal_id, std::filesystem::path _file_local_path)
        : contact_(std::move(_contact)), message_(make_message(std::move(_internal_id))), file_local_path_(std::move(_file_local_path))
    {
    }
} // namespace core::archive
