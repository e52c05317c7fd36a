#include "gui/main_window/settings/SettingsHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/fonts.h"
#include "gui/utils/utils.h"

namespace Ui
{
    SettingsHeader::SettingsHeader(QWidget* _parent) : QWidget(_parent), title_(new QLabel(this)), right_(new QPushButton(this))
    {
        auto layout = new QHBoxLayout(this);
        layout->setContentsMargins(Utils::scaleValue(8), 0, Utils::scaleValue(16), 0);
        auto back = new QPushButton(QStringLiteral("\u2190"), this);
        back->setFlat(true);
        back->setCursor(Qt::PointingHandCursor);
        layout->addWidget(back);
        title_->setFont(Fonts::appFontScaled(17));
        layout->addWidget(title_, 1);
        right_->setFlat(true);
        right_->hide();
        layout->addWidget(right_);
        connect(back, &QPushButton::clicked, this, &SettingsHeader::backClicked);
        connect(right_, &QPushButton::clicked, this, &SettingsHeader::rightButtonClicked);
    }

    void SettingsHeader::setText(const QString& _text)
    {
        title_->setText(_text);
    }

    bool SettingsHeader::hasText() const
    {
        return !title_->text().isEmpty();
    }

    QString SettingsHeader::text() const
    {
        return title_->text();
    }

    void SettingsHeader::setRightText(const QString& _text)
    {
        right_->setText(_text);
        right_->setVisible(!_text.isEmpty());
    }

    void SettingsHeader::setRightTextEnabled(bool _enabled)
    {
        right_->setEnabled(_enabled);
    }
} // namespace Ui
