// What AcDb3dSolid and AcDbBody share: their modeler body and its handling.
#pragma once

#include "ModelerBody.h"

#include "acadstrc.h"

class AcDbExtents;
class AcGeMatrix3d;

namespace arxsolids {

Acad::ErrorStatus ToErrorStatus(ModelStatus status);

// A body pointer handed in through the API's void*: null if it is not one.
const AcDbModelerBody* AsModelerBody(const void* p);

// Replaces (or creates) the entity's body; a null shape leaves no body.
void AssignShape(AcDbModelerBody*& body, const TopoDS_Shape& shape);

// A copied entity's own body: a deep copy, or none when there is no shape.
AcDbModelerBody* CopyBody(const AcDbModelerBody* body);

// setBody() of either entity: null clears the body, a foreign pointer is refused.
Acad::ErrorStatus SetBody(AcDbModelerBody*& body, const void* modelerBody);

// The body's tight bounds, kept on the body until its shape changes.
bool BodyBounds(const AcDbModelerBody* body, std::array<double, 3>& minPt,
                std::array<double, 3>& maxPt);

Acad::ErrorStatus BodyExtents(const AcDbModelerBody* body, AcDbExtents& extents);
Acad::ErrorStatus BodyTransform(AcDbModelerBody* body, const AcGeMatrix3d& xform);

inline bool HasShape(const AcDbModelerBody* body) { return body && !body->shape.IsNull(); }

}  // namespace arxsolids
