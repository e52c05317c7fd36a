#pragma once

#include <utility>
#include <vector>

#include <QWidget>

namespace Ui
{
    // A list of options (icon, text) inside a general dialog; choosing one accepts the dialog.
    class MultipleOptionsWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void chosen(int _index);

    public:
        // _options: (icon resource, text) in the order shown.
        MultipleOptionsWidget(QWidget* _parent, const std::vector<std::pair<QString, QString>>& _options);

        // The chosen option, 0 for the first; -1 before a choice.
        int selectedIndex() const { return selected_; }

    private:
        int selected_ = -1;
    };
} // namespace Ui
