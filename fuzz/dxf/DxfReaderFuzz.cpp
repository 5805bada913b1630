// Any bytes: the reader either accepts them or names a line, never crashes,
// hangs or allocates beyond what the text can pay for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DxfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  dxf::Drawing drawing;
  dxf::Flattened flat;
  dxf::Error err;
  if (!dxf::Read(text, drawing, flat, err)) {
    if (err.line < 1 || err.message.empty()) __builtin_trap();
    (void)dxf::Describe(err);
  }
  return 0;
}
