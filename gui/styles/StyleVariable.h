#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QMetaType>
#include <QObject>
#include <QString>

namespace Styling
{
    namespace StylingParams
    {
        Q_NAMESPACE

        // Colour roles. The values are stored by name in the theme files and by number by callers
        // that keep them; never renumber.
        enum class StyleVariable
        {
            APP_SECONDARY = 0,
            BASE = 1,
            BASE_LIGHT = 2,
            BASE_PRIMARY = 3,
            BASE_PRIMARY_HOVER = 4,
            BASE_PRIMARY_ACTIVE = 5,
            BASE_SECONDARY = 6,
            BASE_SECONDARY_HOVER = 7,
            BASE_SECONDARY_ACTIVE = 8,
            BASE_TERTIARY = 9,
            BASE_BRIGHT = 10,
            BASE_BRIGHT_ACTIVE = 11,
            BASE_BRIGHT_HOVER = 12,
            BASE_ULTRABRIGHT = 13,
            BASE_ULTRABRIGHT_HOVER = 14,
            BASE_BRIGHT_INVERSE = 15,
            BASE_BRIGHT_INVERSE_HOVER = 16,
            ICON_NEGATIVE = 17,
            ICON_NEGATIVE_HOVER = 18,
            ICON_NEGATIVE_ACTIVE = 19,
            TEXT_SOLID = 20,
            TEXT_SOLID_DARK = 21,
            TEXT_SOLID_PERMANENT = 22,
            TEXT_SOLID_PERMANENT_HOVER = 23,
            TEXT_SOLID_PERMANENT_ACTIVE = 24,
            TEXT_PRIMARY = 25,
            TEXT_PRIMARY_HOVER = 26,
            TEXT_PRIMARY_ACTIVE = 27,
            BASE_GLOBALWHITE = 28,
            BASE_GLOBALWHITE_PERMANENT = 29,
            BASE_GLOBALWHITE_PERMANENT_HOVER = 30,
            BASE_GLOBALWHITE_SECONDARY = 31,
            BASE_GLOBALBLACK_PERMANENT = 32,
            PRIMARY = 33,
            PRIMARY_HOVER = 34,
            PRIMARY_ACTIVE = 35,
            PRIMARY_PASTEL = 36,
            PRIMARY_SELECTED = 37,
            PRIMARY_INVERSE = 38,
            PRIMARY_BRIGHT = 39,
            PRIMARY_BRIGHT_HOVER = 40,
            PRIMARY_BRIGHT_ACTIVE = 41,
            PRIMARY_LIGHT = 42,
            SECONDARY_INFO = 43,
            SECONDARY_RAINBOW_WARNING = 44,
            SECONDARY_RAINBOW_MINT = 45,
            SECONDARY_RAINBOW_COLD = 46,
            SECONDARY_RAINBOW_WARM = 47,
            SECONDARY_RAINBOW_ORANGE = 48,
            SECONDARY_RAINBOW_AQUA = 49,
            SECONDARY_RAINBOW_PURPLE = 50,
            SECONDARY_RAINBOW_PINK = 51,
            SECONDARY_RAINBOW_BLUE = 52,
            SECONDARY_RAINBOW_GREEN = 53,
            SECONDARY_RAINBOW_MAIL = 54,
            SECONDARY_RAINBOW_YELLOW = 55,
            SECONDARY_RAINBOW_EMERALD = 56,
            SECONDARY_RAINBOW_EMERALD_HOVER = 57,
            SECONDARY_RAINBOW_EMERALD_ACTIVE = 58,
            SECONDARY_ATTENTION = 59,
            SECONDARY_ATTENTION_HOVER = 60,
            SECONDARY_ATTENTION_ACTIVE = 61,
            CHAT_ENVIRONMENT = 62,
            CHAT_THREAD_ENVIRONMENT = 63,
            CHAT_PRIMARY = 64,
            CHAT_PRIMARY_HOVER = 65,
            CHAT_PRIMARY_ACTIVE = 66,
            CHAT_PRIMARY_MEDIA = 67,
            CHAT_SECONDARY = 68,
            CHAT_SECONDARY_MEDIA = 69,
            CHAT_TERTIARY = 70,
            GHOST_PRIMARY = 71,
            GHOST_PRIMARY_INVERSE = 72,
            GHOST_PRIMARY_INVERSE_HOVER = 73,
            GHOST_PRIMARY_INVERSE_ACTIVE = 74,
            GHOST_SECONDARY = 75,
            GHOST_SECONDARY_INVERSE = 76,
            GHOST_SECONDARY_INVERSE_HOVER = 77,
            GHOST_LIGHT = 78,
            GHOST_LIGHT_INVERSE = 79,
            GHOST_TERTIARY = 80,
            GHOST_ULTRALIGHT = 81,
            GHOST_ULTRALIGHT_INVERSE = 82,
            GHOST_ACCENT = 83,
            GHOST_ACCENT_HOVER = 84,
            GHOST_ACCENT_ACTIVE = 85,
            GHOST_OVERLAY = 86,
            GHOST_BORDER_INVERSE = 87,
            GHOST_QUATERNARY = 88,
            GHOST_PERCEPTIBLE = 89,
            LUCENT_TERTIARY = 90,
            LUCENT_TERTIARY_HOVER = 91,
            LUCENT_TERTIARY_ACTIVE = 92,
            APP_PRIMARY = 93,
            TYPING_TEXT = 94,
            TYPING_ANIMATION = 95,
            CHATEVENT_TEXT = 96,
            CHATEVENT_BACKGROUND = 97,
            NEWPLATE_BACKGROUND = 98,
            NEWPLATE_TEXT = 99,
            TASK_CHEAPS_CREATE = 100,
            TASK_CHEAPS_CREATE_HOVER = 101,
            TASK_CHEAPS_CREATE_ACTIVE = 102,
            TASK_CHEAPS_IN_PROGRESS = 103,
            TASK_CHEAPS_IN_PROGRESS_HOVER = 104,
            TASK_CHEAPS_IN_PROGRESS_ACTIVE = 105,
            TASK_CHEAPS_DENIED = 106,
            TASK_CHEAPS_DENIED_HOVER = 107,
            TASK_CHEAPS_DENIED_ACTIVE = 108,
            TASK_CHEAPS_READY = 109,
            TASK_CHEAPS_READY_HOVER = 110,
            TASK_CHEAPS_READY_ACTIVE = 111,
            TASK_CHEAPS_CLOSED = 112,
            TASK_CHEAPS_CLOSED_HOVER = 113,
            TASK_CHEAPS_CLOSED_ACTIVE = 114,
            ICON_CALL_CONTRAST = 115,
            SECONDARY_SELECTED = 116,
            BACKGROUND_CALL_TOOLTIP = 117,
            BACKGROUND_CONTEXT_MENU_HOVER_THEMED = 118,
            STROKE_CALL = 119,
            ICON_CONTEXT_MENU_THEMED = 120,
            LIGHT_ICON_NEGATIVE = 121,
            ICON_CALLKIT = 122,
            APP_PRIMARY_DARK = 123,
            LIGHT_LUCENT_TERTIARY = 124,
            BASE_GLOBALBLACK_INVERSE = 125,
            DARK_BASE_TERTIARY = 126,
            VIDEO_TOOLTIP_BACKGROUND = 127,
            BACKGROUND_SYSTEM_NOTIFICATION = 128,
            BUTTON_SECONDARY_BACKGROUND = 129,
            BUTTON_SECONDARY_BACKGROUND_HOVER = 130,
            BUTTON_SECONDARY_BACKGROUND_ACTIVE = 131,
            INVALID = 132,
        };
        Q_ENUM_NS(StyleVariable)
    } // namespace StylingParams

    using StyleVariable = StylingParams::StyleVariable;

    // Roles without INVALID.
    inline constexpr int styleVariableCount = static_cast<int>(StyleVariable::INVALID);

    using StyleVariableNames = std::vector<std::pair<StyleVariable, QString>>;

    // Every role but INVALID with its name: the enumerator in lower case ("base_light").
    const StyleVariableNames& getStyleVariableNames();
    // The role named exactly _name (case-sensitive); BASE when none is.
    StyleVariable styleVariableFromName(QStringView _name);
    // The role named exactly _name, or nothing.
    std::optional<StyleVariable> findStyleVariable(QStringView _name);
    // The name of a role; empty for INVALID and values out of range.
    QString styleVariableName(StyleVariable _role);
} // namespace Styling

Q_DECLARE_METATYPE(Styling::StyleVariable)
