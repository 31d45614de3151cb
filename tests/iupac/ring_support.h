#pragma once
// Helpers of the ring-naming tests: a part read from SMILES and prepared as
// the zone step prepares it (groups perceived, ring systems labelled as
// zones 1..R, chain zones after them, senior kind found), and the copy of
// one ring-system zone made as the ring naming makes it.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "chem/model/graph_handles.h"
#include "chem/model/mol_copy.h"
#include "chem/perceive/ring_perception.h"
#include "group_support.h"
#include "iupac/naming_core_seam.h"
#include "iupac/prefixes.h"
#include "iupac/ring_keys/ring_skeleton.h"
#include "iupac/zones.h"
#include "naming_presets.h"

namespace iupac_test {

inline PerceivedPart PrepareRingPart(const std::string& smiles,
                                     const ZQIUPAC::StylePreset& style = Preset("default")) {
  PerceivedPart part = Perceive(smiles, style);
  ZQIUPAC::NamingContext& context = *part.context;
  ZQIUPAC::SetSubstituentNamer(&ZQIUPAC::CacheFunctionalGroup);
  ROVeza::ZQPerceiveRingMembership(*part.mol);
  const int rings = ROVeza::ZQLabelRingSystems(*part.mol, context.zones.data());
  context.ringSystemCount = rings > 0 ? static_cast<unsigned>(rings) : 0;
  context.zoneCount = ZQIUPAC::AssignChainZones(context);
  context.seniorKind = ZQIUPAC::FindSeniorGroupKind(context);
  context.parentZone = 1;
  return part;
}

// The prepared copy of the ring-system zone (map numbers = part indexes).
inline void CopyRingZone(const PerceivedPart& part, unsigned zone, ROVeza::ZQMolBase& ring) {
  std::vector<std::uint32_t> zones(part.context->zones.begin(), part.context->zones.end());
  ZQIUPAC::ZQPartPredT<ROVeza::ZQAtomBase> inZone(zones.data(),
                                                  static_cast<unsigned>(zones.size()));
  inZone.SetPart(zone);
  ROVeza::ZQSubsetMol(ring, *part.mol, inZone, true, false);
  ZQIUPAC::PrepareRingSystemCopy(ring);
}

// The records of the ring-name data file that belong to one of tables, in
// file order, each as its tab-separated fields (at least eight).
inline std::vector<std::vector<std::string>> RingNameRows(
    std::initializer_list<const char*> tables) {
  std::ifstream in(std::string(VK_SOURCE_DIR) + "/libs/iupac/data/ring_names.tsv");
  EXPECT_TRUE(in.good());
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    if (fields.size() < 8) continue;
    for (const char* table : tables)
      if (fields[0] == table) rows.push_back(fields);
  }
  return rows;
}

}  // namespace iupac_test
