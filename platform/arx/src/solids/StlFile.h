// Writing a tessellated body as an STL file, whole or not at all.
#pragma once

#include "ModelerBody.h"

#include <string>

namespace arxsolids {

// Writes beside the target and renames over it, so a reader never sees half
// a file and an old file survives a failed write. False if it cannot write.
bool WriteStlFile(const std::string& nativePath, const TriangleMesh& mesh, bool ascii);

}  // namespace arxsolids
