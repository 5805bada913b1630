// AcDbBody::acisOut: the ACIS writer's entry.
#include "dbbody.h"

Acad::ErrorStatus AcDbBody::acisOut(const ACHAR* fileName, const AcDbVoidPtrArray& entities) {
    (void)fileName;
    (void)entities;
    return Acad::eNotImplementedYet;
}
