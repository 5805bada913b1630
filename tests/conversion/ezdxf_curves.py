"""Prints the circles and splines of a drawing's model space as ezdxf reads
them, one a line, for the corpus walk to compare with:
  C cx cy cz r                    (centre in world coordinates)
  S n x0 y0 z0 ... x(n-1) y(n-1) z(n-1)   (control points)
"""
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "CIRCLE":
            c = e.ocs().to_wcs(e.dxf.center)
            print("C %.17g %.17g %.17g %.17g" % (c.x, c.y, c.z, e.dxf.radius))
        elif kind == "SPLINE":
            points = list(e.control_points)
            print("S %d %s" % (len(points), " ".join("%.17g %.17g %.17g" % (p[0], p[1], p[2]) for p in points)))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except (IOError, ezdxf.DXFError) as error:
        print("E %s" % error)
