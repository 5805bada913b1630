// AcDbBody::acisIn: the ACIS reader's entry.
#include "dbbody.h"

Acad::ErrorStatus AcDbBody::acisIn(const ACHAR* fileName, AcDbVoidPtrArray& entities) {
    (void)fileName;
    (void)entities;
    return Acad::eNotImplementedYet;
}
