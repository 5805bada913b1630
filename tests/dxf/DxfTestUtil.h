// Small DXF drawings for the reader's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DxfReader.h"
#include "CallSite.h"
#include "PointsNear.h"

namespace dxftest {

// An ENTITIES section holding `body`, closed and followed by EOF.
inline std::string Entities(const std::string& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

inline std::string Blocks(const std::string& blocks, const std::string& entities) {
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

// The 1-based line on which `value` first stands alone.
inline int LineOf(const std::string& text, const std::string& value) {
    int line = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, value) == 0)
            return line;
        start = end + 1;
        ++line;
    }
    return -1;
}

struct Result {
    bool ok = false;
    dxf::Drawing drawing;
    dxf::Flattened flat;
    dxf::Error error;
};

inline Result Read(const std::string& text) {
    Result r;
    r.ok = dxf::Read(text, r.drawing, r.flat, r.error);
    return r;
}

// Reads a drawing that must be accepted.
#define DXF_READ_OK(var, text)                 \
    dxftest::Result var = dxftest::Read(text); \
    ASSERT_TRUE(var.ok) << dxf::Describe(var.error)

}  // namespace dxftest
