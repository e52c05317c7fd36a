#include "gui/controls/GeneralDialog.h"

#include <QVBoxLayout>

namespace Ui
{
    GeneralDialog::GeneralDialog(QWidget* _content, QWidget* _parent, bool _rejectable, int _width)
        : QDialog(_parent), rejectable_(_rejectable)
    {
        setObjectName(QStringLiteral("GeneralDialog"));
        auto layout = new QVBoxLayout(this);
        if (_content)
            layout->addWidget(_content);
        setFixedWidth(_width);
    }

    bool GeneralDialog::execute()
    {
        return exec() == QDialog::Accepted;
    }

    void GeneralDialog::rejectDialog(int, int)
    {
        if (rejectable_)
            QDialog::reject();
    }

    void GeneralDialog::reject()
    {
        if (rejectable_)
            QDialog::reject();
    }
} // namespace Ui
