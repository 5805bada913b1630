#pragma once
// The openNURBS subset: geometry value types, dynamic arrays, colours,
// transforms, object attributes and polygon meshes.

#include "opennurbs_system.h"
#include "opennurbs_defines.h"
#include "opennurbs_point.h"
#include "opennurbs_array.h"
#include "opennurbs_color.h"
#include "opennurbs_xform.h"
#include "opennurbs_bounding_box.h"
#include "opennurbs_textlog.h"
#include "opennurbs_object.h"
#include "opennurbs_geometry.h"
#include "opennurbs_3dm_attributes.h"
#include "opennurbs_mesh.h"
