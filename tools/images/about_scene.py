#!/usr/bin/env python3
"""Writes about.svg: a planted aquarium drawn from simple shapes (water, light
rays, soil, stones, stem plants, a sword plant, ribbons of grass, a carpet of
small leaves, a school of tetras and bubbles). The random choices come from a
fixed seed, so the picture is the same on every run."""

import math
import random
import sys

W, H = 480, 443
rnd = random.Random(20260601)
out = []


def emit(s):
    out.append(s)


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def soil_top(x):
    """Height of the soil's back edge: a slope rising to the left and a low dip."""
    return 374 - 30 * math.exp(-((x - 40) / 160) ** 2) + 10 * math.sin(x / 70)


def leaf_path(length, width):
    """A leaf along +x from the origin, pointed at both ends."""
    l, w = length, width
    return (f"M0 0 C{l * 0.3:.1f} {-w:.1f} {l * 0.75:.1f} {-w * 0.8:.1f} {l:.1f} 0 "
            f"C{l * 0.75:.1f} {w * 0.8:.1f} {l * 0.3:.1f} {w:.1f} 0 0 Z")


def stem_plant(x, base, height, tip_colour, stem_colour, leaf_len, opacity=1.0, blur=False):
    sway = rnd.uniform(-18, 18)
    top = base - height
    filt = ' filter="url(#soft)"' if blur else ""
    emit(f'<g opacity="{opacity:.2f}"{filt}>')
    cx = x + sway * 0.3
    emit(f'<path d="M{x:.1f} {base:.1f} Q{cx:.1f} {(base + top) / 2:.1f} {x + sway:.1f} {top:.1f}" '
         f'stroke="{stem_colour}" stroke-width="1.6" fill="none"/>')
    n = int(height / 7)
    for i in range(n + 1):
        t = i / n
        # point on the quadratic stem
        px = (1 - t) ** 2 * x + 2 * (1 - t) * t * cx + t * t * (x + sway)
        py = base + (top - base) * t
        colour = mix(stem_colour, tip_colour, t ** 1.6)
        size = leaf_len * (0.6 + 0.4 * math.sin(math.pi * min(1.0, t * 1.1 + 0.15)))
        if t > 0.92:
            size *= 0.7  # the young tip
        turn = (i % 2) * 30
        for k in range(3):
            ang = -90 + (k - 1) * rnd.uniform(48, 70) + turn * (1 if k != 1 else 0) * (-1 if k == 0 else 1) * 0.3
            emit(f'<path transform="translate({px:.1f} {py:.1f}) rotate({ang:.1f})" '
                 f'd="{leaf_path(size, size * 0.26)}" fill="{colour}"/>')
    emit("</g>")


def ribbon(x, base, height, colour, width, opacity):
    """A tapering blade of grass that leans and bends as it rises."""
    bend = rnd.uniform(-70, 70)
    p0 = (x, base)
    p1 = (x + bend * 0.1, base - height * 0.5)
    p2 = (x + bend * 0.6, base - height * 0.85)
    p3 = (x + bend, base - height)
    left, right = [], []
    steps = 24
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        px = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
        py = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
        dx = 3 * u * u * (p1[0] - p0[0]) + 6 * u * t * (p2[0] - p1[0]) + 3 * t * t * (p3[0] - p2[0])
        dy = 3 * u * u * (p1[1] - p0[1]) + 6 * u * t * (p2[1] - p1[1]) + 3 * t * t * (p3[1] - p2[1])
        n = math.hypot(dx, dy) or 1
        half = width / 2 * (1 - 0.85 * t ** 2)
        left.append((px - dy / n * half, py + dx / n * half))
        right.append((px + dy / n * half, py - dx / n * half))
    pts = left + right[::-1]
    d = "M" + " L".join(f"{a:.1f} {b:.1f}" for a, b in pts) + " Z"
    emit(f'<path d="{d}" fill="{colour}" opacity="{opacity:.2f}"/>')


def sword_plant(x, base, scale):
    for i in range(11):
        ang = -90 + (i - 5) * rnd.uniform(11, 14)
        length = scale * rnd.uniform(70, 105) * (1 - abs(i - 5) * 0.05)
        colour = mix("#2f8f4a", "#7fcf6a", rnd.uniform(0, 0.7))
        emit(f'<g transform="translate({x:.1f} {base:.1f}) rotate({ang:.1f})">'
             f'<path d="{leaf_path(length, length * 0.17)}" fill="{colour}"/>'
             f'<path d="M2 0 L{length * 0.92:.1f} 0" stroke="#d8f3c8" stroke-width="1" opacity="0.55"/></g>')


def stone(cx, base, w, h, tone):
    pts = []
    for k in range(9):
        a = math.pi + k * math.pi / 8
        r = rnd.uniform(0.85, 1.0)
        pts.append((cx + math.cos(a) * w / 2 * r, base + math.sin(a) * h * r))
    d = f"M{pts[0][0]:.1f} {base + 4:.1f} "
    for p in pts:
        d += f"L{p[0]:.1f} {p[1]:.1f} "
    d += f"L{pts[-1][0]:.1f} {base + 4:.1f} Z"
    emit(f'<path d="{d}" fill="url(#stone{tone})" stroke="#3a4646" stroke-width="0.8" stroke-linejoin="round"/>')
    # a few strata lines give the stone its grain
    for k in range(3):
        y = base - h * (0.25 + 0.2 * k)
        emit(f'<path d="M{cx - w * 0.3:.1f} {y:.1f} q{w * 0.2:.1f} {-4 - k:.1f} {w * 0.5:.1f} {rnd.uniform(-3, 3):.1f}" '
             f'stroke="#e8efee" stroke-width="1" fill="none" opacity="0.35"/>')


def tetra(x, y, scale, facing):
    emit(f'<g transform="translate({x:.1f} {y:.1f}) scale({scale * facing:.2f} {scale:.2f})">')
    emit('<path d="M10 0 L16 -5 L15 0 L16 5 Z" fill="#c9d8dc" opacity="0.8"/>')
    emit('<path d="M-12 0 C-8 -6 6 -6 11 0 C6 5 -8 5 -12 0 Z" fill="#d5e2e4"/>')
    emit('<path d="M-1 1.2 C3 1.4 7 1 11 0 C6 4.6 2 4.4 -1 3.8 Z" fill="#e2453a"/>')
    emit('<path d="M-9 -0.6 C-3 -1.8 4 -1.6 10 -0.2" stroke="#38d2ff" stroke-width="1.8" fill="none"/>')
    emit('<circle cx="-8.5" cy="-1.3" r="1.1" fill="#1a2224"/>')
    emit("</g>")


emit(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">')
emit('<!-- Generated by about_scene.py; edit that script, not this file. -->')
emit("""<defs>
<linearGradient id="water" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#d3f0e6"/><stop offset="0.35" stop-color="#7fc9b4"/>
  <stop offset="0.75" stop-color="#2f8577"/><stop offset="1" stop-color="#1c5550"/>
</linearGradient>
<linearGradient id="ray" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
</linearGradient>
<linearGradient id="soil" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#57432f"/><stop offset="0.5" stop-color="#3d2f23"/><stop offset="1" stop-color="#2a211a"/>
</linearGradient>
<linearGradient id="sand" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#cdb58f"/><stop offset="1" stop-color="#9b8464"/>
</linearGradient>
<linearGradient id="stone0" x1="0" y1="0" x2="0.3" y2="1">
  <stop offset="0" stop-color="#a9b6b4"/><stop offset="1" stop-color="#566462"/>
</linearGradient>
<linearGradient id="stone1" x1="0" y1="0" x2="0.3" y2="1">
  <stop offset="0" stop-color="#93a2a0"/><stop offset="1" stop-color="#47524f"/>
</linearGradient>
<radialGradient id="vignette" cx="0.5" cy="0.45" r="0.75">
  <stop offset="0.6" stop-color="#000000" stop-opacity="0"/><stop offset="1" stop-color="#06201c" stop-opacity="0.45"/>
</radialGradient>
<filter id="soft" x="-0.2" y="-0.2" width="1.4" height="1.4"><feGaussianBlur stdDeviation="1.6"/></filter>
<filter id="haze" x="-0.3" y="-0.1" width="1.6" height="1.2"><feGaussianBlur stdDeviation="6"/></filter>
</defs>""")

emit(f'<rect width="{W}" height="{H}" fill="url(#water)"/>')
# light falling through the surface
emit('<g filter="url(#haze)">')
for x0 in (40, 120, 210, 300, 390):
    w0 = rnd.uniform(18, 36)
    emit(f'<path d="M{x0:.0f} -10 L{x0 + w0:.0f} -10 L{x0 + w0 + 70:.0f} {H * 0.8:.0f} L{x0 + 40:.0f} {H * 0.8:.0f} Z" '
         f'fill="url(#ray)" opacity="{rnd.uniform(0.35, 0.6):.2f}"/>')
emit("</g>")
# the surface seen from below
emit(f'<path d="M0 0 H{W} V14 C{W * 0.8:.0f} 22 {W * 0.6:.0f} 8 {W * 0.4:.0f} 16 S{W * 0.1:.0f} 10 0 18 Z" '
     f'fill="#f2fbf7" opacity="0.7"/>')

# far plants, hazy
for i in range(14):
    x = 10 + i * 34 + rnd.uniform(-10, 10)
    stem_plant(x, soil_top(x) + 6, rnd.uniform(150, 250), "#7bb89a", "#4a8a70", 12, opacity=0.4, blur=True)
for i in range(18):
    x = 290 + rnd.uniform(0, 190)
    ribbon(x, soil_top(x) + 4, rnd.uniform(220, 340), mix("#2f7d55", "#74c47e", rnd.uniform(0, 1)),
           rnd.uniform(6, 9), 0.7)

# soil with a sloped back edge
d = f"M0 {H} "
for x in range(0, W + 1, 10):
    d += f"L{x} {soil_top(x):.1f} "
d += f"L{W} {H} Z"
emit(f'<path d="{d}" fill="url(#soil)"/>')

# stones
stone(150, soil_top(150) + 14, 118, 92, 0)
stone(222, soil_top(222) + 16, 66, 50, 1)
stone(96, soil_top(96) + 18, 52, 36, 1)

# middle plants
for x, h in ((14, 270), (30, 250), (44, 262), (58, 215)):
    stem_plant(x, soil_top(x) + 8, h, "#e0733a", "#4f8f45", 16)
for x, h in ((70, 190), (84, 170)):
    stem_plant(x, soil_top(x) + 8, h, "#a6dc6e", "#3f8f4f", 15)
for x in (400, 414, 430, 446, 462, 474):
    stem_plant(x, soil_top(x) + 8, rnd.uniform(180, 260), "#b5e27a", "#2f7f46", 15)
for x in (376, 388):
    stem_plant(x, soil_top(x) + 8, rnd.uniform(140, 165), "#e8695a", "#5f8f45", 13)
sword_plant(300, soil_top(300) + 10, 1.05)

# foreground carpet along the soil's edge
for i in range(900):
    x = rnd.uniform(-5, W + 5)
    y = soil_top(x) + rnd.uniform(-4, 30) ** 1.0
    if y > H - 40:
        continue
    c = rnd.choice(["#5cc46a", "#7fd67a", "#3fa355", "#8fe08a", "#4bb35e"])
    emit(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rnd.uniform(2.5, 4.5):.1f}" ry="{rnd.uniform(1.2, 2.2):.1f}" '
         f'transform="rotate({rnd.uniform(-50, 50):.0f} {x:.1f} {y:.1f})" fill="{c}"/>')

# grains of the soil's front face behind the glass
for i in range(220):
    x = rnd.uniform(0, W)
    y = rnd.uniform(soil_top(x) + 34, H)
    emit(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rnd.uniform(0.6, 1.5):.1f}" fill="{rnd.choice(["#6b5744", "#5a4838", "#7d6a55"])}"/>')
emit(f'<rect y="{H - 3}" width="{W}" height="3" fill="#1a1410"/>')

# a school of tetras
school = [(250, 150), (276, 162), (232, 176), (300, 140), (262, 196), (318, 172), (290, 190), (214, 158)]
for x, y in school:
    tetra(x + rnd.uniform(-5, 5), y + rnd.uniform(-5, 5), rnd.uniform(1.05, 1.3), -1)

# bubbles rising on the right
bx = 352
for i in range(12):
    y = 300 - i * 24 + rnd.uniform(-6, 6)
    x = bx + 6 * math.sin(i * 1.3)
    r = 2 + i * 0.22
    emit(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="#ffffff" fill-opacity="0.18" stroke="#ffffff" '
         f'stroke-opacity="0.8" stroke-width="0.9"/>')

emit(f'<rect width="{W}" height="{H}" fill="url(#vignette)"/>')
emit("</svg>")

target = sys.argv[1] if len(sys.argv) > 1 else "about.svg"
with open(target, "w", encoding="utf-8") as f:
    f.write("\n".join(out) + "\n")
