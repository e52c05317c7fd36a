#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>

namespace Styling
{
    // The hash of an id text; stable for the run (themes and wallpapers keep it to tell a switch
    // apart cheaply).
    int idTextHash(const QString& _text);

    // A wallpaper's identity: its id text and the hash of it. Ids that start with "u" are
    // pictures the user installed.
    class WallpaperId
    {
    public:
        WallpaperId() = default;
        explicit WallpaperId(const QString& _id) : id_(_id), hash_(idTextHash(_id)) {}

        const QString& id() const { return id_; }
        int hash() const { return hash_; }
        bool isValid() const { return !id_.isEmpty(); }
        bool isUser() const { return id_.startsWith(QLatin1Char('u')); }

        bool operator==(const WallpaperId& _other) const { return id_ == _other.id_; }
        bool operator!=(const WallpaperId& _other) const { return !(*this == _other); }

    private:
        QString id_;
        int hash_ = 0;
    };

    inline uint qHash(const WallpaperId& _id, uint _seed = 0) noexcept
    {
        return ::qHash(_id.id(), _seed);
    }
} // namespace Styling

Q_DECLARE_METATYPE(Styling::WallpaperId)
