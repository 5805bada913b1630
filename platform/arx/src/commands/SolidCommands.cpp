// The host's primitive solid commands: _BOX, _SPHERE, _CYLINDER, _CONE and
// _TORUS, asked in the real host's order and with its prompts.
#include "SolidCommands.h"

#include "CommandInput.h"

#include "adscodes.h"
#include "dbsol3d.h"
#include "gemat3d.h"

#include <cmath>

namespace hostcmd {

namespace {

// What a command got from one of its steps.
enum class Step { Ok, Enter, Cancel };

Step FromGot(Got got) {
    return got == Got::Cancel ? Step::Cancel : got == Got::Enter ? Step::Enter : Step::Ok;
}

int Finish(Step step) { return step == Step::Cancel ? Cancelled() : RTNORM; }

Step GetPlainPoint(const std::wstring& prompt, AcGePoint3d& point) {
    bool hasZ = false;
    std::wstring kw;
    return FromGot(GetPoint(prompt, {}, point, hasZ, kw));
}

// "2Point": a distance between two points.
Step GetTwoPointDistance(double& value) {
    AcGePoint3d a, b;
    Step s = GetPlainPoint(L"Specify first point: ", a);
    if (s == Step::Ok)
        s = GetPlainPoint(L"Specify second point: ", b);
    if (s == Step::Ok)
        value = a.distanceTo(b);
    return s;
}

// The centre of a circle given by 3P or 2P, or typed at once.
Step GetCircleCenter(const std::wstring& prompt, AcGePoint3d& center, double& knownRadius) {
    knownRadius = 0;
    bool hasZ = false;
    std::wstring kw;
    Got got = GetPoint(prompt, {L"3P", L"2P"}, center, hasZ, kw);
    if (got != Got::Keyword)
        return FromGot(got);
    if (kw == L"2P") {
        AcGePoint3d a, b;
        Step s = GetPlainPoint(L"Specify first end point of diameter: ", a);
        if (s == Step::Ok)
            s = GetPlainPoint(L"Specify second end point of diameter: ", b);
        if (s != Step::Ok)
            return s;
        center.set((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        knownRadius = a.distanceTo(b) / 2;
        return knownRadius > 0 ? Step::Ok : Step::Enter;
    }
    for (;;) {
        AcGePoint3d p[3];
        const wchar_t* prompts[3] = {L"Specify first point: ", L"Specify second point: ",
                                     L"Specify third point: "};
        for (int i = 0; i < 3; ++i)
            if (Step s = GetPlainPoint(prompts[i], p[i]); s != Step::Ok)
                return s;
        // The circumcentre of the three points, in their plane.
        AcGeVector3d ab = p[1] - p[0], ac = p[2] - p[0];
        AcGeVector3d n = ab.crossProduct(ac);
        double nn = n.dotProduct(n);
        if (nn <= 1e-20) {
            Print(L"Points are collinear.\n");
            continue;
        }
        AcGeVector3d toCenter =
            (n.crossProduct(ab) * ac.dotProduct(ac) + ac.crossProduct(n) * ab.dotProduct(ab)) /
            (2 * nn);
        center = p[0] + toCenter;
        knownRadius = toCenter.length();
        return Step::Ok;
    }
}

// "Specify radius or [Diameter]: " and its diameter branch.
Step GetRadius(const std::wstring& prompt, const AcGePoint3d& center, double& radius) {
    std::wstring kw;
    Got got = GetNonzeroDistance(prompt, {L"Diameter"}, &center, true, radius, kw);
    if (got == Got::Keyword) {
        got = GetNonzeroDistance(L"Specify diameter: ", {}, &center, true, radius, kw);
        radius /= 2;
    }
    return FromGot(got);
}

// Heights are signed: a negative one goes down from the base.
Step GetHeight(const std::wstring& prompt, const AcGePoint3d& base, double& height,
               std::vector<std::wstring> keywords, std::wstring* otherKeyword = nullptr) {
    for (;;) {
        std::wstring kw;
        Got got = GetNonzeroDistance(prompt, keywords, &base, false, height, kw);
        if (got != Got::Keyword)
            return FromGot(got);
        if (kw != L"2Point") {
            if (otherKeyword)
                *otherKeyword = kw;
            return Step::Ok;
        }
        Step s = GetTwoPointDistance(height);
        if (s != Step::Ok || height != 0)
            return s;
        Print(L"Value must be nonzero.\n");
    }
}

// Puts a solid built around the origin at `center` (flipped upside down
// first when asked) and hands it to model space.
int Place(AcDb3dSolid* solid, Acad::ErrorStatus es, const AcGePoint3d& center, bool flip = false) {
    if (es != Acad::eOk) {
        delete solid;
        Print(L"Unable to create the solid.\n");
        return RTERROR;
    }
    AcGeMatrix3d m = AcGeMatrix3d::translation(center.asVector());
    if (flip)
        m *= AcGeMatrix3d::rotation(M_PI, AcGeVector3d::kXAxis);
    solid->transformBy(m);
    return AppendToModelSpace(solid) ? RTNORM : RTERROR;
}

}  // namespace

int BoxCommand() {
    AcGePoint3d first;
    bool hasZ = false;
    std::wstring kw;
    Got got = GetPoint(L"Specify first corner or [Center]: ", {L"Center"}, first, hasZ, kw);
    const bool centred = got == Got::Keyword;
    if (centred)
        got = GetPoint(L"Specify center: ", {}, first, hasZ, kw);
    if (got != Got::Value)
        return Finish(FromGot(got));
    // From the first corner (or the centre) to the far corner.
    AcGeVector3d size;
    bool haveHeight = false;
    for (;;) {
        AcGePoint3d other;
        bool otherZ = false;
        got = GetPoint(centred ? L"Specify corner or [Cube/Length]: "
                               : L"Specify other corner or [Cube/Length]: ",
                       {L"Cube", L"Length"}, other, otherZ, kw);
        if (got == Got::Enter || got == Got::Cancel)
            return Finish(FromGot(got));
        if (got == Got::Value) {
            size = other - first;
            if (size.x == 0 || size.y == 0) {
                Print(L"Value must be nonzero.\n");
                continue;
            }
            haveHeight = otherZ && other.z != first.z;
            if (!haveHeight)
                size.z = 0;
            break;
        }
        // Cube: one length for all three sides; Length: length and width.
        const bool cube = kw == L"Cube";
        double length = 0, width = 0;
        got = GetNonzeroDistance(L"Specify length: ", {}, &first, false, length, kw);
        if (got == Got::Value && !cube)
            got = GetNonzeroDistance(L"Specify width: ", {}, &first, false, width, kw);
        if (got != Got::Value)
            return Finish(FromGot(got));
        size = AcGeVector3d(length, cube ? length : width, cube ? length : 0);
        haveHeight = cube;
        break;
    }
    if (!haveHeight) {
        double height = 0;
        Step s = GetHeight(L"Specify height or [2Point]: ", first, height, {L"2Point"});
        if (s != Step::Ok)
            return Finish(s);
        size.z = height;
    }
    if (centred)
        size *= 2;
    AcGePoint3d center = centred ? first : first + size / 2;
    auto* solid = new AcDb3dSolid;
    Acad::ErrorStatus es =
        solid->createBox(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
    return Place(solid, es, center);
}

int SphereCommand() {
    AcGePoint3d center;
    double radius = 0;
    Step s = GetCircleCenter(L"Specify center point or [3P/2P/Ttr]: ", center, radius);
    if (s == Step::Ok && radius == 0)
        s = GetRadius(L"Specify radius or [Diameter]: ", center, radius);
    if (s != Step::Ok)
        return Finish(s);
    auto* solid = new AcDb3dSolid;
    return Place(solid, solid->createSphere(radius), center);
}

int CylinderCommand() {
    AcGePoint3d base;
    double radius = 0, height = 0;
    Step s =
        GetCircleCenter(L"Specify center point of base or [3P/2P/Ttr/Elliptical]: ", base, radius);
    if (s == Step::Ok && radius == 0)
        s = GetRadius(L"Specify base radius or [Diameter]: ", base, radius);
    if (s == Step::Ok)
        s = GetHeight(L"Specify height or [2Point/Axis endpoint]: ", base, height, {L"2Point"});
    if (s != Step::Ok)
        return Finish(s);
    auto* solid = new AcDb3dSolid;
    Acad::ErrorStatus es = solid->createFrustum(std::fabs(height), radius, radius, radius);
    return Place(solid, es, base + AcGeVector3d(0, 0, height / 2));
}

int ConeCommand() {
    AcGePoint3d base;
    double radius = 0, height = 0, top = 0;
    Step s =
        GetCircleCenter(L"Specify center point of base or [3P/2P/Ttr/Elliptical]: ", base, radius);
    if (s == Step::Ok && radius == 0)
        s = GetRadius(L"Specify base radius or [Diameter]: ", base, radius);
    if (s == Step::Ok) {
        std::wstring kw;
        s = GetHeight(L"Specify height or [2Point/Axis endpoint/Top radius]: ", base, height,
                      {L"2Point", L"Top"}, &kw);
        if (s == Step::Ok && kw == L"Top") {
            std::wstring none;
            Got got = GetDistance(L"Specify top radius: ", {}, &base, top, none);
            while (got == Got::Value && top < 0) {
                Print(L"Value must be positive.\n");
                got = GetDistance(L"Specify top radius: ", {}, &base, top, none);
            }
            s = got == Got::Enter ? Step::Ok : FromGot(got);
            if (got == Got::Enter)
                top = 0;
            if (s == Step::Ok)
                s = GetHeight(L"Specify height or [2Point/Axis endpoint]: ", base, height,
                              {L"2Point"});
        }
    }
    if (s != Step::Ok)
        return Finish(s);
    auto* solid = new AcDb3dSolid;
    Acad::ErrorStatus es = solid->createFrustum(std::fabs(height), radius, radius, top);
    // A negative height makes the cone point down from its base.
    return Place(solid, es, base + AcGeVector3d(0, 0, height / 2), height < 0);
}

int TorusCommand() {
    AcGePoint3d center;
    double radius = 0, tube = 0;
    Step s = GetCircleCenter(L"Specify center point or [3P/2P/Ttr]: ", center, radius);
    if (s == Step::Ok && radius == 0)
        s = GetRadius(L"Specify radius or [Diameter]: ", center, radius);
    if (s == Step::Ok) {
        std::wstring kw;
        Got got = GetNonzeroDistance(L"Specify tube radius or [2Point/Diameter]: ",
                                     {L"2Point", L"Diameter"}, &center, true, tube, kw);
        if (got == Got::Keyword && kw == L"Diameter") {
            got = GetNonzeroDistance(L"Specify diameter: ", {}, &center, true, tube, kw);
            tube /= 2;
            s = FromGot(got);
        } else if (got == Got::Keyword) {
            s = GetTwoPointDistance(tube);
        } else {
            s = FromGot(got);
        }
    }
    if (s != Step::Ok)
        return Finish(s);
    if (!(tube > 0) || tube >= radius) {
        // Our modeler builds no self-intersecting (spindle) torus.
        Print(L"Tube radius must be less than the torus radius.\n");
        return RTERROR;
    }
    auto* solid = new AcDb3dSolid;
    return Place(solid, solid->createTorus(radius, tube), center);
}

}  // namespace hostcmd
