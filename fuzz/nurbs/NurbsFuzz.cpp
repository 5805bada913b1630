// Whatever sizes, knots, weights and indexes a caller hands over, the
// NURBS classes and the shape tests answer without reading or writing
// outside their arrays.
#include "ZYVGeo.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}

    uint8_t Byte() { return m_p < m_end ? *m_p++ : 0; }

    int Int(int lo, int hi) { return lo + (int)(Byte() % (uint8_t)(hi - lo + 1)); }

    // Mostly small steps and coordinates, sometimes any bit pattern.
    double Number() {
        const uint8_t kind = Byte();
        if (kind < 200)
            return (int8_t)Byte() * 0.25;
        double d = 0.0;
        uint8_t b[8];
        for (uint8_t& x : b)
            x = Byte();
        memcpy(&d, b, sizeof(d));
        return d;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

void Exercise(const ON_Curve& c, Input& in) {
    ON_Line line;
    ON_Circle circle;
    ON_Arc arc;
    ON_Polyline polyline;
    ZYVCurve::IsLine(&c, line);
    ZYVCurve::IsCircle(&c, circle);
    ZYVCurve::IsArc(&c, arc);
    ZYVCurve::IsPolyline(&c, polyline);
    const ON_Interval d = c.Domain();
    double v[12];
    for (int i = 0; i < 4; i++) {
        const double t = i < 3 ? d.ParameterAt(i * 0.5) : in.Number();
        c.Evaluate(t, in.Int(0, 3), 3, v, in.Int(-1, 1));
    }
    c.IsClosed();
    c.IsPeriodic();
    ON_NurbsCurve nc;
    const ON_Interval sub(in.Number(), in.Number());
    c.GetNurbForm(nc, 0.0, in.Byte() & 1 ? &sub : nullptr);
    std::unique_ptr<ON_Curve> copy(c.DuplicateCurve());
    if (copy) {
        copy->Trim(sub);
        copy->Reverse();
        copy->PointAtEnd();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);

    // A NURBS curve filled through its setters with any indexes.
    const int dim = in.Int(1, 3);
    const bool rat = in.Byte() & 1;
    const int order = in.Int(2, 7);
    const int count = order + in.Int(0, 12);
    ON_NurbsCurve c;
    if (c.Create(dim, rat, order, count)) {
        const int kc = c.KnotCount();
        double k = 0.0;
        for (int i = 0; i < kc; i++) {
            k += in.Byte() < 40 ? 0.0 : 1.0;  // repeated knots now and then
            c.SetKnot(in.Byte() < 8 ? in.Int(-3, kc + 3) : i, in.Byte() < 4 ? in.Number() : k);
        }
        for (int i = 0; i < count; i++) {
            const int at = in.Byte() < 8 ? in.Int(-3, count + 3) : i;
            if (in.Byte() & 1)
                c.SetCV(at, ON_4dPoint(in.Number(), in.Number(), in.Number(), in.Number()));
            else
                c.SetCV(at, ON_3dPoint(in.Number(), in.Number(), in.Number()));
            if (in.Byte() < 16)
                c.SetWeight(in.Int(-2, count + 2), in.Number());
        }
        for (int i = 0; i < 4; i++) {
            ON_3dPoint p;
            ON_4dPoint h;
            const int at = in.Int(-2, count + 2);
            c.GetCV(at, p);
            c.GetCV(at, h);
            c.Weight(at);
            c.Knot(in.Int(-2, kc + 2));
            c.KnotMultiplicity(in.Int(-2, kc + 2));
        }
        Exercise(c, in);
        ON_NurbsCurve e = c;
        e.InsertKnot(in.Number(), in.Int(0, order));
        e.IncreaseDegree(order - 1 + in.Int(0, 2));
        e.ClampEnd(in.Int(0, 2));
        Exercise(e, in);
        // counts changed by hand, as the public members allow
        if (in.Byte() < 64) {
            c.m_cv_count += in.Int(-2, 30);
            c.m_order += in.Int(-1, 2);
            c.m_cv_stride = in.Int(0, 5);
            Exercise(c, in);
        }
    }

    // A poly curve of the pieces above and simple curves.
    {
        ON_PolyCurve poly;
        poly.Append(new ON_LineCurve(ON_3dPoint(in.Number(), 0, 0), ON_3dPoint(in.Number(), 1, 0)));
        poly.Append(new ON_ArcCurve(ON_Arc(ON_Circle(ON_xy_plane, in.Number()), in.Number())));
        if (c.IsValid())
            poly.Append(c.Duplicate());
        ON_3dPointArray pts;
        for (int i = in.Int(0, 5); i > 0; i--)
            pts.Append(in.Number(), in.Number(), in.Number());
        poly.Append(new ON_PolylineCurve(pts));
        Exercise(poly, in);
    }

    // A surface and a patch.
    {
        ON_NurbsSurface s;
        const int o0 = in.Int(2, 4), o1 = in.Int(2, 4);
        const int n0 = o0 + in.Int(0, 4), n1 = o1 + in.Int(0, 4);
        if (s.Create(3, in.Byte() & 1, o0, o1, n0, n1)) {
            for (int dir = 0; dir < 2; dir++) {
                double k = 0.0;
                for (int i = 0; i < s.KnotCount(dir); i++)
                    s.SetKnot(dir, i, k += (in.Byte() < 40 ? 0.0 : 1.0));
            }
            for (int i = 0; i < n0; i++)
                for (int j = 0; j < n1; j++)
                    s.SetCV(i + in.Int(0, 1) - (in.Byte() < 8 ? 3 : 0), j,
                            ON_4dPoint(in.Number(), in.Number(), in.Number(), in.Number()));
            s.IsValid();
            s.PointAt(s.Domain(0).Mid(), s.Domain(1).Mid());
            s.PointAt(in.Number(), in.Number());
        }
        ZYVNurbsSurface::CreateQuad(s, ON_3dPoint(in.Number(), 0, 0), ON_3dPoint(1, in.Number(), 0),
                                    ON_3dPoint(1, 1, in.Number()), ON_3dPoint(0, 1, 0));
        s.PointAt(0.5, 0.5);
    }

    // Mesh topology with any face indexes.
    {
        ON_Mesh mesh;
        const int nv = in.Int(0, 12);
        for (int i = 0; i < nv; i++)
            mesh.m_V.Append(ON_3fPoint((float)in.Int(0, 3), (float)in.Int(0, 3), 0.0f));
        for (int f = in.Int(0, 12); f > 0; f--) {
            ON_MeshFace face;
            for (int& vi : face.vi)
                vi = in.Int(-1, nv + 1);
            mesh.m_F.Append(face);
        }
        const ON_MeshTopology& top = mesh.Topology();
        for (int t = -1; t <= top.TopVertexCount(); t++)
            top.TopVertexPoint(t);
        for (int e = 0; e < top.TopEdgeCount(); e++)
            for (int j = 0; j < top.m_tope[e].m_topf_count; j++)
                (void)top.m_tope[e].m_topfi[j];
        for (int t = 0; t < top.TopVertexCount(); t++)
            for (int j = 0; j < top.m_topv[t].m_tope_count; j++)
                (void)top.m_topv[t].m_topei[j];
    }
    return 0;
}
