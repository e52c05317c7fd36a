#include "gui/main_window/input_widget/ComposerStandIns.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextEdit>

#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/utils.h"

namespace Ui
{
    QVariant EmoticonReplacer::getReplacement(QStringView _word)
    {
        requests_.push_back(_word.toString());
        return {};
    }

    MentionCompleter::MentionCompleter(QWidget* _parent) : QWidget(_parent) {}

    void MentionCompleter::keyPressEvent(QKeyEvent* _event)
    {
        keys_.push_back(_event->key());
        _event->accept();
    }

    namespace Stickers
    {
        StickersSuggest::StickersSuggest(QWidget* _parent) : QWidget(_parent) {}

        void StickersSuggest::keyPressEvent(QKeyEvent* _event)
        {
            keys_.push_back(_event->key());
            _event->accept();
        }

        void Cache::requestMeta()
        {
            if (metaRequested_)
                return;
            metaRequested_ = true;
            auto dispatcher = Ui::getDispatcher();
            if (!dispatcher)
                return;
            const double scale = Utils::getScaleCoefficient();
            const char* size = "small";
            if (qFuzzyCompare(scale, 1.5))
                size = "medium";
            else if (qFuzzyCompare(scale, 2.0))
                size = "large";
            Ui::gui_coll_helper collection(dispatcher->createCollection(), true);
            collection.set_value_as_qstring("size", QLatin1String(size));
            dispatcher->postMessageToCore("stickers/meta/get", collection.get());
        }

        Cache& getCache()
        {
            static Cache cache;
            return cache;
        }
    } // namespace Stickers

    namespace Smiles
    {
        SmilesMenu::SmilesMenu(QWidget* _parent) : QWidget(_parent) {}

        void SmilesMenu::keyPressEvent(QKeyEvent* _event)
        {
            keys_.push_back(_event->key());
            _event->accept();
        }
    } // namespace Smiles

    AttachFilePopup::AttachFilePopup(QWidget* _parent) : QWidget(_parent)
    {
        hide();
    }

    void AttachFilePopup::showAnimated(const QRect& _buttonRect)
    {
        buttonRect_ = _buttonRect;
        if (isVisible())
            return;
        show();
        raise();
        Q_EMIT visiblityChanged(true);
    }

    void AttachFilePopup::hideAnimated()
    {
        if (!isVisible())
            return;
        hide();
        selectedItem_ = -1;
        Q_EMIT visiblityChanged(false);
    }

    void AttachFilePopup::keyPressEvent(QKeyEvent* _event)
    {
        if ((_event->key() == Qt::Key_Return || _event->key() == Qt::Key_Enter) && selectedItem_ >= 0)
            Q_EMIT itemClicked(AttachMediaType(selectedItem_));
        _event->accept();
    }

    AttachFileButton::AttachFileButton(QWidget* _parent) : ClickableWidget(_parent)
    {
        setFixedSize(Utils::scaleSize(QSize(32, 32)));
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

    void AttachFileButton::setActive(bool _active)
    {
        if (active_ == _active)
            return;
        active_ = _active;
        update();
    }

    void AttachFileButton::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool custom = getStyleMode() == InputStyleMode::CustomBg;
        const auto role =
            active_ ? (custom ? Styling::StyleVariable::GHOST_PRIMARY_INVERSE_ACTIVE : Styling::StyleVariable::BASE_PRIMARY_ACTIVE)
                    : (custom ? Styling::StyleVariable::GHOST_PRIMARY_INVERSE : Styling::StyleVariable::BASE_PRIMARY);
        QPen pen(Styling::getColor(role), Utils::scaleValue(2));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QPointF c = QRectF(rect()).center();
        const double arm = Utils::scaleValue(7);
        p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    }

    BubbleWidget::BubbleWidget(QWidget* _parent, int _topInset, int _bottomInset, Styling::StyleVariable _role)
        : QWidget(_parent), topInset_(_topInset), bottomInset_(_bottomInset), role_(_role)
    {
    }

    void BubbleWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Styling::getColor(role_));
        const QRectF r = QRectF(rect()).adjusted(0, topInset_, 0, -bottomInset_);
        const double radius = Utils::scaleValue(18);
        p.drawRoundedRect(r, radius, radius);
    }

    namespace composer_stand_ins_detail
    {
        void paintBar(QWidget* _bar, const QString& _text)
        {
            QPainter p(_bar);
            p.setFont(Fonts::appFontScaled(14));
            p.setPen(Styling::getColor(Styling::StyleVariable::TEXT_SOLID));
            p.drawText(_bar->rect().adjusted(Utils::scaleValue(16), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, _text);
        }
    } // namespace composer_stand_ins_detail

    EditMessageWidget::EditMessageWidget(QWidget* _parent) : QWidget(_parent)
    {
        setFixedHeight(Utils::scaleValue(48));
    }

    void EditMessageWidget::paintEvent(QPaintEvent*)
    {
        composer_stand_ins_detail::paintBar(this, QCoreApplication::translate("input_widget", "Edit message"));
    }

    DraftVersionWidget::DraftVersionWidget(QWidget* _parent) : QWidget(_parent)
    {
        setFixedHeight(Utils::scaleValue(48));
    }

    void DraftVersionWidget::paintEvent(QPaintEvent*)
    {
        composer_stand_ins_detail::paintBar(this, QCoreApplication::translate("input_widget", "Draft"));
    }

    SpellCheckController::SpellCheckController(QTextEdit* _edit) : QObject(_edit) {}
} // namespace Ui

namespace Utils
{
    Ui::SpellCheckController* createSpellCheckController(QTextEdit* _edit)
    {
        return new Ui::SpellCheckController(_edit);
    }
} // namespace Utils
