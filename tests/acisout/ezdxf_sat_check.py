"""Reads a SAT file with ezdxf's ACIS reader and prints, for each body,
its mesh's face count, vertex count, closedness, volume and the direction of
its face normals, one line a body."""
import sys

from ezdxf.acis import api as acis
from ezdxf.render.mesh import MeshDiagnose


def main(path):
    with open(path, encoding="utf-8") as f:
        bodies = acis.load(f.read())
    for body in bodies:
        for mesh in acis.mesh_from_body(body):
            d = MeshDiagnose(mesh)
            print(d.n_faces, d.n_vertices, int(d.is_closed_surface),
                  repr(d.volume()), d.estimate_face_normals_direction())


if __name__ == "__main__":
    main(sys.argv[1])
