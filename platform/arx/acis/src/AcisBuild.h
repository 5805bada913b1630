// The record model into Open CASCADE topology, built directly with
// BRep_Builder: one vertex per vertex record, one edge per edge record, wires
// from loops, faces on their surfaces. No sewing.
#pragma once

#include "acis/Expected.h"
#include "acis/Acis.h"
#include "acis/AcisRecords.h"

namespace acis {

// Every body of the document; the reason (naming the record) when one
// cannot be read, or when there is none.
Expected<std::vector<BodyShape>> BuildBodies(const Document& doc, const ReadOptions& options);

}  // namespace acis
