#include "gui/main_window/login/PhoneWidget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Ui
{
    PhoneWidget::PhoneWidget(QWidget* _parent, const QString& _title, const QString& _text, bool) : QWidget(_parent)
    {
        setObjectName(QStringLiteral("PhoneWidget"));
        auto layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(_title, this));
        auto text = new QLabel(_text, this);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
} // namespace Ui
