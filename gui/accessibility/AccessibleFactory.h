#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace Ui::Accessibility
{
    // The accessible interfaces of the program's own widgets, installed with
    // QAccessible::installFactory; Qt's standard ones serve the rest.
    QAccessibleInterface* customWidgetsFactory(const QString& _className, QObject* _object);
} // namespace Ui::Accessibility
