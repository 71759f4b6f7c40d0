#!/usr/bin/env python3
"""Draws the game's words (titles, dialog questions, the grown-up line) as SVG paths.

The words are art, not text: SVG text would depend on the fonts of the machine that bakes,
and the runtime's font has no Chinese, Japanese or Korean. The words are the game's texts (content/texts/LANG.json). The letters come from two fonts
packaged in Debian (fonts-comfortaa for the Latin words, fonts-wqy-microhei for the others),
taken glyph by glyph, so only the glyphs used end up in the game. Run it again after changing
a word: python3 content/art/words/make_words.py (needs python3-fonttools).
"""
import json
import os
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
LATIN = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# The words themselves are the game's texts, content/texts/LANG.json, one file a language.
TEXTS = os.path.join(HERE, "..", "..", "texts")
SUFFIX = {"en": "en", "zh": "zh", "zh-hant": "zht", "ja": "ja", "ko": "ko"}
# text key: (sprite prefix, letter height px for Latin, for the others, fill, outline)
STYLES = {
    "title": ("title", 120, 120, "#FFCB45", "#A86A12"),
    "confirm_leave": ("confirm", 44, 48, "#2F5F78", None),
    "gate_ask": ("gate", 44, 46, "#2F5F78", None),
    # The grown-ups' corner: quiet, readable words for a parent, not the child.
    "grownups_title": ("gu_title", 48, 50, "#2F5F78", None),
    "grownups_effects": ("gu_effects", 36, 38, "#2F5F78", None),
    "grownups_music": ("gu_music", 36, 38, "#2F5F78", None),
    "grownups_mute": ("gu_mute", 36, 38, "#2F5F78", None),
    "grownups_start_over": ("gu_start_over", 34, 36, "#FFFFFF", None),
    "grownups_about": ("gu_about", 34, 36, "#FFFFFF", None),
    "grownups_warn": ("gu_warn", 30, 32, "#B5475F", None),
    "about_ads": ("about_ads", 34, 36, "#2F5F78", None),
    "about_network": ("about_network", 34, 36, "#2F5F78", None),
    "about_data": ("about_data", 34, 36, "#2F5F78", None),
    "about_coins": ("about_coins", 34, 36, "#2F5F78", None),
}
WORDS = {
    "brand_words": ("TOY CLAW", LATIN, 90, "#FF6F91", "#A63D5E"),
    "brand_studio": ("studio", LATIN, 40, "#2F5F78", None),
}
for lang, suffix in SUFFIX.items():
    with open(os.path.join(TEXTS, lang + ".json"), encoding="utf-8") as f:
        texts = json.load(f)
    for key, (prefix, latin, other, fill, outline) in STYLES.items():
        if key in texts:
            font_path = LATIN if lang == "en" else CJK
            WORDS[prefix + "_" + suffix] = (texts[key], font_path, latin if lang == "en" else other, fill, outline)

FONTS = {}


def font(path):
    if path not in FONTS:
        FONTS[path] = TTFont(path, fontNumber=0) if path.endswith(".ttc") else TTFont(path)
    return FONTS[path]


def draw(text, path, height, fill, outline):
    f = font(path)
    cmap = f.getBestCmap()
    glyphs = f.getGlyphSet()
    units = f["head"].unitsPerEm
    ascent = f["hhea"].ascent
    descent = -f["hhea"].descent
    scale = height / units
    pen = SVGPathPen(glyphs)
    x = 0
    for ch in text:
        name = cmap.get(ord(ch))
        if name is None:
            raise SystemExit(f"{path} has no glyph for {ch!r}")
        # y grows downwards in SVG: flip, and put the baseline under the ascent.
        glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, x, ascent * scale)))
        x += glyphs[name].width * scale
    border = 14 if outline else 4
    w = int(x + 2 * border + 0.999)
    h = int((ascent + descent) * scale + 2 * border + 0.999)
    d = pen.getCommands()
    body = f'<path id="body" d="{d}" fill="{fill}"/>'
    if outline:
        under = (f'<path id="outline" d="{d}" fill="{outline}" stroke="{outline}" stroke-width="{border * 1.4:.1f}" '
                 'stroke-linejoin="round" stroke-linecap="round"/>')
        shade = f'<path id="shade" d="{d}" fill="{outline}" opacity="0.45" transform="translate(0 5)"/>'
        body = under + shade + body
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<g transform="translate({border} {border})">{body}</g></svg>\n')


for name, (text, path, height, fill, outline) in WORDS.items():
    with open(os.path.join(HERE, name + ".svg"), "w", encoding="utf-8") as out:
        out.write(draw(text, path, height, fill, outline))
