#pragma once
#include "opennurbs_color.h"
#include "opennurbs_object.h"

// Per-object display attributes stored with each model object.
class ON_CLASS ON_3dmObjectAttributes : public ON_Object {
public:
    ON_3dmObjectAttributes();
    virtual ~ON_3dmObjectAttributes() {}

    bool IsValid(ON_TextLog* text_log = nullptr) const override;
    void Default();

    ON::object_color_source ColorSource() const { return m_color_source; }
    void SetColorSource(ON::object_color_source c) { m_color_source = c; }

    int m_layer_index;
    int m_material_index;
    ON_Color m_color;  // used when the colour source is color_from_object

private:
    ON::object_color_source m_color_source;
};
