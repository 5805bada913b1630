// B-spline data of ACIS procedural geometry.
#include "AcisSpline.h"

namespace acis {

Handle(Geom_Curve) SplineCurve(const Document& doc, int rec, std::string& error) {
    (void)doc;
    (void)rec;
    error = "intcurve not supported yet";
    return nullptr;
}

Handle(Geom_Surface) SplineSurface(const Document& doc, int rec, bool& flip, std::string& error) {
    (void)doc;
    (void)rec;
    flip = false;
    error = "spline surface not supported yet";
    return nullptr;
}

}  // namespace acis
