#!/usr/bin/env python3
"""Draws the jewel machine's 20 toys, little jewels with smiling faces, and writes their family
recipes and voices.

Each jewel's body is drawn from round shapes (a gem, a pearl, a crown, a heart...) with a face,
and a small sparkling companion (its part) floats beside it. It writes the parts into
jewelry_toy_art/ (N-body, N-eyes, N-part, in the toy's 200 x 200 px frame, ground at y 180,
coloured by palette-V.css), the recipes jewelry_toy_*.json beside it (the parts in three
variants: plain, shiny, golden; the album button's icons; the album's silhouettes; the
skeletons with one looping animation each; the 60 toy templates "jewelry-N-V"), and each toy's
voice into content/sounds/toy_jewel_*.json.
Run it again after changing a jewel: python3 content/families/jewelry_toy_art/make_jewels.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FAMILIES = os.path.dirname(HERE)
SOUNDS = os.path.join(os.path.dirname(FAMILIES), "sounds")
PPU = 32
CX, CY = 92, 114      # the body's centre in the frame (ground at y 180)

O = 'stroke-width="6" stroke-linejoin="round" stroke-linecap="round"'
O4 = 'stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'


def fill(c, extra=""):
    return f'class="{c} o {c}-l" {O}{extra}'


def star_path(r, ri, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{rr * math.cos(a):.1f} {rr * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


HL = lambda x, y, rx=10, ry=6: f'<ellipse class="hl" cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" transform="rotate(-35 {x} {y})"/>'
SH = lambda c, d: f'<path class="{c}-s" opacity=".45" d="{d}"/>'
GLOSS = lambda x, y: f'<path class="gloss" d="M{x} {y} l3 7 7 3 -7 3 -3 7 -3 -7 -7 -3 7 -3 Z"/>'

GEM = "M-38 -34 H38 L58 -8 L0 54 L-58 -8 Z"
HEART = "M0 50 C-64 10 -62 -46 -26 -46 C-10 -46 0 -34 0 -26 C0 -34 10 -46 26 -46 C62 -46 64 10 0 50 Z"
DROP = "M0 -58 C22 -30 46 -8 46 16 C46 42 24 56 0 56 C-24 56 -46 42 -46 16 C-46 -8 -22 -30 0 -58 Z"
CROWN = "M-54 38 L-54 -24 L-27 0 L0 -42 L27 0 L54 -24 L54 38 Z"
MOON = "M10 -56 A56 56 0 1 0 50 30 A44 44 0 1 1 10 -56 Z"
SHELL = "M0 52 L-56 -6 Q-50 -50 0 -54 Q50 -50 56 -6 Z"


def body_art(kind, c, c2):
    """The jewel's body around (0, 0): (svg, face offset, half width, half height)."""
    if kind == "ring":
        return (f'<circle class="{c2}-l ol" stroke-width="30" cx="0" cy="22" r="34"/><circle class="{c2}-k ol" stroke-width="18" cx="0" cy="22" r="34"/>'
                f'<path {fill(c)} d="M-30 -30 H30 L44 -10 L0 26 L-44 -10 Z"/><path class="{c}-l ol" stroke-width="3" d="M-30 -30 L-14 -10 H14 L30 -30 M-44 -10 H44 M-14 -10 L0 26 L14 -10"/>'
                + HL(-20, -24, 7, 4), (0, -2), 50, 60)
    if kind == "pearl":
        return (f'<circle {fill(c)} r="52"/>' + SH(c, "M30 -36 A52 52 0 0 1 -36 38 A46 46 0 0 0 30 -36 Z") + HL(-22, -26, 14, 8), (0, 4), 52, 52)
    if kind == "crown":
        return (f'<path {fill(c)} d="{CROWN}"/><rect {fill(c)} x="-58" y="24" width="116" height="22" rx="10"/>'
                f'<circle class="{c2} o {c2}-l" {O4} cx="0" cy="-42" r="8"/><circle class="{c2} o {c2}-l" {O4} cx="-54" cy="-24" r="6"/><circle class="{c2} o {c2}-l" {O4} cx="54" cy="-24" r="6"/>'
                f'<circle class="{c2} o {c2}-l" {O4} cx="-34" cy="35" r="5"/><circle class="{c2} o {c2}-l" {O4} cx="34" cy="35" r="5"/>' + HL(-36, 0, 8, 5), (0, 8), 60, 52)
    if kind == "heart":
        return (f'<path {fill(c)} d="{HEART}"/>' + SH(c, "M40 -20 Q40 14 4 40 Q34 10 40 -20 Z") + HL(-28, -28), (0, -2), 56, 50)
    if kind == "star":
        return (f'<path class="{c}-l ol" stroke-width="22" d="{star_path(56, 30)}"/><path class="{c} o {c}-k" stroke-width="10" d="{star_path(56, 30)}"/>'
                + HL(-14, -22, 7, 4), (0, 6), 60, 56)
    if kind == "drop":
        return (f'<path {fill(c)} d="{DROP}"/>' + SH(c, "M36 0 Q46 40 4 50 Q36 30 36 0 Z") + HL(-20, -10), (0, 16), 46, 58)
    if kind == "gem":
        return (f'<path {fill(c)} d="{GEM}"/><path class="{c}-l ol" stroke-width="3" d="M-38 -34 L-20 -8 H20 L38 -34 M-58 -8 H58 M-20 -8 L0 54 L20 -8"/>'
                + HL(-30, -24, 8, 5), (0, -2), 60, 56)
    if kind == "oval":
        return (f'<ellipse {fill(c)} rx="44" ry="56"/><ellipse class="{c2} o {c2}-l" {O4} rx="32" ry="42"/>' + HL(-18, -30, 9, 5), (0, 2), 48, 58)
    if kind == "locket":
        return (f'<path class="{c2}-l ol" stroke-width="6" d="M-30 -58 Q0 -40 30 -58"/><circle class="{c2} o {c2}-l" {O4} cx="0" cy="-50" r="7"/>'
                f'<path {fill(c)} d="M0 54 C-56 18 -54 -34 -22 -34 C-8 -34 0 -24 0 -18 C0 -24 8 -34 22 -34 C54 -34 56 18 0 54 Z"/>' + HL(-24, -20, 8, 5), (0, 6), 52, 58)
    if kind == "necklace":
        beads = "".join(f'<circle class="{c2} o {c2}-l" {O4} cx="{52 * math.cos(math.radians(a)):.1f}" cy="{-50 + 30 * math.sin(math.radians(a)):.1f}" r="7"/>' for a in range(0, 181, 20))
        return (beads + f'<path {fill(c)} d="M0 -24 C20 -8 36 8 36 26 C36 44 20 56 0 56 C-20 56 -36 44 -36 26 C-36 8 -20 -8 0 -24 Z"/>' + HL(-14, 12, 7, 4), (0, 26), 60, 58)
    if kind == "tiara":
        return (f'<path {fill(c)} d="M-58 30 Q0 -4 58 30 L50 -4 L30 8 L14 -26 L0 -40 L-14 -26 L-30 8 L-50 -4 Z"/><path {fill(c)} d="M-60 30 Q0 6 60 30 Q62 44 50 44 Q0 24 -50 44 Q-62 44 -60 30 Z"/>'
                f'<path class="{c2} o {c2}-l" {O4} d="M0 -52 L9 -38 L0 -24 L-9 -38 Z"/><circle class="{c2} o {c2}-l" {O4} cx="-30" cy="8" r="5"/><circle class="{c2} o {c2}-l" {O4} cx="30" cy="8" r="5"/>' + HL(-22, -4, 7, 4), (0, 4), 62, 52)
    if kind == "moon":
        return (f'<path {fill(c)} d="{MOON}"/>' + HL(-34, -24, 9, 5), (-18, 10), 56, 58)
    if kind == "flower":
        petals = "".join(f'<circle class="{c} o {c}-l" {O} cx="{36 * math.cos(math.radians(a)):.1f}" cy="{36 * math.sin(math.radians(a)):.1f}" r="22"/>' for a in range(-90, 270, 72))
        return (petals + f'<circle class="{c2} o {c2}-l" {O} r="32"/>' + HL(-12, -16, 7, 4), (0, 2), 60, 60)
    if kind == "butterfly":
        return (f'<ellipse {fill(c)} cx="-30" cy="-16" rx="28" ry="32" transform="rotate(-20 -30 -16)"/><ellipse {fill(c)} cx="30" cy="-16" rx="28" ry="32" transform="rotate(20 30 -16)"/>'
                f'<ellipse {fill(c)} cx="-26" cy="30" rx="20" ry="22"/><ellipse {fill(c)} cx="26" cy="30" rx="20" ry="22"/>'
                f'<ellipse class="{c2} o {c2}-l" {O} rx="20" ry="44"/><path class="{c2}-l ol" stroke-width="4" d="M-6 -42 Q-14 -58 -22 -58 M6 -42 Q14 -58 22 -58"/>', (0, -6), 60, 58)
    if kind == "bow":
        return (f'<path {fill(c)} d="M0 0 L-54 -34 Q-62 0 -54 34 Z"/><path {fill(c)} d="M0 0 L54 -34 Q62 0 54 34 Z"/><path {fill(c)} d="M-10 10 L-26 54 L-6 46 Z"/><path {fill(c)} d="M10 10 L26 54 L6 46 Z"/>'
                f'<circle class="{c2} o {c2}-l" {O} r="26"/>', (0, 2), 60, 56)
    if kind == "clover":
        leaves = "".join(f'<circle class="{c} o {c}-l" {O} cx="{30 * math.cos(math.radians(a)):.1f}" cy="{30 * math.sin(math.radians(a)):.1f}" r="26"/>' for a in (-135, -45, 45, 135))
        return (f'<path class="{c}-l ol" stroke-width="8" d="M10 40 Q20 56 34 58"/>' + leaves + f'<circle class="{c}" r="30"/>' + HL(-30, -34, 7, 4), (0, 0), 60, 58)
    if kind == "shell":
        ribs = "".join(f'<path class="{c}-l ol" stroke-width="3" d="M0 48 L{52 * math.sin(math.radians(a)):.1f} {-50 * math.cos(math.radians(a)) + 4:.1f}"/>' for a in (-50, -25, 25, 50))
        return (f'<path {fill(c)} d="{SHELL}"/>' + ribs + f'<circle class="{c2} o {c2}-l" {O} cx="0" cy="-4" r="24"/>' + HL(-8, -14, 6, 4), (0, -4), 58, 56)
    if kind == "bracelet":
        beads = "".join(f'<circle class="{c if i % 2 else c2} o {c if i % 2 else c2}-l" {O4} cx="{44 * math.cos(math.radians(a)):.1f}" cy="{-6 + 44 * math.sin(math.radians(a)):.1f}" r="12"/>'
                        for i, a in enumerate(range(-180, 0, 30)))
        return (beads + f'<circle {fill(c)} cy="16" r="36"/>' + HL(-14, 0, 8, 5), (0, 18), 58, 56)
    if kind == "egg":
        return (f'<ellipse {fill(c)} rx="44" ry="56"/><path class="{c2}-k ol" stroke-width="7" d="M-42 -8 Q-20 6 0 -8 Q20 6 42 -8"/><circle class="{c2} o {c2}-l" {O4} cx="-20" cy="24" r="6"/><circle class="{c2} o {c2}-l" {O4} cx="20" cy="24" r="6"/>'
                + HL(-18, -32, 9, 5), (0, 8), 46, 58)
    if kind == "chest":
        return (f'<rect {fill(c)} x="-56" y="-10" width="112" height="62" rx="14"/><path {fill(c)} d="M-56 -8 Q-56 -48 0 -48 Q56 -48 56 -8 Z"/>'
                f'<path class="{c2}-k ol" stroke-width="8" d="M-30 -46 V50 M30 -46 V50"/><rect class="{c2} o {c2}-l" {O4} x="-10" y="-16" width="20" height="20" rx="5"/>'
                f'<circle class="ruby o ruby-l" {O4} cx="0" cy="-34" r="6"/>', (0, 26), 60, 52)
    raise ValueError(kind)


PART_ART = {
    "sparkle": lambda c: f'<path class="{c} o {c}-l" {O4} d="{star_path(16, 6, 4)}"/>',
    "minigem": lambda c: f'<path class="{c} o {c}-l" {O4} d="M-10 -9 H10 L15 -2 L0 14 L-15 -2 Z"/>',
    "miniheart": lambda c: f'<path class="{c} o {c}-l" {O4} d="M0 12 C-16 2 -16 -12 -7 -12 C-3 -12 0 -9 0 -6 C0 -9 3 -12 7 -12 C16 -12 16 2 0 12 Z"/>',
    "ministar": lambda c: f'<path class="{c} o {c}-l" {O4} d="{star_path(15, 7)}"/>',
    "pearl": lambda c: f'<circle class="{c} o {c}-l" {O4} r="11"/><ellipse class="hl" cx="-4" cy="-4" rx="4" ry="2.5"/>',
}

# number: (what, body kind, colour, second colour, part, part colour, part place (dx, dy))
JEWELS = [
    ("ruby ring", "ring", "ruby", "gold", "sparkle", "gold", (60, -50)),
    ("pearl", "pearl", "pearl", "gold", "miniheart", "ruby", (56, -48)),
    ("crown", "crown", "gold", "ruby", "sparkle", "sapphire", (62, -54)),
    ("gem heart", "heart", "ruby", "gold", "sparkle", "gold", (58, -50)),
    ("star brooch", "star", "gold", "sapphire", "minigem", "sapphire", (60, -48)),
    ("sapphire drop", "drop", "sapphire", "gold", "pearl", "pearl", (52, -44)),
    ("emerald", "gem", "emerald", "gold", "sparkle", "gold", (62, -52)),
    ("cameo", "oval", "amethyst", "pearl", "ministar", "gold", (54, -50)),
    ("heart locket", "locket", "gold", "gold", "miniheart", "ruby", (56, -40)),
    ("pearl necklace", "necklace", "sapphire", "pearl", "sparkle", "gold", (60, -30)),
    ("tiara", "tiara", "pearl", "sapphire", "sparkle", "amethyst", (62, -50)),
    ("moon charm", "moon", "gold", "gold", "ministar", "sapphire", (50, -44)),
    ("flower pin", "flower", "ruby", "gold", "minigem", "emerald", (62, -52)),
    ("butterfly clip", "butterfly", "amethyst", "sapphire", "sparkle", "gold", (62, -52)),
    ("bow hairpin", "bow", "ruby", "pearl", "pearl", "pearl", (60, -44)),
    ("clover charm", "clover", "emerald", "emerald", "ministar", "gold", (60, -54)),
    ("pearl shell", "shell", "pearl", "pearl", "sparkle", "amethyst", (60, -50)),
    ("diamond", "gem", "pearl", "sapphire", "sparkle", "sapphire", (62, -52)),
    ("bead bracelet", "bracelet", "amethyst", "gold", "miniheart", "ruby", (60, -52)),
    ("treasure chest", "chest", "gold", "amethyst", "minigem", "emerald", (62, -54)),
]
MOTIONS = ["twinkle", "sway", "wiggle", "bounce", "twirl", "hop", "rock", "shimmer", "boing", "spin",
           "jump", "swing", "nod", "wobble", "float", "bob", "dance", "tilt", "bop", "prance"]

PALETTE_COMMON = ("svg{stroke-width:6}.o{stroke-linejoin:round;stroke-linecap:round}"
                  ".ol{fill:none;stroke-linejoin:round;stroke-linecap:round}.hl{fill:#FFFFFF;opacity:.55}"
                  ".white{fill:#FFFFFF}.ink{fill:#2D3A5A}"
                  ".ink-l{fill:none;stroke:#2D3A5A;stroke-linecap:round;stroke-linejoin:round}")
PALETTES = {
    1: ("Plain toys: the jewelry palette of ART.md, outlines and shades derived from each fill.",
        {"ruby": ("#E84A7F", "#9E2852", "#BA3B66"), "sapphire": ("#5B8DEF", "#2A55A8", "#4971BF"),
         "emerald": ("#43C59E", "#1F7E62", "#369E7E"), "amethyst": ("#A77BF3", "#6340AE", "#8662C2"),
         "gold": ("#FFCB45", "#A8771A", "#D9A632"), "pearl": ("#F7F3FF", "#9C8FC4", "#DCD3F2")},
        ".cheek{fill:#FF6F91;opacity:.55}.mouth{fill:#8E2F45}.tongue{fill:#FF8FA6}.gloss{display:none}"),
    2: ("Shiny toys: every colour a candy pastel with a pearly outline, gloss shown.",
        {"ruby": ("#FF9DBE", "#C2507A", "#F07FA6"), "sapphire": ("#A6C6FF", "#4A74C8", "#86ACF2"),
         "emerald": ("#9BEACF", "#3E9A7A", "#7BD6B6"), "amethyst": ("#D2B8FF", "#7F5AC8", "#B99BF2"),
         "gold": ("#FFE699", "#B89424", "#F2D06E"), "pearl": ("#FFFFFF", "#A9A2C8", "#ECE6FA")},
        ".cheek{fill:#FF6F91;opacity:.5}.mouth{fill:#8E2F45}.tongue{fill:#FF8FA6}.gloss{display:inline;fill:#FFFFFF;opacity:.85}"),
    3: ("Golden toys: every colour becomes a gold of its own depth, warm brown outlines, gloss shown.",
        {"ruby": ("#F2A61E", "#8F5A06", "#C9830D"), "sapphire": ("#FFC24A", "#9A6410", "#E29E22"),
         "emerald": ("#F7B733", "#94600C", "#D6951E"), "amethyst": ("#FFD23F", "#A06812", "#E3A922"),
         "gold": ("#FFE48A", "#A8761A", "#EEC558"), "pearl": ("#FFF3C4", "#A88530", "#F0D98E")},
        ".cheek{fill:#FF8A5C;opacity:.5}.mouth{fill:#7A4310}.tongue{fill:#FF9C6E}.gloss{display:inline;fill:#FFFFFF;opacity:.9}"),
}

# Each toy's voice: a little tune of three or four notes on a bell, a music box or a twinkle.
SCALE = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]
VOICE_INSTRUMENTS = ["bell", "marimba", "pluck", "bell", "flute"]


def palette_css(v):
    about, colours, extra = PALETTES[v]
    css = f"/* {about} */\n"
    for name, (f, line, shade) in colours.items():
        css += f".{name}{{fill:{f}}}.{name}-l{{stroke:{line}}}.{name}-s{{fill:{shade}}}.{name}-k{{stroke:{f}}}\n"
    return css + extra + "\n" + PALETTE_COMMON + "\n"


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
    for v in PALETTES:
        with open(os.path.join(HERE, f"palette-{v}.css"), "w") as f:
            f.write(palette_css(v))
    members = {}
    for i, (what, kind, c, c2, part, pc, (pdx, pdy)) in enumerate(JEWELS):
        n = i + 1
        art, (fox, foy), hw, hh = body_art(kind, c, c2)
        face = (CX + fox, CY + foy)
        bbox = box(CX - hw, CY - hh, CX + hw, CY + hh, 8)
        mouth = (f'<path class="mouth" d="M{face[0]-8:.1f} {face[1]+8:.1f} Q{face[0]:.1f} {face[1]+10:.1f} {face[0]+8:.1f} {face[1]+8:.1f} '
                 f'Q{face[0]+6:.1f} {face[1]+18:.1f} {face[0]:.1f} {face[1]+18:.1f} Q{face[0]-6:.1f} {face[1]+18:.1f} {face[0]-8:.1f} {face[1]+8:.1f} Z"/>'
                 f'<path class="tongue" d="M{face[0]-4:.1f} {face[1]+15:.1f} Q{face[0]:.1f} {face[1]+11:.1f} {face[0]+4:.1f} {face[1]+15:.1f} Q{face[0]:.1f} {face[1]+18:.1f} {face[0]-4:.1f} {face[1]+15:.1f} Z"/>')
        cheeks = (f'<ellipse class="cheek" cx="{face[0]-17:.1f}" cy="{face[1]+8:.1f}" rx="6" ry="4"/>'
                  f'<ellipse class="cheek" cx="{face[0]+17:.1f}" cy="{face[1]+8:.1f}" rx="6" ry="4"/>')
        body = (svg_open(bbox) +
                f'<!-- The {what} as a smiling jewel, in {c}{" and " + c2 if c2 != c else ""}, with a face. -->\n'
                f'<g transform="translate({CX} {CY})">{art}</g>\n'
                + GLOSS(CX + hw * 0.45, CY - hh * 0.7) + f'\n{cheeks}{mouth}\n</svg>\n')
        ebox = box(face[0] - 22, face[1] - 12, face[0] + 22, face[1] + 12, 2)
        eyes = (svg_open(ebox) +
                f'<g transform="translate({face[0] - 11:.1f} {face[1]:.1f}) scale(0.72)">{{{{eye}}}}</g>'
                f'<g transform="translate({face[0] + 11:.1f} {face[1]:.1f}) scale(0.72)">{{{{eye}}}}</g></svg>\n')
        pcx, pcy = CX + pdx, CY + pdy
        pbox = box(pcx - 20, pcy - 20, pcx + 20, pcy + 20, 0)
        part_svg = (svg_open(pbox) + f'<!-- The {what}\'s little companion: a {part}. -->\n'
                    f'<g transform="translate({pcx:.1f} {pcy:.1f})">{PART_ART[part](pc)}</g>\n</svg>\n')
        for name, text in (("body", body), ("eyes", eyes), ("part", part_svg)):
            with open(os.path.join(HERE, f"{n}-{name}.svg.in"), "w") as f:
                f.write(text)
        bx, by = world(*centre(bbox))
        ex, ey = world(*face)
        ecx, ecy = world(*centre(ebox))
        prx, pry = world(pcx, pcy)
        pax, pay = world(*centre(pbox))
        members[n] = dict(what=what, body=(bx, by), face=(ex, ey), eyes_off=(round(ecx - ex, 3), round(ecy - ey, 3)),
                          part=(prx, pry), part_off=(round(pax - prx, 3), round(pay - pry, 3)),
                          width=round(2 * hw / PPU, 3), height=round((180 - (CY - hh)) / PPU, 3))
    write_recipes(members)
    write_voices(members)


E = [0.42, 0, 0.58, 1]


def k(t, **kw):
    d = {"time": round(t, 3)}
    d.update(kw)
    d.setdefault("curve", E)
    return d


def motion(style, n, dur):
    """One looping motion of the five kinds, its size varied by the toy's number."""
    a = 1 + (n % 4) * 0.15
    if style == 0:  # a hop with a squash on landing
        return {"body": {"translate": [k(0, x=0, y=0), k(dur * 0.3, x=0, y=0.55 * a), k(dur * 0.55, x=0, y=0), k(dur, x=0, y=0)],
                         "scale": [k(0, x=1, y=1), k(dur * 0.55, x=1, y=1), k(dur * 0.65, x=1.12, y=0.88), k(dur * 0.8, x=0.97, y=1.03), k(dur, x=1, y=1)]},
                "part": {"rotate": [k(0, angle=0), k(dur * 0.3, angle=-20 * a), k(dur * 0.6, angle=10), k(dur, angle=0)]}}
    if style == 1:  # a sway from side to side
        return {"body": {"rotate": [k(0, angle=0), k(dur * 0.25, angle=7 * a), k(dur * 0.75, angle=-7 * a), k(dur, angle=0)]},
                "part": {"rotate": [k(0, angle=0), k(dur * 0.25, angle=-25), k(dur * 0.75, angle=25), k(dur, angle=0)]}}
    if style == 2:  # the companion twinkles round, the jewel breathes
        return {"body": {"scale": [k(0, x=1, y=1), k(dur * 0.5, x=1.05, y=0.95), k(dur, x=1, y=1)]},
                "part": {"rotate": [k(0, angle=0), k(dur * 0.5, angle=-180 * a), k(dur, angle=-360)]},
                }
    if style == 3:  # squash and stretch
        return {"body": {"scale": [k(0, x=1, y=1), k(dur * 0.2, x=1.1, y=0.9), k(dur * 0.45, x=0.92, y=1.1 * a ** 0.3), k(dur * 0.7, x=1.03, y=0.97), k(dur, x=1, y=1)]},
                "part": {"translate": [k(0, x=0, y=0), k(dur * 0.45, x=0, y=0.35), k(dur, x=0, y=0)]}}
    # the companion floats up and turns, the jewel nods
    return {"body": {"rotate": [k(0, angle=0), k(dur * 0.3, angle=-4), k(dur * 0.6, angle=4), k(dur, angle=0)]},
            "part": {"translate": [k(0, x=0, y=0), k(dur * 0.5, x=0, y=0.45 * a), k(dur, x=0, y=0)],
                     "rotate": [k(0, angle=0), k(dur * 0.5, angle=-15), k(dur, angle=0)]}}


def twinkles(dur):
    def flash(t0, s):
        return {"scale": [k(t0, x=0, y=0), k(t0 + 0.2, x=s, y=s), k(t0 + 0.45, x=0, y=0)],
                "rotate": [k(t0, angle=0), k(t0 + 0.45, angle=-90)]}
    return {"glint": flash(dur * 0.3, 1.4), "sparkle1": flash(0, 1), "sparkle2": flash(dur * 0.35, 0.8),
            "sparkle3": flash(dur * 0.5, 0.7)}


def dump(path, obj):
    with open(path, "w") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def write_recipes(members):
    parts = {"kind": "svg", "name": "jewelry_toy-{{n}}-{{part}}-{{variant}}",
             "each": {"n": {"from": 1, "to": 20}, "part": ["body", "part", "eyes", "blink"]},
             "vars": {"palette": {"include": "jewelry_toy_art/palette-{{variant}}.css"},
                      "file": {"part": {"body": "body", "part": "part", "eyes": "eyes", "blink": "eyes"}},
                      "eye": {"part": {"body": "", "part": "",
                                       "eyes": {"include": "machine_toy_art/eye-open.svg.in"},
                                       "blink": {"include": "machine_toy_art/eye-shut.svg.in"}}},
                      "art": {"include": "jewelry_toy_art/{{n}}-{{file}}.svg.in"}},
             "sprite": {"pivot": [0.5, 0.5], "ppu": PPU}, "template": "{{art}}"}
    for v, (word, file) in {1: ("plain", "plain"), 2: ("shiny", "shine"), 3: ("golden", "gold")}.items():
        recipe = {"about": f"Parts of the 20 jewel toys as {word} toys (variant {v}): each jewel's body, its companion, open and shut eyes, drawn by jewelry_toy_art/make_jewels.py in the toy's 200 x 200 px frame (ground at y 180) and coloured by palette-{v}.css. One atlas per variant.",
                  "atlas": f"jewelry_toy_{file}"}
        recipe.update(parts)
        recipe["vars"] = dict(parts["vars"], variant=v)
        recipe = {k2: recipe[k2] for k2 in ["about", "kind", "atlas", "name", "each", "vars", "sprite", "template"]}
        dump(os.path.join(FAMILIES, f"jewelry_toy_{file}.json"), recipe)
    dump(os.path.join(FAMILIES, "jewelry_toy_icons.json"), {
        "about": "The album button's small pictures jewelry_toy_icon-N-V: each jewel toy flattened from its own parts (jewelry_toy_art/) in its variant's palette, 60 px = 0.9 world units, all in one small atlas.",
        "kind": "svg", "atlas": "jewelry_toy_icons", "name": "jewelry_toy_icon-{{n}}-{{variant}}",
        "each": {"n": {"from": 1, "to": 20}, "variant": [1, 2, 3]},
        "vars": {"palette": {"include": "jewelry_toy_art/palette-{{variant}}.css"},
                 "body": {"include": "jewelry_toy_art/{{n}}-body.svg.in"},
                 "part": {"include": "jewelry_toy_art/{{n}}-part.svg.in"},
                 "eye": {"include": "machine_toy_art/eye-open.svg.in"},
                 "eyes": {"include": "jewelry_toy_art/{{n}}-eyes.svg.in"},
                 "glint": {"include": "machine_toy_art/fx-glint.svg.in"},
                 "sparkle": {"include": "machine_toy_art/fx-sparkle.svg.in"},
                 "twinkles": {"include": "machine_toy_art/icon-fx-{{variant}}.svg.in"}},
        "sprite": {"pivot": [0.5, 0.5], "ppu": 66.67},
        "template": "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"60\" viewBox=\"10 10 180 180\">{{body}}{{part}}{{eyes}}{{twinkles}}</svg>"})
    dump(os.path.join(FAMILIES, "jewelry_toy_silhouettes.json"), {
        "about": "The album's silhouettes jewelry_toy_silhouette-N of the 20 jewel toys (one per jewel, its three variants share the shape): the jewel and its companion from jewelry_toy_art/ in one soft grey-blue, face and shine left out, 180 px = 1.8 world units.",
        "kind": "svg", "atlas": "jewelry_toy_silhouettes", "name": "jewelry_toy_silhouette-{{n}}",
        "each": {"n": {"from": 1, "to": 20}},
        "vars": {"palette": "svg *{fill:#B8C4DE;stroke:#B8C4DE}.ol{fill:none}.cheek,.mouth,.tongue,.hl,.gloss,.white,.ink,.ink-l{display:none}",
                 "body": {"include": "jewelry_toy_art/{{n}}-body.svg.in"},
                 "part": {"include": "jewelry_toy_art/{{n}}-part.svg.in"}},
        "sprite": {"pivot": [0.5, 0.5], "ppu": 100},
        "template": "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"180\" height=\"180\" viewBox=\"10 10 180 180\">{{body}}{{part}}</svg>"})

    def skin(v):
        s = {"shadow": {"shadow": {"sprite": "machine_toy_fx-shadow"}},
             "body": {"body": {"sprite": f"jewelry_toy-{{{{n}}}}-body-{v}", "x": "{{body_x}}", "y": "{{body_y}}"}},
             "part": {"part": {"sprite": f"jewelry_toy-{{{{n}}}}-part-{v}", "x": "{{part_ax}}", "y": "{{part_ay}}"}},
             "eyes": {"eyes": {"sprite": f"jewelry_toy-{{{{n}}}}-eyes-{v}", "x": "{{eyes_ax}}", "y": "{{eyes_ay}}"},
                      "blink": {"sprite": f"jewelry_toy-{{{{n}}}}-blink-{v}", "x": "{{eyes_ax}}", "y": "{{eyes_ay}}"}}}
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
        mo = motion(style, n, dur)
        mo.update(twinkles(dur))
        top = m["height"]
        overrides[f"jewelry_toy-{n}"] = {"vars": {
            "what": f"the {m['what']}", "anim": MOTIONS[n - 1], "dur": round(dur, 2),
            "blink": round(dur * 0.62, 3), "blink_end": round(dur * 0.62 + 0.13, 3),
            "body_x": m["body"][0], "body_y": m["body"][1],
            "face_x": m["face"][0], "face_y": m["face"][1], "eyes_ax": m["eyes_off"][0], "eyes_ay": m["eyes_off"][1],
            "part_x": m["part"][0], "part_y": m["part"][1], "part_ax": m["part_off"][0], "part_ay": m["part_off"][1],
            "glint_x": round(m["body"][0] - m["width"] * 0.3, 3), "glint_y": round(top * 0.8, 3),
            "s1x": round(min(m["width"] * 0.6, 2.2), 3), "s1y": round(min(top - 2.3, 2.2), 3),
            "s2x": round(-min(m["width"] * 0.65, 2.2), 3), "s2y": -0.6,
            "s3x": round(min(m["width"] * 0.7, 2.3), 3), "s3y": -1.7, "shadow_sx": round(0.5 + m["width"] * 0.28, 3), "motion": mo}}
    dump(os.path.join(FAMILIES, "jewelry_toy_skeletons.json"), {
        "about": "Skeletons jewelry_toy-1 .. jewelry_toy-20 of the jewel toys: shadow, the jewel's body, its companion, eyes that blink, a glint (skin shine) and three sparkles (skin gold); the default skin is the plain toy. Each has one looping animation named after its motion (twinkle, sway, wiggle, ...). Positions are in world units, the toy's 200 px frame at ppu 32, ground at y -2.5; written by jewelry_toy_art/make_jewels.py.",
        "kind": "skeleton", "name": "jewelry_toy-{{n}}", "each": {"n": {"from": 1, "to": 20}},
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

    delay = {n: round(0.1 + 0.05 * ((n * 7) % 6), 2) for n in members}
    dump(os.path.join(FAMILIES, "jewelry_toy_templates.json"), {
        "about": "The 60 jewel toys jewelry-N-V as the award panel, album and finish panel create them: a CapsuleToys root (voice, its delay, showcase offset and scale) and the Skeleton child playing the toy's looping animation in the variant's skin (1 plain, 2 shine, 3 gold).",
        "kind": "template", "name": "jewelry-{{n}}-{{variant}}",
        "each": {"n": {"from": 1, "to": 20}, "variant": [1, 2, 3]},
        "vars": {"skin": {"variant": {"1": "default", "2": "shine", "3": "gold"}},
                 "anim": {"n": {str(n): MOTIONS[n - 1] for n in members}},
                 "voice": {"n": {str(n): voice_name(m["what"]) for n, m in members.items()}},
                 "delay": {"n": {str(n): delay[n] for n in members}}},
        "template": {"name": "{{name}}",
                     "components": [{"type": "CapsuleToys", "audioDelayTime": "{{delay}}", "audioName": "{{voice}}",
                                     "anotherAudioDelayTime": 0, "anotherAudioName": "", "offsetX": 0, "scaleRatio": 0.5}],
                     "children": [{"name": "Skeleton", "components": [{"type": "SkeletonAnimation", "skeletonName": "jewelry_toy-{{n}}",
                                                                        "skin": "{{skin}}", "animationName": "{{anim}}", "loop": True,
                                                                        "sortingOrder": 1010}]}]}})


def voice_name(what):
    return "toy_jewel_" + what.replace(" ", "_")


def write_voices(members):
    for n, m in members.items():
        inst = VOICE_INSTRUMENTS[(n - 1) % len(VOICE_INSTRUMENTS)]
        steps = [(n * 3) % 5, (n * 5 + 2) % 6, (n * 7 + 1) % 8]
        if n % 2 == 0:
            steps.append(min(7, steps[-1] + 2))
        voices = [{"instrument": "bell", "freq": "E7", "length": 0.04, "gain": 0.3}]
        t = 0.0
        for i, s in enumerate(steps):
            last = i == len(steps) - 1
            voices.append({"instrument": inst, "freq": SCALE[s], "start": round(t, 2), "length": 0.2 if last else 0.09, "gain": 0.75})
            t += 0.11
        voices.append({"instrument": "bell", "freq": "C7", "start": round(t + 0.05, 2), "length": 0.15, "gain": 0.25})
        dump(os.path.join(SOUNDS, voice_name(m["what"]) + ".json"), {
            "about": f"The {m['what']}'s voice: a little {len(steps)}-note {inst} song with a glittery ting.",
            "voices": voices, "echo": {"delay": 0.12, "feedback": 0.25, "mix": 0.15}})


if __name__ == "__main__":
    main()
