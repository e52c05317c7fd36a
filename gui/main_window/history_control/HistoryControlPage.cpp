#include "gui/main_window/history_control/HistoryControlPage.h"

#include <QLabel>

#include "gui/cache/FriendlyContainer.h"
#include "gui/utils/InterConnector.h"

namespace Ui
{
    PageBase::PageBase(const QString& _aimId, QWidget* _parent) : PageBase(Utils::ContactKey(_aimId), PageKey::History, _parent) {}

    PageBase::PageBase(const Utils::ContactKey& _key, int _pageType, QWidget* _parent)
        : QWidget(_parent), IEscapeCancellable(this), key_(_key), pageType_(_pageType)
    {
        // the hub finds a chat's history page by its id: its scheduled view and gallery are not it
        if (!key_.isScheduled_ && pageType_ == PageKey::History)
            Utils::InterConnector::instance().addPage(this);
    }

    PageBase::~PageBase()
    {
        Utils::InterConnector::instance().removePage(this);
    }

    HistoryControlPage::HistoryControlPage(const QString& _aimId, QWidget* _parent) : PageBase(_aimId, _parent) {}

    HistoryControlPage::HistoryControlPage(const Utils::ContactKey& _key, int _features, int _mode, QWidget* _parent)
        : PageBase(_key, PageKey::History, _parent), features_(_features), mode_(_mode)
    {
        // the chat's header until the real one comes: its display name
        auto header = new QLabel(this);
        header->setText(Logic::GetFriendlyContainer()->getFriendly(_key.aimId_));
        header->hide();
        topWidget_ = header;
    }

    void HistoryControlPage::pageLeave()
    {
        record(QStringLiteral("pageLeave"));
        open_ = false;
    }

    void HistoryControlPage::pageHidden()
    {
        record(QStringLiteral("pageHidden"));
        open_ = false;
    }

    void HistoryControlPage::resetMessageHighlights()
    {
        record(QStringLiteral("resetMessageHighlights"));
        highlights_.clear();
    }

    void HistoryControlPage::setHighlights(const highlightsV& _highlights)
    {
        record(QStringLiteral("setHighlights"));
        highlights_ = _highlights;
    }

    void HistoryControlPage::initFor(qint64 _id, hist::scroll_mode_type _mode, FirstInit _firstInit)
    {
        record(QStringLiteral("initFor %1 %2 %3").arg(_id).arg(int(_mode)).arg(_firstInit == FirstInit::Yes ? 1 : 0));
    }

    void HistoryControlPage::open()
    {
        record(QStringLiteral("open"));
        open_ = true;
    }

    void HistoryControlPage::pageOpen()
    {
        record(QStringLiteral("pageOpen"));
        open_ = true;
    }

    void HistoryControlPage::onWallpaperChanged(const Utils::ContactKey& _key)
    {
        if (_key == getContactKey())
            record(QStringLiteral("onWallpaperChanged"));
    }

    HistoryControlPage* makeHistoryControlPage(const Utils::ContactKey& _key, int _features, int _mode, QWidget* _parent)
    {
        return new HistoryControlPage(_key, _features, _mode, _parent);
    }
} // namespace Ui
