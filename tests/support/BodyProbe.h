// What a test measures on a modeler body (AcDb3dSolid::body() and the like):
// read from the host's Open CASCADE shape, since the API has no such calls.
#pragma once

namespace bodyprobe {

struct Measure {
    double volume = 0.0;  // of the closed solids in it
    double area = 0.0;
    int solids = 0, shells = 0, faces = 0, edges = 0, vertices = 0;
    bool valid = false;  // BRepCheck finds nothing wrong
};

// False for a null or foreign pointer.
bool Probe(const void* modelerBody, Measure& measure);

// The modeler's shape beneath any location: equal for bodies that share one.
const void* SharedCore(const void* modelerBody);

// The volume of the body's closed solids, integrated until its estimated
// relative error is below the given one (Probe's fixed rule can be off by
// 1e-3 on B-spline faces); 0 for a null or foreign pointer.
double Volume(const void* modelerBody, double relativeError);

}  // namespace bodyprobe
