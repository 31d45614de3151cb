/*
 * Pins the standard binary record table: which readers, writers and object writers the standard
 * initialiser registers, in what order, and for which types. It also checks how mask-based
 * registration picks subsets of that table. A golden table built from run-time type ids is
 * compared entry by entry with the handler's lists, and SubTags and WriterFor look inside the
 * molecule group writer. Further tests check that an unknown record kept on a molecule is written
 * last in its group and that the handler initialisers start with the standard set. A last test
 * checks that a multi-conformer molecule held as container data round-trips byte for byte.
 */
#include "chem/binary/standard_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/annotation_records.h"
#include "chem/binary/expression_records.h"
#include "chem/binary/grid_records.h"
#include "chem/binary/mc_mol_records.h"
#include "chem/binary/object_records.h"
#include "chem/binary/record_dispatch.h"
#include "chem/binary/record_groups.h"
#include "chem/binary/rotor_records.h"
#include "chem/model/mc_mol_handle.h"
#include "chem/model/mol_impl.h"
#include "chem/model/query_mol.h"
#include "platform/memory_stream.h"
#include "system/container.h"

namespace {

using namespace ROVeza;
using ZQSystem::ZQTypeIdOf;

// One registered function as the golden table sees it: the tag plus the type id it serves.
// Equality and printing let gtest compare and show whole lists.
struct Entry {
  std::string tag;
  int type;
  bool operator==(const Entry& o) const { return tag == o.tag && type == o.type; }
};

std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << e.tag << "/" << e.type; }

template <class List>
std::vector<Entry> Entries(const List& list) {
  std::vector<Entry> out;
  for (const auto* f : list) out.push_back({f->Tag(), f->TypeId()});
  return out;
}

template <class G>
std::vector<Entry> GridReaders(const char* group, const char* data) {
  const int t = ZQTypeIdOf<G>();
  return {{group, t}, {data, t}, {"ZQGridBase", t}, {"ZQBase", t}};
}

// The standard table, reader, writer and object-writer calls each in their
// order.
struct Golden {
  std::vector<Entry> readers, writers, objectWriters;
};

Golden StandardTable() {
  using namespace ZQSystem;
  // Type ids come from ZQTypeIdOf at run time, so the table compares type identities rather than
  // fixed numbers.
  const int m = ZQTypeIdOf<ZQMolBase>(), mc = ZQTypeIdOf<ZQMCMolBase>(), base = ZQTypeIdOf<ZQBase>();
  Golden g;
  g.readers = {{"ZQMolBase", m},       {"ZQMolTitle", m},       {"ZQMolCT", m},
               {"ZQMolFloatCoord", m}, {"ZQMolAtomNames", m},   {"ZQMolAtomTypes", m},
               {"ZQMolAtomIntType", m}, {"ZQMolBondIntType", m}, {"ZQMolResidue", m},
               {"ZQMolPartialCharge", m}, {"ZQMolEnergy", m},   {"ZQMolRadii", m},
               {"ZQMolDimension", m},  {"ZQMolRotor", m},       {"ZQBasePOD", base},
               {"ZQBasePOD", m},       {"ZQMolSDData", m},      {"ZQMolPDBData", m},
               {"ZQAtomPOD", m},       {"ZQBondPOD", m},        {"ZQBase", m},
               {"ZQMCMolCartConf", mc}, {"ZQMCMolBase", mc},    {"zZQMCMolBase", mc},
               {"ZQConfPOD", mc},      {"ZQConfSDData", mc},    {"ZQConfPDBData", mc},
               {"ZQConfEnergy", mc},   {"ZQConfDimension", mc}, {"ZQConfTorsion", mc},
               {"ZQMolBase", mc},      {"ZQBase", ZQTypeIdOf<ZQContainer>()}, {"ZQBase", base},
               {"ZQExprBase", ZQTypeIdOf<ZQExprBase*>()}, {"ZQQMolExprs", ZQTypeIdOf<ZQQMolBase>()},
               {"ZQBaseZQGraphMol", base}, {"ZQBaseZQMol", base}, {"ZQBaseZQContainer", base},
               {"ZQHeader", ZQTypeIdOf<ZQHeader>()}, {"ZQBasePOD", ZQTypeIdOf<ZQHeader>()},
               {"ZQBaseZQHeader", base}};
  for (const auto& part : {GridReaders<ZQGrid<int>>("ZQIntGrid", "ZQIntGridData"),
                           GridReaders<ZQMultiGrid<int>>("ZQIntMultiGrid", "ZQIntMultiGridData"),
                           GridReaders<ZQGrid<float>>("ZQFloatGrid", "ZQFloatGridData"),
                           GridReaders<ZQMultiGrid<float>>("ZQFloatMultiGrid", "ZQFloatMultiGridData")})
    g.readers.insert(g.readers.end(), part.begin(), part.end());
  // The annotation readers come after all the grid readers.
  g.readers.push_back({"ZQAnnotation", ZQTypeIdOf<ZQAnnotation>()});
  g.readers.push_back({"ZQBasePOD", ZQTypeIdOf<ZQAnnotation>()});
  g.readers.push_back({"ZQBaseZQAnnotation", base});
  // One writer per served type; the "ZQFloatMultiGrid" tag appears twice, once for
  // ZQMultiGrid<float> and once for ZQFixedMultiGrid<float>.
  g.writers = {{"ZQBase", base},
               {"ZQHeader", ZQTypeIdOf<ZQHeader>()},
               {"ZQMolBase", m},
               {"ZQMCMolBase", mc},
               {"ZQQMolBase", ZQTypeIdOf<ZQQMolBase>()},
               {"ZQExprBase", ZQTypeIdOf<ZQExprBase>()},
               {"ZQIntGrid", ZQTypeIdOf<ZQGrid<int>>()},
               {"ZQIntMultiGrid", ZQTypeIdOf<ZQMultiGrid<int>>()},
               {"ZQFloatGrid", ZQTypeIdOf<ZQGrid<float>>()},
               {"ZQFloatMultiGrid", ZQTypeIdOf<ZQMultiGrid<float>>()},
               {"ZQFloatMultiGrid", ZQTypeIdOf<ZQFixedMultiGrid<float>>()},
               {"ZQAnnotation", ZQTypeIdOf<ZQAnnotation>()}};
  g.objectWriters = {{"ZQBaseZQGraphMol", ZQTypeIdOf<ZQGraphMol>()},
                     {"ZQBaseZQMol", ZQTypeIdOf<ZQMol>()},
                     {"ZQBaseZQContainer", ZQTypeIdOf<ZQContainer>()},
                     {"ZQBaseZQHeader", ZQTypeIdOf<ZQHeader>()},
                     {"ZQBaseZQAnnotation", ZQTypeIdOf<ZQAnnotation>()}};
  return g;
}

std::vector<std::string> SubTags(const ZQSystem::ZQWriteFxnBase& group) {
  std::vector<std::string> tags;
  // Only the molecule collect writer exposes sub-writers here, so any other group yields an empty
  // list.
  if (auto* mol = dynamic_cast<const ZQSystem::ZQCollectWriteFxn<ZQMolBase>*>(&group))
    for (const ZQSystem::ZQWriteFxnBase* s : mol->SubWriters()) tags.emplace_back(s->Tag());
  return tags;
}

// Returns the first writer registered for the type id, or null; the tests that dereference it
// assume one exists.
const ZQSystem::ZQWriteFxnBase* WriterFor(const ZQBinaryIOHandler& h, int type) {
  for (const ZQSystem::ZQWriteFxnBase* w : h.Writers())
    if (w->TypeId() == type) return w;
  return nullptr;
}

TEST(StandardRecords, InitialiserRegistersTheTableInOrder) {
  ZQBinaryIOHandler handler;
  ASSERT_TRUE(ZQStandardBinaryIOInitialiser(handler));
  const Golden golden = StandardTable();
  EXPECT_EQ(Entries(handler.Readers()), golden.readers);
  EXPECT_EQ(Entries(handler.Writers()), golden.writers);
  EXPECT_EQ(Entries(handler.ObjectWriters()), golden.objectWriters);
  // The fixed sizes catch the golden table and the registration growing or shrinking together.
  EXPECT_EQ(handler.Readers().size(), 60u);
  EXPECT_EQ(handler.Writers().size(), 12u);
  EXPECT_EQ(handler.ObjectWriters().size(), 5u);
  EXPECT_NE(dynamic_cast<ZQSystem::ZQDefaultReader*>(handler.GetDefaultReader()), nullptr);
  EXPECT_NE(dynamic_cast<ZQSystem::ZQDefaultWriter*>(handler.GetDefaultWriter()), nullptr);

  int baseGroups = 0;
  // Seven readers share the "ZQBase" tag and differ only by type id, so the tag alone does not
  // identify a reader.
  for (const ZQSystem::ZQReadFxnBase* r : handler.Readers()) baseGroups += std::string(r->Tag()) == "ZQBase";
  EXPECT_EQ(baseGroups, 7);

  // The molecule group: generic data first, kept records last, and neither
  // integer-type record.
  EXPECT_EQ(SubTags(*WriterFor(handler, ZQTypeIdOf<ZQMolBase>())),
            (std::vector<std::string>{"", "ZQMolTitle", "ZQMolCT", "ZQMolAtomNames", "ZQMolAtomTypes",
                                      "ZQMolResidue", "ZQMolSDData", "ZQMolPDBData", "ZQMolPartialCharge",
                                      "ZQMolEnergy", "ZQMolRadii", "ZQAtomPOD", "ZQBondPOD", "ZQMolFloatCoord",
                                      "ZQMolDimension", "ZQMolRotor", ""}));

  // Compression changes only the multi-conformer group.
  ZQBinaryIOHandler packed;
  // true selects the compressed multi-conformer writer, and writers[3] is that writer's slot in
  // the golden order.
  ZQRegisterMolBinaryIO(packed, true);
  std::vector<Entry> writers = Entries(packed.Writers());
  EXPECT_EQ(writers[3], (Entry{"zZQMCMolBase", ZQTypeIdOf<ZQMCMolBase>()}));
  // Renaming that single entry back makes the whole list equal to the standard writers.
  writers[3].tag = "ZQMCMolBase";
  EXPECT_EQ(writers, golden.writers);
  EXPECT_EQ(Entries(packed.Readers()), golden.readers);
}

TEST(StandardRecords, MoleculeGroupStartsWithGenericDataAndEndsWithKeptRecords) {
  ZQBinaryIOHandler handler;
  ZQStandardBinaryIOInitialiser(handler);
  ZQDefaultMol mol;
  mol.SetTitle("t");
  mol.NewAtom(6);
  mol.AddData<int>(ZQSystem::ZQGetTag("answer"), 42);
  // A record no reader knows, met inside a molecule group, is kept.
  ZQPlatform::zqosstream written;
  ASSERT_TRUE(ZQBWriteMolRecord(written, mol, handler));
  const std::string record = written.GetString();
  const std::string extra = binary_test::Bytes("00 84 58 74 72 61 82 AB CD");  // "Xtra", 2 bytes
  ZQDefaultMol read;
  {
    ZQPlatform::zqisstream in = binary_test::In(record);
    ASSERT_EQ(ZQBReadMolRecord(in, read, handler), ZQBSuccess);
  }
  {
    // substr(7) drops the hand-built record's header bytes, leaving only the two payload bytes for
    // the kept data to take in.
    ZQPlatform::zqisstream in = binary_test::In(extra.substr(7));
    // The kept record is rebuilt by hand with the "Xtra" tag and a 2-byte length, then attached to
    // the read molecule as unknown data.
    const ZQUnknownZQBData kept(in, ZQTypeIdOf<ZQMolBase>(), 2, 0, "Xtra", 0);
    ASSERT_TRUE(ZQBAttachUnknownData(kept, read));
  }
  ZQPlatform::zqosstream again;
  ASSERT_TRUE(ZQBWriteMolRecord(again, read, handler));
  const std::string bytes = again.GetString();
  // Skip the group's tag and size: the first nested record is the "ZQBase"
  // group, the last the kept one.
  ZQPlatform::zqisstream in = binary_test::In(bytes);
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  uint64_t size = 0;
  ASSERT_EQ(ZQBReadRecordHeader(in, tag, code, size), ZQBSuccess);
  EXPECT_STREQ(tag, "ZQMolBase");
  ASSERT_EQ(ZQBReadRecordHeader(in, tag, code, size), ZQBSuccess);
  EXPECT_STREQ(tag, "ZQBase");
  // The kept record is written back with exactly its original bytes, as the group's final nested
  // record.
  EXPECT_EQ(bytes.substr(bytes.size() - extra.size()), extra);
}

TEST(StandardRecords, MasksChooseTheSubset) {
  ZQBinaryIOHandler handler;
  // The masks are hex strings for the two registration sides; this pair yields the compressed
  // multi-conformer writer and the bond integer-type record without the atom one.
  ASSERT_TRUE(ZQRegisterMolBinaryIOMasked(handler, "00007CFE", "00007CFE"));
  const ZQSystem::ZQWriteFxnBase* mc = WriterFor(handler, ZQTypeIdOf<ZQMCMolBase>());
  ASSERT_NE(mc, nullptr);
  EXPECT_STREQ(mc->Tag(), "zZQMCMolBase");
  const std::vector<std::string> tags = SubTags(*WriterFor(handler, ZQTypeIdOf<ZQMolBase>()));
  EXPECT_EQ(std::count(tags.begin(), tags.end(), "ZQMolAtomIntType"), 0);
  ASSERT_EQ(std::count(tags.begin(), tags.end(), "ZQMolBondIntType"), 1);
  // The bond integer-type record takes the slot right after the atom types.
  EXPECT_EQ(*(std::find(tags.begin(), tags.end(), "ZQMolAtomTypes") + 1), "ZQMolBondIntType");

  ZQBinaryIOHandler intTypes;
  ZQRegisterMolBinaryIOMasked(intTypes, ZQBinaryMaskIntTypes(), ZQBinaryMaskIntTypes());
  const std::vector<std::string> both = SubTags(*WriterFor(intTypes, ZQTypeIdOf<ZQMolBase>()));
  const auto at = std::find(both.begin(), both.end(), "ZQMolAtomTypes");
  // at + 3 ≤ end guarantees that the two entries after the atom types exist before they are
  // dereferenced.
  ASSERT_LE(at + 3, both.end());
  EXPECT_EQ(*(at + 1), "ZQMolAtomIntType");
  EXPECT_EQ(*(at + 2), "ZQMolBondIntType");
  EXPECT_STREQ(WriterFor(intTypes, ZQTypeIdOf<ZQMCMolBase>())->Tag(), "ZQMCMolBase");

  // The default masks give the standard set in the masked order, but for
  // the fixed float multi-grid writer (bit 15 clear).
  ZQBinaryIOHandler standardMasks;
  ZQRegisterMolBinaryIOMasked(standardMasks, ZQBinaryMaskDefault(), ZQBinaryMaskDefault());
  // Reader and object-writer counts match the standard initialiser; only the writers drop to 11.
  EXPECT_EQ(standardMasks.Readers().size(), 60u);
  EXPECT_EQ(standardMasks.Writers().size(), 11u);
  EXPECT_EQ(standardMasks.ObjectWriters().size(), 5u);
  EXPECT_NE(WriterFor(standardMasks, ZQTypeIdOf<ZQSystem::ZQBase>()), nullptr);
  EXPECT_EQ(WriterFor(standardMasks, ZQTypeIdOf<ZQSystem::ZQFixedMultiGrid<float>>()), nullptr);

  // Bit 8 picks the torsion reader that rebuilds conformers.
  ZQBinaryIOHandler torsions;
  ZQRegisterMolBinaryIOMasked(torsions, ZQBinaryMaskTorsions(), "0");
  // Index 29 is where the golden order puts "ZQConfTorsion", and the rebuilding reader takes that
  // slot instead of the default one.
  EXPECT_NE(dynamic_cast<const ZQSystem::ZQMCMolConfTorsionsReadFxn*>(torsions.Readers()[29]), nullptr);
  EXPECT_EQ(dynamic_cast<const ZQSystem::ZQMCMolConfTorsionsDefaultReadFxn*>(torsions.Readers()[29]), nullptr);
  EXPECT_TRUE(torsions.Writers().size() == 2u);  // the header and annotation groups only

  // Without read bit 1: only the header readers, the object readers and the
  // annotation readers.
  ZQBinaryIOHandler none;
  ZQRegisterMolBinaryIOMasked(none, "7FFC", "");
  std::vector<std::string> readers;
  for (const ZQSystem::ZQReadFxnBase* r : none.Readers()) readers.emplace_back(r->Tag());
  // The object readers come first, then the header readers, then the annotation readers.
  EXPECT_EQ(readers, (std::vector<std::string>{"ZQBaseZQGraphMol", "ZQBaseZQMol", "ZQBaseZQContainer", "ZQHeader",
                                               "ZQBasePOD", "ZQBaseZQHeader", "ZQAnnotation", "ZQBasePOD",
                                               "ZQBaseZQAnnotation"}));
}

TEST(StandardRecords, MoleculeStreamsGetTheStandardSet) {
  // The list of handler initialisers starts with the standard set, so a
  // stream's handler holds it before anything else.
  ZQBinaryIOHandler handler;
  ZQRunBinaryIOHandlerInitialisers(handler);
  ASSERT_GE(handler.Readers().size(), 60u);
  // Only the first 60 readers are compared, so initialisers that run after the standard set may
  // add readers freely.
  EXPECT_EQ(Entries(std::vector<const ZQSystem::ZQReadFxnBase*>(handler.Readers().begin(),
                                                                 handler.Readers().begin() + 60)),
            StandardTable().readers);
}

}  // namespace

namespace {

// A multi-conformer molecule held as generic data travels as a
// "ZQBaseZQMol" object record and comes back as a ZQMol.
TEST(StandardRecords, MultiConformerMoleculesHeldAsData) {
  using namespace ROVeza;
  ZQBinaryIOHandler handler;
  ZQStandardBinaryIOInitialiser(handler);
  ZQDefaultMol mol;
  mol.NewBond(mol.NewAtom(6), mol.NewAtom(8), 2);
  mol.SetTitle("formaldehyde");
  ZQMol held(mol, 1);
  // A second conformer copied from the active one means the round trip has to carry more than one
  // conformer.
  held->NewConf(*held->GetActiveConf());
  ZQSystem::ZQContainer box;
  const int tag = ZQSystem::ZQGetTag("conformers");
  ASSERT_TRUE(box.AddData<ZQMol>(tag, held));
  ZQPlatform::zqosstream out;
  // The container goes out as a base record, and its ZQMol data goes through the object writer
  // whose tag is searched for below.
  ASSERT_TRUE(ZQBWriteBaseRecord(out, box, handler));
  const std::string bytes = out.GetString();
  EXPECT_NE(bytes.find("ZQBaseZQMol"), std::string::npos);

  ZQSystem::ZQContainer back;
  ZQPlatform::zqisstream in = binary_test::In(bytes);
  ASSERT_EQ(ZQBReadBaseRecord(in, back, handler), ZQBSuccess);
  const ZQMol* read = back.GetData<ZQMol>(tag);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ((*read)->NumConfs(), 2u);
  EXPECT_EQ((*read)->AtomCount(), 2u);
  EXPECT_STREQ((*read)->GetTitle(), "formaldehyde");
  ZQPlatform::zqosstream again;
  ASSERT_TRUE(ZQBWriteBaseRecord(again, back, handler));
  // Rewriting the read container gives identical bytes, so nothing is lost or reordered in the
  // round trip.
  EXPECT_EQ(again.GetString(), bytes);
}

}  // namespace
