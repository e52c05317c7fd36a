#include "gui/utils/utils.h"

#include "common.shared/registry/win32/registry_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QApplication>
#include <QScroller>
#include <QScrollerProperties>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "common.shared/config/config.h"
#include "gui/app_config.h"
#include "gui/fonts.h"

namespace Utils
{
    namespace utils_scale_detail
    {
        double coefficient = 1.0;
        double basicCoefficient = 1.0;

        double allowedOrOne(double _value)
        {
            constexpr double allowed[] = {1.0, 1.25, 1.5, 2.0, 2.5, 3.0};
            for (const double a : allowed)
            {
                if (std::fabs(_value - a) < std::numeric_limits<double>::epsilon())
                    return _value;
            }
            return 1.0;
        }

        QSize roundedSize(const QSize& _size, double _factor)
        {
            return QSize(qRound(_size.width() * _factor), qRound(_size.height() * _factor));
        }

        // the piece's resource names for the scale: "_100" -> "_150", "/100/" -> "/200/"
        QString scaledImageName(const QString& _piece, double _scale)
        {
            const double capped = std::min(_scale, 2.0);
            if (const auto at = _piece.indexOf(QLatin1String("_100")); at != -1)
                return _piece.left(at) + QLatin1Char('_') + QString::number(capped * 100) + _piece.mid(at + 4);
            if (const auto at = _piece.indexOf(QLatin1String("/100/")); at != -1)
                return _piece.left(at) + QLatin1Char('/') + QString::number(int(capped) * 100) + QLatin1Char('/') + _piece.mid(at + 5);
            return _piece;
        }
    } // namespace utils_scale_detail

    std::pair<bool, QString> updatesAllowed()
    {
        // The installer's registry switches of the desktop installation do not exist here;
        // the application configuration decides.
        const auto config = Ui::getAppConfig();
        if (!config || !config->isUpdateble())
            return {false, QStringLiteral("disabled in app config")};
        return {true, QString()};
    }

    void restartApplication()
    {
        QCoreApplication::exit(10);
    }

    double getScaleCoefficient()
    {
        return utils_scale_detail::coefficient;
    }

    void setScaleCoefficient(double _coefficient)
    {
        utils_scale_detail::coefficient = utils_scale_detail::allowedOrOne(_coefficient);
    }

    double getBasicScaleCoefficient()
    {
        return utils_scale_detail::basicCoefficient;
    }

    void setBasicScaleCoefficient(double _coefficient)
    {
        utils_scale_detail::basicCoefficient = utils_scale_detail::allowedOrOne(_coefficient);
    }

    double basicScaleCoefficientForDpi(double _logicalDpi)
    {
        return std::min(std::round(_logicalDpi) / 96.0, 3.0);
    }

    int scaleValue(int _value)
    {
        return int(_value * utils_scale_detail::coefficient);
    }

    double scaleValueF(double _value)
    {
        return _value * utils_scale_detail::coefficient;
    }

    int scaleTwo()
    {
        return scaleValue(2);
    }

    QSize scaleSize(const QSize& _size)
    {
        return utils_scale_detail::roundedSize(_size, utils_scale_detail::coefficient);
    }

    QSizeF scaleSizeF(const QSizeF& _size)
    {
        return _size * utils_scale_detail::coefficient;
    }

    QRect scaleRect(const QRect& _rect)
    {
        return QRect(_rect.topLeft(), scaleSize(_rect.size()));
    }

    QPoint scalePoint(const QPoint& _point)
    {
        return QPoint(scaleValue(_point.x()), scaleValue(_point.y()));
    }

    QMargins scaleMargins(const QMargins& _margins)
    {
        const double k = utils_scale_detail::coefficient;
        return QMargins(qRound(_margins.left() * k), qRound(_margins.top() * k), qRound(_margins.right() * k),
                        qRound(_margins.bottom() * k));
    }

    int topPanelHeight()
    {
        return scaleValue(56);
    }

    int scaleBitmapRatio()
    {
        return 1;
    }

    int scaleBitmap(int _value)
    {
        return _value * scaleBitmapRatio();
    }

    QSize scaleBitmapSize(const QSize& _size)
    {
        return utils_scale_detail::roundedSize(_size, scaleBitmapRatio());
    }

    QSizeF scaleBitmapSizeF(const QSizeF& _size)
    {
        return _size * scaleBitmapRatio();
    }

    QRect scaleBitmapRect(const QRect& _rect)
    {
        return QRect(_rect.topLeft(), scaleBitmapSize(_rect.size()));
    }

    int scaleValueInt(int _value)
    {
        return int(_value * scaleBitmapRatio() * utils_scale_detail::coefficient);
    }

    double scaleBitmapWithValueF(double _value)
    {
        return _value * scaleBitmapRatio() * utils_scale_detail::coefficient;
    }

    QSize scaleBitmapWithValueSize(const QSize& _size)
    {
        return utils_scale_detail::roundedSize(scaleBitmapSize(_size), utils_scale_detail::coefficient);
    }

    QSizeF scaleBitmapWithValueSizeF(const QSizeF& _size)
    {
        return _size * scaleBitmapRatio() * utils_scale_detail::coefficient;
    }

    QRect scaleBitmapWithValueRect(const QRect& _rect)
    {
        return QRect(_rect.topLeft(), scaleBitmapWithValueSize(_rect.size()));
    }

    QRectF scaleBitmapWithValueRectF(const QRectF& _rect)
    {
        return QRectF(_rect.topLeft(), scaleBitmapWithValueSizeF(_rect.size()));
    }

    int unscaleValue(int _value)
    {
        const double k = utils_scale_detail::coefficient == 0.0 ? 1.0 : utils_scale_detail::coefficient;
        return int(_value / k);
    }

    QPoint unscalePoint(const QPoint& _point)
    {
        return QPoint(unscaleValue(_point.x()), unscaleValue(_point.y()));
    }

    QSize unscaleSize(const QSize& _size)
    {
        const double k = utils_scale_detail::coefficient;
        return QSize(qRound(_size.width() / k), qRound(_size.height() / k));
    }

    QRect unscaleRect(const QRect& _rect)
    {
        return QRect(_rect.topLeft(), unscaleSize(_rect.size()));
    }

    int unscaleBitmap(int _value)
    {
        return _value / scaleBitmapRatio();
    }

    QSize unscaleBitmapSize(const QSize& _size)
    {
        return QSize(qRound(_size.width() / double(scaleBitmapRatio())), qRound(_size.height() / double(scaleBitmapRatio())));
    }

    QRect unscaleBitmapRect(const QRect& _rect)
    {
        return QRect(_rect.topLeft(), unscaleBitmapSize(_rect.size()));
    }

    QString scaleStyle(const QString& _style, double _scale)
    {
        static const QRegularExpression dip(QStringLiteral("[\\-\\d]\\d*dip"));
        QString result;
        result.reserve(_style.size() + 16);
        const auto pieces = _style.split(QLatin1Char(';'));
        for (const auto& piece : pieces)
        {
            // every length of the piece, so 'margin: 4dip 8dip' and 'border: 1dip solid red' keep all they say
            auto match = piece.contains(QLatin1String("dip")) ? dip.match(piece) : QRegularExpressionMatch();
            if (!match.hasMatch())
            {
                result += utils_scale_detail::scaledImageName(piece, _scale);
            }
            else
            {
                int from = 0;
                for (; match.hasMatch(); match = dip.match(piece, from))
                {
                    const auto start = match.capturedStart();
                    const auto number = piece.mid(start, match.capturedLength() - 3);
                    bool ok = false;
                    const int value = number.toInt(&ok);
                    result += piece.mid(from, start - from);
                    result += QString::number(ok ? int(value * _scale) : 0);
                    result += QLatin1String("px");
                    from = match.capturedEnd();
                }
                result += piece.mid(from);
            }
            result += QLatin1Char(';');
        }
        if (!result.isEmpty())
            result.chop(1);
        return result;
    }

    void applyStyle(QWidget* _widget, const QString& _style)
    {
        if (!_widget)
            return;
        const auto style = Fonts::fillQssFontTokens(scaleStyle(_style, getScaleCoefficient()));
        if (style != _widget->styleSheet())
            _widget->setStyleSheet(style);
    }

    QString productKeyName()
    {
        return config::get().qstring_value(config::values::product_name_short) + QStringLiteral(".desktop");
    }

    QString productRegistryPath()
    {
        return QStringLiteral("SOFTWARE\\") + productKeyName();
    }

    bool isStartOnStartup()
    {
        return common::reg::valueUInt(common::reg::Root::CurrentUser, productRegistryPath(), QStringLiteral("startup"), 0) != 0;
    }

    void setStartOnStartup(bool _start)
    {
        common::reg::createKeyIfNotExists(common::reg::Root::CurrentUser, productRegistryPath());
        common::reg::setValueUInt(common::reg::Root::CurrentUser, productRegistryPath(), QStringLiteral("startup"), _start ? 1 : 0);
    }

    bool isDigitsOnly(const QString& _text)
    {
        if (_text.isEmpty())
            return false;
        for (const QChar c : _text)
        {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return true;
    }

    namespace utils_toast_detail
    {
        QString& lastToast()
        {
            static QString text;
            return text;
        }
    } // namespace utils_toast_detail

    void showToastOverMainWindow(const QString& _text, int, int)
    {
        // the main window arrives with the main window's issue; until then there is nothing to show over
        utils_toast_detail::lastToast() = _text;
    }

    void showCopiedToast()
    {
        showToastOverMainWindow(QCoreApplication::translate("toast", "Copied to clipboard"), 0);
    }

    QString lastToastText()
    {
        return utils_toast_detail::lastToast();
    }

    void grabTouchWidget(QWidget* _widget, bool _withProperties)
    {
        if (!_widget)
            return;
        if (!_withProperties)
        {
            QScroller::grabGesture(_widget, QScroller::TouchGesture);
            return;
        }
        static const bool registered = []
        {
            qRegisterMetaType<QScrollerProperties::OvershootPolicy>("QScrollerProperties::OvershootPolicy");
            return true;
        }();
        (void)registered;
        QScrollerProperties properties;
        properties.setScrollMetric(QScrollerProperties::DragVelocitySmoothingFactor, 0.6);
        properties.setScrollMetric(QScrollerProperties::MinimumVelocity, 0.0);
        properties.setScrollMetric(QScrollerProperties::MaximumVelocity, 0.5);
        properties.setScrollMetric(QScrollerProperties::AcceleratingFlickMaximumTime, 0.4);
        properties.setScrollMetric(QScrollerProperties::AcceleratingFlickSpeedupFactor, 1.2);
        properties.setScrollMetric(QScrollerProperties::SnapPositionRatio, 0.2);
        properties.setScrollMetric(QScrollerProperties::MaximumClickThroughVelocity, 0);
        properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.01);
        properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
        const auto off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
        properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
        properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
        if (QScroller::hasScroller(_widget))
        {
            QScroller::grabGesture(_widget, QScroller::TouchGesture);
            QScroller::scroller(_widget)->setScrollerProperties(properties);
        }
    }
} // namespace Utils
