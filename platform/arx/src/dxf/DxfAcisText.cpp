// DXF's encodings of ACIS data.
#include "DxfAcisText.h"

namespace dxf {

std::string DecodeDxfSatLine(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(encoded[i]);
        if (c == ' ') {
            out.push_back(' ');
        } else if (c == '^' && i + 1 < encoded.size() && encoded[i + 1] == ' ') {
            out.push_back('A');
            ++i;
        } else if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(159 - c));
        } else {
            // Not part of the encoding (a tab, a stray byte): kept as it is,
            // for the ACIS reader to judge.
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string EncodeDxfSatLine(std::string_view plain) {
    std::string out;
    out.reserve(plain.size() + plain.size() / 8);
    for (char ch : plain) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out.push_back(' ');
        } else if (c == 'A') {
            out += "^ ";
        } else if (c > 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(159 - c));
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool AppendHexChunk(std::string_view hex, std::string& out) {
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t'))
        hex.remove_suffix(1);
    if (hex.size() % 2 != 0)
        return false;
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            out.resize(start);
            return false;
        }
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

}  // namespace dxf
