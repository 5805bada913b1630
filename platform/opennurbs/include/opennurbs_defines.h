#pragma once
#include "opennurbs_system.h"

#define ON_PI 3.141592653589793238462643
#define ON_DBL_MIN DBL_MIN
#define ON_EPSILON 2.2204460492503131e-16
#define ON_SQRT_EPSILON 1.490116119385000000e-8
#define ON_ZERO_TOLERANCE 2.3283064365386962890625e-10

// Sentinel values openNURBS uses for "not set".
#define ON_UNSET_VALUE -1.23432101234321e+308
#define ON_UNSET_FLOAT -1.234321e+38f
#define ON_UNSET_UINT_INDEX 0xFFFFFFFFU

// A double is valid when it is finite and not the unset sentinel.
ON_DECL bool ON_IsValid(double x);
ON_DECL bool ON_IsValidFloat(float x);

class ON_CLASS ON
{
public:
  enum object_color_source
  {
    color_from_layer = 0,
    color_from_object = 1,
    color_from_material = 2,
    color_from_parent = 3
  };
  static object_color_source ObjectColorSource(int i);

  enum object_type
  {
    unknown_object_type = 0,
    point_object = 1,
    curve_object = 4,
    surface_object = 8,
    brep_object = 0x10,
    mesh_object = 0x20,
    annotation_object = 0x200,
    instance_reference = 0x1000,
    any_object = 0xFFFFFFFF
  };
};
