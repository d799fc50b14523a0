# Walks the "Contents" stream of an FLA file, read with olefile, and keeps
# its map of classes and objects: a new class (FF FF) adds the class and its
# object, a reference (the word 0x8000 + index) adds an object of the class
# at that index. Every reference must name a class, and the class the
# record that follows it needs.
#   fla_contents.py FILE GENERATION(1|2)
# Prints "class <index> <name>" for every class and "references <count>";
# any record that does not read ends with status 2 and the reason.
import struct
import sys

import olefile


class Walk:
    def __init__(self, data, generation):
        self.b = data
        self.gen = generation
        self.at = 0
        self.map = []  # (is_class, name)
        self.references = 0

    def need(self, n):
        if self.at + n > len(self.b):
            raise ValueError("record runs past the stream at %d" % self.at)

    def u8(self):
        self.need(1)
        self.at += 1
        return self.b[self.at - 1]

    def u16(self):
        self.need(2)
        self.at += 2
        return struct.unpack_from("<H", self.b, self.at - 2)[0]

    def skip(self, n):
        self.need(n)
        self.at += n

    def expect(self, raw):
        self.need(len(raw))
        if self.b[self.at:self.at + len(raw)] != raw:
            raise ValueError("unexpected bytes at %d" % self.at)
        self.at += len(raw)

    def pascal(self):
        self.skip(self.u8())

    def utf16(self):
        self.skip(2 * self.u8())

    def unicode(self):
        self.expect(b"\xff\xfe\xff")
        self.utf16()

    def tag(self, schema=1):
        """A class tag; returns the class name of the object that follows."""
        word = self.u16()
        if word == 0xFFFF:
            if self.u16() != schema:
                raise ValueError("schema at %d" % self.at)
            length = self.u16()
            self.need(length)
            name = self.b[self.at:self.at + length].decode("ascii")
            self.skip(length)
            self.map.append((True, name))
            print("class", len(self.map), name)
        elif word & 0x8000 and word != 0xFFFF:
            index = word & 0x7FFF
            if index < 1 or index > len(self.map) or not self.map[index - 1][0]:
                raise ValueError("reference %d at %d names no class" % (index, self.at - 2))
            name = self.map[index - 1][1]
            self.references += 1
        else:
            raise ValueError("no class tag at %d" % (self.at - 2))
        self.map.append((False, name))
        return name

    def page_entry(self):
        if self.gen == 1:
            self.expect(b"\x0c")
            self.pascal()
            self.pascal()
            self.skip(4 + 1 + 25 + 4 + 1 + 14 + 4 + 18)
        else:
            self.expect(b"\x16")
            self.utf16()
            self.unicode()
            self.skip(5 + 4 + 4 + 1 + 262)

    def symbol_entry(self):
        if self.gen == 1:
            self.page_entry()
        else:
            self.expect(b"\x16")
            self.utf16()
            self.unicode()
            self.skip(4 + 1 + 69)
            self.utf16()
            self.skip(201)

    def bitmap_entry(self):
        if self.gen == 1:
            self.expect(b"\x05")
            self.pascal()
            self.pascal()
            self.skip(2)
            self.pascal()
            self.skip(4 + 20 + 4 + 20 + 3 + 4)
        else:
            self.expect(b"\x06")
            self.utf16()
            self.unicode()
            self.skip(2)
            self.unicode()
            self.skip(4 + 20 + 4 + 64 + 3 + 4)

    def run(self):
        self.skip(11 if self.gen == 1 else 19)
        if self.tag() != "CDocumentPage":
            raise ValueError("the stream opens with no page")
        self.page_entry()
        self.expect(bytes.fromhex("0000020001000200"))
        # The library: symbols, each behind its reference, then a zero word
        # and the count.
        while self.b[self.at + 1] & 0x80:
            if self.tag() != "CDocumentPage":
                raise ValueError("a symbol that is no page at %d" % self.at)
            self.symbol_entry()
        self.expect(b"\x00\x00")
        self.skip(2)
        # The media, each class in full once, then references.
        entries = {"CMediaBits": self.bitmap_entry}
        while self.b[self.at + 1] & 0x80:
            name = self.tag()
            if name not in entries:
                raise ValueError("media of class %s" % name)
            entries[name]()
        self.expect(b"\x00\x00")
        self.skip(2)
        # The document's settings hold no objects; the swatches follow them.
        start = self.b.find(b"\xfc\x00\xff\xff\x00\x00\x09\x00CColorDef", self.at)
        if start < 0:
            raise ValueError("no swatches")
        self.at = start + 2
        for swatch in range(252):
            if self.tag(schema=0) != "CColorDef":
                raise ValueError("swatch %d is no colour" % (swatch + 1))
            self.expect(b"\x03")
            self.skip(12)
        self.expect(b"\x00\x07\x00")
        for gradient in range(7):
            if self.tag(schema=0) != "CColorDef":
                raise ValueError("gradient %d is no colour" % (gradient + 1))
            self.expect(b"\x03")
            self.skip(4 + 1 + 24 + 1)
            self.skip(5 * self.u8() + 6)
        print("references", self.references)


ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
walk = Walk(ole.openstream("Contents").read(), int(sys.argv[2]))
try:
    walk.run()
except (ValueError, IndexError, UnicodeDecodeError) as error:
    print("error:", error)
    sys.exit(2)
