#include "opennurbs_xform.h"

const ON_Xform ON_Xform::IdentityTransformation(1);
const ON_Xform ON_Xform::ZeroTransformation(0);

ON_Xform::ON_Xform() {
    memset(m_xform, 0, sizeof(m_xform));
    m_xform[3][3] = 1.0;
}

ON_Xform::ON_Xform(int d) : ON_Xform((double)d) {}

ON_Xform::ON_Xform(double d) {
    memset(m_xform, 0, sizeof(m_xform));
    m_xform[0][0] = m_xform[1][1] = m_xform[2][2] = d;
    m_xform[3][3] = 1.0;
}

ON_Xform::ON_Xform(const double m[4][4]) { memcpy(m_xform, m, sizeof(m_xform)); }

ON_Xform::ON_Xform(const ON_3dPoint& P, const ON_3dVector& X, const ON_3dVector& Y,
                   const ON_3dVector& Z) {
    // Columns are the frame's axes; the last column is its origin.
    for (int i = 0; i < 3; i++) {
        m_xform[i][0] = X[i];
        m_xform[i][1] = Y[i];
        m_xform[i][2] = Z[i];
        m_xform[i][3] = P[i];
    }
    m_xform[3][0] = m_xform[3][1] = m_xform[3][2] = 0.0;
    m_xform[3][3] = 1.0;
}

ON_Xform ON_Xform::operator*(const ON_Xform& rhs) const {
    ON_Xform r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            double s = 0.0;
            for (int k = 0; k < 4; k++)
                s += m_xform[i][k] * rhs.m_xform[k][j];
            r.m_xform[i][j] = s;
        }
    return r;
}

ON_3dPoint ON_Xform::operator*(const ON_3dPoint& p) const {
    const double* m0 = m_xform[0];
    const double* m1 = m_xform[1];
    const double* m2 = m_xform[2];
    const double* m3 = m_xform[3];
    double x = m0[0] * p.x + m0[1] * p.y + m0[2] * p.z + m0[3];
    double y = m1[0] * p.x + m1[1] * p.y + m1[2] * p.z + m1[3];
    double z = m2[0] * p.x + m2[1] * p.y + m2[2] * p.z + m2[3];
    const double w = m3[0] * p.x + m3[1] * p.y + m3[2] * p.z + m3[3];
    if (w != 1.0 && w != 0.0) {
        const double s = 1.0 / w;
        x *= s;
        y *= s;
        z *= s;
    }
    return ON_3dPoint(x, y, z);
}

ON_3dVector ON_Xform::operator*(const ON_3dVector& v) const {
    return ON_3dVector(m_xform[0][0] * v.x + m_xform[0][1] * v.y + m_xform[0][2] * v.z,
                       m_xform[1][0] * v.x + m_xform[1][1] * v.y + m_xform[1][2] * v.z,
                       m_xform[2][0] * v.x + m_xform[2][1] * v.y + m_xform[2][2] * v.z);
}

bool ON_Xform::operator==(const ON_Xform& rhs) const {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            if (m_xform[i][j] != rhs.m_xform[i][j])
                return false;
    return true;
}

void ON_Xform::Identity() { *this = ON_Xform(1); }

void ON_Xform::Zero() { memset(m_xform, 0, sizeof(m_xform)); }

bool ON_Xform::IsIdentity(double zero_tolerance) const {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            if (fabs(m_xform[i][j] - (i == j ? 1.0 : 0.0)) > zero_tolerance)
                return false;
    return true;
}

bool ON_Xform::IsValid() const {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            if (!ON_IsValid(m_xform[i][j]))
                return false;
    return true;
}

// Gauss-Jordan elimination with full pivoting; returns the determinant and
// leaves the inverse in inv when the matrix is invertible.
static double InvertMatrix(const double src[4][4], double inv[4][4], double* min_pivot) {
    double a[4][8];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            a[i][j] = src[i][j];
            a[i][j + 4] = (i == j) ? 1.0 : 0.0;
        }
    double det = 1.0;
    double minp = 0.0;
    for (int c = 0; c < 4; c++) {
        int piv = c;
        for (int r = c + 1; r < 4; r++)
            if (fabs(a[r][c]) > fabs(a[piv][c]))
                piv = r;
        const double p = a[piv][c];
        if (c == 0 || fabs(p) < minp)
            minp = fabs(p);
        if (p == 0.0) {
            if (min_pivot)
                *min_pivot = 0.0;
            return 0.0;
        }
        if (piv != c) {
            for (int j = 0; j < 8; j++) {
                const double t = a[c][j];
                a[c][j] = a[piv][j];
                a[piv][j] = t;
            }
            det = -det;
        }
        det *= p;
        for (int j = 0; j < 8; j++)
            a[c][j] /= p;
        for (int r = 0; r < 4; r++)
            if (r != c && a[r][c] != 0.0) {
                const double f = a[r][c];
                for (int j = 0; j < 8; j++)
                    a[r][j] -= f * a[c][j];
            }
    }
    if (min_pivot)
        *min_pivot = minp;
    if (inv)
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++)
                inv[i][j] = a[i][j + 4];
    return det;
}

double ON_Xform::Determinant(double* min_pivot) const {
    return InvertMatrix(m_xform, nullptr, min_pivot);
}

bool ON_Xform::Invert(double* pivot) {
    double inv[4][4];
    const double det = InvertMatrix(m_xform, inv, pivot);
    if (det == 0.0)
        return false;
    memcpy(m_xform, inv, sizeof(m_xform));
    return true;
}

ON_Xform ON_Xform::Inverse(double* pivot) const {
    ON_Xform inv(*this);
    inv.Invert(pivot);
    return inv;
}

void ON_Xform::Transpose() {
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++) {
            const double t = m_xform[i][j];
            m_xform[i][j] = m_xform[j][i];
            m_xform[j][i] = t;
        }
}

void ON_Xform::Translation(const ON_3dVector& d) { Translation(d.x, d.y, d.z); }

void ON_Xform::Translation(double dx, double dy, double dz) {
    Identity();
    m_xform[0][3] = dx;
    m_xform[1][3] = dy;
    m_xform[2][3] = dz;
}

void ON_Xform::Scale(double sx, double sy, double sz) {
    Identity();
    m_xform[0][0] = sx;
    m_xform[1][1] = sy;
    m_xform[2][2] = sz;
}

void ON_Xform::Rotation(double angle_radians, ON_3dVector axis, ON_3dPoint center) {
    Rotation(sin(angle_radians), cos(angle_radians), axis, center);
}

void ON_Xform::Rotation(double s, double c, ON_3dVector axis, ON_3dPoint center) {
    Identity();
    if (!axis.Unitize())
        return;
    // Rodrigues' formula about the axis through the origin, then conjugated
    // by the move to the centre.
    const double x = axis.x, y = axis.y, z = axis.z, t = 1.0 - c;
    const double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                            {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                            {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            m_xform[i][j] = r[i][j];
        m_xform[i][3] = center[i] - (r[i][0] * center.x + r[i][1] * center.y + r[i][2] * center.z);
    }
}

ON_Xform ON_Xform::TranslationTransformation(const ON_3dVector& d) {
    ON_Xform x;
    x.Translation(d);
    return x;
}

ON_Xform ON_Xform::TranslationTransformation(double dx, double dy, double dz) {
    ON_Xform x;
    x.Translation(dx, dy, dz);
    return x;
}
