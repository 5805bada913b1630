"""solids_dxf.py OUT.dxf PART.sat...: a DXF R2000 drawing with one 3DSOLID
per SAT file (each holding one body), on layer "Solids", and a block of the
first solid placed twice by INSERTs, turned and moved."""
import sys


def encode(line):
    # DXF's substitution of SAT text: 159 - c, spaces kept, 'A' as "^ ".
    out = []
    for c in line:
        if c == " ":
            out.append(" ")
        elif c == "A":
            out.append("^ ")
        else:
            out.append(chr(159 - ord(c)))
    return "".join(out)


def solid(handle, layer, sat):
    groups = ["0", "3DSOLID", "5", handle, "100", "AcDbEntity", "8", layer,
              "100", "AcDbModelerGeometry", "70", "1"]
    for line in sat.splitlines():
        enc = encode(line)
        groups += ["1", enc[:255]]
        for at in range(255, len(enc), 255):
            groups += ["3", enc[at:at + 255]]
    groups += ["100", "AcDb3dSolid"]
    return groups


def main(out, parts):
    sats = [open(p, encoding="ascii").read() for p in parts]
    g = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC",
         "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "2",
         "0", "LAYER", "2", "0", "70", "0", "62", "7", "6", "CONTINUOUS",
         "0", "LAYER", "2", "Solids", "70", "0", "62", "1", "6", "CONTINUOUS",
         "0", "ENDTAB", "0", "ENDSEC",
         "0", "SECTION", "2", "BLOCKS",
         "0", "BLOCK", "8", "0", "2", "BRICK", "70", "0", "10", "0", "20", "0", "30", "0"]
    g += solid("1A0", "0", sats[0])
    g += ["0", "ENDBLK", "8", "0", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"]
    for i, sat in enumerate(sats):
        g += solid("%X" % (0x200 + i), "Solids", sat)
    for i, (x, y, angle) in enumerate([(0, 60, 0), (80, 60, 30)]):
        g += ["0", "INSERT", "5", "%X" % (0x300 + i), "8", "0", "62", "5", "2", "BRICK",
              "10", str(x), "20", str(y), "30", "0", "50", str(angle)]
    g += ["0", "ENDSEC", "0", "EOF"]
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(g) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
