// What the SAT and the SAB reader both do with what they read: open a
// record, append its tokens, balance and number its subtype blocks, close
// it. Internal to the readers.
#pragma once

#include "acis/AcisRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace acis {

class RecordSink {
public:
    explicit RecordSink(Document& doc) : m_doc(doc) {}

    std::size_t RecordCount() const { return m_doc.records.size(); }

    // Where a slice of the caller's data starts, as tokens keep it.
    std::uint32_t At(std::string_view s) const {
        return static_cast<std::uint32_t>(s.data() - m_doc.source);
    }

    // A record of the given type: a slice of the source (SAT), or a name put
    // together from parts and kept in the document's own text (SAB).
    void Begin(std::string_view type, bool inSource) {
        m_rec = Record();
        if (inSource) {
            m_rec.typeOff = At(type);
        } else {
            m_rec.typeOff = static_cast<std::uint32_t>(m_doc.text.size());
            m_doc.text.append(type.data(), type.size());
            m_rec.typeInText = true;
        }
        m_rec.typeLen = static_cast<std::uint32_t>(type.size());
        m_rec.kind = KindOfType(type);
        m_rec.first = static_cast<std::uint32_t>(m_doc.tokens.size());
    }

    void Add(const Token& t) { m_doc.tokens.push_back(t); }

    // `definition`: the block defines a subtype, rather than naming an
    // earlier one by "ref n"; definitions are numbered as they come.
    void OpenSubtype(bool definition) {
        Token t;
        t.kind = Tok::SubStart;
        m_open.push_back(static_cast<std::uint32_t>(m_doc.tokens.size()));
        if (definition)
            m_doc.subtypes.push_back(static_cast<std::uint32_t>(m_doc.tokens.size()));
        Add(t);
    }

    // False when no block of this record is open.
    bool CloseSubtype() {
        if (m_open.empty() || m_open.back() < m_rec.first)
            return false;
        m_open.pop_back();
        Token t;
        t.kind = Tok::SubEnd;
        Add(t);
        return true;
    }

    // False when a block of the record is still open.
    bool End() {
        if (!m_open.empty() && m_open.back() >= m_rec.first)
            return false;
        m_rec.count = static_cast<std::uint32_t>(m_doc.tokens.size()) - m_rec.first;
        m_doc.records.push_back(m_rec);
        return true;
    }

private:
    Document& m_doc;
    Record m_rec;
    std::vector<std::uint32_t> m_open;  // SubStart tokens not yet closed
};

}  // namespace acis
