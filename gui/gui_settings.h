#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringView>

namespace core
{
    class coll_helper;
}

namespace Ui
{
    // The GUI's settings: a key to the raw bytes of one value. Typed getters fall back to the
    // caller's default when the key is missing or the bytes do not fit the type; every setter
    // writes through to the core at once.
    class qt_gui_settings : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void received();
        void changed(const QString& _key);

    public:
        bool isLoaded() const { return loaded_; }

        bool getRawValue(const char* _key, QByteArray& _bytes) const;
        bool getRawValue(QStringView _key, QByteArray& _bytes) const;

        bool getBoolValue(const char* _key, bool _default) const;
        bool getBoolValue(QStringView _key, bool _default) const;
        int32_t getIntValue(const char* _key, int32_t _default) const;
        int32_t getIntValue(QStringView _key, int32_t _default) const;
        int64_t getInt64Value(const char* _key, int64_t _default) const;
        int64_t getInt64Value(QStringView _key, int64_t _default) const;
        double getDoubleValue(const char* _key, double _default) const;
        double getDoubleValue(QStringView _key, double _default) const;
        QString getStringValue(const char* _key, const QString& _default) const;
        QString getStringValue(QStringView _key, const QString& _default) const;
        std::string getStdStringValue(const char* _key, const std::string& _default) const;
        QRect getRectValue(const char* _key, const QRect& _default) const;
        QRect getRectValue(QStringView _key, const QRect& _default) const;
        std::vector<int32_t> getIntVectorValue(const char* _key, const std::vector<int32_t>& _default) const;
        std::vector<int32_t> getIntVectorValue(QStringView _key, const std::vector<int32_t>& _default) const;
        std::map<QString, int32_t> getStringIntMapValue(QStringView _key, const std::map<QString, int32_t>& _default) const;
        std::map<int64_t, int64_t> getInt64MapValue(QStringView _key, const std::map<int64_t, int64_t>& _default = {}) const;

        void setRawValue(const QString& _key, const char* _data, int _length, bool _postToCore);
        void setBoolValue(const QString& _key, bool _value);
        void setIntValue(const QString& _key, int32_t _value);
        void setInt64Value(const QString& _key, int64_t _value);
        void setDoubleValue(const QString& _key, double _value);
        void setStringValue(const QString& _key, const QString& _value);
        void setStringValue(const char* _key, const QString& _value);
        void setStdStringValue(const QString& _key, const std::string& _value);
        void setRectValue(const QString& _key, const QRect& _value);
        void setIntVectorValue(const QString& _key, const std::vector<int32_t>& _value);
        void setStringIntMapValue(const QString& _key, const std::map<QString, int32_t>& _value);
        void setInt64MapValue(const QString& _key, const std::map<int64_t, int64_t>& _value);

        // Asks the core to write its GUI settings file now.
        void save();
        void clear();
        // Fills the store from the core's "gui_settings".
        void unserialize(const core::coll_helper& _collection);

        void setShadowWidth(int _width) { shadowWidth_ = _width; }
        int getShadowWidth() const { return shadowWidth_; }
        // 0 while the main window is maximised.
        int getCurrentShadowWidth() const;

    private:
        const QByteArray* find(QStringView _key) const;
        void postValue(const QString& _key, const QByteArray& _bytes) const;

        std::map<QString, QByteArray> values_;
        int shadowWidth_ = 0;
        bool loaded_ = false;
    };

    qt_gui_settings* getGuiSettings();

    void setDownloadPath(const QString& _path, bool _create);
    void setSaveAsPath(const QString& _path);
    QString getDownloadPath();
    QString getSaveAsPath();
    // Carries the older "download_directory" over while the user has chosen no folder.
    void migrateDownloadPath();
    // False only when "settings_folders_view" holds the int 1.
    bool checkFoldersView();
    // The own account id, "/" and the name: a key that belongs to one account.
    std::string getAccountSettingName(const std::string& _name);
} // namespace Ui
