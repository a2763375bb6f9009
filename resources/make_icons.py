#!/usr/bin/env python3
"""Draws Wardlet's icons: the 16x16 tray and action images under icons/, and
the application icon as SVG plus PNG sizes under appicon/.

Every icon is a list of simple shapes on a 16x16 grid, so the same drawing
renders to PNG at any size (4x4 supersampling for smooth edges) and to SVG.
Python standard library only. Run from anywhere; it writes next to itself:

    python3 resources/make_icons.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Palette
DARK = (0x23, 0x31, 0x3F, 255)
GREEN = (0x2E, 0xA0, 0x43, 255)
RED = (0xD3, 0x2F, 0x2F, 255)
AMBER = (0xF2, 0xA1, 0x00, 255)
WHITE = (255, 255, 255, 255)
PALE_RED = (0xFF, 0xD6, 0xD6, 255)
PALE_GREEN = (0xD8, 0xF5, 0xDC, 255)
BLUE = (0x2B, 0x6C, 0xB0, 255)
STEEL = (0x4A, 0x5A, 0x6A, 255)
YELLOW = (0xF5, 0xC5, 0x18, 255)
PINK = (0xF0, 0x8C, 0x9A, 255)
EDGE = (0x20, 0x20, 0x20, 255)


# Shapes: ('circle', cx, cy, r, colour), ('rect', x, y, w, h, rx, colour),
# ('poly', [(x, y), ...], colour), ('line', x1, y1, x2, y2, width, colour).

def _inside_poly(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def _inside(shape, x, y):
    kind = shape[0]
    if kind == 'circle':
        _, cx, cy, r, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == 'rect':
        _, rx0, ry0, w, h, rr, _ = shape
        if not (rx0 <= x <= rx0 + w and ry0 <= y <= ry0 + h):
            return False
        if rr <= 0:
            return True
        cx = min(max(x, rx0 + rr), rx0 + w - rr)
        cy = min(max(y, ry0 + rr), ry0 + h - rr)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr
    if kind == 'poly':
        return _inside_poly(x, y, shape[1])
    if kind == 'line':
        _, x1, y1, x2, y2, width, _ = shape
        dx, dy = x2 - x1, y2 - y1
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        qx, qy = x1 + t * dx, y1 + t * dy
        return (x - qx) ** 2 + (y - qy) ** 2 <= (width / 2) ** 2
    raise ValueError(kind)


def render(shapes, size, background=None):
    """Returns rows of RGBA tuples; shapes are painted in order, source-over."""
    sub = 4
    scale = 16.0 / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            if background:
                r, g, b = (c / 255.0 for c in background[:3])
                a = 1.0
            for shape in shapes:
                colour = shape[-1]
                hits = 0
                for sy in range(sub):
                    for sx in range(sub):
                        x = (px + (sx + 0.5) / sub) * scale
                        y = (py + (sy + 0.5) / sub) * scale
                        if _inside(shape, x, y):
                            hits += 1
                if not hits:
                    continue
                sa = hits / (sub * sub) * colour[3] / 255.0
                sr, sg, sb = (c / 255.0 for c in colour[:3])
                na = sa + a * (1 - sa)
                if na > 0:
                    r = (sr * sa + r * a * (1 - sa)) / na
                    g = (sg * sa + g * a * (1 - sa)) / na
                    b = (sb * sa + b * a * (1 - sa)) / na
                a = na
            row.append(tuple(int(round(v * 255)) for v in (r, g, b, a)))
        rows.append(row)
    return rows


def write_png(path, rows, alpha=True):
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(px if alpha else px[:3])

    def chunk(tag, data):
        body = tag + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if alpha else 2
    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def _svg_colour(c):
    return '#%02x%02x%02x' % c[:3]


def write_svg(path, shapes, background=None):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 16 16">']
    if background:
        out.append('  <rect width="16" height="16" fill="%s"/>' % _svg_colour(background))
    for s in shapes:
        kind = s[0]
        fill = _svg_colour(s[-1])
        if kind == 'circle':
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (s[1], s[2], s[3], fill))
        elif kind == 'rect':
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
                       % (s[1], s[2], s[3], s[4], s[5], fill))
        elif kind == 'poly':
            pts = ' '.join('%g,%g' % p for p in s[1])
            out.append('  <polygon points="%s" fill="%s"/>' % (pts, fill))
        elif kind == 'line':
            out.append('  <line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" '
                       'stroke-linecap="round"/>' % (s[1], s[2], s[3], s[4], fill, s[5]))
    out.append('</svg>')
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


# ---- Drawings -------------------------------------------------------------

def polyline(points, width, colour):
    return [('line', a[0], a[1], b[0], b[1], width, colour) for a, b in zip(points, points[1:])]


def heartbeat(colour, width=1.2):
    return polyline([(2.5, 8.5), (5.5, 8.5), (6.8, 5), (8.6, 12), (10, 8.5), (13.5, 8.5)], width, colour)


def normal():
    # Green disc with a calm pulse: all monitored servers answer.
    return [('circle', 8, 8, 6.8, GREEN)] + heartbeat(WHITE)


def exclamation(colour, top=3.6, bottom=9.4, dot=11.9):
    return [('line', 8, top, 8, bottom, 2.0, colour), ('circle', 8, dot, 1.15, colour)]


def problem():
    # Red disc with "!": nothing is being monitored successfully.
    return [('circle', 8, 8, 7.4, EDGE), ('circle', 8, 8, 6.7, RED)] + exclamation(WHITE)


def server_problem():
    # Amber warning triangle: some servers fail, others answer.
    outer = [(8, 0.6), (15.6, 14.8), (0.4, 14.8)]
    inner = [(8, 2.2), (14.2, 14.0), (1.8, 14.0)]
    return [('poly', outer, EDGE), ('poly', inner, AMBER)] + exclamation(EDGE, 5.6, 10.0, 12.2)


def arrow(up, colour):
    if up:
        head = [(8, 2.4), (13.2, 8.2), (2.8, 8.2)]
        shaft = ('rect', 6.2, 7.6, 3.6, 6.2, 0, colour)
    else:
        head = [(8, 13.6), (13.2, 7.8), (2.8, 7.8)]
        shaft = ('rect', 6.2, 2.2, 3.6, 6.2, 0, colour)
    return [shaft, ('poly', head, colour)]


def flash(up, frame):
    disc, pale = (GREEN, PALE_GREEN) if up else (RED, PALE_RED)
    # Frame 1: white arrow on a coloured disc; frame 2 swaps the colours so
    # the tray icon visibly blinks.
    if frame == 1:
        return [('circle', 8, 8, 7.4, EDGE), ('circle', 8, 8, 6.7, disc)] + arrow(up, WHITE)
    return [('circle', 8, 8, 7.4, disc), ('circle', 8, 8, 6.4, pale)] + arrow(up, disc)


def person(colour):
    return [('circle', 6, 5, 2.8, colour), ('rect', 1.2, 8.6, 9.6, 6.4, 3.2, colour)]


def add_profile():
    return person(STEEL) + [('line', 12.5, 6.5, 12.5, 13.5, 2.2, GREEN),
                            ('line', 9.0, 10.0, 16.0, 10.0, 2.2, GREEN)]


def save_profile():
    return [('rect', 1.5, 1.5, 13, 13, 1.5, BLUE), ('rect', 4, 1.5, 8, 5, 0, WHITE),
            ('rect', 9.2, 2.3, 1.8, 3.2, 0, BLUE), ('rect', 3.8, 9, 8.4, 5.5, 0.6, PALE_GREEN)]


def delete_profile():
    return person(STEEL) + [('line', 9.5, 7.5, 15, 13, 2.2, RED), ('line', 15, 7.5, 9.5, 13, 2.2, RED)]


def default_profile():
    # Counter-clockwise arrow: back to the defaults.
    pts = []
    for i in range(0, 271, 15):
        angle = math.radians(200 - i)
        pts.append((8 + 5 * math.cos(angle), 8 - 5 * math.sin(angle)))
    shapes = polyline(pts, 2.0, STEEL)
    ex, ey = pts[0]
    shapes.append(('poly', [(ex - 3.2, ey - 1.4), (ex + 2.4, ey - 2.4), (ex - 0.2, ey + 3.0)], STEEL))
    return shapes


def rename_profile():
    # Pencil over a text line.
    return [('line', 3, 14.6, 13.5, 14.6, 1.2, STEEL),
            ('line', 4.6, 11.4, 11.8, 4.2, 3.2, YELLOW),
            ('line', 11.8, 4.2, 13.0, 3.0, 3.2, PINK),
            ('poly', [(2.2, 13.8), (3.0, 10.2), (5.8, 13.0)], EDGE)]


TRAY_AND_ACTIONS = {
    'icon16x16-problem.png': problem,
    'icon16x16-server-problem.png': server_problem,
    'icon16x16-host-down-1.png': lambda: flash(False, 1),
    'icon16x16-host-down-2.png': lambda: flash(False, 2),
    'icon16x16-host-up-1.png': lambda: flash(True, 1),
    'icon16x16-host-up-2.png': lambda: flash(True, 2),
    'icon16x16-add-profile.png': add_profile,
    'icon16x16-save-profile.png': save_profile,
    'icon16x16-delete-profile.png': delete_profile,
    'icon16x16-default-profile.png': default_profile,
    'icon16x16-rename-profile.png': rename_profile,
}

APP_ICON_SIZES = (16, 32, 48, 64, 128, 256)


def app_icon():
    return [('rect', 0.3, 0.3, 15.4, 15.4, 3.2, DARK)] + normal()


def main():
    icons = os.path.join(HERE, 'icons')
    appicon = os.path.join(HERE, 'appicon')
    os.makedirs(icons, exist_ok=True)
    os.makedirs(appicon, exist_ok=True)
    # The main icon is opaque: its pulse sits on the dark tray square.
    write_png(os.path.join(icons, 'icon16x16.png'), render(normal(), 16, DARK), alpha=False)
    for name, draw in TRAY_AND_ACTIONS.items():
        write_png(os.path.join(icons, name), render(draw(), 16))
    write_svg(os.path.join(appicon, 'wardlet.svg'), app_icon())
    for size in APP_ICON_SIZES:
        write_png(os.path.join(appicon, 'wardlet-%d.png' % size), render(app_icon(), size))


if __name__ == '__main__':
    main()
