// The ACIS data of a drawing's 3D solids, bodies and regions, as DXF files
// carry it: SAT lines substitution-encoded in groups 1 and 3 (R13 to R2010),
// SAB bytes in hexadecimal 310 chunks of the ACDSDATA section (R2013 on).
// Pure text handling: the DXF reader calls it before anything is built.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

// One encoded line of SAT text: each character c becomes 159 - c, a space
// stays a space, and "^ " stands for 'A' (whose code 159 - 'A' is '^').
std::string DecodeDxfSatLine(std::string_view encoded);

// The reverse, for writing drawings and for tests.
std::string EncodeDxfSatLine(std::string_view plain);

// Appends the bytes of a 310 chunk of hexadecimal digits (either case) to
// `out`; false, and nothing appended, on an odd length or a non-digit.
bool AppendHexChunk(std::string_view hex, std::string& out);

}  // namespace dxf
