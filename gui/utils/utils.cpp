#include "gui/utils/utils.h"

#include "common.shared/registry/win32/registry_utils.h"

#include <cmath>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "common.shared/config/config.h"
#include "gui/app_config.h"

namespace Utils
{
    namespace
    {
        double& scaleCoefficientSlot()
        {
            static double coefficient = 1.0;
            return coefficient;
        }
    } // namespace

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

    void initScaleCoefficient(double _coefficient)
    {
        constexpr double allowed[] = {1.0, 1.25, 1.5, 2.0, 2.5, 3.0};
        double result = 1.0;
        for (const double a : allowed)
        {
            if (std::fabs(a - _coefficient) < 0x1p-52)
                result = a;
        }
        scaleCoefficientSlot() = result;
    }

    namespace utils_scale_detail
    {
        double& basic()
        {
            static double coefficient = 1.0;
            return coefficient;
        }
    } // namespace utils_scale_detail

    void setScaleCoefficient(double _coefficient)
    {
        initScaleCoefficient(_coefficient);
    }

    void setBasicScaleCoefficient(double _coefficient)
    {
        const double saved = getScaleCoefficient();
        initScaleCoefficient(_coefficient);
        utils_scale_detail::basic() = getScaleCoefficient();
        initScaleCoefficient(saved);
    }

    double getBasicScaleCoefficient()
    {
        return utils_scale_detail::basic();
    }

    double getScaleCoefficient()
    {
        return scaleCoefficientSlot();
    }

    int scaleValue(int _value)
    {
        return int(_value * scaleCoefficientSlot());
    }

    QSize scaleValue(QSize _size)
    {
        return _size * scaleCoefficientSlot();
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

    void showToastOverMainWindow(const QString&, int, int)
    {
        // the main window arrives with the main window's issue; until then there is nothing to show over
    }

    bool showUrlEditDialog(const QString& _buttonText, const QString& _text, const QString& _header, QWidget* _parent)
    {
        QMessageBox box(QMessageBox::Information, _header, _text, QMessageBox::NoButton, _parent);
        box.addButton(_buttonText, QMessageBox::AcceptRole);
        return box.exec() == 0;
    }
} // namespace Utils
