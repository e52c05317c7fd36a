#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testing_support
{
    // A fresh folder for one test; also points the product data folder at it.
    class temp_data_dir
    {
    public:
        temp_data_dir();
        ~temp_data_dir();

        QString path() const { return dir_.path(); }
        QString file(const QString& _name) const { return dir_.filePath(_name); }

    private:
        QTemporaryDir dir_;
        QByteArray previous_;
    };
}
