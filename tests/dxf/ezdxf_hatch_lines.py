# The total length of the pattern lines of each top-level, pattern-filled
# hatch of a drawing's model space, as ezdxf draws them: one number a line.
import math
import sys

import ezdxf
from ezdxf.render import hatching

doc = ezdxf.readfile(sys.argv[1])
for hatch in doc.modelspace().query("HATCH"):
    if hatch.dxf.solid_fill:
        continue
    total = 0.0
    for a, b in hatching.hatch_entity(hatch):
        total += math.dist((a.x, a.y), (b.x, b.y))
    print("%.9f" % total)
