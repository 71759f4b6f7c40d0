#!/usr/bin/env python3
"""Draws the letters machine's 20 toys, the letters A to T as smiling characters, and writes
their family recipes.

Each letter's body is its glyph from fonts-comfortaa (Bold), taken as SVG path data and drawn
fat and round (a wide stroke in the fill colour over a wider one in the outline colour), with
a face and a small prop that starts with the letter (A apple, B balloon, ...). It writes the
parts into letter_toy_art/ (N-body, N-eyes, N-part, in the toy's 200 x 200 px frame, ground at
y 180, coloured by palette-V.css) and the recipes letter_toy_*.json beside it: the parts in
three variants (plain, shiny, golden), the album button's icons, the album's silhouettes, the
skeletons with one looping animation each, and the 60 toy templates "letter-N-V".
Run it again after changing a letter: python3 content/families/letter_toy_art/make_letters.py
(needs python3-fonttools).
"""
import json
import os
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
FAMILIES = os.path.dirname(HERE)
FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"

LETTERS = "ABCDEFGHIJKLMNOPQRST"
COLOURS = ["red", "blue", "yellow", "green", "orange"]
HEIGHT = 112          # cap height in frame px
BASE = 170            # baseline in the frame (ground at 180)
FAT, RIM = 20, 12     # the fill stroke's width, and the outline's extra width
PPU = 32              # frame px per world unit

# Where each face sits on its letter, as fractions of the glyph's box (x from the left,
# y from the bottom), and each letter's prop, drawn around (0, 0) within about +-26 px, at
# its place beside the letter (fractions again; past 1 is right of the letter).
FACES = {
    "A": (0.5, 0.72), "B": (0.3, 0.52), "C": (0.22, 0.5), "D": (0.32, 0.5), "E": (0.28, 0.5),
    "F": (0.3, 0.74), "G": (0.24, 0.5), "H": (0.5, 0.48), "I": (0.5, 0.62), "J": (0.7, 0.7),
    "K": (0.3, 0.5), "L": (0.3, 0.55), "M": (0.5, 0.72), "N": (0.5, 0.52), "O": (0.5, 0.86),
    "P": (0.3, 0.72), "Q": (0.5, 0.86), "R": (0.3, 0.74), "S": (0.5, 0.52), "T": (0.5, 0.85),
}
PROPS = {
    "A": ("apple", (1.02, 0.28)), "B": ("balloon", (1.02, 0.62)), "C": ("cupcake", (0.96, 0.24)),
    "D": ("drum", (1.0, 0.22)), "E": ("envelope", (1.02, 0.3)), "F": ("flower", (1.0, 0.34)),
    "G": ("gift", (1.0, 0.22)), "H": ("hat", (0.5, 1.1)), "I": ("icecream", (1.3, 0.4)),
    "J": ("juice", (1.05, 0.2)), "K": ("kite", (1.0, 0.78)), "L": ("lollipop", (0.95, 0.6)),
    "M": ("moon", (1.04, 0.72)), "N": ("note", (1.04, 0.56)), "O": ("orange", (1.0, 0.18)),
    "P": ("pencil", (1.0, 0.24)), "Q": ("crown", (0.5, 1.14)), "R": ("rainbow", (1.0, 0.3)),
    "S": ("star", (1.02, 0.74)), "T": ("teacup", (0.9, 0.2)),
}
MOTIONS = ["hop", "sway", "wiggle", "bounce", "twirl", "skip", "rock", "shake", "boing", "spin",
           "jump", "swing", "nod", "wobble", "float", "bob", "dance", "tilt", "bop", "prance"]

O = 'stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'
PROP_ART = {
    "apple": f'<path class="green o green-l" {O} d="M2 -20 Q10 -30 18 -26 Q12 -18 2 -20 Z"/><path class="red o red-l" {O} d="M0 -14 Q-8 -20 -16 -16 Q-26 -10 -22 6 Q-18 22 -6 22 Q0 20 0 20 Q0 20 6 22 Q18 22 22 6 Q26 -10 16 -16 Q8 -20 0 -14 Z"/><ellipse class="hl" cx="-10" cy="-6" rx="5" ry="3" transform="rotate(-35 -10 -6)"/>',
    "balloon": f'<path class="cream-l ol" stroke-width="2.5" d="M0 18 Q-6 30 2 42"/><ellipse class="red o red-l" {O} cx="0" cy="-6" rx="19" ry="23"/><path class="red o red-l" {O} d="M-4 17 H4 L0 21 Z"/><ellipse class="hl" cx="-8" cy="-16" rx="6" ry="4" transform="rotate(-35 -8 -16)"/>',
    "cupcake": f'<path class="blue o blue-l" {O} d="M-18 0 H18 L13 22 H-13 Z"/><path class="cream o cream-l" {O} d="M-20 2 Q-24 -12 -10 -14 Q-6 -26 6 -22 Q20 -22 20 -8 Q26 0 20 2 Z"/><circle class="red o red-l" stroke-width="3" cx="2" cy="-24" r="5"/><ellipse class="hl" cx="-10" cy="-8" rx="5" ry="3"/>',
    "drum": f'<rect class="red o red-l" {O} x="-20" y="-10" width="40" height="28" rx="8"/><path class="cream-k ol" stroke-width="3" d="M-18 -6 L-8 14 L2 -6 L12 14 L18 2"/><ellipse class="cream o cream-l" {O} cx="0" cy="-10" rx="20" ry="7"/><path class="yellow-k ol" stroke-width="4" d="M6 -16 L20 -30 M-6 -16 L-16 -30"/>',
    "envelope": f'<rect class="cream o cream-l" {O} x="-22" y="-14" width="44" height="30" rx="6"/><path class="cream-l ol" stroke-width="3" d="M-20 -12 L0 4 L20 -12"/><path class="red o red-l" stroke-width="2.5" d="M0 4 Q-6 -4 -6 0 Q-6 4 0 9 Q6 4 6 0 Q6 -4 0 4 Z"/>',
    "flower": f'<path class="green-k ol" stroke-width="5" d="M0 4 V26"/><g class="orange o orange-l" stroke-width="3">' + "".join(f'<ellipse cx="0" cy="-12" rx="7" ry="11" transform="rotate({a})"/>' for a in range(0, 360, 72)) + '</g><circle class="yellow o yellow-l" stroke-width="3" r="8"/>',
    "gift": f'<rect class="blue o blue-l" {O} x="-19" y="-8" width="38" height="28" rx="6"/><rect class="yellow" x="-4" y="-8" width="8" height="28"/><rect class="blue o blue-l" {O} x="-22" y="-16" width="44" height="10" rx="4"/><path class="yellow o yellow-l" stroke-width="3" d="M0 -16 Q-14 -30 -12 -18 Z M0 -16 Q14 -30 12 -18 Z"/>',
    "hat": f'<path class="blue o blue-l" {O} d="M-18 16 L0 -24 L18 16 Q0 22 -18 16 Z"/><path class="yellow-k ol" stroke-width="4" d="M-12 2 L9 -4 M-15 11 L14 5"/><circle class="red o red-l" stroke-width="3" cx="0" cy="-25" r="6"/>',
    "icecream": f'<path class="yellow o yellow-l" {O} d="M-12 0 L0 28 L12 0 Z"/><path class="yellow-l ol" stroke-width="2" d="M-8 6 L4 18 M8 6 L-4 18"/><circle class="red o red-l" {O} cx="0" cy="-10" r="13"/><circle class="cream o cream-l" stroke-width="3" cx="-7" cy="-20" r="7"/><ellipse class="hl" cx="-3" cy="-14" rx="4" ry="2.5"/>',
    "juice": f'<rect class="orange o orange-l" {O} x="-15" y="-14" width="30" height="36" rx="6"/><circle class="yellow o yellow-l" stroke-width="3" cx="0" cy="6" r="8"/><path class="blue-k ol" stroke-width="4" d="M6 -14 L10 -28 H16"/>',
    "kite": f'<path class="red o red-l" {O} d="M0 -24 L18 -4 L0 20 L-18 -4 Z"/><path class="red-l ol" stroke-width="2.5" d="M0 -24 V20 M-18 -4 H18"/><path class="blue-k ol" stroke-width="3" d="M0 20 Q-8 30 2 36 Q10 42 2 50"/>',
    "lollipop": f'<path class="cream-l ol" stroke-width="5" d="M0 12 V40"/><path class="cream-k ol" stroke-width="2.5" d="M0 12 V40"/><circle class="red o red-l" {O} cx="0" cy="-6" r="19"/><path class="cream-k ol" stroke-width="4" d="M0 -6 m-2 0 a4 4 0 1 1 6 2 a8 8 0 1 1 -12 -4 a12 12 0 1 1 18 6"/>',
    "moon": f'<path class="yellow o yellow-l" {O} d="M6 -24 A24 24 0 1 0 22 12 A18 18 0 1 1 6 -24 Z"/><circle class="ink" cx="-6" cy="0" r="2.5"/><path class="ink-l" stroke-width="2" d="M-10 8 Q-6 11 -2 8"/>',
    "note": f'<path class="blue-l ol" stroke-width="9" d="M6 14 V-22 Q14 -16 20 -10"/><path class="blue-k ol" stroke-width="4" d="M6 14 V-22 Q14 -16 20 -10"/><ellipse class="blue o blue-l" {O} cx="-2" cy="16" rx="10" ry="8" transform="rotate(-20 -2 16)"/>',
    "orange": f'<circle class="orange o orange-l" {O} cx="0" cy="2" r="20"/><path class="green o green-l" stroke-width="3" d="M0 -18 Q8 -28 16 -22 Q10 -14 0 -18 Z"/><ellipse class="hl" cx="-8" cy="-6" rx="5" ry="3" transform="rotate(-35 -8 -6)"/><circle class="orange-s" cx="6" cy="8" r="1.5"/><circle class="orange-s" cx="-2" cy="12" r="1.5"/>',
    "pencil": f'<g transform="rotate(-30)"><rect class="yellow o yellow-l" {O} x="-7" y="-24" width="14" height="36" rx="3"/><path class="cream o cream-l" stroke-width="3" d="M-7 12 L0 26 L7 12 Z"/><path class="ink" d="M-2.5 21 L0 26 L2.5 21 Z"/><rect class="red o red-l" stroke-width="3" x="-7" y="-28" width="14" height="8" rx="3"/></g>',
    "crown": f'<path class="yellow o yellow-l" {O} d="M-22 12 L-22 -10 L-11 0 L0 -16 L11 0 L22 -10 L22 12 Z"/><circle class="red o red-l" stroke-width="2.5" cx="0" cy="4" r="4"/><circle class="blue o blue-l" stroke-width="2.5" cx="-12" cy="6" r="3"/><circle class="blue o blue-l" stroke-width="2.5" cx="12" cy="6" r="3"/>',
    "rainbow": f'<path class="red-k ol" stroke-width="7" d="M-22 14 A22 22 0 0 1 22 14"/><path class="yellow-k ol" stroke-width="7" d="M-15 14 A15 15 0 0 1 15 14"/><path class="blue-k ol" stroke-width="7" d="M-8 14 A8 8 0 0 1 8 14"/><ellipse class="cream o cream-l" stroke-width="3" cx="-20" cy="16" rx="9" ry="6"/><ellipse class="cream o cream-l" stroke-width="3" cx="20" cy="16" rx="9" ry="6"/>',
    "star": f'<path class="yellow o yellow-l" {O} d="M0 -22 L6.5 -8 L22 -6.5 L10 4 L13.5 20 L0 12 L-13.5 20 L-10 4 L-22 -6.5 L-6.5 -8 Z"/><ellipse class="hl" cx="-4" cy="-6" rx="4" ry="2.5"/>',
    "teacup": f'<path class="cream o cream-l" {O} d="M-20 -8 H16 Q16 16 -2 16 Q-20 16 -20 -8 Z"/><path class="cream-l ol" stroke-width="4" d="M16 -4 Q26 -4 24 4 Q22 10 14 8"/><path class="blue-k ol" stroke-width="4" d="M-14 0 Q-2 6 10 0"/><ellipse class="cream o cream-l" stroke-width="3" cx="-2" cy="19" rx="20" ry="4"/><path class="cream-k ol" stroke-width="2.5" d="M-8 -14 Q-4 -20 -8 -26 M2 -14 Q6 -20 2 -26" opacity=".8"/>',
}

PALETTE_COMMON = ("svg{stroke-width:6}.o{stroke-linejoin:round;stroke-linecap:round}"
                  ".ol{fill:none;stroke-linejoin:round;stroke-linecap:round}.hl{fill:#FFFFFF;opacity:.55}"
                  ".white{fill:#FFFFFF}.ink{fill:#2D3A5A}"
                  ".ink-l{fill:none;stroke:#2D3A5A;stroke-linecap:round;stroke-linejoin:round}"
                  ".body{stroke-linejoin:round;stroke-linecap:round}")
PALETTES = {
    1: ("Plain toys: the letter palette of ART.md, outlines and shades derived from each fill.",
        {"red": ("#FF5A5F", "#A8323A", "#CC484C"), "blue": ("#4D96FF", "#1F5BB8", "#3D78CC"),
         "yellow": ("#FFD93D", "#A8851A", "#D9B42A"), "green": ("#6BCB77", "#2E8A3E", "#55A35F"),
         "orange": ("#FF924C", "#A8531E", "#CC753D"), "cream": ("#FFF4E0", "#A88A62", "#E6D3B3")},
        ".cheek{fill:#FF6F91;opacity:.55}.mouth{fill:#8E2F45}.tongue{fill:#FF8FA6}.gloss{display:none}"),
    2: ("Shiny toys: every colour a candy pastel with a pearly outline, gloss shown.",
        {"red": ("#FF9AA8", "#C2506A", "#F07C8E"), "blue": ("#9CC4FF", "#4A74C8", "#7FA8F0"),
         "yellow": ("#FFEC8A", "#B89424", "#F2D45E"), "green": ("#A8E8B0", "#3E9A5A", "#86D292"),
         "orange": ("#FFC08F", "#BF6A34", "#F2A06C"), "cream": ("#FFFFFF", "#A9A2C8", "#ECE6FA")},
        ".cheek{fill:#FF6F91;opacity:.5}.mouth{fill:#8E2F45}.tongue{fill:#FF8FA6}.gloss{display:inline;fill:#FFFFFF;opacity:.85}"),
    3: ("Golden toys: every colour becomes a gold of its own depth, warm brown outlines, gloss shown.",
        {"red": ("#F2A61E", "#8F5A06", "#C9830D"), "blue": ("#FFC24A", "#9A6410", "#E29E22"),
         "yellow": ("#FFE48A", "#A8761A", "#EEC558"), "green": ("#F7B733", "#94600C", "#D6951E"),
         "orange": ("#FFD23F", "#A06812", "#E3A922"), "cream": ("#FFF3C4", "#A88530", "#F0D98E")},
        ".cheek{fill:#FF8A5C;opacity:.5}.mouth{fill:#7A4310}.tongue{fill:#FF9C6E}.gloss{display:inline;fill:#FFFFFF;opacity:.9}"),
}


def palette_css(v):
    about, colours, extra = PALETTES[v]
    css = f"/* {about} */\n"
    for name, (fill, line, shade) in colours.items():
        css += f".{name}{{fill:{fill}}}.{name}-l{{stroke:{line}}}.{name}-s{{fill:{shade}}}.{name}-k{{stroke:{fill}}}\n"
    return css + extra + "\n" + PALETTE_COMMON + "\n"


def glyph(ch):
    f = FONT_FILE
    gs = f.getGlyphSet()
    name = f.getBestCmap()[ord(ch)]
    bp = BoundsPen(gs)
    gs[name].draw(bp)
    x0, y0, x1, y1 = bp.bounds
    scale = HEIGHT / 781
    width = (x1 - x0) * scale
    left = 92 - width / 2
    pen = SVGPathPen(gs, lambda v: f"{v:.1f}")
    gs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, left - x0 * scale, BASE)))
    return pen.getCommands(), (left, BASE - y1 * scale, left + width, BASE - y0 * scale)


def box(x0, y0, x1, y1, pad):
    x0, y0, x1, y1 = int(x0 - pad), int(y0 - pad), int(x1 + pad + 0.999), int(y1 + pad + 0.999)
    return x0, y0, x1 - x0, y1 - y0


def svg_open(b):
    x, y, w, h = b
    return (f'<svg xmlns="http://www.w3.org/2000/svg" x="{x}" y="{y}" width="{w}" height="{h}" '
            f'viewBox="{x} {y} {w} {h}"><style>{{{{palette}}}}</style>\n')


def centre(b):
    x, y, w, h = b
    return x + w / 2, y + h / 2


def world(px, py):
    """Frame px to world units relative to the ground bone."""
    return round((px - 100) / PPU, 3), round((180 - py) / PPU, 3)


def main():
    global FONT_FILE
    FONT_FILE = TTFont(FONT)
    for v in PALETTES:
        with open(os.path.join(HERE, f"palette-{v}.css"), "w") as f:
            f.write(palette_css(v))
    members = {}
    for i, ch in enumerate(LETTERS):
        n = i + 1
        colour = COLOURS[i % len(COLOURS)]
        d, (x0, y0, x1, y1) = glyph(ch)
        w, h = x1 - x0, y1 - y0
        fx, fy = FACES[ch]
        face = (x0 + fx * w, BASE - fy * (BASE - y0))
        prop, (px, py) = PROPS[ch]
        pcx, pcy = x0 + px * w, BASE - py * (BASE - y0)
        half = (FAT + RIM) / 2
        bbox = box(x0, y0, x1, y1, half + 2)
        mouth = (f'<path class="mouth" d="M{face[0]-8:.1f} {face[1]+8:.1f} Q{face[0]:.1f} {face[1]+10:.1f} {face[0]+8:.1f} {face[1]+8:.1f} '
                 f'Q{face[0]+6:.1f} {face[1]+18:.1f} {face[0]:.1f} {face[1]+18:.1f} Q{face[0]-6:.1f} {face[1]+18:.1f} {face[0]-8:.1f} {face[1]+8:.1f} Z"/>'
                 f'<path class="tongue" d="M{face[0]-4:.1f} {face[1]+15:.1f} Q{face[0]:.1f} {face[1]+11:.1f} {face[0]+4:.1f} {face[1]+15:.1f} Q{face[0]:.1f} {face[1]+18:.1f} {face[0]-4:.1f} {face[1]+15:.1f} Z"/>')
        cheeks = (f'<ellipse class="cheek" cx="{face[0]-15:.1f}" cy="{face[1]+8:.1f}" rx="6" ry="4"/>'
                  f'<ellipse class="cheek" cx="{face[0]+15:.1f}" cy="{face[1]+8:.1f}" rx="6" ry="4"/>')
        body = (svg_open(bbox) +
                f'<!-- The letter {ch} as a smiling character: its glyph drawn fat and round in {colour}, with a face. -->\n'
                f'<path class="{colour}-l body" fill="none" stroke-width="{FAT + RIM}" d="{d}"/>\n'
                f'<path class="{colour} {colour}-k body" stroke-width="{FAT}" d="{d}"/>\n'
                f'<ellipse class="hl" cx="{x0 + 0.22 * w:.1f}" cy="{y0 + 2:.1f}" rx="9" ry="5" transform="rotate(-35 {x0 + 0.22 * w:.1f} {y0 + 2:.1f})"/>\n'
                f'<path class="gloss" d="M{x0 + 0.8 * w:.1f} {y0 + 4:.1f} l3 7 7 3 -7 3 -3 7 -3 -7 -7 -3 7 -3 Z"/>\n'
                f'{cheeks}{mouth}\n</svg>\n')
        ebox = box(face[0] - 22, face[1] - 12, face[0] + 22, face[1] + 12, 2)
        eyes = (svg_open(ebox) +
                f'<g transform="translate({face[0] - 11:.1f} {face[1]:.1f}) scale(0.72)">{{{{eye}}}}</g>'
                f'<g transform="translate({face[0] + 11:.1f} {face[1]:.1f}) scale(0.72)">{{{{eye}}}}</g></svg>\n')
        pbox = box(pcx - 30, pcy - 34, pcx + 30, pcy + 52 if prop in ("balloon", "kite", "lollipop") else pcy + 30, 0)
        part = (svg_open(pbox) + f'<!-- The letter {ch}\'s prop: the {prop}. -->\n'
                f'<g transform="translate({pcx:.1f} {pcy:.1f})">{PROP_ART[prop]}</g>\n</svg>\n')
        for name, text in (("body", body), ("eyes", eyes), ("part", part)):
            with open(os.path.join(HERE, f"{n}-{name}.svg.in"), "w") as f:
                f.write(text)
        bx, by = world(*centre(bbox))
        ex, ey = world(*face)
        ecx, ecy = world(*centre(ebox))
        prx, pry = world(pcx, pcy)
        pax, pay = world(*centre(pbox))
        members[n] = dict(letter=ch, prop=prop, colour=colour, body=(bx, by), face=(ex, ey),
                          eyes_off=(round(ecx - ex, 3), round(ecy - ey, 3)),
                          part=(prx, pry), part_off=(round(pax - prx, 3), round(pay - pry, 3)),
                          width=round(w / PPU, 3), height=round((BASE - y0) / PPU, 3))
    write_recipes(members)


E = [0.42, 0, 0.58, 1]


def k(t, **kw):
    d = {"time": round(t, 3)}
    d.update(kw)
    d.setdefault("curve", E) if t is not None else None
    return d


def motion(style, n, dur, m):
    """One looping motion of the five kinds, its size varied by the toy's number."""
    a = 1 + (n % 4) * 0.15
    if style == 0:  # a hop with a squash on landing
        return {"body": {"translate": [k(0, x=0, y=0), k(dur * 0.3, x=0, y=0.55 * a), k(dur * 0.55, x=0, y=0), k(dur, x=0, y=0)],
                         "scale": [k(0, x=1, y=1), k(dur * 0.55, x=1, y=1), k(dur * 0.65, x=1.12, y=0.88), k(dur * 0.8, x=0.97, y=1.03), k(dur, x=1, y=1)]},
                "part": {"rotate": [k(0, angle=0), k(dur * 0.3, angle=-12 * a), k(dur * 0.6, angle=6), k(dur, angle=0)]}}
    if style == 1:  # a sway from side to side
        return {"body": {"rotate": [k(0, angle=0), k(dur * 0.25, angle=7 * a), k(dur * 0.75, angle=-7 * a), k(dur, angle=0)]},
                "part": {"rotate": [k(0, angle=0), k(dur * 0.25, angle=-10), k(dur * 0.75, angle=10), k(dur, angle=0)]}}
    if style == 2:  # the prop wiggles, the letter breathes
        return {"body": {"scale": [k(0, x=1, y=1), k(dur * 0.5, x=1.04, y=0.96), k(dur, x=1, y=1)]},
                "part": {"rotate": [k(0, angle=0), k(dur * 0.2, angle=18 * a), k(dur * 0.4, angle=-14 * a), k(dur * 0.6, angle=10), k(dur * 0.8, angle=-6), k(dur, angle=0)]}}
    if style == 3:  # squash and stretch
        return {"body": {"scale": [k(0, x=1, y=1), k(dur * 0.2, x=1.1, y=0.9), k(dur * 0.45, x=0.92, y=1.1 * a ** 0.3), k(dur * 0.7, x=1.03, y=0.97), k(dur, x=1, y=1)]},
                "part": {"translate": [k(0, x=0, y=0), k(dur * 0.45, x=0, y=0.3), k(dur, x=0, y=0)]}}
    # the prop floats up and turns, the letter nods
    return {"body": {"rotate": [k(0, angle=0), k(dur * 0.3, angle=-4), k(dur * 0.6, angle=4), k(dur, angle=0)]},
            "part": {"translate": [k(0, x=0, y=0), k(dur * 0.5, x=0, y=0.45 * a), k(dur, x=0, y=0)],
                     "rotate": [k(0, angle=0), k(dur * 0.5, angle=-15), k(dur, angle=0)]}}


def twinkles(dur):
    def flash(t0, s):
        return {"scale": [k(t0, x=0, y=0), k(t0 + 0.2, x=s, y=s), k(t0 + 0.45, x=0, y=0)],
                "rotate": [k(t0, angle=0), k(t0 + 0.45, angle=-90)]}
    return {"glint": flash(dur * 0.3, 1.4), "sparkle1": flash(0, 1), "sparkle2": flash(dur * 0.35, 0.8),
            "sparkle3": flash(dur * 0.5, 0.7)}


def write_recipes(members):
    def dump(name, obj):
        with open(os.path.join(FAMILIES, name), "w") as f:
            json.dump(obj, f, indent=1, ensure_ascii=False)
            f.write("\n")

    parts = {"kind": "svg", "name": "letter_toy-{{n}}-{{part}}-{{variant}}",
             "each": {"n": {"from": 1, "to": 20}, "part": ["body", "part", "eyes", "blink"]},
             "vars": {"palette": {"include": "letter_toy_art/palette-{{variant}}.css"},
                      "file": {"part": {"body": "body", "part": "part", "eyes": "eyes", "blink": "eyes"}},
                      "eye": {"part": {"body": "", "part": "",
                                       "eyes": {"include": "machine_toy_art/eye-open.svg.in"},
                                       "blink": {"include": "machine_toy_art/eye-shut.svg.in"}}},
                      "art": {"include": "letter_toy_art/{{n}}-{{file}}.svg.in"}},
             "sprite": {"pivot": [0.5, 0.5], "ppu": PPU}, "template": "{{art}}"}
    for v, (word, atlas) in {1: ("plain", "letter_toy_plain"), 2: ("shiny", "letter_toy_shine"), 3: ("golden", "letter_toy_gold")}.items():
        recipe = {"about": f"Parts of the 20 letter toys as {word} toys (variant {v}): each letter's body, prop, open and shut eyes, drawn by letter_toy_art/make_letters.py in the toy's 200 x 200 px frame (ground at y 180) and coloured by palette-{v}.css. One atlas per variant.",
                  "atlas": atlas}
        recipe.update(parts)
        recipe["vars"] = dict(parts["vars"], variant=v)
        recipe = {k2: recipe[k2] for k2 in ["about", "kind", "atlas", "name", "each", "vars", "sprite", "template"]}
        dump(f"letter_toy_{ {1: 'plain', 2: 'shine', 3: 'gold'}[v] }.json".replace(" ", ""), recipe)
    dump("letter_toy_icons.json", {
        "about": "The album button's small pictures letter_toy_icon-N-V: each letter toy flattened from its own parts (letter_toy_art/) in its variant's palette, 60 px = 0.9 world units, all in one small atlas.",
        "kind": "svg", "atlas": "letter_toy_icons", "name": "letter_toy_icon-{{n}}-{{variant}}",
        "each": {"n": {"from": 1, "to": 20}, "variant": [1, 2, 3]},
        "vars": {"palette": {"include": "letter_toy_art/palette-{{variant}}.css"},
                 "body": {"include": "letter_toy_art/{{n}}-body.svg.in"},
                 "part": {"include": "letter_toy_art/{{n}}-part.svg.in"},
                 "eye": {"include": "machine_toy_art/eye-open.svg.in"},
                 "eyes": {"include": "letter_toy_art/{{n}}-eyes.svg.in"},
                 "glint": {"include": "machine_toy_art/fx-glint.svg.in"},
                 "sparkle": {"include": "machine_toy_art/fx-sparkle.svg.in"},
                 "twinkles": {"include": "machine_toy_art/icon-fx-{{variant}}.svg.in"}},
        "sprite": {"pivot": [0.5, 0.5], "ppu": 66.67},
        "template": "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"60\" viewBox=\"10 10 180 180\">{{body}}{{part}}{{eyes}}{{twinkles}}</svg>"})
    dump("letter_toy_silhouettes.json", {
        "about": "The album's silhouettes letter_toy_silhouette-N of the 20 letter toys (one per letter, its three variants share the shape): the letter and its prop from letter_toy_art/ in one soft grey-blue, face and shine left out, 180 px = 1.8 world units.",
        "kind": "svg", "atlas": "letter_toy_silhouettes", "name": "letter_toy_silhouette-{{n}}",
        "each": {"n": {"from": 1, "to": 20}},
        "vars": {"palette": "svg *{fill:#B8C4DE;stroke:#B8C4DE}.cheek,.mouth,.tongue,.hl,.sh,.gloss,.white,.ink,.ink-l{display:none}",
                 "body": {"include": "letter_toy_art/{{n}}-body.svg.in"},
                 "part": {"include": "letter_toy_art/{{n}}-part.svg.in"}},
        "sprite": {"pivot": [0.5, 0.5], "ppu": 100},
        "template": "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"180\" height=\"180\" viewBox=\"10 10 180 180\">{{body}}{{part}}</svg>"})

    def skin(v):
        s = {"shadow": {"shadow": {"sprite": "machine_toy_fx-shadow"}},
             "body": {"body": {"sprite": f"letter_toy-{{{{n}}}}-body-{v}", "x": "{{body_x}}", "y": "{{body_y}}"}},
             "part": {"part": {"sprite": f"letter_toy-{{{{n}}}}-part-{v}", "x": "{{part_ax}}", "y": "{{part_ay}}"}},
             "eyes": {"eyes": {"sprite": f"letter_toy-{{{{n}}}}-eyes-{v}", "x": "{{eyes_ax}}", "y": "{{eyes_ay}}"},
                      "blink": {"sprite": f"letter_toy-{{{{n}}}}-blink-{v}", "x": "{{eyes_ax}}", "y": "{{eyes_ay}}"}}}
        if v >= 2:
            s["glint"] = {"glint": {"sprite": "machine_toy_fx-glint"}}
        if v == 3:
            for i in (1, 2, 3):
                s[f"sparkle{i}"] = {"sparkle": {"sprite": "machine_toy_fx-sparkle"}}
        return s

    overrides = {}
    for n, m in members.items():
        style = (n - 1) % 5
        dur = [1.8, 2.2, 2.0, 1.6, 2.4][style] + 0.1 * ((n - 1) // 5)
        mo = motion(style, n, dur, m)
        mo.update(twinkles(dur))
        top = m["height"]
        overrides[f"letter_toy-{n}"] = {"vars": {
            "what": f"the letter {m['letter']} with its {m['prop']}", "anim": MOTIONS[n - 1], "dur": round(dur, 2),
            "blink": round(dur * 0.62, 3), "blink_end": round(dur * 0.62 + 0.13, 3),
            "body_x": m["body"][0], "body_y": m["body"][1],
            "face_x": m["face"][0], "face_y": m["face"][1], "eyes_ax": m["eyes_off"][0], "eyes_ay": m["eyes_off"][1],
            "part_x": m["part"][0], "part_y": m["part"][1], "part_ax": m["part_off"][0], "part_ay": m["part_off"][1],
            "glint_x": round(m["body"][0] - m["width"] * 0.3, 3), "glint_y": round(top * 0.85, 3),
            # the twinkles round the letter, kept inside the toy's 6.5-unit box
            "s1x": round(min(m["width"] * 0.6, 2.2), 3), "s1y": round(min(top - 2.3, 2.2), 3),
            "s2x": round(-min(m["width"] * 0.65, 2.2), 3), "s2y": -0.6,
            "s3x": round(min(m["width"] * 0.7, 2.3), 3), "s3y": -1.7, "shadow_sx": round(0.5 + m["width"] * 0.28, 3), "motion": mo}}
    dump("letter_toy_skeletons.json", {
        "about": "Skeletons letter_toy-1 .. letter_toy-20 of the letter toys: shadow, the letter's body, its prop, eyes that blink, a glint (skin shine) and three sparkles (skin gold); the default skin is the plain toy. Each has one looping animation named after its motion (hop, sway, wiggle, ...). Positions are in world units, the toy's 200 px frame at ppu 32, ground at y -2.5; written by letter_toy_art/make_letters.py.",
        "kind": "skeleton", "name": "letter_toy-{{n}}", "each": {"n": {"from": 1, "to": 20}},
        "vars": {"what": "", "anim": "idle", "dur": 1, "blink": 0, "blink_end": 0, "body_x": 0, "body_y": 0, "face_x": 0, "face_y": 0,
                 "eyes_ax": 0, "eyes_ay": 0, "part_x": 0, "part_y": 0, "part_ax": 0, "part_ay": 0, "glint_x": 0, "glint_y": 0,
                 "s1x": 0, "s1y": 0, "s2x": 0, "s2y": 0, "s3x": 0, "s3y": 0, "shadow_sx": 1},
        "template": {
            "bones": [{"name": "root"}, {"name": "shadow", "parent": "root", "y": -2.5, "scaleX": "{{shadow_sx}}"},
                      {"name": "ground", "parent": "root", "y": -2.5}, {"name": "body", "parent": "ground"},
                      {"name": "face", "parent": "body", "x": "{{face_x}}", "y": "{{face_y}}"},
                      {"name": "part", "parent": "body", "x": "{{part_x}}", "y": "{{part_y}}"},
                      {"name": "glint", "parent": "body", "x": "{{glint_x}}", "y": "{{glint_y}}"},
                      {"name": "sparkle1", "parent": "root", "x": "{{s1x}}", "y": "{{s1y}}"},
                      {"name": "sparkle2", "parent": "root", "x": "{{s2x}}", "y": "{{s2y}}"},
                      {"name": "sparkle3", "parent": "root", "x": "{{s3x}}", "y": "{{s3y}}"}],
            "slots": [{"name": "shadow", "bone": "shadow", "attachment": "shadow"},
                      {"name": "body", "bone": "body", "attachment": "body"},
                      {"name": "eyes", "bone": "face", "attachment": "eyes"},
                      {"name": "part", "bone": "part", "attachment": "part"},
                      {"name": "glint", "bone": "glint", "attachment": "glint"},
                      {"name": "sparkle1", "bone": "sparkle1", "attachment": "sparkle"},
                      {"name": "sparkle2", "bone": "sparkle2", "attachment": "sparkle"},
                      {"name": "sparkle3", "bone": "sparkle3", "attachment": "sparkle"}],
            "skins": {"default": skin(1), "shine": skin(2), "gold": skin(3)},
            "animations": {"{{anim}}": {"duration": "{{dur}}", "bones": "{{motion}}",
                                        "slots": {"eyes": {"attachment": [{"time": 0, "name": "eyes"}, {"time": "{{blink}}", "name": "blink"},
                                                                          {"time": "{{blink_end}}", "name": "eyes"}]}}}}},
        "overrides": overrides})

    voice = {n: f"toy_letter_{LETTERS[n - 1].lower()}" for n in members}
    delay = {n: round(0.1 + 0.05 * ((n * 7) % 6), 2) for n in members}
    dump("letter_toy_templates.json", {
        "about": "The 60 letter toys letter-N-V as the award panel, album and finish panel create them: a CapsuleToys root (voice, its delay, showcase offset and scale) and the Skeleton child playing the toy's looping animation in the variant's skin (1 plain, 2 shine, 3 gold).",
        "kind": "template", "name": "letter-{{n}}-{{variant}}",
        "each": {"n": {"from": 1, "to": 20}, "variant": [1, 2, 3]},
        "vars": {"skin": {"variant": {"1": "default", "2": "shine", "3": "gold"}},
                 "anim": {"n": {str(n): MOTIONS[n - 1] for n in members}},
                 "voice": {"n": {str(n): voice[n] for n in members}},
                 "delay": {"n": {str(n): delay[n] for n in members}}},
        "template": {"name": "{{name}}",
                     "components": [{"type": "CapsuleToys", "audioDelayTime": "{{delay}}", "audioName": "{{voice}}",
                                     "anotherAudioDelayTime": 0, "anotherAudioName": "", "offsetX": 0, "scaleRatio": 0.5}],
                     "children": [{"name": "Skeleton", "components": [{"type": "SkeletonAnimation", "skeletonName": "letter_toy-{{n}}",
                                                                        "skin": "{{skin}}", "animationName": "{{anim}}", "loop": True,
                                                                        "sortingOrder": 1010}]}]}})


if __name__ == "__main__":
    main()
