#pragma once
#include "opennurbs_array.h"
#include "opennurbs_geometry.h"
#include "opennurbs_uuid.h"

#include <string>

// A named block definition; references find it by its uuid.
class ON_CLASS ON_InstanceDefinition : public ON_Geometry {
public:
    ON_InstanceDefinition() : m_uuid(ON_nil_uuid) {}
    virtual ~ON_InstanceDefinition() {}

    static ON_InstanceDefinition* Cast(ON_Object* p);
    static const ON_InstanceDefinition* Cast(const ON_Object* p);
    ON_InstanceDefinition* Duplicate() const { return new ON_InstanceDefinition(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }

    // A definition needs a uuid.
    bool IsValid(ON_TextLog* text_log = nullptr) const override { return ON_UuidIsNotNil(m_uuid); }
    ON::object_type ObjectType() const override { return ON::instance_definition; }
    int Dimension() const override { return 3; }
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    bool Transform(const ON_Xform&) override { return false; }

    // Never null: "" when no name is set.
    const wchar_t* Name() const { return m_name.c_str(); }
    void SetName(const wchar_t* name) { m_name = name ? name : L""; }
    const wchar_t* Description() const { return m_description.c_str(); }
    void SetDescription(const wchar_t* text) { m_description = text ? text : L""; }
    ON_UUID Uuid() const { return m_uuid; }
    void SetUuid(ON_UUID uuid) { m_uuid = uuid; }
    ON_BoundingBox BoundingBox() const { return m_bbox; }
    void SetBoundingBox(const ON_BoundingBox& bbox) { m_bbox = bbox; }

    ON_SimpleArray<ON_UUID> m_object_uuid;  // the objects of the definition

private:
    ON_UUID m_uuid;
    std::wstring m_name;
    std::wstring m_description;
    ON_BoundingBox m_bbox;
};

// A placed block: the definition's uuid and the transform into place.
class ON_CLASS ON_InstanceRef : public ON_Geometry {
public:
    ON_InstanceRef();  // nil uuid, identity transform
    virtual ~ON_InstanceRef() {}

    static ON_InstanceRef* Cast(ON_Object* p);
    static const ON_InstanceRef* Cast(const ON_Object* p);
    ON_InstanceRef* Duplicate() const { return new ON_InstanceRef(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }

    // A non-nil uuid and a transform that can be inverted.
    bool IsValid(ON_TextLog* text_log = nullptr) const override;
    ON::object_type ObjectType() const override { return ON::instance_reference; }
    int Dimension() const override { return 3; }
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    // Applies xform after m_xform; the box is dropped.
    bool Transform(const ON_Xform& xform) override;

    ON_UUID m_instance_definition_uuid;
    ON_Xform m_xform;
    ON_BoundingBox m_bbox;  // empty until someone computes it
};
