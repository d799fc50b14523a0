#!/usr/bin/env python3
"""Draws the main window's icons (resources/icons/<number>.png): the tool bar
(1000 to 1009), the effect palette's rows (2100 built-in, 2101 preset), the Text tab's move buttons (2400 down, 2401 up) and its
alignment buttons (3000 to 3005): 24 x 24 RGBA pictograms, each pixel the
average of 4 x 4 samples. Run it again after changing a drawing; the PNGs are
kept in the tree."""
import math
import struct
import sys
import zlib

SIZE = 24
SUB = 4


def png(pixels):
    raw = b"".join(b"\0" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def near_segment(x, y, a, b, width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2


# Each shape: (test(x, y) -> bool, colour). Later shapes cover earlier ones.
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def poly(*points):
    return lambda x, y: inside_polygon(x, y, points)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w, start=0.0, end=360.0):
    def test(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return abs(d - r) <= w / 2 and (start <= a <= end if start <= end else (a >= start or a <= end))
    return test


def line(a, b, w):
    return lambda x, y: near_segment(x, y, a, b, w)


def outline(points, w):
    segs = [line(points[i], points[(i + 1) % len(points)], w) for i in range(len(points))]
    return lambda x, y: any(s(x, y) for s in segs)


INK = (60, 60, 70)
PAPER = (250, 250, 245)
ICONS = {
    1000: [  # new project: a blank page with a folded corner
        (poly((5, 2), (15, 2), (20, 7), (20, 22), (5, 22)), PAPER),
        (outline([(5, 2), (15, 2), (20, 7), (20, 22), (5, 22)], 1.2), INK),
        (poly((15, 2), (15, 7), (20, 7)), (200, 200, 195)),
        (line((15, 2), (15, 7), 1.0), INK), (line((15, 7), (20, 7), 1.0), INK),
    ],
    1001: [  # open: a folder
        (poly((2, 6), (9, 6), (11, 8), (21, 8), (21, 20), (2, 20)), (215, 165, 50)),
        (poly((4, 11), (23, 11), (20, 20), (2, 20)), (245, 200, 80)),
        (outline([(2, 6), (9, 6), (11, 8), (21, 8), (21, 20), (2, 20)], 1.0), (120, 85, 20)),
    ],
    1002: [  # save: a disk
        (rect(3, 3, 21, 21), (50, 90, 170)),
        (rect(7, 3, 17, 10), (225, 230, 240)),
        (rect(13, 4, 15, 9), (50, 90, 170)),
        (rect(6, 14, 18, 21), PAPER),
        (outline([(3, 3), (21, 3), (21, 21), (3, 21)], 1.0), (25, 45, 100)),
    ],
    1003: [  # effects: a star
        (poly(*[(12 + (10 if i % 2 == 0 else 4.2) * math.cos(math.radians(-90 + 36 * i)),
                 12.5 + (10 if i % 2 == 0 else 4.2) * math.sin(math.radians(-90 + 36 * i))) for i in range(10)]),
         (240, 180, 30)),
        (outline([(12 + (10 if i % 2 == 0 else 4.2) * math.cos(math.radians(-90 + 36 * i)),
                   12.5 + (10 if i % 2 == 0 else 4.2) * math.sin(math.radians(-90 + 36 * i))) for i in range(10)], 1.0),
         (150, 100, 10)),
    ],
    1004: [  # effect properties: three sliders
        (line((3, 6), (21, 6), 1.6), INK), (line((3, 12), (21, 12), 1.6), INK), (line((3, 18), (21, 18), 1.6), INK),
        (rect(6, 3.5, 9, 8.5), (230, 110, 40)), (rect(14, 9.5, 17, 14.5), (230, 110, 40)),
        (rect(9, 15.5, 12, 20.5), (230, 110, 40)),
    ],
    1005: [  # preview: a play button
        (circle(12, 12, 10), (40, 150, 70)),
        (poly((9, 6.5), (18, 12), (9, 17.5)), (250, 250, 250)),
    ],
    1006: [  # preview the selected text: a letter T and a small play button
        (rect(2, 3, 14, 6), INK), (rect(6.5, 3, 9.5, 20), INK),
        (circle(17, 16, 6.5), (40, 150, 70)),
        (poly((15, 12.5), (21, 16), (15, 19.5)), (250, 250, 250)),
    ],
    1007: [  # export a movie: a film strip and an arrow leaving it
        (rect(2, 4, 14, 20), (45, 45, 55)),
        (rect(4, 7, 12, 17), (120, 170, 230)),
        *[(rect(3, y, 4.5, y + 1.5), PAPER) for y in (5, 9, 13, 17.5)],
        *[(rect(11.5, y, 13, y + 1.5), PAPER) for y in (5, 9, 13, 17.5)],
        (line((13, 12), (20, 12), 2.4), (200, 50, 50)),
        (poly((18, 7.5), (23, 12), (18, 16.5)), (200, 50, 50)),
    ],
    1008: [  # export an authoring document: a page and an arrow leaving it
        (poly((3, 2), (11, 2), (15, 6), (15, 22), (3, 22)), PAPER),
        (outline([(3, 2), (11, 2), (15, 6), (15, 22), (3, 22)], 1.2), INK),
        (line((5.5, 10), (12, 10), 1.0), (140, 140, 150)), (line((5.5, 14), (12, 14), 1.0), (140, 140, 150)),
        (line((5.5, 18), (10, 18), 1.0), (140, 140, 150)),
        (line((12, 12), (20, 12), 2.4), (200, 50, 50)),
        (poly((18, 7.5), (23, 12), (18, 16.5)), (200, 50, 50)),
    ],
    1009: [  # help: a question mark in a circle
        (circle(12, 12, 10.5), (50, 110, 200)),
        (ring(12, 9.5, 3.6, 2.4, 160, 90), (250, 250, 250)),
        (line((12, 13.1), (12, 15), 2.4), (250, 250, 250)),
        (circle(12, 18.3, 1.4), (250, 250, 250)),
    ],
}

ARROW = (45, 110, 190)
ICONS[2400] = [  # move down: an arrow pointing down
    (rect(9.5, 3, 14.5, 13), ARROW),
    (poly((4, 12), (20, 12), (12, 21)), ARROW),
]
ICONS[2401] = [  # move up: an arrow pointing up
    (rect(9.5, 11, 14.5, 21), ARROW),
    (poly((4, 12), (20, 12), (12, 3)), ARROW),
]

SPARK = (240, 180, 30)
SPARK_EDGE = (150, 100, 10)


def sparkle(cx, cy, big, small):
    return [(cx + (big if i % 2 == 0 else small) * math.cos(math.radians(-90 + 45 * i)),
             cy + (big if i % 2 == 0 else small) * math.sin(math.radians(-90 + 45 * i))) for i in range(8)]


ICONS[2100] = [  # a built-in effect: a sparkle over a letter A
    (poly((4, 21), (9.5, 5), (14.5, 5), (20, 21), (16.5, 21), (15, 17), (9, 17), (7.5, 21)), (70, 110, 190)),
    (poly((10, 14), (14, 14), (12, 8)), (250, 250, 250)),
    (poly(*sparkle(18, 6, 5.5, 1.8)), SPARK),
    (outline(sparkle(18, 6, 5.5, 1.8), 0.8), SPARK_EDGE),
]
ICONS[2101] = [  # a preset: a page with a folded corner and a sparkle
    (poly((4, 3), (13, 3), (18, 8), (18, 22), (4, 22)), PAPER),
    (outline([(4, 3), (13, 3), (18, 8), (18, 22), (4, 22)], 1.2), INK),
    (line((7, 12), (15, 12), 1.0), (140, 140, 150)), (line((7, 15.5), (15, 15.5), 1.0), (140, 140, 150)),
    (line((7, 19), (12, 19), 1.0), (140, 140, 150)),
    (poly(*sparkle(17.5, 6.5, 5.5, 1.8)), SPARK),
    (outline(sparkle(17.5, 6.5, 5.5, 1.8), 0.8), SPARK_EDGE),
]


def text_lines(align):
    """Four lines of text of different lengths, set left, centred or right."""
    shapes = []
    for row, length in enumerate((18, 12, 16, 10)):
        y = 4.5 + 4.5 * row
        x0 = {"left": 3, "center": 12 - length / 2, "right": 21 - length}[align]
        shapes.append((rect(x0, y, x0 + length, y + 2), INK))
    return shapes


def block_at(where):
    """A guide line and a block of text that hangs from it, sits on it or is
    centred on it."""
    guide = {"top": 3, "middle": 12, "bottom": 21}[where]
    top = {"top": guide + 1.5, "middle": guide - 5, "bottom": guide - 11.5}[where]
    return [
        (rect(2, guide - 0.6, 22, guide + 0.6), (200, 50, 50)),
        (rect(6, top, 18, top + 10), (120, 170, 230)),
        (outline([(6, top), (18, top), (18, top + 10), (6, top + 10)], 1.0), INK),
    ]


ICONS[3000] = text_lines("left")
ICONS[3001] = text_lines("center")
ICONS[3002] = text_lines("right")
ICONS[3003] = block_at("top")
ICONS[3004] = block_at("middle")
ICONS[3005] = block_at("bottom")


def draw(shapes):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SUB):
                for sx in range(SUB):
                    x, y = px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB
                    colour = None
                    for test, c in shapes:
                        if test(x, y):
                            colour = c
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = SUB * SUB
            if a:
                row += [round(r / a), round(g / a), round(b / a), round(255 * a / n)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def main(folder):
    for number, shapes in ICONS.items():
        with open(f"{folder}/{number}.png", "wb") as out:
            out.write(png(draw(shapes)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/icons")
