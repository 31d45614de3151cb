// Comments, MDL tags and plane geometry, PDB header pairs and anisotropic data.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chem/formats/mdl_tags.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/pdb_data.h"
#include "chem/model/mol_impl.h"
#include "chem/model/tag_data.h"
#include "system/base_data.h"
#include "system/interface/message_capture.h"
#include "system/tag_registry.h"

using namespace ROVeza;

namespace {

// Collects the PDB pairs in list order, duplicates included, so a test can compare the whole
// sequence with one vector.
std::vector<ZQSDDataPair> Pairs(const ZQMolBase& mol) {
  std::vector<ZQSDDataPair> pairs;
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQMolPDBPairList(mol)); !p.AtEnd(); ++p) pairs.push_back(*p);
  return pairs;
}

TEST(MolComments, GetSetAndDelete) {
  ZQDefaultMol mol;
  // With no comment set, the getter still returns a non-null empty string, so EXPECT_STREQ and
  // other string calls can take it directly.
  ASSERT_NE(ZQGetMolComment(mol), nullptr);
  EXPECT_STREQ(ZQGetMolComment(mol), "");
  ZQSetMolComment(mol, std::string("first"));
  EXPECT_STREQ(ZQGetMolComment(mol), "first");
  // The const char* overload behaves like the std::string one: each set replaces the previous
  // text.
  ZQSetMolComment(mol, "second");
  EXPECT_STREQ(ZQGetMolComment(mol), "second");
  // Two entries (one appended behind the setter's back) both go with a null text.
  mol.AddData<std::string>("ZQMolComment", std::string("extra"));
  ZQSetMolComment(mol, static_cast<const char*>(nullptr));
  EXPECT_FALSE(mol.HasData("ZQMolComment"));
  EXPECT_STREQ(ZQGetMolComment(mol), "");

  // Atom comments follow the same rules; a null atom reads as "" and setting on it is ignored,
  // which is why the next check still sees "ring carbon".
  ZQAtomBase* atom = mol.NewAtom(6);
  EXPECT_STREQ(ZQGetAtomComment(nullptr), "");
  EXPECT_STREQ(ZQGetAtomComment(atom), "");
  ZQSetAtomComment(atom, "ring carbon");
  ZQSetAtomComment(nullptr, "ignored");
  EXPECT_STREQ(ZQGetAtomComment(atom), "ring carbon");
  // A null text removes the atom comment, so reading it back gives the empty default again.
  ZQSetAtomComment(atom, static_cast<const char*>(nullptr));
  EXPECT_STREQ(ZQGetAtomComment(atom), "");
}

// Each SetData with a character array replaces the entry with exactly the given length: after
// "C,N,O" (5) then "S" (1) the size is 1, not 5. A zero-length set keeps an entry of size 0 whose
// stored pointer is null.
TEST(MolComments, CharacterArraysKeepTheirExactLength) {
  ZQDefaultMol mol;
  const int tag = ZQMDLQueryAtomSetTag();
  ASSERT_TRUE(mol.SetData(tag, "C,N,O", 5));
  ASSERT_TRUE(mol.SetData(tag, "S", 1));
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> entry(mol.GetDataIter(tag));
  ASSERT_FALSE(entry.AtEnd());
  EXPECT_EQ(entry->Size(), 1u);
  ASSERT_TRUE(mol.SetData(tag, "", 0));
  ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> empty(mol.GetDataIter(tag));
  ASSERT_FALSE(empty.AtEnd());
  EXPECT_EQ(empty->Size(), 0u);
  EXPECT_EQ(*mol.GetData<char*>(tag), nullptr);
}

TEST(MdlTags, NamesAndOrder) {
  // Tag getters resolve to the registry tag of the same name, so lookups by name and by getter
  // meet.
  EXPECT_EQ(ZQMDLAtomParityTag(), ZQSystem::ZQGetTag("MDLAtomParity"));
  EXPECT_EQ(ZQMDLQueryBondTopologyTag(), ZQSystem::ZQGetTag("MDLQueryBondTopology"));
  EXPECT_NE(ZQMDLQueryAtomTypeTag(), ZQMDLQueryAtomHCountTag());

  ZQDefaultMol mol;
  ZQAtomBase* c = mol.NewAtom(6);
  ZQAtomBase* h = mol.NewAtom(1);
  ZQAtomBase* n = mol.NewAtom(7);
  // The ranks are listed in atom creation order: carbon 5, hydrogen 0, nitrogen 2. Nitrogen before
  // carbon is true because 2 < 5, and carbon against itself is false, so the order is strict.
  const unsigned ranks[] = {5, 0, 2};
  EXPECT_TRUE(ZQMDLParityNeighbourOrder(c, h, ranks));  // hydrogen last whatever its rank
  EXPECT_FALSE(ZQMDLParityNeighbourOrder(h, c, ranks));
  EXPECT_TRUE(ZQMDLParityNeighbourOrder(n, c, ranks));
  EXPECT_FALSE(ZQMDLParityNeighbourOrder(c, c, ranks));
}

TEST(MdlTags, PlaneGeometry) {
  const float centre[] = {1, 1};
  const float east[] = {3, 1};
  const float west[] = {-2, 1};
  const float north[] = {1, 4};
  // ZQPlaneAngle measures the angle at the middle point, whatever the arm lengths: east is 2 from
  // the centre and west is 3, giving pi.
  EXPECT_DOUBLE_EQ(ZQPlaneAngle(east, centre, west), std::numbers::pi);
  EXPECT_DOUBLE_EQ(ZQPlaneAngle(east, centre, east), 0.0);
  EXPECT_NEAR(ZQPlaneAngle(east, centre, north), std::numbers::pi / 2, 1e-12);
  // When the first point coincides with the centre, the angle is 0 rather than undefined.
  EXPECT_DOUBLE_EQ(ZQPlaneAngle(centre, centre, north), 0.0);
  float v[] = {3, 4};
  // (3, 4) has length 5, so it normalizes to (0.6, 0.8); the zero vector below is left as zeros.
  ZQPlaneNormalize(v);
  EXPECT_FLOAT_EQ(v[0], 0.6f);
  EXPECT_FLOAT_EQ(v[1], 0.8f);
  float zero[] = {0, 0};
  ZQPlaneNormalize(zero);
  EXPECT_EQ(zero[0], 0.0f);
}

TEST(PdbPairs, AppendReplaceRemoveAndIndependence) {
  ZQDefaultMol mol;
  // On an empty molecule, a lookup gives "" and a remove does nothing.
  EXPECT_FALSE(ZQMolHasAnyPDBPair(mol));
  EXPECT_EQ(ZQMolPDBPairValue(mol, "REMARK"), "");
  ZQMolRemovePDBPair(mol, "REMARK");
  ZQMolAppendPDBPair(mol, "REMARK", "one");
  ZQMolAppendPDBPair(mol, ZQSDDataPair("HET   ", "het"));
  ZQMolAppendPDBPair(mol, "REMARK", "two");
  EXPECT_EQ(Pairs(mol), (std::vector<ZQSDDataPair>{{"REMARK", "one"}, {"HET   ", "het"}, {"REMARK", "two"}}));
  // Appending keeps order and duplicates; the value lookup returns the first match ("one", not
  // "two").
  EXPECT_EQ(ZQMolPDBPairValue(mol, "REMARK"), "one");
  // Replace rewrites only the first matching pair and leaves the later "REMARK" alone; for a
  // missing key such as CRYST1 it adds the pair.
  ZQMolReplacePDBPair(mol, "REMARK", "first");
  EXPECT_EQ(Pairs(mol), (std::vector<ZQSDDataPair>{{"REMARK", "first"}, {"HET   ", "het"}, {"REMARK", "two"}}));
  ZQMolReplacePDBPair(mol, ZQSDDataPair("CRYST1", "cell"));
  EXPECT_TRUE(ZQMolHasPDBPair(mol, "CRYST1"));

  // SD data and PDB pairs are separate stores: clearing either one leaves the other's "REMARK"
  // untouched.
  ZQAddSDData(mol, "REMARK", "sd");
  EXPECT_EQ(ZQGetSDValue(mol, "REMARK"), "sd");
  ZQMolClearPDBPairs(mol);
  EXPECT_FALSE(ZQMolHasAnyPDBPair(mol));
  EXPECT_EQ(ZQGetSDValue(mol, "REMARK"), "sd");
  ZQMolAppendPDBPair(mol, "REMARK", "again");
  ZQClearSDData(mol);
  EXPECT_EQ(ZQMolPDBPairValue(mol, "REMARK"), "again");

  ZQDefaultMol copy;
  // The source holds one pair here, so two copies leaving two pairs show that copying appends
  // rather than replaces; removing by key then drops both.
  ZQMolCopyPDBPairs(copy, mol);
  ZQMolCopyPDBPairs(copy, mol);
  EXPECT_EQ(Pairs(copy).size(), 2u);
  ZQMolRemovePDBPair(copy, "REMARK");
  EXPECT_FALSE(ZQMolHasPDBPair(copy, "REMARK"));
  EXPECT_STREQ(ZQPDBTagDataName(), "PDBTagData");
}

TEST(PdbPairs, AnisotropicData) {
  ZQDefaultMol mol;
  ZQAtomBase* atom = mol.NewAtom(6);
  int out[6] = {9, 9, 9, 9, 9, 9};
  // A failed get leaves the output array as it was (still 9).
  EXPECT_FALSE(ZQGetAtomAnisou(*atom, out));
  EXPECT_EQ(out[0], 9);
  // Extreme int values are accepted; the second set then replaces them entirely.
  const int values[6] = {-1, 2, 2147483647, -2147483647, 0, 6};
  ASSERT_TRUE(ZQSetAtomAnisou(*atom, values));
  const int second[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(ZQSetAtomAnisou(*atom, second));
  ASSERT_TRUE(ZQGetAtomAnisou(*atom, out));
  EXPECT_EQ(std::vector<int>(out, out + 6), std::vector<int>(second, second + 6));

  ZQAtomBase* other = mol.NewAtom(8);
  // Plain int data already stored under the anisotropic tag makes both set and get fail, each with
  // one type-mismatch warning.
  other->SetData<int>(ZQAnisouTag, 5);
  MessageCapture capture;
  EXPECT_FALSE(ZQSetAtomAnisou(*other, values));
  EXPECT_FALSE(ZQGetAtomAnisou(*other, out));
  EXPECT_EQ(capture.Take(),
            "Warning: data type mismatch found when using generic data\n"
            "Warning: data type mismatch found when using generic data\n");
}

}  // namespace
