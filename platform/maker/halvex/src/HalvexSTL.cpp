/*
 * Holds the last failure text that STLToMesh and MeshToSTL set.
 */
#include "HalvexSTL.h"

CString HalvexSTL::m_strError;

CString HalvexSTL::GetError() { return m_strError; }
