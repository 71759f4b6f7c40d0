#!/usr/bin/env python3
"""Draws the game's words (titles, dialog questions, the grown-up line) as SVG paths.

The words are art, not text: SVG text would depend on the fonts of the machine that bakes,
and the runtime's font has no Chinese, Japanese or Korean. The letters come from two fonts
packaged in Debian (fonts-comfortaa for the Latin words, fonts-wqy-microhei for the others),
taken glyph by glyph, so only the glyphs used end up in the game. Run it again after changing
a word: python3 content/art/words/make_words.py (needs python3-fonttools).
"""
import os
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
LATIN = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# name: (text, font, letter height px, fill, outline)
TITLE = ("#FFCB45", "#A86A12")
WORDS = {
    "title_en": ("Toy Claw", LATIN, 120, *TITLE),
    "title_zh": ("玩具夹夹乐", CJK, 120, *TITLE),
    "title_zht": ("玩具夾夾樂", CJK, 120, *TITLE),
    "title_ja": ("トイクロー", CJK, 120, *TITLE),
    "title_ko": ("토이 클로", CJK, 120, *TITLE),
    "confirm_en": ("Leave the machine?", LATIN, 44, "#2F5F78", None),
    "confirm_zh": ("要离开吗？", CJK, 48, "#2F5F78", None),
    "confirm_zht": ("要離開嗎？", CJK, 48, "#2F5F78", None),
    "confirm_ja": ("やめますか？", CJK, 48, "#2F5F78", None),
    "gate_en": ("Ask a grown-up", LATIN, 44, "#2F5F78", None),
    "gate_zh": ("请大人来回答", CJK, 48, "#2F5F78", None),
    "gate_zht": ("請大人來回答", CJK, 48, "#2F5F78", None),
    "gate_ja": ("おとなのひとにきいてね", CJK, 44, "#2F5F78", None),
    "gate_ko": ("어른에게 물어보세요", CJK, 44, "#2F5F78", None),
    "brand_words": ("TOY CLAW", LATIN, 90, "#FF6F91", "#A63D5E"),
    "brand_studio": ("studio", LATIN, 40, "#2F5F78", None),
}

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
