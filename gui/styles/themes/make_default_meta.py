#!/usr/bin/env python3
"""Builds the built-in theme description from base_colors.json.

Usage: make_default_meta.py <base_colors.json> <output>

The colour file holds the neutral palette of each variant, the primary colour of every theme
variant and the wallpapers. The accent roles of a variant are mixed from its primary colour over
the variant's surfaces; the chat plates of a wallpaper follow the lightness of its colour.
"""
import collections
import json
import os
import sys

# Roles that only the themes carry: they follow the primary colour.
ACCENT_ONLY = [
    "primary_pastel", "primary_selected", "primary_inverse", "primary_bright", "primary_bright_hover",
    "primary_bright_active", "primary_light", "chat_primary_media", "ghost_accent", "ghost_accent_hover",
    "ghost_accent_active", "background_context_menu_hover_themed", "icon_context_menu_themed",
]
PLATE_ROLES = ["typing_text", "typing_animation", "chatevent_text", "chatevent_background", "newplate_text",
               "newplate_background"]


def rgb(colour):
    text = colour.lstrip("#")
    if len(text) == 8:
        text = text[2:]
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def hex6(values):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in values)


def mix(colour, other, amount):
    """colour moved towards other by amount (0..1)."""
    a, b = rgb(colour), rgb(other)
    return hex6(x + (y - x) * amount for x, y in zip(a, b))


def with_alpha(colour, alpha):
    return "#%02X%s" % (round(alpha * 255), hex6(rgb(colour))[1:])


def lightness(colour):
    r, g, b = rgb(colour)
    return (max(r, g, b) + min(r, g, b)) / 2 / 255


def accents(primary, dark):
    """Every role that follows the primary colour, for one variant."""
    surface = "#1C1C1D" if dark else "#FFFFFF"
    return collections.OrderedDict([
        ("primary", hex6(rgb(primary))),
        ("primary_hover", mix(primary, "#FFFFFF", 0.12)),
        ("primary_active", mix(primary, "#000000", 0.12)),
        ("primary_pastel", mix(primary, surface, 0.3 if dark else 0.4)),
        ("primary_selected", hex6(rgb(primary)) if not dark else mix(primary, surface, 0.2)),
        ("primary_inverse", "#FFFFFF"),
        ("primary_bright", mix(primary, surface, 0.7)),
        ("primary_bright_hover", mix(primary, surface, 0.64)),
        ("primary_bright_active", mix(primary, surface, 0.58)),
        ("primary_light", mix(primary, surface, 0.9)),
        ("text_primary", mix(primary, "#FFFFFF", 0.15) if dark else mix(primary, "#000000", 0.08)),
        ("text_primary_hover", mix(primary, "#FFFFFF", 0.28) if dark else mix(primary, "#FFFFFF", 0.12)),
        ("text_primary_active", mix(primary, "#000000", 0.1) if dark else mix(primary, "#000000", 0.2)),
        ("chat_primary", mix(primary, surface, 0.55 if dark else 0.8)),
        ("chat_primary_hover", mix(primary, surface, 0.5 if dark else 0.75)),
        ("chat_primary_active", mix(primary, surface, 0.45 if dark else 0.7)),
        ("chat_primary_media", with_alpha(mix(primary, surface, 0.55 if dark else 0.8), 0.6)),
        ("ghost_accent", with_alpha(primary, 0.2)),
        ("ghost_accent_hover", with_alpha(primary, 0.3)),
        ("ghost_accent_active", with_alpha(primary, 0.4)),
        ("background_context_menu_hover_themed", mix(primary, surface, 0.85 if dark else 0.9)),
        ("icon_context_menu_themed", hex6(rgb(primary))),
    ])


def variant_style(neutral, primary, dark, constant):
    style = collections.OrderedDict(neutral)
    style.update(accents(primary, dark))
    return collections.OrderedDict((k, v) for k, v in style.items() if k not in constant)


def plates(colour):
    """Chat plates that stay readable over a background of this colour."""
    if lightness(colour) < 0.5:
        return collections.OrderedDict([
            ("typing_text", "#B3FFFFFF"), ("typing_animation", "#99FFFFFF"), ("chatevent_text", "#FFFFFF"),
            ("chatevent_background", "#4DFFFFFF"), ("newplate_text", "#FFFFFF"),
            ("newplate_background", "#4DFFFFFF"),
        ])
    return collections.OrderedDict([
        ("typing_text", "#99000000"), ("typing_animation", "#80000000"), ("chatevent_text", "#FFFFFF"),
        ("chatevent_background", "#59000000"), ("newplate_text", "#FFFFFF"),
        ("newplate_background", "#59000000"),
    ])


def build(source):
    neutral = source["neutral"]
    constant = set(source["constant"])
    themes = source["themes"]
    blue = next(t for t in themes if t["id"] == "default")

    base = collections.OrderedDict(neutral["light"])
    base.update(accents(blue["primary"]["light"], False))
    base = collections.OrderedDict((k, v) for k, v in base.items() if k not in ACCENT_ONLY)

    out_themes = []
    for theme in themes:
        entry = collections.OrderedDict()
        entry["id"] = theme["id"]
        entry["name"] = theme["name"]
        if theme.get("hidden"):
            entry["hidden"] = True
        for key in ("defaultWallpaperLight", "defaultWallpaperDark", "underlineLight", "underlineDark"):
            entry[key] = theme[key]
        entry["style"] = collections.OrderedDict([
            ("light", variant_style(neutral["light"], theme["primary"]["light"], False, constant)),
            ("dark", variant_style(neutral["dark"], theme["primary"]["dark"], True, constant)),
        ])
        out_themes.append(entry)

    out_wallpapers = []
    for wallpaper in source["wallpapers"]:
        entry = collections.OrderedDict()
        wid = wallpaper["id"]
        entry["id"] = wid
        entry["themes"] = ["*"]
        picture = not wallpaper.get("plain", False)
        if picture:
            entry["preview"] = "%s_preview@2x.jpg" % wid
            entry["image"] = "%s@2x.jpg" % wid
        entry["color"] = wallpaper["color"]
        if picture and wallpaper.get("tile"):
            entry["tile"] = True
        if picture and "tint" in wallpaper:
            entry["tint"] = wallpaper["tint"]
        entry["style"] = plates(wallpaper["color"])
        out_wallpapers.append(entry)

    return collections.OrderedDict([("style", base), ("themes", out_themes), ("wallpapers", out_wallpapers)])


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_default_meta.py <base_colors.json> <output>")
    with open(sys.argv[1], encoding="utf-8") as f:
        source = json.load(f, object_pairs_hook=collections.OrderedDict)
    text = json.dumps(build(source), ensure_ascii=False, separators=(",", ":"))
    # written whole, then renamed: a failed build never leaves half a description
    temporary = sys.argv[2] + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, sys.argv[2])


if __name__ == "__main__":
    main()
