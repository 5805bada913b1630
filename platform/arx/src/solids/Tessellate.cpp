// Tessellation of a modeler body into one welded, closed triangle shell.
#include "ModelerBody.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

namespace arxsolids {

// FACETRES runs from 0.01 (coarsest) to 10 (finest), 0.5 by default. The
// mesher gets a linear deflection of 1% of the body's bounding-box diagonal
// / FACETRES and an angular deflection of 0.5 rad / sqrt(FACETRES), at most a
// quarter turn (0.71 rad at the default, 9 degrees at 10), so every step up
// in FACETRES gives finer facets whatever the body's size, without the
// millions of facets a linear angle law would give at 10. A positive maximum
// surface deviation from the caller replaces the linear deflection.
Deflection DeflectionForFacetRes(double facetRes, double shapeSize, double maxSurfaceDeviation) {
    if (!std::isfinite(facetRes) || facetRes <= 0)
        facetRes = 0.5;
    facetRes = std::clamp(facetRes, 0.01, 10.0);
    if (!std::isfinite(shapeSize) || shapeSize <= 0)
        shapeSize = 1.0;
    Deflection d;
    d.angular = std::min(0.5 / std::sqrt(facetRes), M_PI / 2);
    d.linear = shapeSize * 0.01 / facetRes;
    if (std::isfinite(maxSurfaceDeviation) && maxSurfaceDeviation > 0)
        d.linear = maxSurfaceDeviation;
    return d;
}

namespace {

// Every face is meshed on its own, but its boundary nodes come from the
// shared edge discretisation. Giving each edge node and each vertex one
// global index makes neighbouring faces use the very same point, and the
// seam of a closed surface meet itself.
class Welder {
public:
    explicit Welder(const TopoDS_Shape& shape, TriangleMesh& mesh) : m_mesh(mesh) {
        TopExp::MapShapes(shape, TopAbs_VERTEX, m_vertices);
        TopExp::MapShapes(shape, TopAbs_EDGE, m_edges);
        m_vertexIds.assign(m_vertices.Extent(), -1);
        m_edgeIds.resize(m_edges.Extent());
    }

    bool AddFace(const TopoDS_Face& face) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull())
            return false;
        const gp_Trsf& place = loc.Transformation();
        const int nodeCount = tri->NbNodes();
        std::vector<int> global(nodeCount + 1, -1);
        auto pointOf = [&](int node) {
            gp_Pnt p = tri->Node(node).Transformed(place);
            return std::array<double, 3>{p.X(), p.Y(), p.Z()};
        };

        for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
            const Handle(Poly_PolygonOnTriangulation)& poly =
                BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
            if (poly.IsNull())
                return false;
            const int n = poly->NbNodes();
            if (n < 2)
                return false;
            const int e = m_edges.FindIndex(edge) - 1;
            if (e < 0)
                return false;
            std::vector<int>& ids = m_edgeIds[e];
            if (ids.empty()) {
                ids.assign(n, -1);
                TopoDS_Vertex first, last;
                TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), first, last);
                if (!first.IsNull() && !last.IsNull() && !first.IsSame(last) &&
                    Dist(pointOf(poly->Node(1)), BRep_Tool::Pnt(last)) <
                        Dist(pointOf(poly->Node(1)), BRep_Tool::Pnt(first)))
                    std::swap(first, last);
                int firstId = VertexId(first, pointOf(poly->Node(1)));
                int lastId = VertexId(last, pointOf(poly->Node(n)));
                if (BRep_Tool::Degenerated(edge)) {
                    std::fill(ids.begin(), ids.end(), firstId);
                } else {
                    ids.front() = firstId;
                    ids.back() = lastId;
                    for (int k = 1; k < n - 1; ++k)
                        ids[k] = NewPoint(pointOf(poly->Node(k + 1)));
                }
            } else if (static_cast<int>(ids.size()) != n) {
                return false;
            }
            // Another face may run along the edge the other way.
            const int probe = n > 2 ? 1 : 0;
            const std::array<double, 3> seen = pointOf(poly->Node(probe + 1));
            const bool backwards = Dist(seen, m_mesh.points[ids[n - 1 - probe]]) <
                                   Dist(seen, m_mesh.points[ids[probe]]);
            for (int k = 0; k < n; ++k)
                global[poly->Node(k + 1)] = ids[backwards ? n - 1 - k : k];
        }

        for (int node = 1; node <= nodeCount; ++node)
            if (global[node] < 0)
                global[node] = NewPoint(pointOf(node));

        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int t = 1; t <= tri->NbTriangles(); ++t) {
            int a, b, c;
            tri->Triangle(t).Get(a, b, c);
            if (reversed)
                std::swap(b, c);
            std::array<int, 3> ids{global[a], global[b], global[c]};
            // A triangle pinched onto a pole or apex has no area of its own.
            if (ids[0] == ids[1] || ids[1] == ids[2] || ids[0] == ids[2])
                continue;
            m_mesh.triangles.push_back(ids);
        }
        return true;
    }

private:
    static double Dist(const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    }
    static double Dist(const std::array<double, 3>& a, const gp_Pnt& b) {
        return Dist(a, std::array<double, 3>{b.X(), b.Y(), b.Z()});
    }

    int NewPoint(const std::array<double, 3>& p) {
        m_mesh.points.push_back(p);
        return static_cast<int>(m_mesh.points.size()) - 1;
    }

    // The first face to reach a vertex decides its point.
    int VertexId(const TopoDS_Vertex& v, const std::array<double, 3>& p) {
        const int i = m_vertices.FindIndex(v) - 1;
        if (i < 0)
            return NewPoint(p);
        if (m_vertexIds[i] < 0)
            m_vertexIds[i] = NewPoint(p);
        return m_vertexIds[i];
    }

    TriangleMesh& m_mesh;
    TopTools_IndexedMapOfShape m_vertices;
    TopTools_IndexedMapOfShape m_edges;
    std::vector<int> m_vertexIds;
    std::vector<std::vector<int>> m_edgeIds;
};

// Below this size the modeler's confusion distance (1e-7) stops being small
// beside the shape.
constexpr double kSmall = 1e-3;

// The power of two at or above `size`, and the centre of [minPt, maxPt]
// rounded to whole multiples of it: scaling by the one and moving by the
// other are exact in floating point.
double UnitStep(const std::array<double, 3>& minPt, const std::array<double, 3>& maxPt, double size,
                double shift[3]) {
    int exponent = 0;
    std::frexp(size, &exponent);
    const double step = std::ldexp(1.0, exponent);
    for (int i = 0; i < 3; ++i)
        shift[i] = std::nearbyint((minPt[i] + maxPt[i]) / 2 / step) * step;
    return step;
}

// A copy of the shape moved by -shift and scaled by 1 / step.
TopoDS_Shape ToUnit(const TopoDS_Shape& shape, double step, const double shift[3]) {
    gp_Trsf toOrigin;
    toOrigin.SetTranslation(gp_Vec(-shift[0], -shift[1], -shift[2]));
    gp_Trsf toUnit;
    toUnit.SetScale(gp::Origin(), 1 / step);
    BRepBuilderAPI_Transform unit(shape, toUnit * toOrigin, true);
    return unit.IsDone() ? unit.Shape() : TopoDS_Shape();
}

double Diagonal(const std::array<double, 3>& minPt, const std::array<double, 3>& maxPt) {
    return std::hypot(maxPt[0] - minPt[0], maxPt[1] - minPt[1], maxPt[2] - minPt[2]);
}

}  // namespace

bool RefineSmallBounds(const TopoDS_Shape& shape, std::array<double, 3>& minPt,
                       std::array<double, 3>& maxPt) {
    // Each round scales the shape by what the last one measured; the
    // confusion distance shrinks with it, so a few rounds reach any size.
    for (int round = 0; round < 4; ++round) {
        const double size = Diagonal(minPt, maxPt);
        if (!std::isfinite(size) || !(size > 0) || size >= kSmall)
            return std::isfinite(size);
        double shift[3];
        const double step = UnitStep(minPt, maxPt, size, shift);
        std::array<double, 3> lo, hi;
        try {
            const TopoDS_Shape unit = ToUnit(shape, step, shift);
            if (unit.IsNull() || !ShapeBounds(unit, lo, hi))
                return false;
        } catch (const Standard_Failure&) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            minPt[i] = lo[i] * step + shift[i];
            maxPt[i] = hi[i] * step + shift[i];
        }
        if (Diagonal(minPt, maxPt) > 0.5 * size)
            break;
    }
    return true;
}

MeshStatus Tessellate(const TopoDS_Shape& shape, const std::array<double, 3>& minPt,
                      const std::array<double, 3>& maxPt, const Deflection& deflection,
                      TriangleMesh& mesh) {
    mesh = TriangleMesh();
    if (shape.IsNull())
        return MeshStatus::Failed;
    const double size = Diagonal(minPt, maxPt);
    if (!std::isfinite(size))
        return MeshStatus::Failed;
    if (!(size > 0))
        return MeshStatus::Degenerate;
    // The mesher works on a copy about one unit across near the origin: its
    // own tolerances are absolute, so a body very large, very small or far
    // out would otherwise cost time and memory that grow with its size or
    // distance. The step is the power of two at or above the size, and the
    // copy is moved by whole steps: both are exact in floating point, so the
    // mesher sees the body's very numbers, only rescaled, and an ordinary
    // body gets the same points and as many triangles as when it was meshed
    // where it lies (a four-sided cell whose corners lie on one circle may
    // still be split along its other diagonal).
    double shift[3];
    const double step = UnitStep(minPt, maxPt, size, shift);
    for (double v : shift)
        if (!std::isfinite(v))
            return MeshStatus::Failed;
    const double linear = deflection.linear / step;
    if (!(linear > 0) || !std::isfinite(linear))
        return MeshStatus::Failed;
    try {
        // The copy also keeps the mesher's triangles off the body itself,
        // which must stay as it was for the next, perhaps finer, output.
        TopoDS_Shape work = ToUnit(shape, step, shift);
        if (work.IsNull())
            return MeshStatus::Failed;
        // Tolerances do not shrink below the modeler's confusion distance
        // (1e-7) with the body, so a tiny one comes out of the scaling with
        // vertices and edges wider than itself, on which the mesher finds no
        // room. It gets those of a body a thousandth of a unit across.
        if (step < kSmall)
            ShapeFix_ShapeTolerance().LimitTolerance(work, 0, Precision::Confusion() / kSmall);
        BRepMesh_IncrementalMesh mesher(work, linear, false, deflection.angular, false);
        if (!mesher.IsDone())
            return MeshStatus::Failed;
        Welder welder(work, mesh);
        for (TopExp_Explorer ex(work, TopAbs_FACE); ex.More(); ex.Next())
            if (!welder.AddFace(TopoDS::Face(ex.Current()))) {
                mesh = TriangleMesh();
                return MeshStatus::Failed;
            }
    } catch (const Standard_Failure&) {
        mesh = TriangleMesh();
        return MeshStatus::Failed;
    }
    if (mesh.triangles.empty())
        return MeshStatus::Degenerate;
    for (auto& p : mesh.points)
        for (int i = 0; i < 3; ++i)
            p[i] = p[i] * step + shift[i];
    return MeshStatus::Ok;
}

}  // namespace arxsolids
