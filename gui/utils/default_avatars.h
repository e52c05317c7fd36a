#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace Utils
{
    // CRC-32 (the checksum of zlib) of the text, one byte a character: its Latin-1 code, or "?"
    // for a character above U+00FF.
    quint32 crc32(const QString& _text);

    // The colour a contact's name is written in; it shares its palette entry with the contact's
    // default avatar. BASE_PRIMARY of the global theme for an empty id.
    QColor getNameColor(const QString& _aimId);

    // The picture of a contact without an uploaded one: a gradient chosen by the id with the first
    // letter (or emoji) of the name, a dashed ring when there is no id or name, the mail picture
    // for "mail" and a telephone for a call peer (_isSip). Square, _sizePx a side; null below 1.
    QPixmap getDefaultAvatar(const QString& _aimId, const QString& _displayName, int _sizePx, bool _isSip = false);
} // namespace Utils
