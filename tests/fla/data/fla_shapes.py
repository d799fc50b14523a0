# Reads the drawn shapes and the first placed symbol of every timeline
# stream of an FLA file, read with olefile. A keyframe's shape follows its
# fixed 36-byte head; the runs of its edges are added up by direction.
#   fla_shapes.py FILE
# One line per drawn shape (empty shapes are left out):
#   <stream> shape <edges> <move x> <move y> <right> <down> <left> <up> <bitmap fill tx> <ty>
# and one per stream that places a symbol, for its first placement:
#   <stream> sprite <x> <y> <matrix tx> <matrix ty> <symbol id>
import struct
import sys

import olefile

FRAME_HEAD = bytes.fromhex("0000000000800000008002000001") + bytes(11) + b"\x01" + bytes(9) + b"\x05"


def shape(b, at):
    edges, fills = struct.unpack_from("<iH", b, at)
    at += 6
    fill_tx = fill_ty = 0
    for _ in range(fills):
        kind, = struct.unpack_from("<H", b, at + 4)
        at += 6
        if kind in (0x10, 0x12):
            at += 24
            at += 1 + 5 * b[at]
        elif kind == 0x40:
            fill_tx, fill_ty = struct.unpack_from("<ii", b, at + 16)
            at += 24 + 2
    lines, = struct.unpack_from("<H", b, at)
    at += 2 + 10 * lines
    move = None
    right = down = left = up = 0
    for _ in range(edges):
        flags = b[at]
        at += 1
        if flags & 0xC0:
            at += 3
        value = {}
        for bit in (0x02, 0x01, 0x08, 0x04, 0x20, 0x10):
            if flags & bit:
                value[bit], = struct.unpack_from("<h", b, at)
                at += 2
        if flags & 0x03:
            if move is not None:
                raise ValueError("a second outline")
            move = (value[0x02], value[0x01])
        dx, dy = value.get(0x20, 0), value.get(0x10, 0)
        right += max(dx, 0)
        left += max(-dx, 0)
        down += max(dy, 0)
        up += max(-dy, 0)
    if edges == 0:
        return None
    return [edges, move[0], move[1], right, down, left, up, fill_tx, fill_ty]


def sprite(b):
    at = b.find(b"\x0a\x00CPicSprite")
    if at < 0:
        return None
    # The class name, two bytes after it and two before the body in either
    # generation.
    at += 12 + 4
    x, y = struct.unpack_from("<ii", b, at)
    tx, ty = struct.unpack_from("<ii", b, at + 9 + 16)
    at += 9 + 24 + 5 + 16 + 8
    at += 1 if b[at] == 0 else 4
    symbol, = struct.unpack_from("<H", b, at)
    return [x, y, tx, ty, symbol]


ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for entry in ole.listdir():
    name = entry[0]
    if not name.startswith(("Symbol ", "Page ")):
        continue
    data = ole.openstream(name).read()
    at = data.find(FRAME_HEAD)
    while at >= 0:
        drawn = shape(data, at + len(FRAME_HEAD))
        if drawn:
            print(name, "shape", *drawn)
        at = data.find(FRAME_HEAD, at + 1)
    placed = sprite(data)
    if placed:
        print(name, "sprite", *placed)
