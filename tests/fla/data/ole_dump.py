# Lists the streams of a compound file as an independent reader sees them:
# one line per directory entry in use, in directory order:
#   <id> <type> <name> <size> <crc32 of the content, streams only>
# Strict: any defect olefile rates as incorrect or worse ends with status 2.
import sys
import zlib

import olefile

try:
    ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
except Exception as error:  # noqa: BLE001 - any complaint is a failure here
    print("defect:", error)
    sys.exit(2)

for sid, entry in enumerate(ole.direntries):
    if entry is None:
        continue
    if entry.entry_type == olefile.STGTY_STREAM:
        # Our empty streams keep start sector 0, which olefile's strict mode
        # rates as a defect when asked to open them; there is nothing to read.
        data = ole.openstream(entry.name).read() if entry.size else b""

        if len(data) != entry.size:
            print("short read:", entry.name)
            sys.exit(3)
        print(sid, "stream", entry.name, entry.size, "%08x" % (zlib.crc32(data) & 0xFFFFFFFF))
    elif entry.entry_type == olefile.STGTY_ROOT:
        print(sid, "root", entry.name, entry.size, "-")
    else:
        print(sid, "storage", entry.name, entry.size, "-")
