// The record model into Open CASCADE topology, built directly with
// BRep_Builder: one vertex per vertex record, one edge per edge record, wires
// from loops, faces on their surfaces. No sewing.
#pragma once

#include "acis/Acis.h"
#include "acis/AcisRecords.h"

namespace acis {

bool BuildBodies(const Document& doc, const ReadOptions& options, std::vector<BodyShape>& bodies,
                 std::string& error);

}  // namespace acis
