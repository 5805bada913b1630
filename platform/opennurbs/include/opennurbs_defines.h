#pragma once
#include "opennurbs_system.h"

#define ON_PI 3.141592653589793238462643
#define ON_DBL_MIN DBL_MIN
#define ON_EPSILON 2.2204460492503131e-16
#define ON_SQRT_EPSILON 1.490116119385000000e-8
#define ON_ZERO_TOLERANCE 2.3283064365386962890625e-10
#define ON_RELATIVE_TOLERANCE 2.27373675443232059478759765625e-13

// Sentinel values openNURBS uses for "not set".
#define ON_UNSET_VALUE -1.23432101234321e+308
#define ON_UNSET_FLOAT -1.234321e+38f
#define ON_UNSET_UINT_INDEX 0xFFFFFFFFU

// A double is valid when it is finite and not the unset sentinel.
ON_DECL bool ON_IsValid(double x);
ON_DECL bool ON_IsValidFloat(float x);

class ON_CLASS ON {
public:
    enum object_color_source {
        color_from_layer = 0,
        color_from_object = 1,
        color_from_material = 2,
        color_from_parent = 3
    };
    static object_color_source ObjectColorSource(int i);

    // How the doubles of a control point are laid out.
    enum point_style {
        unknown_point_style = 0,
        not_rational = 1,          // x, y, z
        homogeneous_rational = 2,  // w*x, w*y, w*z, w
        euclidean_rational = 3,    // x, y, z, w
        intrinsic_point_style = 4  // whatever the object stores
    };

    enum object_type {
        unknown_object_type = 0,
        point_object = 1,
        curve_object = 4,
        surface_object = 8,
        brep_object = 0x10,
        mesh_object = 0x20,
        annotation_object = 0x200,
        instance_definition = 0x800,
        instance_reference = 0x1000,
        text_dot = 0x2000,
        any_object = 0xFFFFFFFF
    };
};
