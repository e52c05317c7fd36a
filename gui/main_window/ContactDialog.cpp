#include "gui/main_window/ContactDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "gui/cache/FriendlyContainer.h"
#include "gui/fonts.h"
#include "gui/utils/InterConnector.h"

namespace Ui
{
    ContactDialog::ContactDialog(QWidget* _parent) : QWidget(_parent), IEscapeCancellable(this), name_(new QLabel(this))
    {
        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        name_->setAlignment(Qt::AlignCenter);
        name_->setFont(Fonts::appFontScaled(20));
        layout->addWidget(name_);
        // a name that arrives later replaces the id shown meanwhile
        connect(Logic::GetFriendlyContainer(), &Logic::FriendlyContainer::friendlyChanged, this,
                [this](const QString& _aimId, const QString& _friendly)
                {
                    if (!_aimId.isEmpty() && _aimId == selection_.aimId)
                        name_->setText(_friendly);
                });
    }

    QString ContactDialog::shownName() const
    {
        return name_->text();
    }

    void ContactDialog::notifyApplicationWindowActive(bool _active)
    {
        if (!_active)
            Q_EMIT Utils::InterConnector::instance().stopPttRecord();
    }

    Utils::ContactKey ContactDialog::currentContactKey() const
    {
        return Utils::ContactKey(selection_.aimId);
    }

    void ContactDialog::onContactSelected(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights, bool _ignoreScroll)
    {
        selection_ = {_aimId, _messageId, _highlights, _ignoreScroll};
        name_->setText(_aimId.isEmpty() ? QString() : Logic::GetFriendlyContainer()->getFriendly(_aimId));
    }

    void ContactDialog::onContactSelected(const QString& _aimId, qint64 _messageId, const Ui::highlightsV& _highlights)
    {
        onContactSelected(_aimId, _messageId, _highlights, false);
    }
} // namespace Ui
