// Writing a tessellated body as an STL file, whole or not at all.
#pragma once

#include "ModelerBody.h"

#include <string>

namespace arxsolids {

// Replaces the target whole or not at all (winplat::AtomicFile: links written
// through, devices in place, a read-only file refused). False if it cannot write.
// A scratch file is not synced to disk (see AtomicFile::Durability).
bool WriteStlFile(const std::string& nativePath, const TriangleMesh& mesh, bool ascii,
                  bool scratch = false);

}  // namespace arxsolids
