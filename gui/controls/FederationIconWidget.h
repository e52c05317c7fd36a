#pragma once

#include <QWidget>

namespace Ui
{
    // The mark of a contact or chat of another organisation, shown beside its name. So far it only
    // holds its place (20 x 20) and draws nothing.
    class FederationIconWidget : public QWidget
    {
        Q_OBJECT

    public:
        explicit FederationIconWidget(QWidget* _parent = nullptr);
    };
} // namespace Ui
