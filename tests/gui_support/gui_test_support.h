#pragma once

#include <functional>

#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace testing_support
{
    // The credential store of the GUI becomes a key file in the test's data folder, so that no
    // test ever reads or writes the desktop's secret service.
    void use_file_credential_store();

    // Widgets below _root (itself included) whose automation name is _name.
    QList<QWidget*> find_by_automation_name(QWidget* _root, const QString& _name);
    QWidget* find_one_by_automation_name(QWidget* _root, const QString& _name);

    // Runs the event loop until _done holds or about 20 s have passed; returns _done().
    bool wait_until(const std::function<bool()>& _done);
} // namespace testing_support
