"""Reads a SAT file with ezdxf's ACIS loader and prints what it found as JSON:
per body its lumps, faces, coedges, how the coedges pair up on their edges,
and the volume and closedness of the faces as a mesh."""
import json
import sys

from ezdxf.acis import api


def describe(body):
    lumps = body.lumps()
    faces = coedges = lonely = twins = same_sense = crowded = 0
    edges = set()
    vertices = set()
    for lump in lumps:
        for shell in lump.shells():
            for face in shell.faces():
                faces += 1
                for loop in face.loops():
                    for coedge in loop.coedges():
                        coedges += 1
                        edges.add(id(coedge.edge))
                        vertices.add(id(coedge.edge.start_vertex))
                        vertices.add(id(coedge.edge.end_vertex))
                        partners = coedge.partner_coedges()
                        if not partners:
                            lonely += 1
                            continue
                        for p in partners:
                            if p.edge is not coedge.edge:
                                raise ValueError("partner on another edge")
                        twins += 1
                        if len(partners) > 1:
                            crowded += 1
                        if len(partners) == 1 and partners[0].sense == coedge.sense:
                            same_sense += 1
    # Closed as the file's topology says: every edge between two faces
    # that run it opposite ways.
    closed = lonely == 0 and same_sense == 0 and crowded == 0
    diag = api.mesh_from_body(body)[0].diagnose()
    return {
        "lumps": len(lumps),
        "faces": faces,
        "coedges": coedges,
        "edges": len(edges),
        "vertices": len(vertices),
        "lonely": lonely,
        "twins": twins,
        "same_sense": same_sense,
        "closed": closed,
        "volume": diag.volume(),
    }


def main():
    with open(sys.argv[1], encoding="utf8") as f:
        bodies = api.load(f.read())
    print(json.dumps([describe(b) for b in bodies]))


main()
