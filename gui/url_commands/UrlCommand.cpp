#include "gui/url_commands/UrlCommand.h"

#include <QDebug>

namespace Utils
{
    void UrlCommand::execute() const
    {
        qInfo().noquote() << "url command:" << url_;
    }

    std::unique_ptr<UrlCommand> makeUrlCommand(const QString& _url)
    {
        return std::make_unique<UrlCommand>(_url);
    }
} // namespace Utils
