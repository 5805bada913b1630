// Any bytes: the reader either accepts them or names a line, never crashes,
// hangs or allocates beyond what the text can pay for.
#include <cmath>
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
        if (err.line < 1 || err.message.empty())
            __builtin_trap();
        (void)dxf::Describe(err);
        return 0;
    }
    // What is accepted is fit for the database: finite, and meshes consistent.
    for (const auto* space : {&flat.modelSpace, &flat.paperSpace}) {
        for (const dxf::Entity& e : *space) {
            for (const dxf::Vec3& p : e.points)
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                    __builtin_trap();
            if (e.kind == dxf::Kind::Acis && e.points.size() != 4)
                __builtin_trap();
            if (e.kind == dxf::Kind::PolygonMesh &&
                e.points.size() != std::size_t(e.m) * std::size_t(e.n))
                __builtin_trap();
            for (const auto& f : e.faces)
                for (std::int16_t i : f)
                    if (std::abs(int(i)) > int(e.points.size()) || f[0] == 0)
                        __builtin_trap();
        }
    }
    return 0;
}
