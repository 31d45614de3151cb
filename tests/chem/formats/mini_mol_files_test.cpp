// Every real molecule of the test data through a compact molecule: copied
// in, compressed, uncompressed, compressed again and duplicated, and each
// state copied back into a default molecule, which must describe the same
// structure (canonical isomeric SMILES), title, generic data, SD data and
// per-atom and per-bond properties. A compact molecule keeps no coordinates,
// energy or dimension, so those are not compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/bond_lists.h"
#include "chem/model/mini_mol.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/model/tag_data.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"

namespace ROVeza {
namespace {

template <class T>
std::vector<T*> Collect(ZQSystem::ZQIterBase<T>* iter) {
  std::vector<T*> out;
  for (ZQSystem::ZQIterHolder<T> it(iter); !it.AtEnd(); ++it) out.push_back(it.Target());
  return out;
}

// The tags of an object's generic data in order, without the property
// tags, which are compared through their getters: the two kinds of atom
// keep different properties as generic data (the default atom stores a
// zero partial charge, the compact atom no zero value at all).
bool IsPropertyTag(int tag) {
  for (int t : {ZQTagChiral, ZQTagHybridization, ZQTagAtomStringType, ZQTagBondStringType, ZQTagMass,
                ZQTagPartialCharge, ZQTagAtomIntType, ZQTagAtomName, ZQTagMapNumber, ZQTagSymmetryClass})
    if (tag == t) return true;
  return false;
}

std::string GenericTags(const ZQSystem::ZQBase& object) {
  std::string out;
  for (ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> e(object.GetDataIter()); !e.AtEnd(); ++e) {
    const int tag = e->GetTag();
    if (IsPropertyTag(tag)) continue;
    out += std::to_string(tag) + ":" + std::to_string(e->TypeId()) + " ";
  }
  return out;
}

// Everything a compact molecule keeps, atoms and bonds in walking order.
std::string Describe(const ZQMolBase& mol) {
  std::ostringstream out;
  std::string smiles;
  ZQWriteCanonicalIsomericSmiles(smiles, mol);
  out << smiles << "\n" << mol.GetTitle() << "\n" << GenericTags(mol) << "\n";
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQGetSDDataPairs(mol)); !p.AtEnd(); ++p)
    out << p->first << "=" << p->second << ";";
  out << "\n";
  const auto atoms = Collect(mol.IterAtoms());
  std::vector<unsigned> position(mol.AtomIdxLimit(), 0);
  for (unsigned i = 0; i < atoms.size(); ++i) position[atoms[i]->GetIdx()] = i;
  for (const ZQAtomBase* a : atoms) {
    // The compact atom keeps 8 bits of element and 6 of charge.
    const int charge = a->GetFormalCharge();
    const int wrapped = ((charge & 0x3F) ^ 0x20) - 0x20;
    out << (a->GetAtomicNumber() & 0xFF) << " " << wrapped << " " << a->GetMass() << " "
        << a->GetImplicitHCount() << " " << a->GetMapNumber() << " " << a->IsAromatic() << a->IsInRing()
        << a->IsChiral() << " " << a->GetPartialCharge() << " " << a->GetIntType() << " '"
        << a->GetStringType() << "' '" << a->GetName() << "' " << a->GetHybridization() << " "
        << a->GetSymmetryClass() << " " << a->GetRadius() << " " << a->GetReactionPart() << " | "
        << GenericTags(*a) << "\n";
  }
  for (const ZQBondBase* b : Collect(mol.IterBonds()))
    out << position[b->GetBeginIdx()] << "-" << position[b->GetEndIdx()] << " " << b->GetOrder() << " "
        << b->IsAromatic() << b->IsInRing() << b->IsChiral() << " " << b->GetIntType() << " '"
        << b->GetStringType() << "' | " << GenericTags(*b) << "\n";
  return out.str();
}

// Whether the compact molecule can hold every atom's element and charge.
bool FitsPackedFields(const ZQMolBase& mol) {
  for (const ZQAtomBase* a : Collect(mol.IterAtoms()))
    if (a->GetAtomicNumber() > 255 || a->GetFormalCharge() < -32 || a->GetFormalCharge() > 31) return false;
  return true;
}

const char kCopyWarnings[] =
    "Warning: ZQMiniMol::GetDimension() method is not available in ZQMiniMol!\n"
    "Warning: ZQMiniMol::GetEnergy() method is not available in ZQMiniMol!\n"
    "Warning: ZQMiniMol::GetCoords(float*) method is not available in ZQMiniMol!\n";

void CheckThroughCompact(const ZQMolBase& source, const std::string& where) {
  const std::string expected = Describe(source);
  const bool exactSmiles = FitsPackedFields(source);
  ZQMiniMol mini(source);
  auto check = [&](const ZQMolBase& state, const char* name) {
    EXPECT_EQ(test::BondListFaults(state), "") << where << " (" << name << ")";
    // The default copy asks for what a compact molecule does not hold, and
    // each question is answered with its warning.
    MessageCapture capture;
    ZQDefaultMol back(state);
    EXPECT_EQ(capture.Take(), kCopyWarnings) << where << " (" << name << ")";
    const std::string got = Describe(back);
    if (exactSmiles) {
      EXPECT_EQ(got, expected) << where << " (" << name << ")";
    } else {
      // Only the structure line may differ.
      EXPECT_EQ(got.substr(got.find('\n')), expected.substr(expected.find('\n'))) << where << " (" << name << ")";
    }
  };
  check(mini, "copy");
  ASSERT_TRUE(mini.Compress());
  check(mini, "compressed");
  ASSERT_TRUE(mini.UnCompress());
  check(mini, "uncompressed");
  ASSERT_TRUE(mini.Compress());
  check(mini, "compressed again");
  std::unique_ptr<ZQMolBase> duplicate(mini.DuplicateMol());
  EXPECT_TRUE(duplicate->TestFlags(ZQMiniMolFlagCompressed)) << where;
  check(*duplicate, "duplicate");
}

// A file and the lines [first, first + kShardLines) of it, to keep each
// case short.
constexpr unsigned kShardLines = 625;

struct SmilesShard {
  const char* file;
  unsigned first;
};

std::vector<SmilesShard> Shards() {
  std::vector<SmilesShard> shards;
  for (const auto& [file, lines] : {std::pair{"wehi10k.smi", 10000u}, std::pair{"nci5k.smi", 4894u},
                                    std::pair{"rdkit-misc.smi", 3637u}})
    for (unsigned first = 0; first < lines; first += kShardLines) shards.push_back({file, first});
  return shards;
}

class CompactRealSmiles : public testing::TestWithParam<SmilesShard> {};

TEST_P(CompactRealSmiles, EveryStateDescribesTheSource) {
  const SmilesShard shard = GetParam();
  std::istringstream lines(vk_test_support::ReadTestData(shard.file));
  std::string line;
  unsigned n = 0, accepted = 0;
  while (std::getline(lines, line)) {
    ++n;
    if (n <= shard.first || line.empty()) continue;
    if (n > shard.first + kShardLines) break;
    ZQDefaultMol mol;
    if (!ZQReadSmilesString(mol, line)) continue;
    ++accepted;
    CheckThroughCompact(mol, std::string(shard.file) + ":" + std::to_string(n) + " " + line);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(accepted, 0u);
}

// Names such as "wehi10k_625".
std::string ShardName(const testing::TestParamInfo<SmilesShard>& info) {
  std::string name = info.param.file;
  name.resize(name.find('.'));
  std::replace(name.begin(), name.end(), '-', '_');
  return name + "_" + std::to_string(info.param.first);
}

INSTANTIATE_TEST_SUITE_P(Files, CompactRealSmiles, testing::ValuesIn(Shards()), ShardName);

class CompactRealStructureFiles : public testing::TestWithParam<const char*> {};

TEST_P(CompactRealStructureFiles, EveryStateDescribesTheSource) {
  zqmolistream in;
  ASSERT_TRUE(in.open(vk_test_support::TestDataPath(GetParam())));
  unsigned n = 0;
  for (;;) {
    ZQDefaultMol mol;
    if (!ZQStreamReadMol(in, mol)) break;
    ++n;
    CheckThroughCompact(mol, std::string(GetParam()) + " record " + std::to_string(n));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(n, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CompactRealStructureFiles,
    testing::Values("sdf/chemtool/14263232.mol", "sdf/chemtool/amine.mol", "sdf/chemtool/sample.sdf",
                    "sdf/r-cran-rcdk/alanine.sdf", "sdf/r-cran-rcdk/dhfr00008.sdf",
                    "sdf/r-cran-rcdk/formulatest.mol", "sdf/r-cran-rcdk/kegg.sdf",
                    "sdf/rdkit-data/CHEMBL2321810_scaffold.mol", "sdf/rdkit-data/bzr.sdf",
                    "sdf/rdkit-data/bzr_q1.mol", "sdf/rdkit-data/cdk2.sdf", "sdf/rdkit-data/egfr.sdf",
                    "sdf/rdkit-data/first_200.props.sdf"));

}  // namespace
}  // namespace ROVeza
