#!/usr/bin/env python3
"""Writes the twenty vehicle toys' parts (N-body, N-part, N-eyes .svg.in) and the family
recipes content/families/vehicle_toy_*.json from the table below. Each toy is drawn in the
200 x 200 px toy frame (ground at y 180), side on, facing right; its moving part is drawn
around its pivot. Run it after changing a toy: python3 content/families/vehicle_toy_art/make_vehicles.py"""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
FAM = os.path.dirname(HERE)
PPU = 32


def box(c, x, y, w, h, rx=None, extra=""):
    rx = min(w, h) * 0.3 if rx is None else rx
    return f'<rect class="{c} o {c}-l" x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}"{extra}/>'


def shade(c, x, y, w, h):
    return f'<rect class="{c}-s sh" x="{x + 6}" y="{y + h - 14}" width="{w - 12}" height="9" rx="4.5"/>'


def window(x, y, w, h, rx=10):
    return f'<rect class="glass o glass-l thin" x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}"/>'


def wheel(cx, cy=160, r=18):
    return (f'<circle class="tyre o tyre-l" cx="{cx}" cy="{cy}" r="{r}"/>'
            f'<circle class="steel o steel-l thin" cx="{cx}" cy="{cy}" r="{r * 0.45:.1f}"/>')


def face(mx, my, s=1.0):
    w = 11 * s
    return (f'<ellipse class="cheek" cx="{mx - 17 * s:.1f}" cy="{my - 3 * s:.1f}" rx="{7 * s:.1f}" ry="{4.5 * s:.1f}"/>'
            f'<ellipse class="cheek" cx="{mx + 17 * s:.1f}" cy="{my - 3 * s:.1f}" rx="{7 * s:.1f}" ry="{4.5 * s:.1f}"/>'
            f'<path class="mouth" d="M{mx - w:.1f} {my - 3 * s:.1f} Q{mx} {my - 1 * s:.1f} {mx + w:.1f} {my - 3 * s:.1f} '
            f'Q{mx + w - 2:.1f} {my + 9 * s:.1f} {mx} {my + 9 * s:.1f} Q{mx - w + 2:.1f} {my + 9 * s:.1f} {mx - w:.1f} {my - 3 * s:.1f} Z"/>'
            f'<path class="tongue" d="M{mx - 5 * s:.1f} {my + 5 * s:.1f} Q{mx} {my + 1 * s:.1f} {mx + 5 * s:.1f} {my + 5 * s:.1f} '
            f'Q{mx} {my + 9 * s:.1f} {mx - 5 * s:.1f} {my + 5 * s:.1f} Z"/>')


def hl(x, y, rx=10, ry=5):
    return f'<ellipse class="hl" cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" transform="rotate(-30 {x} {y})"/>'


def gloss(x, y):
    return (f'<path class="gloss" d="M{x} {y} l3 7 7 3 -7 3 -3 7 -3 -7 -7 -3 7 -3 Z"/>')


def lamp(c, cx, cy, r=6):
    return f'<circle class="{c} o {c}-l thin" cx="{cx}" cy="{cy}" r="{r}"/>'


# name, what, body elements, eyes (x, y, scale), part (pivot x, y, w, h, elements), layer,
# ground motion, part motion, duration, voice, voice delay, second sound, its delay
V = []


def vehicle(**kw):
    V.append(kw)


vehicle(what="fire engine", anim="siren", dur=1.6, ground="bounce", voice="toy_vehicle_siren", delay=0.2,
        body=[box("fire", 18, 96, 122, 56, 16), box("fire", 122, 66, 58, 86, 20), shade("fire", 18, 96, 162, 56),
              window(132, 76, 38, 32), '<rect class="cream" x="24" y="118" width="96" height="8" rx="4"/>',
              box("steel", 26, 86, 90, 10, 5), wheel(50), wheel(150), face(151, 128), hl(34, 104), gloss(100, 104)],
        eyes=(151, 92, 0.7), layer="front",
        part=dict(x=150, y=58, w=34, h=24, els=[box("police", 138, 50, 24, 16, 8), hl(145, 55, 4, 2)]),
        motion=("pulse", 1.25))
vehicle(what="school bus", anim="bounce", dur=1.6, ground="bounce", voice="toy_vehicle_honk", delay=0.2,
        body=[box("bus", 16, 70, 168, 84, 22), shade("bus", 16, 70, 168, 84),
              window(28, 82, 30, 28), window(66, 82, 30, 28), window(104, 82, 30, 28), window(144, 82, 30, 30),
              '<rect class="ink" x="22" y="120" width="120" height="5" rx="2.5" opacity=".5"/>',
              wheel(52), wheel(148), face(158, 136), hl(30, 76), gloss(120, 126)],
        eyes=(159, 96, 0.6), layer="front",
        part=dict(x=18, y=112, w=26, h=30, els=['<rect class="fire o fire-l thin" x="8" y="100" width="20" height="20" rx="8"/>',
                                                  '<rect class="cream" x="13" y="108" width="10" height="4" rx="2"/>']),
        motion=("swing", 18))
vehicle(what="tractor", anim="chug", dur=1.6, ground="rock", voice="toy_vehicle_chug", delay=0.1,
        body=[box("grass", 40, 60, 62, 74, 18), window(50, 70, 42, 38, 12), box("grass", 84, 104, 86, 46, 16),
              shade("grass", 84, 104, 86, 46), face(132, 124), wheel(150, 162, 16), hl(56, 66), gloss(150, 112),
              '<circle class="fire o fire-l" cx="62" cy="152" r="28"/><circle class="cream o cream-l thin" cx="62" cy="152" r="10"/>'],
        eyes=(71, 89, 0.7), layer="back",
        part=dict(x=146, y=84, w=22, h=48, els=[box("steel", 139, 64, 14, 40, 6), '<ellipse class="cream o cream-l thin" cx="146" cy="64" rx="10" ry="6"/>']),
        motion=("puff", 1.2))
vehicle(what="rocket car", anim="zoom", dur=1.6, ground="drive", voice="toy_vehicle_whoosh", delay=0.1,
        body=['<path class="fire o fire-l" d="M30 150 L30 112 Q30 96 48 96 L120 96 Q168 98 184 134 Q186 150 170 150 Z"/>',
              shade("fire", 30, 96, 150, 54), window(92, 82, 40, 28, 14), box("steel", 36, 92, 26, 22, 8),
              wheel(62), wheel(150), face(160, 132, 0.9), hl(48, 104), gloss(140, 110)],
        eyes=(112, 96, 0.6), layer="back",
        part=dict(x=22, y=124, w=40, h=30, els=['<path class="bus o bus-l thin" d="M36 112 L10 124 L36 136 Z"/>',
                                                 '<path class="fire" d="M30 118 L18 124 L30 130 Z"/>']),
        motion=("flicker", 1.4))
vehicle(what="little train", anim="toot", dur=1.6, ground="bounce", voice="toy_machine_toot", delay=0.2,
        body=[box("police", 22, 60, 66, 92, 18), window(32, 70, 46, 36, 12), box("police", 80, 94, 98, 58, 22),
              shade("police", 80, 94, 98, 58), box("bus", 150, 76, 20, 22, 6), box("fire", 176, 128, 12, 24, 5),
              wheel(48, 162, 17), wheel(102, 162, 17), wheel(150, 162, 17), face(132, 124), hl(36, 66), gloss(110, 104),
              box("fire", 16, 54, 78, 12, 6)],
        eyes=(55, 89, 0.7), layer="back",
        part=dict(x=160, y=56, w=36, h=40, els=['<circle class="cream o cream-l thin" cx="160" cy="62" r="11"/>',
                                                 '<circle class="cream o cream-l thin" cx="168" cy="48" r="8"/>']),
        motion=("puff", 1.3))
vehicle(what="police car", anim="patrol", dur=1.6, ground="drive", voice="toy_vehicle_siren", delay=0.1,
        body=['<path class="police o police-l" d="M20 150 L20 118 Q20 104 36 104 L58 104 L76 78 Q80 72 90 72 L128 72 Q138 72 144 80 L160 104 L170 104 Q186 104 186 120 L186 150 Z"/>',
              shade("police", 20, 104, 166, 46), window(82, 80, 28, 24, 8), window(116, 80, 28, 24, 8),
              '<rect class="white" x="26" y="120" width="154" height="10" rx="5" opacity=".9"/>',
              wheel(54), wheel(152), face(164, 138, 0.8), hl(36, 112), gloss(60, 112)],
        eyes=(113, 92, 0.6), layer="front",
        part=dict(x=112, y=64, w=40, h=20, els=['<rect class="fire o fire-l thin" x="96" y="58" width="16" height="12" rx="5"/>',
                                                 '<rect class="police o police-l thin" x="112" y="58" width="16" height="12" rx="5"/>']),
        motion=("pulse", 1.3))
vehicle(what="taxi", anim="honk", dur=1.6, ground="bounce", voice="toy_vehicle_honk", delay=0.2,
        body=['<path class="bus o bus-l" d="M20 150 L20 118 Q20 104 36 104 L56 104 L72 80 Q76 74 86 74 L132 74 Q142 74 148 82 L162 104 L172 104 Q186 104 186 120 L186 150 Z"/>',
              shade("bus", 20, 104, 166, 46), window(80, 82, 30, 22, 8), window(116, 82, 30, 22, 8),
              '<g class="ink" opacity=".55"><rect x="40" y="124" width="10" height="8"/><rect x="60" y="124" width="10" height="8"/><rect x="80" y="124" width="10" height="8"/><rect x="50" y="132" width="10" height="8"/><rect x="70" y="132" width="10" height="8"/></g>',
              wheel(54), wheel(152), face(162, 132, 0.8), hl(34, 112), gloss(130, 114)],
        eyes=(113, 93, 0.6), layer="front",
        part=dict(x=110, y=64, w=40, h=22, els=[box("cream", 94, 58, 32, 14, 6), '<rect class="bus" x="102" y="62" width="16" height="5" rx="2.5"/>']),
        motion=("bob", 5))
vehicle(what="dump truck", anim="dump", dur=2.0, ground="bounce", voice="toy_vehicle_vroom", delay=0.2,
        body=[box("bus", 124, 70, 58, 80, 18), window(134, 80, 38, 30, 10), box("steel", 18, 128, 112, 22, 8),
              shade("bus", 124, 70, 58, 80), wheel(46, 160, 19), wheel(96, 160, 19), wheel(156, 160, 19), face(154, 132, 0.8), hl(138, 76), gloss(168, 120)],
        eyes=(153, 95, 0.65), layer="back",
        part=dict(x=30, y=124, w=44, h=14, els=['<path class="fire o fire-l" d="M22 128 L18 82 Q18 76 26 76 L116 76 Q124 76 122 84 L114 128 Z"/>',
                                                 '<rect class="fire-s sh" x="30" y="112" width="80" height="9" rx="4.5"/>', hl(34, 86)]),
        pivot_only=True, motion=("tilt", -14))
vehicle(what="digger", anim="dig", dur=2.0, ground="rock", voice="toy_vehicle_tada", delay=0.3,
        body=[box("bus", 56, 68, 66, 72, 18), window(66, 78, 44, 32, 10), box("bus", 40, 118, 120, 26, 10),
              '<rect class="tyre o tyre-l" x="30" y="144" width="140" height="30" rx="15"/>',
              '<circle class="steel" cx="50" cy="159" r="8"/><circle class="steel" cx="100" cy="159" r="8"/><circle class="steel" cx="150" cy="159" r="8"/>',
              face(90, 128, 0.8), hl(70, 74), gloss(110, 124)],
        eyes=(88, 94, 0.65), layer="front",
        part=dict(x=122, y=100, w=10, h=10, els=['<path class="bus o bus-l" d="M118 104 L158 66 Q164 60 170 66 L176 74"/>',
                                                  '<path class="steel o steel-l" d="M166 70 L188 86 L182 108 Q170 112 160 104 Z"/>']),
        pivot_only=True, motion=("tilt", 12))
vehicle(what="helicopter", anim="hover", dur=1.6, ground="hover", voice="toy_vehicle_whoosh", delay=0.1,
        body=['<path class="grass o grass-l" d="M18 100 L70 104 L70 118 L24 112 Z"/>', box("police", 8, 92, 16, 26, 6),
              '<ellipse class="grass o grass-l" cx="118" cy="112" rx="58" ry="42"/>', window(118, 86, 46, 40, 18),
              '<path class="steel o steel-l" d="M86 156 L86 170 M150 156 L150 170 M72 172 L166 172"/>',
              '<rect class="steel o steel-l thin" x="112" y="60" width="12" height="14" rx="4"/>',
              face(132, 138, 0.8), hl(86, 94), gloss(80, 126)],
        eyes=(141, 104, 0.7), layer="front",
        part=dict(x=118, y=58, w=150, h=14, els=['<rect class="steel o steel-l thin" x="48" y="53" width="140" height="10" rx="5"/>']),
        motion=("rotor", 1))
vehicle(what="aeroplane", anim="fly", dur=1.6, ground="hover", voice="toy_vehicle_vroom", delay=0.2,
        body=['<path class="steel o steel-l" d="M30 80 L46 80 L62 110 L40 110 Z"/>',
              '<path class="cream o cream-l" d="M20 118 Q20 100 50 100 L150 100 Q184 104 184 124 Q184 144 150 146 L50 146 Q20 144 20 118 Z"/>',
              '<path class="fire o fire-l" d="M80 124 L130 124 L110 160 L92 160 Z"/>', window(126, 108, 34, 20, 10),
              '<rect class="fire" x="30" y="130" width="112" height="6" rx="3"/>', face(166, 134, 0.7), hl(46, 108), gloss(100, 110)],
        eyes=(143, 118, 0.55), layer="front",
        part=dict(x=188, y=124, w=12, h=60, els=['<rect class="police o police-l thin" x="183" y="96" width="10" height="56" rx="5"/>']),
        motion=("rotor", 1))
vehicle(what="sailing boat", anim="sail", dur=2.4, ground="rock", voice="toy_vehicle_ding", delay=0.3,
        body=['<path class="police o police-l" d="M14 120 L186 120 Q178 166 140 168 L60 168 Q22 166 14 120 Z"/>',
              '<path class="police-s sh" d="M30 150 L170 150 Q160 162 140 162 L60 162 Q38 162 30 150 Z"/>',
              '<rect class="cream" x="24" y="128" width="152" height="7" rx="3.5"/>',
              '<circle class="glass o glass-l thin" cx="66" cy="146" r="7"/>', face(130, 146, 0.8),
              '<path class="ink-l" d="M14 178 Q40 170 66 178 Q92 186 118 178 Q144 170 186 178" stroke-width="4" opacity=".4"/>', gloss(40, 140)],
        eyes=(130, 132, 0.55), layer="back",
        part=dict(x=100, y=116, w=8, h=8, els=['<rect class="steel o steel-l thin" x="96" y="20" width="8" height="100" rx="4"/>',
                                                '<path class="cream o cream-l" d="M108 28 Q150 60 160 110 L108 110 Z"/>',
                                                '<path class="fire o fire-l" d="M92 40 Q58 76 50 110 L92 110 Z"/>',
                                                '<path class="bus o bus-l thin" d="M104 20 L124 26 L104 32 Z"/>']),
        pivot_only=True, motion=("swing", 6))
vehicle(what="submarine", anim="peek", dur=2.0, ground="hover", voice="toy_vehicle_putt", delay=0.2,
        body=['<ellipse class="bus o bus-l" cx="104" cy="128" rx="84" ry="38"/>', box("bus", 80, 76, 50, 30, 12),
              '<path class="bus o bus-l thin" d="M20 128 L6 110 L6 146 Z"/>',
              '<circle class="glass o glass-l thin" cx="70" cy="124" r="11"/><circle class="glass o glass-l thin" cx="104" cy="124" r="11"/>',
              '<rect class="bus-s sh" x="40" y="150" width="128" height="8" rx="4"/>', face(156, 138, 0.8), hl(60, 102), gloss(130, 108)],
        eyes=(152, 118, 0.6), layer="back",
        part=dict(x=116, y=62, w=40, h=44, els=['<path class="steel o steel-l" d="M112 84 L112 50 Q112 42 120 42 L134 42" fill="none"/>',
                                                 '<rect class="steel o steel-l thin" x="128" y="36" width="14" height="12" rx="4"/>']),
        motion=("bob", 8))
vehicle(what="ambulance", anim="flash", dur=1.6, ground="bounce", voice="toy_vehicle_siren", delay=0.2,
        body=[box("cream", 16, 70, 120, 82, 16), box("cream", 126, 90, 58, 62, 18), window(138, 98, 36, 26, 10),
              shade("cream", 16, 70, 168, 82), '<rect class="fire" x="20" y="120" width="160" height="8" rx="4"/>',
              '<path class="fire" d="M62 84 h12 v12 h12 v12 h-12 v12 h-12 v-12 h-12 v-12 h12 Z"/>',
              wheel(48), wheel(150), face(158, 138, 0.8), hl(30, 78), gloss(110, 86)],
        eyes=(156, 111, 0.6), layer="front",
        part=dict(x=110, y=62, w=30, h=20, els=[box("police", 98, 56, 24, 14, 6), hl(104, 60, 4, 2)]),
        motion=("pulse", 1.3))
vehicle(what="ice-cream van", anim="jingle", dur=1.8, ground="rock", voice="toy_vehicle_ding", delay=0.2,
        body=[box("cream", 16, 72, 126, 80, 18), box("cream", 132, 94, 52, 58, 18), window(140, 102, 34, 24, 10),
              window(36, 86, 60, 30, 10), '<path class="fire" d="M22 74 h120 v10 q-10 10 -20 0 q-10 10 -20 0 q-10 10 -20 0 q-10 10 -20 0 q-10 10 -20 0 q-10 10 -20 0 Z" opacity=".9"/>',
              shade("cream", 16, 72, 168, 80), wheel(48), wheel(150), face(158, 140, 0.8), hl(30, 90), gloss(112, 126)],
        eyes=(157, 114, 0.6), layer="front",
        part=dict(x=80, y=66, w=36, h=50, els=['<path class="bus o bus-l thin" d="M70 62 L80 88 L90 62 Z"/>',
                                                '<circle class="fire o fire-l thin" cx="80" cy="56" r="12"/>', '<circle class="white" cx="76" cy="52" r="3"/>']),
        motion=("swing", 14))
vehicle(what="cement mixer", anim="mix", dur=2.4, ground="bounce", voice="toy_vehicle_chug", delay=0.3,
        body=[box("grass", 128, 72, 54, 78, 18), window(138, 82, 34, 28, 10), box("steel", 16, 128, 118, 22, 8),
              shade("grass", 128, 72, 54, 78), wheel(44), wheel(96), wheel(156), face(156, 132, 0.8), hl(140, 78), gloss(166, 122)],
        eyes=(155, 96, 0.6), layer="front",
        part=dict(x=72, y=96, w=104, h=70, els=['<ellipse class="bus o bus-l" cx="72" cy="96" rx="50" ry="32"/>',
                                                 '<path class="fire o fire-l thin" d="M40 76 L56 116 M72 66 L88 124 M104 74 L110 112" fill="none"/>']),
        motion=("spin", 1))
vehicle(what="crane truck", anim="lift", dur=2.4, ground="bounce", voice="toy_vehicle_tada", delay=0.3,
        body=[box("bus", 126, 72, 56, 78, 18), window(136, 82, 36, 28, 10), box("bus", 16, 122, 118, 28, 10),
              box("steel", 44, 100, 36, 24, 8), shade("bus", 16, 122, 166, 28), wheel(44), wheel(96), wheel(156),
              face(154, 132, 0.8), hl(140, 78), gloss(30, 130)],
        eyes=(154, 96, 0.6), layer="back",
        part=dict(x=62, y=104, w=10, h=10, els=['<path class="fire o fire-l" d="M60 104 L26 42" stroke-width="14" fill="none"/>',
                                                 '<path class="fire-k" d="M60 104 L26 42" stroke-width="6" fill="none"/>',
                                                 '<path class="ink-l" d="M26 42 L26 70" stroke-width="3"/>',
                                                 '<path class="steel o steel-l thin" d="M20 70 h12 v6 q0 10 -8 10" fill="none"/>']),
        pivot_only=True, motion=("tilt", -10))
vehicle(what="hot-air balloon", anim="float", dur=2.4, ground="hover", voice="toy_vehicle_whoosh", delay=0.3,
        body=['<path class="fire o fire-l" d="M100 22 Q158 22 158 80 Q158 116 116 134 L84 134 Q42 116 42 80 Q42 22 100 22 Z"/>',
              '<path class="bus" d="M100 24 Q120 40 120 80 Q118 116 108 132 L92 132 Q82 116 80 80 Q80 40 100 24 Z"/>',
              '<path class="steel o steel-l thin" d="M86 134 L84 150 M114 134 L116 150" fill="none"/>',
              hl(68, 48, 12, 6), face(100, 104, 0.8), gloss(136, 60)],
        eyes=(100, 78, 0.7), layer="front",
        part=dict(x=100, y=134, w=8, h=8, els=[box("cream", 78, 148, 44, 28, 10), '<rect class="cream-s sh" x="84" y="164" width="32" height="7" rx="3.5"/>']),
        pivot_only=True, motion=("swing", 8))
vehicle(what="scooter", anim="wheelie", dur=1.6, ground="wheelie", voice="toy_vehicle_putt", delay=0.1,
        body=['<path class="grass o grass-l" d="M40 150 L40 126 Q40 108 60 108 L104 108 Q112 108 116 118 L130 150 Z"/>',
              '<path class="steel o steel-l" d="M128 150 L150 70" stroke-width="10" fill="none"/>',
              '<path class="steel-k" d="M128 150 L150 70" stroke-width="4"/>', box("tyre", 52, 98, 40, 14, 7),
              '<circle class="bus o bus-l thin" cx="152" cy="80" r="8"/>', '<rect class="steel o steel-l thin" x="140" y="60" width="24" height="8" rx="4"/>',
              wheel(56, 160, 18), wheel(150, 160, 18), face(88, 136, 0.7), hl(54, 116), gloss(108, 122)],
        eyes=(86, 122, 0.55), layer="back",
        part=dict(x=34, y=140, w=30, h=30, els=['<circle class="cream o cream-l thin" cx="34" cy="144" r="9"/>', '<circle class="cream o cream-l thin" cx="23" cy="134" r="6"/>']),
        motion=("puff", 1.2))
vehicle(what="rubbish truck", anim="munch", dur=2.0, ground="bounce", voice="toy_vehicle_tada", delay=0.3,
        body=[box("grass", 16, 78, 112, 72, 18), box("grass", 120, 80, 62, 70, 18), window(130, 88, 40, 28, 10),
              shade("grass", 16, 78, 166, 72), '<rect class="cream" x="22" y="116" width="98" height="8" rx="4"/>',
              '<path class="cream o cream-l thin" d="M50 92 l10 8 l-4 -14 l14 6 l-10 -10 Z"/>',
              wheel(46), wheel(150), face(154, 136, 0.8), hl(30, 86), gloss(104, 96)],
        eyes=(150, 102, 0.6), layer="back",
        part=dict(x=24, y=82, w=10, h=10, els=[box("grass", 14, 62, 92, 22, 10), '<rect class="grass-s sh" x="22" y="74" width="76" height="6" rx="3"/>']),
        pivot_only=True, motion=("tilt", -18))

GROUND = {
    "bounce": lambda d: {"translate": [{"time": 0, "x": 0, "y": 0, "curve": [0.4, 0, 0.6, 1]}, {"time": d * 0.25, "x": 0, "y": 0.12, "curve": [0.4, 0, 0.6, 1]},
                                       {"time": d * 0.5, "x": 0, "y": 0, "curve": [0.4, 0, 0.6, 1]}, {"time": d * 0.75, "x": 0, "y": 0.12, "curve": [0.4, 0, 0.6, 1]}, {"time": d, "x": 0, "y": 0}],
                         "scale": [{"time": 0, "x": 1, "y": 1}, {"time": d * 0.5, "x": 1.04, "y": 0.96}, {"time": d, "x": 1, "y": 1}]},
    "rock": lambda d: {"rotate": [{"time": 0, "angle": 0, "curve": [0.4, 0, 0.6, 1]}, {"time": d * 0.25, "angle": 4, "curve": [0.4, 0, 0.6, 1]},
                                  {"time": d * 0.5, "angle": 0, "curve": [0.4, 0, 0.6, 1]}, {"time": d * 0.75, "angle": -4, "curve": [0.4, 0, 0.6, 1]}, {"time": d, "angle": 0}]},
    "drive": lambda d: {"translate": [{"time": 0, "x": 0, "y": 0, "curve": [0.4, 0, 0.6, 1]}, {"time": d * 0.5, "x": 0.25, "y": 0.06, "curve": [0.4, 0, 0.6, 1]}, {"time": d, "x": 0, "y": 0}],
                        "rotate": [{"time": 0, "angle": 0, "curve": [0.4, 0, 0.6, 1]}, {"time": d * 0.5, "angle": 3, "curve": [0.4, 0, 0.6, 1]}, {"time": d, "angle": 0}]},
    "hover": lambda d: {"translate": [{"time": 0, "x": 0, "y": 0, "curve": [0.4, 0, 0.6, 1]}, {"time": d * 0.5, "x": 0, "y": 0.3, "curve": [0.4, 0, 0.6, 1]}, {"time": d, "x": 0, "y": 0}],
                        "rotate": [{"time": 0, "angle": -2, "curve": [0.4, 0, 0.6, 1]}, {"time": d * 0.5, "angle": 2, "curve": [0.4, 0, 0.6, 1]}, {"time": d, "angle": -2}]},
    "wheelie": lambda d: {"rotate": [{"time": 0, "angle": 0, "curve": [0.4, 0, 0.6, 1]}, {"time": d * 0.35, "angle": 8, "curve": [0.4, 0, 0.6, 1]},
                                     {"time": d * 0.6, "angle": 8, "curve": [0.5, 0, 0.8, 1.4]}, {"time": d * 0.8, "angle": 0}, {"time": d, "angle": 0}]},
}


def part_motion(kind, amount, d):
    ease = [0.4, 0, 0.6, 1]
    if kind == "pulse":
        return {"scale": [{"time": t * d / 4, "x": (amount if t % 2 else 1), "y": (amount if t % 2 else 1)} for t in range(5)]}
    if kind == "flicker":
        return {"scale": [{"time": t * d / 8, "x": (amount if t % 2 else 0.8), "y": (1.1 if t % 2 else 0.9)} for t in range(9)]}
    if kind == "puff":
        return {"translate": [{"time": 0, "x": 0, "y": 0, "curve": ease}, {"time": d * 0.5, "x": 0, "y": 0.35, "curve": ease}, {"time": d, "x": 0, "y": 0}],
                "scale": [{"time": 0, "x": 0.8, "y": 0.8, "curve": ease}, {"time": d * 0.5, "x": amount, "y": amount, "curve": ease}, {"time": d, "x": 0.8, "y": 0.8}]}
    if kind == "swing":
        return {"rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": d * 0.25, "angle": amount, "curve": ease}, {"time": d * 0.5, "angle": 0, "curve": ease},
                           {"time": d * 0.75, "angle": -amount, "curve": ease}, {"time": d, "angle": 0}]}
    if kind == "tilt":
        return {"rotate": [{"time": 0, "angle": 0, "curve": ease}, {"time": d * 0.4, "angle": amount, "curve": ease}, {"time": d * 0.6, "angle": amount, "curve": ease}, {"time": d, "angle": 0}]}
    if kind == "bob":
        return {"translate": [{"time": 0, "x": 0, "y": 0, "curve": ease}, {"time": d * 0.5, "x": 0, "y": amount / PPU, "curve": ease}, {"time": d, "x": 0, "y": 0}]}
    if kind == "rotor":
        return {"scale": [{"time": t * d / 8, "x": (1 if t % 2 == 0 else 0.25), "y": 1} for t in range(9)]}
    if kind == "spin":
        return {"rotate": [{"time": 0, "angle": 0}, {"time": d, "angle": -360}]}
    raise ValueError(kind)


def twinkles(d):
    def one(name, t0, peak):
        t0 = round(t0, 3)
        return {"scale": [{"time": t0, "x": 0, "y": 0, "curve": [0.2, 0.6, 0.4, 1]}, {"time": round(t0 + 0.2, 3), "x": peak, "y": peak, "curve": [0.4, 0, 0.6, 1]},
                          {"time": round(t0 + 0.45, 3), "x": 0, "y": 0}],
                "rotate": [{"time": t0, "angle": 0}, {"time": round(t0 + 0.45, 3), "angle": -90}]}
    return {"glint": one("glint", d * 0.3, 1.4), "sparkle1": one("s1", 0, 1), "sparkle2": one("s2", d / 3, 0.8), "sparkle3": one("s3", d * 2 / 3, 0.7)}


NUM = re.compile(r"-?\d+(?:\.\d+)?")


def path_points(d):
    """The end and control points of a path (M L H V Q C A Z, absolute or relative)."""
    xs, ys, x, y = [], [], 0.0, 0.0
    counts = {"M": 2, "L": 2, "H": 1, "V": 1, "Q": 4, "C": 6, "A": 7, "Z": 0}
    for cmd, args in re.findall(r"([MLHVQCAZmlhvqcaz])([^MLHVQCAZmlhvqcaz]*)", d):
        vals = [float(v) for v in NUM.findall(args)]
        n = counts[cmd.upper()]
        rel = cmd.islower()
        for i in range(0, max(len(vals), 1) if n else 1, n or 1):
            chunk = vals[i:i + n]
            if cmd.upper() == "H":
                x = x + chunk[0] if rel else chunk[0]
                pts = [(x, y)]
            elif cmd.upper() == "V":
                y = y + chunk[0] if rel else chunk[0]
                pts = [(x, y)]
            elif cmd.upper() == "A":
                ex, ey = chunk[5], chunk[6]
                x, y = (x + ex, y + ey) if rel else (ex, ey)
                pts = [(x, y)]
            elif n:
                pts = [(chunk[j] + (x if rel else 0), chunk[j + 1] + (y if rel else 0)) for j in range(0, n, 2)]
                x, y = pts[-1]
            else:
                pts = []
            for px, py in pts:
                xs.append(px); ys.append(py)
    return xs, ys


def bounds(els, margin=5):
    """The drawing's box in frame pixels, from its shapes' own numbers (plus the outline)."""
    xs, ys = [], []
    for el in els:
        for m in re.finditer(r'<(rect|circle|ellipse|path)\b([^>]*)>', el):
            kind, attrs = m.group(1), dict(re.findall(r'([\w-]+)="([^"]*)"', m.group(2)))
            f = lambda k: float(attrs.get(k, 0))
            if kind == "rect":
                xs += [f("x"), f("x") + f("width")]; ys += [f("y"), f("y") + f("height")]
            elif kind == "circle":
                xs += [f("cx") - f("r"), f("cx") + f("r")]; ys += [f("cy") - f("r"), f("cy") + f("r")]
            elif kind == "ellipse":
                xs += [f("cx") - f("rx"), f("cx") + f("rx")]; ys += [f("cy") - f("ry"), f("cy") + f("ry")]
            else:
                px, py = path_points(attrs["d"])
                xs += px; ys += py
    pad = margin + (4 if any('stroke-width="1' in e for e in els) else 0)
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def svg(x, y, w, h, els, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}"><style>{{{{palette}}}}</style>\n'
            f'<!-- {comment} -->\n' + "\n".join(els) + "\n</svg>\n")


def wx(px):
    return round((px - 100) / PPU, 3)


def wy(py):
    return round((180 - py) / PPU, 3)


skeleton_overrides, anims, voices, delays = {}, {}, {}, {}
for n, v in enumerate(V, 1):
    bx0, by0, bx1, by1 = [round(c) for c in bounds(v["body"])]
    bx0, by0, bx1, by1 = max(bx0, 0), max(by0, 0), min(bx1, 200), min(by1, 186)
    with open(os.path.join(HERE, f"{n}-body.svg.in"), "w") as f:
        f.write(svg(bx0, by0, bx1 - bx0, by1 - by0, v["body"], f"{v['what'].capitalize()}: the body with its wheels and face."))
    p = v["part"]
    # A part is drawn where it sits on the toy; its canvas is centred on the pivot and wide
    # enough to hold the whole drawing.
    px, py = p["x"], p["y"]
    qx0, qy0, qx1, qy1 = [round(c) for c in bounds(p["els"])]
    with open(os.path.join(HERE, f"{n}-part.svg.in"), "w") as f:
        f.write(svg(qx0, qy0, qx1 - qx0, qy1 - qy0, p["els"], f"The {v['what']}'s moving part; it turns about ({px}, {py})."))
    ex, ey, es = v["eyes"]
    with open(os.path.join(HERE, f"{n}-eyes.svg.in"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" x="{ex - 28}" y="{ey - 15}" width="56" height="30" viewBox="{ex - 28} {ey - 15} 56 30"><style>{{{{palette}}}}</style>\n'
                f'<g transform="translate({ex - 10} {ey}) scale({es})">{{{{eye}}}}</g><g transform="translate({ex + 10} {ey}) scale({es})">{{{{eye}}}}</g></svg>\n')
    d = v["dur"]
    motion = {"ground": GROUND[v["ground"]](d), "part": part_motion(v["motion"][0], v["motion"][1], d)}
    motion.update(twinkles(d))
    skeleton_overrides[f"vehicle_toy-{n}"] = {"vars": {
        "what": v["what"], "anim": v["anim"], "dur": d, "blink": round(d * 0.55, 2), "blink_end": round(d * 0.55 + 0.13, 2),
        "body_x": wx((bx0 + bx1) / 2), "body_y": wy((by0 + by1) / 2), "part_x": wx(px), "part_y": wy(py),
        "part_ax": round((qx0 + qx1) / 2 / PPU - px / PPU, 3), "part_ay": round(py / PPU - (qy0 + qy1) / 2 / PPU, 3),
        "face_x": wx(ex), "face_y": wy(ey), "glint_x": wx(60), "glint_y": wy(96),
        "s1x": 1.95, "s1y": 2.3, "s2x": -1.95, "s2y": 0.6, "s3x": 1.8, "s3y": -0.7, "shadow_sx": 1.15,
        "back": "part" if v["layer"] == "back" else "", "front": "part" if v["layer"] == "front" else "",
        "motion": motion}}
    anims[str(n)], voices[str(n)], delays[str(n)] = v["anim"], v["voice"], v["delay"]

with open(os.path.join(FAM, "machine_toy_skeletons.json")) as f:
    base = json.load(f)
tmpl = json.dumps(base["template"]).replace("machine_toy", "vehicle_toy")
skeletons = {
    "about": "Skeletons vehicle_toy-1 .. vehicle_toy-20 of the vehicle toys, shaped as the machine toys' (shadow, body, one moving part behind or in front, blinking eyes, a glint for shine and three sparkles for gold); written by vehicle_toy_art/make_vehicles.py.",
    "kind": "skeleton", "name": "vehicle_toy-{{n}}", "each": {"n": {"from": 1, "to": 20}},
    "vars": dict(base["vars"], face_parent="ground"),
    "template": json.loads(tmpl), "overrides": skeleton_overrides}
# The shared twinkles and shadow stay the machine toys' own sprites.
skeletons["template"] = json.loads(json.dumps(skeletons["template"]).replace("vehicle_toy_fx", "machine_toy_fx"))
with open(os.path.join(FAM, "vehicle_toy_skeletons.json"), "w") as f:
    json.dump(skeletons, f, indent=1, ensure_ascii=False)
    f.write("\n")

for variant, word, atlas in ((1, "plain", "vehicle_toy_plain"), (2, "shiny", "vehicle_toy_shine"), (3, "golden", "vehicle_toy_gold")):
    recipe = {
        "about": f"Parts of the 20 vehicle toys as {word} toys (variant {variant}): body, moving part, open and shut eyes from vehicle_toy_art/, coloured by palette-{variant}.css.",
        "kind": "svg", "atlas": atlas, "name": "vehicle_toy-{{n}}-{{part}}-{{variant}}",
        "each": {"n": {"from": 1, "to": 20}, "part": ["body", "part", "eyes", "blink"]},
        "vars": {"variant": variant, "palette": {"include": "vehicle_toy_art/palette-{{variant}}.css"},
                 "file": {"part": {"body": "body", "part": "part", "eyes": "eyes", "blink": "eyes"}},
                 "eye": {"part": {"body": "", "part": "", "eyes": {"include": "machine_toy_art/eye-open.svg.in"},
                                  "blink": {"include": "machine_toy_art/eye-shut.svg.in"}}},
                 "art": {"include": "vehicle_toy_art/{{n}}-{{file}}.svg.in"}},
        "sprite": {"pivot": [0.5, 0.5], "ppu": PPU}, "template": "{{art}}"}
    with open(os.path.join(FAM, f"{atlas}.json"), "w") as f:
        json.dump(recipe, f, indent=1)
        f.write("\n")

layers = {str(n): v["layer"] for n, v in enumerate(V, 1)}
icons = {
    "about": "The album button's small pictures vehicle_toy_icon-N-V: each vehicle flattened from its own parts in its variant's palette, 60 px = 0.9 world units.",
    "kind": "svg", "atlas": "vehicle_toy_icons", "name": "vehicle_toy_icon-{{n}}-{{variant}}",
    "each": {"n": {"from": 1, "to": 20}, "variant": [1, 2, 3]},
    "vars": {"palette": {"include": "vehicle_toy_art/palette-{{variant}}.css"}, "layer": {"n": layers},
             "body": {"include": "vehicle_toy_art/{{n}}-body.svg.in"}, "part": {"include": "vehicle_toy_art/{{n}}-part.svg.in"},
             "eye": {"include": "machine_toy_art/eye-open.svg.in"}, "eyes": {"include": "vehicle_toy_art/{{n}}-eyes.svg.in"},
             "toy": {"include": "machine_toy_art/layer-{{layer}}.svg.in"},
             "sparkle": {"include": "machine_toy_art/fx-sparkle.svg.in"}, "glint": {"include": "machine_toy_art/fx-glint.svg.in"},
             "twinkles": {"include": "machine_toy_art/icon-fx-{{variant}}.svg.in"}},
    "sprite": {"pivot": [0.5, 0.5], "ppu": 66.67},
    "template": "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"60\" viewBox=\"10 10 180 180\">{{toy}}{{eyes}}{{twinkles}}</svg>"}
with open(os.path.join(FAM, "vehicle_toy_icons.json"), "w") as f:
    json.dump(icons, f, indent=1)
    f.write("\n")

silhouettes = {
    "about": "The album's silhouettes vehicle_toy_silhouette-N of the 20 vehicle toys: body and moving part in one soft grey-blue, face and shine left out, 180 px = 1.8 world units.",
    "kind": "svg", "atlas": "vehicle_toy_silhouettes", "name": "vehicle_toy_silhouette-{{n}}",
    "each": {"n": {"from": 1, "to": 20}},
    "vars": {"palette": "svg *{fill:#B8C4DE;stroke:#B8C4DE;stroke-width:6}.cheek,.mouth,.tongue,.hl,.sh,.gloss,.white,.ink,.ink-l{display:none}",
             "body": {"include": "vehicle_toy_art/{{n}}-body.svg.in"}, "part": {"include": "vehicle_toy_art/{{n}}-part.svg.in"}},
    "sprite": {"pivot": [0.5, 0.5], "ppu": 100},
    "template": "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"180\" height=\"180\" viewBox=\"10 10 180 180\">{{part}}{{body}}</svg>"}
with open(os.path.join(FAM, "vehicle_toy_silhouettes.json"), "w") as f:
    json.dump(silhouettes, f, indent=1)
    f.write("\n")

templates = {
    "about": "The 60 vehicle toys vehicle-N-V as the award panel, album and finish panel create them: a CapsuleToys root (voice and its delay) and the Skeleton child playing the toy's looping animation in the variant's skin (1 plain, 2 shine, 3 gold).",
    "kind": "template", "name": "vehicle-{{n}}-{{variant}}", "each": {"n": {"from": 1, "to": 20}, "variant": [1, 2, 3]},
    "vars": {"skin": {"variant": {"1": "default", "2": "shine", "3": "gold"}}, "anim": {"n": anims}, "voice": {"n": voices}, "delay": {"n": delays}},
    "template": {"name": "{{name}}", "components": [{"type": "CapsuleToys", "audioDelayTime": "{{delay}}", "audioName": "{{voice}}", "scaleRatio": 0.5}],
                 "children": [{"name": "Skeleton", "components": [{"type": "SkeletonAnimation", "skeletonName": "vehicle_toy-{{n}}", "skin": "{{skin}}",
                                                                    "animationName": "{{anim}}", "loop": True, "sortingOrder": 1010}]}]}}
with open(os.path.join(FAM, "vehicle_toy_templates.json"), "w") as f:
    json.dump(templates, f, indent=1)
    f.write("\n")
print(f"{len(V)} vehicles")
