// AcadErrors.h: the status-text unit.
#pragma once

#include <afx.h>
#include <acadstrc.h>

// Turns a host status into the words of its name ("Invalid Mesh Vertex Index").
class AcadErrors {
public:
    AcadErrors();
    ~AcadErrors();

    // Empty for a code the host does not name, a negative one included.
    static CString ErrorStatusText(Acad::ErrorStatus es);
};
