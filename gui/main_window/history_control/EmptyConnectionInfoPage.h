#pragma once

#include <QWidget>

namespace Ui
{
    // The page shown while no chat is open; with kind 1 it stands in for the call history.
    class EmptyConnectionInfoPage : public QWidget
    {
        Q_OBJECT

    public:
        enum Kind
        {
            Chats = 0,
            CallsHistory = 1,
        };

        explicit EmptyConnectionInfoPage(QWidget* _parent = nullptr);

        void setPageKind(int _kind);
        int pageKind() const { return kind_; }

    private:
        int kind_ = Chats;
    };
} // namespace Ui
