#include "send_feedback.h"

#include <memory>
#include <mutex>

#include <QtGlobal>

namespace core
{
    namespace
    {
        std::mutex g_sender_mutex;
        std::shared_ptr<const send_feedback::sender> g_sender;
    } // namespace

    send_feedback::send_feedback(std::string _url, fields _fields, std::string _aimid, std::vector<std::string> _attachments)
        : url_(std::move(_url)), fields_(std::move(_fields)), aimid_(std::move(_aimid)), attachments_(std::move(_attachments))
    {
    }

    void send_feedback::send(completion _done) const
    {
        std::shared_ptr<const sender> to;
        {
            std::lock_guard<std::mutex> lock(g_sender_mutex);
            to = g_sender;
        }
        const bool sent = to && (*to)(*this);
        if (!to)
            qWarning("feedback form not sent: no sender");
        if (_done)
            _done(sent);
    }

    void send_feedback::set_sender(sender _sender)
    {
        auto to = _sender ? std::make_shared<const sender>(std::move(_sender)) : nullptr;
        std::lock_guard<std::mutex> lock(g_sender_mutex);
        g_sender = std::move(to);
    }
} // namespace core
