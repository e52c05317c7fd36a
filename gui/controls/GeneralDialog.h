#pragma once

#include <QDialog>

namespace Ui
{
    // The general modal dialog: one content widget over the main window.
    class GeneralDialog : public QDialog
    {
        Q_OBJECT

    public:
        GeneralDialog(QWidget* _content, QWidget* _parent, bool _rejectable, int _width = 360);
        // Runs modally; true when accepted.
        bool execute();
        void acceptDialog() { accept(); }
        // Closes the dialog only when the user may reject it.
        void rejectDialog(int _reason = -1, int _area = 0);
        bool isRejectable() const { return rejectable_; }

    protected:
        void reject() override;

    private:
        bool rejectable_;
    };
} // namespace Ui
