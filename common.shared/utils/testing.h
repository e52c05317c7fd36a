#pragma once

#include <QObject>
#include <QString>

namespace Testing
{
    // Gives a widget its automation name ("AS ..."), which the GUI tests look widgets up by. The
    // name lives in the dynamic property "automationName", never in objectName, which style
    // sheets and some lookups of the GUI use. Does nothing in builds without tests.
    inline void markForAutomation(QObject* _object, const QString& _name)
    {
#ifdef PALVEX_TESTS
        if (_object)
            _object->setProperty("automationName", _name);
#else
        Q_UNUSED(_object)
        Q_UNUSED(_name)
#endif
    }
} // namespace Testing
