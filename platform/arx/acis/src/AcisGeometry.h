// ACIS curve and surface records into Open CASCADE geometry.
#pragma once

#include "acis/AcisRecords.h"

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <string>
#include <vector>

namespace acis {

class Geometry {
public:
    explicit Geometry(const Document& doc);

    // Drops what was built for the previous body (each body has its transform).
    void Reset();

    // The curve of a curve record, moved by `t` when given; null with `error`
    // set when the record cannot be read (zero axes, bad B-spline data, ...).
    Handle(Geom_Curve) Curve(int rec, const gp_Trsf* t, std::string& error);

    // The surface of a surface record. `flip` is set when the ACIS surface's
    // normal points against the Open CASCADE surface's (an inward cone, a
    // negative radius).
    Handle(Geom_Surface) Surface(int rec, const gp_Trsf* t, bool& flip, std::string& error);

    // The parameter of `p` on `c`; false when `p` lies far from the curve.
    bool Parameter(const Handle(Geom_Curve) & c, const gp_Pnt& p, double& u) const;

private:
    bool WithinReach(int rec, std::string& error) const;
    Handle(Geom_Curve) MakeCurve(int rec, std::string& error);
    Handle(Geom_Surface) MakeSurface(int rec, bool& flip, std::string& error);

    const Document& doc_;
    std::vector<Handle(Geom_Curve)> curves_;
    std::vector<Handle(Geom_Surface)> surfaces_;
    std::vector<char> flips_;
    std::vector<int> touched_;
};

}  // namespace acis
