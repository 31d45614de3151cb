/*
 * Checks that registering the molecule record set fills a binary handler with readers and writers
 * in one fixed order. Readers are listed by tag with repeats kept, then the five top-level
 * writers, then the nested writers of the molecule and multi-conformer groups. A second handler
 * registered with the flag set shows that the flag changes the multi-conformer writer's tag.
 */
#include "chem/binary/molecule_record_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/binary/mc_mol_records.h"
#include "chem/binary/record_groups.h"
#include "chem/model/query_mol.h"

namespace {

using namespace ROVeza;

// The readers and writers of the molecule part of the standard set, in the
// order of its table, and the order of the records a group writes.
TEST(MoleculeRecordSet, RegistersInTheStandardOrder) {
  ZQBinaryIOHandler handler;
  // Registration reports success; false keeps the multi-conformer writer on its plain tag.
  ASSERT_TRUE(ZQRegisterMoleculeRecordSet(handler, false));
  std::vector<std::string> readers;
  // ZQBasePOD, ZQMolBase and ZQBase each appear twice, so the list records every registration in
  // order rather than one entry per tag.
  for (const ZQSystem::ZQReadFxnBase* r : handler.Readers()) readers.emplace_back(r->Tag());
  EXPECT_EQ(readers, (std::vector<std::string>{
                         "ZQMolBase",       "ZQMolTitle",       "ZQMolCT",          "ZQMolFloatCoord",
                         "ZQMolAtomNames",  "ZQMolAtomTypes",   "ZQMolAtomIntType", "ZQMolBondIntType",
                         "ZQMolResidue",    "ZQMolPartialCharge", "ZQMolEnergy",    "ZQMolRadii",
                         "ZQMolDimension",  "ZQMolRotor",       "ZQBasePOD",        "ZQBasePOD",
                         "ZQMolSDData",     "ZQMolPDBData",     "ZQAtomPOD",        "ZQBondPOD",
                         "ZQBase",          "ZQMCMolCartConf",  "ZQMCMolBase",      "zZQMCMolBase",
                         "ZQConfPOD",       "ZQConfSDData",     "ZQConfPDBData",    "ZQConfEnergy",
                         "ZQConfDimension", "ZQConfTorsion",    "ZQMolBase",        "ZQBase",
                         "ZQExprBase",      "ZQQMolExprs"}));
  std::vector<std::string> writers;
  for (const ZQSystem::ZQWriteFxnBase* w : handler.Writers()) writers.emplace_back(w->Tag());
  EXPECT_EQ(writers, (std::vector<std::string>{"ZQBase", "ZQMolBase", "ZQMCMolBase", "ZQQMolBase", "ZQExprBase"}));
  const auto subTags = [](const auto& group) {
    std::vector<std::string> tags;
    for (const ZQSystem::ZQWriteFxnBase* s : group.SubWriters()) tags.emplace_back(s->Tag());
    return tags;
  };
  // The reference cast throws std::bad_cast if the second writer is not a molecule collect writer,
  // which fails the test. The empty tags at both ends are sub-writers without a tag of their own.
  EXPECT_EQ(subTags(dynamic_cast<const ZQSystem::ZQCollectWriteFxn<ZQMolBase>&>(*handler.Writers()[1])),
            (std::vector<std::string>{"", "ZQMolTitle", "ZQMolCT", "ZQMolAtomNames", "ZQMolAtomTypes", "ZQMolResidue",
                                      "ZQMolSDData", "ZQMolPDBData", "ZQMolPartialCharge", "ZQMolEnergy", "ZQMolRadii",
                                      "ZQAtomPOD", "ZQBondPOD", "ZQMolFloatCoord", "ZQMolDimension", "ZQMolRotor",
                                      ""}));
  // The third writer collects the conformer records the same way.
  EXPECT_EQ(subTags(dynamic_cast<const ZQSystem::ZQCollectWriteFxn<ZQMCMolBase>&>(*handler.Writers()[2])),
            (std::vector<std::string>{"", "ZQMCMolCartConf", "ZQConfSDData", "ZQConfPDBData", "ZQConfPOD",
                                          "ZQConfEnergy", "ZQConfDimension", ""}));
  ZQBinaryIOHandler packed;
  ZQRegisterMoleculeRecordSet(packed, true);
  // With the flag set, the third writer carries the tag the reader list already holds beside the
  // plain one.
  EXPECT_STREQ(packed.Writers()[2]->Tag(), "zZQMCMolBase");
}

}  // namespace
