#pragma once

#include <vector>

#include <QString>

namespace Ui
{
    // The group and channel creation flows; the contact picker they run comes later, so for now
    // a request is only logged.
    void createGroupChat(const std::vector<QString>& _members, const QString& _name, int _kind);
    void createChannel(int _kind);
} // namespace Ui
