#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace core
{
    // The feedback form of the user, sent to the support site. The upload comes with the reports
    // service; until then a form is reported as not sent unless a sender is installed.
    class send_feedback
    {
    public:
        using fields = std::map<std::string, std::string>;
        using completion = std::function<void(bool _succeeded)>;
        // What actually sends a form; tests and the reports service install one.
        using sender = std::function<bool(const send_feedback&)>;

        send_feedback(std::string _url, fields _fields, std::string _aimid, std::vector<std::string> _attachments);

        // _done runs once, on any thread.
        void send(completion _done) const;

        const std::string& url() const { return url_; }
        const fields& form_fields() const { return fields_; }
        const std::string& aimid() const { return aimid_; }
        const std::vector<std::string>& attachments() const { return attachments_; }

        static void set_sender(sender _sender);

    private:
        std::string url_;
        fields fields_;
        std::string aimid_;
        std::vector<std::string> attachments_;
    };
} // namespace core
