// The structure of an ASCII DXF file: sections, tables, blocks and entity sequences.
#include <cwctype>
#include <unordered_map>

#include "DxfEntities.h"
#include "DxfGroups.h"
#include "DxfReader.h"
#include "DxfAcisText.h"

#include <cctype>
#include <map>
#include <memory>

#include <unordered_set>

namespace dxf {

namespace {

std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 40))
        out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    return out;
}

class Parser {
public:
    Parser(std::string_view text, Drawing& d, Error& e)
        : m_text(text), m_reader(text), m_d(d), m_err(e) {}

    bool run() {
        m_d = Drawing();
        m_d.textBytes = m_text.size();
        if (m_text.substr(0, 18) == "AutoCAD Binary DXF")
            return fail(1, -1, "binary DXF files are not supported");
        Group g;
        if (!m_reader.next(g, m_err)) {
            if (m_reader.atEnd())
                return fail(1, -1, "the file is empty");
            return false;
        }
        m_reader.pushBack(g);
        for (;;) {
            if (!next(g))
                return false;
            if (g.code != 0)
                return fail(g.line, g.code, "expected group 0");
            if (g.text == "EOF") {
                attachAcisData();
                ResolveMlineStyles();
                return true;
            }
            if (g.text != "SECTION")
                return fail(g.line, 0, "unexpected " + Printable(g.text) + " outside a section");
            Group name;
            if (!next(name))
                return false;
            if (name.code != 2)
                return fail(name.line, name.code, "SECTION without a name");
            std::string_view section = Trim(name.text);
            bool ok;
            if (section == "HEADER")
                ok = readHeader();
            else if (section == "TABLES")
                ok = readTables();
            else if (section == "BLOCKS")
                ok = readBlocks();
            else if (section == "ENTITIES")
                ok = readEntities(m_d.entities, false, m_d.entitiesSkipped,
                                  m_d.entitiesSkippedKinds);
            else if (section == "ACDSDATA")
                ok = readAcdsData();
            else if (section == "OBJECTS")
                ok = readObjects();
            else
                ok = skipSection(section);
            if (!ok)
                return false;
        }
    }

private:
    bool fail(int line, int code, std::string message) {
        m_err = {line, code, std::move(message)};
        return false;
    }

    bool next(Group& g) {
        if (m_reader.next(g, m_err))
            return true;
        if (m_reader.atEnd())
            return fail(m_reader.lastLine(), -1, "unexpected end of file (EOF missing)");
        return false;
    }

    static bool EndsSection(const Group& g) {
        // Some writers close a section with ENDSEQ.
        return g.code == 0 && (g.text == "ENDSEC" || g.text == "ENDSEQ");
    }

    // The groups up to the next group 0, which is left to be read. Application
    // data (102 braces) and extended data (1000 and up) are dropped.
    bool collect(std::vector<Group>& groups) {
        groups.clear();
        bool inAppData = false;
        for (;;) {
            Group g;
            if (!next(g))
                return false;
            if (g.code == 0) {
                m_reader.pushBack(g);
                return true;
            }
            if (g.code == 102) {
                inAppData = !g.text.empty() && g.text.front() == '{';
                continue;
            }
            if (inAppData || g.code >= 1000)
                continue;
            groups.push_back(g);
        }
    }

    bool skipSection(std::string_view name) {
        Group g;
        for (;;) {
            if (!next(g)) {
                if (m_reader.atEnd())
                    m_err.message = "section " + Printable(name) + " has no ENDSEC";
                return false;
            }
            if (EndsSection(g))
                return true;
            if (g.code == 0 && g.text == "EOF")
                return fail(g.line, 0, "section " + Printable(name) + " has no ENDSEC");
        }
    }

    // R2013 and later keep each body's SAB bytes in an ACDSDATA record: a
    // 320 group names the entity's handle, then the record's "ASM_Data" part
    // holds the bytes in hexadecimal 310 chunks. Damaged data spoil that body
    // only, never the drawing.
    struct AcdsRecord {
        std::string handle;
        std::string bytes;
        bool asm_ = false;
        bool damaged = false;
        int damagedLine = 0;
    };

    static std::string UpperHandle(std::string_view h) {
        std::string s(Trim(h));
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }

    void keep(AcdsRecord& r) {
        if (!r.handle.empty() && (r.asm_ || r.damaged))
            m_acds[UpperHandle(r.handle)] = std::move(r);
        r = AcdsRecord();
    }

    bool readAcdsData() {
        AcdsRecord record;
        bool inRecord = false;
        Group g;
        for (;;) {
            if (!next(g))
                return false;
            if (EndsSection(g)) {
                if (inRecord)
                    keep(record);
                return true;
            }
            if (g.code == 0) {
                if (g.text == "EOF")
                    return fail(g.line, 0, "section ACDSDATA has no ENDSEC");
                if (inRecord)
                    keep(record);
                inRecord = g.text == "ACDSRECORD";
                continue;
            }
            if (!inRecord)
                continue;
            if (g.code == 320) {
                record.handle = std::string(g.text);
            } else if (g.code == 2) {
                record.asm_ = Trim(g.text) == "ASM_Data";
            } else if (g.code == 310 && record.asm_ && !record.damaged) {
                if (!dxf::AppendHexChunk(Trim(g.text), record.bytes)) {
                    record.damaged = true;
                    record.damagedLine = g.line;
                    record.bytes.clear();
                }
            }
        }
    }

    // Each ACIS entity without SAT lines takes the bytes filed under its handle.
    void attachAcisData() {
        auto attach = [&](std::vector<Entity>& list) {
            for (Entity& e : list) {
                if (e.kind != Kind::Acis || e.acis)
                    continue;
                auto it = e.handle.empty() ? m_acds.end() : m_acds.find(UpperHandle(e.handle));
                if (it == m_acds.end()) {
                    e.acisProblem = "no ACIS data in the entity or in the ACDSDATA section";
                } else if (it->second.damaged) {
                    e.acisProblem = "damaged hexadecimal data on line " +
                                    std::to_string(it->second.damagedLine) +
                                    " of the ACDSDATA section";
                } else {
                    e.acis = std::make_shared<const std::string>(it->second.bytes);
                }
            }
        };
        attach(m_d.entities);
        for (Block& b : m_d.blocks)
            attach(b.entities);
        m_acds.clear();
    }

    bool readHeader() {
        std::string_view var;
        Group g;
        for (;;) {
            if (!next(g))
                return false;
            if (EndsSection(g))
                return true;
            if (g.code == 0)
                return fail(g.line, 0, "unexpected " + Printable(g.text) + " in HEADER");
            if (g.code == 9) {
                var = Trim(g.text);
            } else if (var == "$ACADVER" && g.code == 1) {
                m_d.version = std::string(Trim(g.text));
            } else if (var == "$DWGCODEPAGE" && g.code == 3) {
                m_d.codepage = std::string(Trim(g.text));
            } else if ((var == "$EXTMIN" || var == "$EXTMAX") && g.code >= 10 && g.code <= 30 &&
                       g.code % 10 == 0) {
                Vec3& p = var == "$EXTMIN" ? m_d.extMin : m_d.extMax;
                (g.code == 10 ? p.x : g.code == 20 ? p.y : p.z) = g.real;
                m_d.hasExtents = true;
            }
        }
    }

    bool readTables() {
        Group g;
        std::vector<Group> groups;
        for (;;) {
            if (!next(g))
                return false;
            if (EndsSection(g))
                return true;
            if (g.code != 0 || g.text != "TABLE")
                return fail(g.line, g.code, "expected TABLE, found " + Printable(g.text));
            int tableLine = g.line;
            if (!collect(groups))
                return false;
            std::string_view table;
            for (const Group& t : groups)
                if (t.code == 2)
                    table = Trim(t.text);
            for (;;) {
                if (!next(g))
                    return false;
                if (g.text == "ENDTAB") {
                    if (!collect(groups))
                        return false;
                    break;
                }
                if (EndsSection(g) || g.text == "EOF")
                    return fail(tableLine, 0, "TABLE " + Printable(table) + " has no ENDTAB");
                int recordLine = g.line;
                std::string_view type = g.text;
                if (!collect(groups))
                    return false;
                if (table == "LAYER" && type == "LAYER") {
                    if (!addLayer(groups, recordLine))
                        return false;
                } else if (table == "LTYPE" && type == "LTYPE") {
                    for (const Group& t : groups)
                        if (t.code == 2)
                            addLinetype(NameOf(t.text));
                }
            }
        }
    }

    bool addLayer(const std::vector<Group>& groups, int line) {
        Layer layer;
        if (!LayerFromGroups(line, groups, layer, m_err))
            return false;
        if (!m_layerNames.insert(UpperName(layer.name)).second)
            return true;
        m_d.layers.push_back(std::move(layer));
        return true;
    }

    void addLinetype(const std::wstring& name) {
        if (name.empty() || !m_linetypeNames.insert(UpperName(name)).second)
            return;
        m_d.linetypes.push_back(name);
    }

    bool readBlocks() {
        Group g;
        std::vector<Group> groups;
        for (;;) {
            if (!next(g))
                return false;
            if (EndsSection(g))
                return true;
            if (g.code != 0 || g.text != "BLOCK")
                return fail(g.line, g.code,
                            "unexpected " + Printable(g.text) + " outside a block definition");
            Block block;
            block.line = g.line;
            if (!collect(groups))
                return false;
            bool named = false;
            for (const Group& b : groups) {
                if (b.code == 2 || (b.code == 3 && !named)) {
                    block.name = NameOf(b.text);
                    named = !block.name.empty();
                } else if (b.code == 10)
                    block.base.x = b.real;
                else if (b.code == 20)
                    block.base.y = b.real;
                else if (b.code == 30)
                    block.base.z = b.real;
                else if (b.code == 70)
                    block.external = (b.integer & 4) != 0;
            }
            if (!named)
                return fail(block.line, 2, "block without a name");
            if (!readEntities(block.entities, true, block.skipped, block.skippedKinds))
                return false;
            if (m_d.findBlock(block.name) == nullptr)
                m_d.blocks.push_back(std::move(block));
        }
    }

    // Entities up to ENDSEC (or, inside a block definition, ENDBLK).
    bool readEntities(std::vector<Entity>& out, bool inBlock, int& skipped, SkippedKinds& kinds) {
        Group head;
        std::vector<Group> groups;
        for (;;) {
            if (!next(head))
                return false;
            if (head.code != 0)
                return fail(head.line, head.code, "expected group 0");
            std::string_view type = head.text;
            if (inBlock && type == "ENDBLK")
                return collect(groups);
            if (EndsSection(head)) {
                if (inBlock)
                    return fail(head.line, 0, "block definition has no ENDBLK");
                return true;
            }
            if (type == "EOF")
                return fail(head.line, 0, "section has no ENDSEC");
            if (type == "BLOCK")
                return fail(
                    head.line, 0,
                    inBlock ? "nested block definition" : "block definition in ENTITIES section");
            if (type == "ENDBLK")
                return fail(head.line, 0, "ENDBLK without BLOCK");
            if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB")
                return fail(head.line, 0, std::string(type) + " outside a POLYLINE or INSERT");
            if (!collect(groups))
                return false;

            Entity e;
            bool ok;
            if (type == "POLYLINE")
                ok = readPolyline(head.line, groups, e);
            else if (IsImportedKind(type))
                ok = EntityFromGroups(type, head.line, groups, e, m_err);
            else {
                skip(type, skipped, kinds);
                continue;
            }
            if (!ok)
                return false;
            if (type == "INSERT" && !skipAttributes(skipped, kinds))
                return false;
            e.layer = m_names.intern(e.layer);
            e.linetype = m_names.intern(e.linetype);
            out.push_back(std::move(e));
        }
    }

    // Of the objects only the multiline styles matter to the host.
    bool readObjects() {
        Group g;
        std::vector<Group> groups;
        for (;;) {
            if (!next(g)) {
                if (m_reader.atEnd())
                    m_err.message = "section OBJECTS has no ENDSEC";
                return false;
            }
            if (EndsSection(g))
                return true;
            if (g.code != 0)
                return fail(g.line, g.code, "expected group 0");
            if (g.text == "EOF")
                return fail(g.line, 0, "section OBJECTS has no ENDSEC");
            const int line = g.line;
            const bool style = g.text == "MLINESTYLE";
            if (!collect(groups))
                return false;
            if (!style)
                continue;
            MlineStyle s;
            if (!MlineStyleFromGroups(line, groups, s, m_err))
                return false;
            m_d.mlineStyles.push_back(std::move(s));
        }
    }

    // Each multiline takes the style its handle names, else the one its name
    // names, else STANDARD's two elements. Looked up by key, so that many
    // styles and many multilines cost no more than their sum.
    void ResolveMlineStyles() {
        std::unordered_map<std::string, const MlineStyle*> byHandle;
        std::unordered_map<std::wstring, const MlineStyle*> byName;
        auto key = [](const std::wstring& name) {
            std::wstring k = name;
            for (wchar_t& c : k)
                c = static_cast<wchar_t>(std::towupper(c));
            return k;
        };
        for (const MlineStyle& s : m_d.mlineStyles) {
            if (!s.handle.empty())
                byHandle.emplace(s.handle, &s);
            byName.emplace(key(s.name), &s);
        }
        auto resolve = [&](Entity& e) {
            if (e.kind != Kind::Mline)
                return;
            const MlineStyle* found = nullptr;
            auto h = byHandle.find(e.styleHandle);
            if (!e.styleHandle.empty() && h != byHandle.end())
                found = h->second;
            if (!found) {
                auto n = byName.find(key(e.styleName));
                if (n != byName.end())
                    found = n->second;
            }
            if (found && !found->offsets.empty()) {
                e.style = *found;
            } else {
                e.style = MlineStyle();
                e.style.name = L"STANDARD";
                e.style.offsets = {0.5, -0.5};
            }
        };
        for (Entity& e : m_d.entities)
            resolve(e);
        for (Block& b : m_d.blocks)
            for (Entity& e : b.entities)
                resolve(e);
    }

    // The vertices follow the POLYLINE, closed by SEQEND; some writers leave SEQEND out.
    bool readPolyline(int line, const std::vector<Group>& groups, Entity& e) {
        std::vector<RawVertex> vertices;
        std::vector<Group> vg;
        Group g;
        for (;;) {
            if (!next(g))
                return false;
            if (g.code == 0 && g.text == "SEQEND") {
                if (!collect(vg))
                    return false;
                break;
            }
            if (g.code != 0 || g.text != "VERTEX") {
                m_reader.pushBack(g);
                break;
            }
            if (!collect(vg))
                return false;
            vertices.push_back(VertexFromGroups(g.line, vg));
        }
        return PolylineFromGroups(line, groups, vertices, e, m_err);
    }

    // Attributes follow an INSERT until SEQEND; they are text and not imported.
    bool skipAttributes(int& skipped, SkippedKinds& kinds) {
        Group g;
        std::vector<Group> ag;
        if (!next(g))
            return false;
        for (;;) {
            if (g.code == 0 && g.text == "SEQEND")
                return collect(ag);
            if (g.code != 0 || g.text != "ATTRIB") {
                m_reader.pushBack(g);
                return true;
            }
            skip("ATTRIB", skipped, kinds);
            if (!collect(ag))
                return false;
            if (!next(g))
                return false;
        }
    }

    void skip(std::string_view type, int& skipped, SkippedKinds& kinds) {
        const std::string kind(type.substr(0, 64));
        ++m_d.skipped[kind];
        ++kinds[kind];
        ++skipped;
    }

    std::string_view m_text;
    std::map<std::string, AcdsRecord> m_acds;
    GroupReader m_reader;
    Drawing& m_d;
    Error& m_err;
    NamePool m_names;
    // Upper-case names already taken, so each record is checked in constant time.
    std::unordered_set<std::wstring> m_layerNames, m_linetypeNames;
};

}  // namespace

int Drawing::skippedCount() const {
    int n = 0;
    for (const auto& kv : skipped)
        n += kv.second;
    return n;
}

const Block* Drawing::findBlock(const std::wstring& name) const {
    if (m_blocksIndexed > blocks.size()) {
        m_blockIndex.clear();
        m_blocksIndexed = 0;
    }
    // The first block of a name wins, as the parser keeps it.
    for (; m_blocksIndexed < blocks.size(); ++m_blocksIndexed)
        m_blockIndex.emplace(UpperName(blocks[m_blocksIndexed].name), m_blocksIndexed);
    auto it = m_blockIndex.find(UpperName(name));
    return it == m_blockIndex.end() ? nullptr : &blocks[it->second];
}

bool Parse(std::string_view text, Drawing& out, Error& err) {
    err = Error();
    Parser parser(text, out, err);
    return parser.run();
}

std::string Describe(const Error& err) {
    std::string s = "Error on line " + std::to_string(err.line);
    if (err.groupCode >= 0)
        s += ", group code " + std::to_string(err.groupCode);
    return s + ": " + err.message + ".";
}

}  // namespace dxf
