#pragma once
#include "opennurbs_plane.h"
#include "opennurbs_geometry.h"

#include <string>

// A text in a plane: the text starts at the plane's origin and runs along
// its x axis; the height is that of capital letters.
class ON_CLASS ON_TextEntity2 : public ON_Geometry {
public:
    ON_TextEntity2() {}  // empty text, world xy plane, height 1
    virtual ~ON_TextEntity2() {}

    static ON_TextEntity2* Cast(ON_Object* p);
    static const ON_TextEntity2* Cast(const ON_Object* p);
    ON_TextEntity2* Duplicate() const { return new ON_TextEntity2(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }

    bool IsValid(ON_TextLog* text_log = nullptr) const override;
    ON::object_type ObjectType() const override { return ON::annotation_object; }
    int Dimension() const override { return 3; }
    // The insertion point only: glyph extents are not known here.
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    bool Transform(const ON_Xform& xform) override;

    const wchar_t* TextValue() const { return m_text.c_str(); }  // never null
    void SetTextValue(const wchar_t* text) { m_text = text ? text : L""; }
    const ON_Plane& Plane() const { return m_plane; }
    void SetPlane(const ON_Plane& plane) { m_plane = plane; }
    double Height() const { return m_textheight; }
    void SetHeight(double height) { m_textheight = height; }

    ON_Plane m_plane;
    double m_textheight = 1.0;

private:
    std::wstring m_text;
};
