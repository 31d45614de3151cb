#include "chem/notation/smiles_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Perception as the naming does it: Default model, marks replaced, rings up
// to 6 atoms, no repeat.
void PerceiveForNaming(ZQMolBase& mol) {
  ZQPerceiveRingMembership(mol);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 6, false);
}

bool Read(ZQMolBase& mol, const std::string& smiles) {
  const bool ok = ZQReadSmilesString(mol, smiles);
  PerceiveForNaming(mol);
  return ok;
}

std::string Write(const std::string& smiles, unsigned options) {
  ZQDefaultMol mol;
  EXPECT_TRUE(Read(mol, smiles)) << smiles;
  std::string text;
  ZQWriteSmilesString(text, mol, options);
  return text;
}

std::vector<ZQAtomBase*> Nbrs(const ZQAtomBase* a) {
  std::vector<ZQAtomBase*> list;
  for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n) list.push_back(n.Target());
  return list;
}

// A copy of the molecule with its atoms and bonds in a random order (and
// bond ends swapped at random); stereo is carried over through explicit
// neighbour and reference lists, never as raw stored values.
void Scramble(const ZQMolBase& src, ZQMolBase& dst, std::mt19937& rng) {
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(src.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  std::vector<ZQBondBase*> bonds;
  for (BondIter b(src.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(b.Target());
  std::shuffle(atoms.begin(), atoms.end(), rng);
  std::shuffle(bonds.begin(), bonds.end(), rng);
  std::vector<ZQAtomBase*> map(src.AtomIdxLimit(), nullptr);
  for (ZQAtomBase* a : atoms) {
    ZQAtomBase* n = dst.NewAtom(*a);
    n->SetStereo({}, ZQTagAtomStereo, 0);
    map[a->GetIdx()] = n;
  }
  for (ZQBondBase* b : bonds) {
    ZQAtomBase* x = map[b->GetBeginIdx()];
    ZQAtomBase* y = map[b->GetEndIdx()];
    if (rng() & 1) std::swap(x, y);
    ZQBondBase* n = dst.NewBond(x, y, b->GetOrder());
    n->SetIntType(b->GetIntType());
  }
  dst.MarkReaction(src.IsReaction());
  dst.SetTitle(src.GetTitle());
  for (ZQAtomBase* a : atoms) {
    if (!a->HasStereoSpecified(ZQTagAtomStereo)) continue;
    std::vector<ZQAtomBase*> list = Nbrs(a);
    const unsigned v = a->GetStereo(list, ZQTagAtomStereo);
    std::vector<ZQAtomBase*> mapped;
    for (ZQAtomBase* x : list) mapped.push_back(map[x->GetIdx()]);
    if (v != 0) map[a->GetIdx()]->SetStereo(mapped, ZQTagAtomStereo, v);
  }
  for (ZQBondBase* b : bonds) {
    if (!b->HasStereoSpecified(ZQTagBondStereo)) continue;
    ZQAtomBase* begin = b->GetBeginAtom();
    ZQAtomBase* end = b->GetEndAtom();
    ZQAtomBase* r1 = nullptr;
    ZQAtomBase* r2 = nullptr;
    for (ZQAtomBase* x : Nbrs(begin))
      if (x != end) r1 = x;
    for (ZQAtomBase* x : Nbrs(end))
      if (x != begin) r2 = x;
    if (r1 == nullptr || r2 == nullptr) continue;
    const unsigned v = b->GetStereo({r1, r2}, ZQTagBondStereo);
    ZQBondBase* n = dst.FindBond(map[begin->GetIdx()], map[end->GetIdx()]);
    if (v != 0 && n != nullptr) n->SetStereo({map[r1->GetIdx()], map[r2->GetIdx()]}, ZQTagBondStereo, v);
  }
}

TEST(SmilesWriter, CanonicalTextsFromAnyInputOrder) {
  struct Case {
    std::vector<const char*> inputs;
    unsigned options;
    const char* expected;
  };
  const Case cases[] = {
      {{"CC(=O)O", "OC(C)=O", "C(O)(C)=O", "O=C(O)C"}, 0x40, "CC(=O)O"},
      {{"OCC", "CCO", "C(O)C"}, 0x40, "CCO"},
      {{"c1ccccc1", "C1=CC=CC=C1"}, 0x40, "c1ccccc1"},
      {{"c1cc[nH]c1", "[nH]1cccc1"}, 0x40, "c1cc[nH]c1"},
      {{"c1ccncc1", "n1ccccc1"}, 0x40, "c1ccncc1"},
      {{"C[N+](=O)[O-]", "[O-][N+](C)=O"}, 0x40, "C[N+](=O)[O-]"},
      {{"CN(=O)=O", "O=N(=O)C"}, 0x40, "CN(=O)=O"},
      {{"[Na+].[Cl-]", "[Cl-].[Na+]"}, 0x40, "[Na+].[Cl-]"},
      {{"[H][H]", "[HH]"}, 0x40, "[HH]"},
      {{"[2H]C", "C[2H]"}, 0x41, "[2H]C"},
      {{"[2H]C"}, 0x40, "C"},
  };
  for (const Case& c : cases)
    for (const char* in : c.inputs) EXPECT_EQ(Write(in, c.options), c.expected) << in;
}

// Dictionary keys quoted for the naming tables read, perceived as the naming
// does and written with the stereo key options come back unchanged.
TEST(SmilesWriter, DictionaryKeysRoundTrip) {
  const char* keys[] = {
      "Br", "Cl", "F", "I", "I[IH]I", "O", "[Ag+]", "[Al+3]", "[Be+2]", "[Bi+3]", "[Ca+2]", "[Co+2]",
      "[Co+3]", "[Cr+2]", "[Cr+3]", "[Cr+6]", "[Cs+]", "[Cu+2]", "[Cu+]", "[Fe+2]", "[Fe+3]", "[Ga+3]",
      "[Hg+2]", "[Hg+]", "[K+]", "[Li+]", "[Mg+2]", "[Mn+2]", "[Mn+3]", "[Mn+4]", "[Na+]", "[Ni+2]",
      "[Ni+3]", "[Pb+2]", "[Pb+4]", "[Sn+2]", "[Sn+4]", "[Sr+2]", "[Zn+2]", "C(=N)N", "CC(=O)O", "N",
      "[NH4+]", "Cc1ccccc1", "CC(=O)C", "C#C", "*O", "*=O", "*S", "*C(C)C", "*Cc1ccccc1", "*N1CCCCC1",
      "C(=C/C(=O)O)\\C(=O)O",
  };
  for (const char* key : keys) EXPECT_EQ(Write(key, 0x59), key);
}

TEST(SmilesWriter, ExplicitHydrogenAtomsAndKekuleForm) {
  EXPECT_EQ(Write("[H][H]", 0x42), "[H][H]");
  EXPECT_EQ(Write("c1ccccc1", 0xc0), "C1=CC=CC=C1");
  EXPECT_EQ(Write("OCC", 0), "OCC");
}

TEST(SmilesWriter, ReactionsAndAttachments) {
  EXPECT_EQ(Write("O.CC>>", 0x40), "CC.O>>");
  EXPECT_EQ(Write("CC>O>C", 0x40), "CC>O>C");
  EXPECT_EQ(Write("[*:3]C", 0x200 | 0x40), "C&3");
  EXPECT_EQ(Write("C[*:3]", 0x64), "[R3]C");
}

TEST(SmilesWriter, AtomStereo) {
  // A centre with one hydrogen: the mark does not depend on the input order
  // and survives a round trip.
  const std::string a = Write("C[C@H](N)O", 0x59);
  const std::string b = Write("N[C@@H](C)O", 0x59);
  const std::string c = Write("O[C@@H](N)C", 0x59);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_NE(a, Write("C[C@@H](N)O", 0x59));
  EXPECT_EQ(Write(a, 0x59), a);
  EXPECT_NE(a.find("[C@"), std::string::npos) << a;
  // Two written hydrogens never show a mark.
  ZQDefaultMol mol;
  Read(mol, "C");
  std::string label;
  ZQSmilesWriteAtomLabel(label, *mol.FirstAtomWhere(ZQSystem::ZQHasIdx<ZQAtomBase>(0)), 2, 3, 0x59);
  EXPECT_EQ(label, "C");
  label.clear();
  ZQSmilesWriteAtomLabel(label, *mol.FirstAtomWhere(ZQSystem::ZQHasIdx<ZQAtomBase>(0)), 1, 2, 0x59);
  EXPECT_EQ(label, "[C@@H]");
}

TEST(SmilesWriter, BondStereoKeysRoundTrip) {
  EXPECT_EQ(Write("C(=C/C(=O)O)\\C(=O)O", 0x59), "C(=C/C(=O)O)\\C(=O)O");
  EXPECT_EQ(Write("C(=CC(=O)O)C(=O)O", 0x41), "C(=CC(=O)O)C(=O)O");
  EXPECT_EQ(Write("OC(=O)/C=C/C(=O)O", 0x59), "C(=C/C(=O)O)\\C(=O)O");
  const std::string cis = Write("OC(=O)/C=C\\C(=O)O", 0x59);
  EXPECT_NE(cis, "C(=C/C(=O)O)\\C(=O)O");
  EXPECT_EQ(Write(cis, 0x59), cis);
}

TEST(SmilesWriter, CumulatedChainStereoRoundTrip) {
  // Every writing of one isomer of an odd cumulene gets one text, which
  // reads back to itself; the two isomers get different texts.
  const std::vector<std::vector<const char*>> isomers = {
      {"Br/C=C=C=C/Cl", "Cl/C=C=C=C/Br", "Br\\C=C=C=C\\Cl", "C(\\Br)=C=C=C/Cl"},
      {"Br/C=C=C=C\\Cl", "Cl\\C=C=C=C/Br", "C(/Br)=C=C=C/Cl"},
      {"C/C=C=C=C=C=C/C", "C(\\C)=C=C=C=C=C/C", "C\\C=C=C=C=C=C\\C"},
      {"C/C=C=C=C=C=C\\C", "C(/C)=C=C=C=C=C/C"},
  };
  std::vector<std::string> texts;
  for (const auto& writings : isomers) {
    const std::string text = Write(writings[0], 0x59);
    EXPECT_NE(text.find_first_of("/\\"), std::string::npos) << text;
    for (const char* w : writings) EXPECT_EQ(Write(w, 0x59), text) << w;
    EXPECT_EQ(Write(text, 0x59), text);
    texts.push_back(text);
  }
  EXPECT_NE(texts[0], texts[1]);
  EXPECT_NE(texts[2], texts[3]);
}

TEST(SmilesWriter, RingClosureNumbers) {
  // Ten rings open at once in one component: the tenth number is the lowest
  // free one or, with all nine taken, "%10".
  const std::string hubs =
      Write("[Fe]123456789%10(CC[Fe](C1)(C2)(C3)(C4)(C5)(C6)(C7)(C8)(C9)C%10)", 0x40);
  EXPECT_NE(hubs.find("%10"), std::string::npos) << hubs;
  EXPECT_EQ(Write(hubs, 0x40), hubs);
  // The first nine numbers of a component are handed out in sequence.
  EXPECT_EQ(Write("C1CC1C1CC1", 0x40), "C1CC1C2CC2");
  std::string rings;
  for (int i = 0; i < 10; ++i) rings += "C1CC1";
  const std::string chained = Write(rings, 0);
  EXPECT_EQ(chained.substr(chained.size() - 5), "C1CC1") << chained;
}

TEST(SmilesWriter, RGroupLabelsAndOptions) {
  EXPECT_EQ(Write("[R3]C", 0x204 | 0x40), "C&3");
  EXPECT_EQ(Write("C[13CH3]", 0x41), "C[13CH3]");
  EXPECT_EQ(Write("C[CH3:5]", 0x60), "C[CH3:5]");
  EXPECT_EQ(Write("CO", 0x440), "[CH3][OH]");
  EXPECT_EQ(Write("[Fe]", 0x40), "[Fe]");
  EXPECT_EQ(Write("[CH2]", 0x40), "[CH2]");
}

TEST(SmilesWriter, EmptyAndSameMolecule) {
  ZQDefaultMol empty;
  std::string text = "x";
  ZQWriteSmilesString(text, empty, 0x40);
  EXPECT_EQ(text, "");
  ZQDefaultMol a, b;
  Read(a, "OCC");
  Read(b, "CCO");
  EXPECT_TRUE(ZQSameMoleculeBySmiles(a, b));
  EXPECT_FALSE(ZQSameMoleculeBySmiles(a, empty));
}

TEST(SmilesWriter, MappedOrderOutput) {
  ZQDefaultMol mol;
  Read(mol, "CC(O)N");
  std::vector<ZQSmilesOrderPair> order(mol.AtomIdxLimit());
  std::string text;
  ZQWriteMappedSmiles(text, mol, order.data());
  EXPECT_EQ(text, "CC(O)N");
  ASSERT_NE(order[0].second, nullptr);
  EXPECT_EQ(order[0].first, nullptr);
  EXPECT_EQ(order[1].first, order[0].second);
  EXPECT_EQ(order[2].first, order[1].second);
  EXPECT_EQ(order[3].first, order[1].second);
}

TEST(SmilesWriter, DeepBranchesInInputOrder) {
  // 100,000 nested branches written in input order: no recursion depth.
  std::string smiles;
  const int depth = 100000;
  for (int i = 0; i < depth; ++i) smiles += "C(";
  smiles += "C";
  for (int i = 0; i < depth; ++i) smiles += ")F";
  ZQDefaultMol mol;
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ASSERT_TRUE(ZQReadSmilesString(mol, smiles));
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  ZQPerceiveRingMembership(mol);
  std::string text;
  ZQWriteSmilesString(text, mol, 0x24);
  EXPECT_TRUE(text == smiles) << text.substr(0, 200);
}

// More than 99 ring closures open at once, or an attachment number above 99:
// a warning and an empty text, which no caller takes for a key.
TEST(SmilesWriter, UnwritableTextsAreEmpty) {
  ZQDefaultMol hubs;
  ZQAtomBase* z = hubs.NewAtom(26);
  ZQAtomBase* w = hubs.NewAtom(26);
  for (int i = 0; i < 101; ++i) {
    ZQAtomBase* y = hubs.NewAtom(6);
    hubs.NewBond(z, y, 1);
    hubs.NewBond(w, y, 1);
  }
  ZQPerceiveRingMembership(hubs);
  MessageCapture capture;
  std::string text = "x";
  EXPECT_FALSE(ZQWriteSmilesString(text, hubs, 0x24));
  EXPECT_EQ(text, "");
  EXPECT_NE(capture.Take().find("Warning: too many open ring closures"), std::string::npos);
  EXPECT_FALSE(ZQSameMoleculeBySmiles(hubs, hubs));

  ZQDefaultMol labelled;
  Read(labelled, "[*:100]C");
  EXPECT_FALSE(ZQWriteSmilesString(text, labelled, 0x240));
  EXPECT_EQ(text, "");
  EXPECT_NE(capture.Take().find("attachment number 100"), std::string::npos);
  ZQDefaultMol two;
  Read(two, "[*:99]C");
  EXPECT_TRUE(ZQWriteSmilesString(text, two, 0x200));
  EXPECT_EQ(text, "C&%99");
}

// A long symmetric chain whose stereo the ranks cannot express: the stereo
// search runs over thousands of atoms without deep recursion.
TEST(SmilesWriter, LongAmbiguousStereoChain) {
  std::string smiles = "C/C=C/";
  for (int i = 0; i < 2000; ++i) smiles += "C";
  smiles += "/C=C/C";
  const std::string a = Write(smiles, 0x59);
  EXPECT_EQ(std::count(a.begin(), a.end(), '/') + std::count(a.begin(), a.end(), '\\'), 4);
  EXPECT_EQ(Write(a, 0x59), a);
}

TEST(SmilesWriter, DeepChainCanonical) {
  std::string smiles;
  for (int i = 0; i < 3000; ++i) smiles += "C(F)";
  smiles += "C";
  const std::string a = Write(smiles, 0x40);
  EXPECT_EQ(Write(a, 0x40), a);
}

// Long symmetric shapes, where ranking refines a long class one bond at a
// time and keeps ring profiles of thousands of layers: the texts do not
// depend on the atom order.
TEST(SmilesWriter, LargeSymmetricShapesAreOrderIndependent) {
  std::string chain(1500, 'C'), rings, squares, cycle = "C1" + std::string(400, 'C') + "1";
  for (int i = 0; i < 150; ++i) rings += "C1CC1";
  for (int i = 0; i < 80; ++i) squares += "C1CCC1C";
  std::mt19937 rng(2024);
  for (const std::string& smiles : {chain, rings, squares, cycle}) {
    ZQDefaultMol mol;
    ASSERT_TRUE(Read(mol, smiles));
    std::string first;
    ZQWriteSmilesString(first, mol, 0x59);
    for (int k = 0; k < 2; ++k) {
      ZQDefaultMol copy;
      Scramble(mol, copy, rng);
      PerceiveForNaming(copy);
      std::string again;
      ZQWriteSmilesString(again, copy, 0x59);
      EXPECT_EQ(again, first) << smiles.substr(0, 20);
    }
  }
  EXPECT_EQ(Write(chain, 0x59), chain);
}

// Symmetric stereo that the ranks alone cannot express: the texts still do
// not depend on the atom order, and distinct stereoisomers stay distinct.
TEST(SmilesWriter, AmbiguousStereoIsOrderIndependent) {
  const char* molecules[] = {
      "C/C=C/C=C/C",          "C/C=C/C=C\\C",           "C/C=C\\C=C\\C",
      "C[C@H](O)[C@@H](C)O",  "C[C@H](O)[C@H](C)O",     "C[C@@H](O)[C@H](C)O",
      "O[C@H]1CC[C@@H](O)CC1", "O[C@H]1CC[C@H](O)CC1",  "C[C@H]1C[C@@H](C)C[C@H](C)C1",
      "F/C=C/C(/C=C/F)=C/F",  "OC[C@H](O)[C@@H](O)[C@H](O)CO",
  };
  std::mt19937 rng(7);
  std::vector<std::string> texts;
  for (const char* smiles : molecules) {
    ZQDefaultMol mol;
    ASSERT_TRUE(Read(mol, smiles)) << smiles;
    std::string first;
    ZQWriteSmilesString(first, mol, 0x59);
    for (int k = 0; k < 20; ++k) {
      ZQDefaultMol copy;
      Scramble(mol, copy, rng);
      PerceiveForNaming(copy);
      std::string again;
      ZQWriteSmilesString(again, copy, 0x59);
      EXPECT_EQ(again, first) << smiles;
    }
    EXPECT_EQ(Write(first, 0x59), first) << smiles;
    texts.push_back(first);
  }
  // E,E / E,Z / Z,E hexadiene: the last two are one molecule.
  EXPECT_NE(texts[0], texts[1]);
  EXPECT_EQ(texts[1], texts[2]);
  // meso butanediol written from either end, and a chiral one.
  EXPECT_NE(texts[3], texts[4]);
  EXPECT_EQ(texts[3], texts[5]);
  EXPECT_NE(texts[6], texts[7]);
}

// Every shared molecule: canonical isomeric text independent of atom and
// bond order, and stable under writing and reading again.
TEST(SmilesWriter, WholeDataSetInvarianceAndIdempotence) {
  const char* files[] = {"misc-sdf.smi", "nci5k.smi", "rdkit-ligands.smi", "rdkit-misc.smi", "wehi10k.smi"};
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  std::mt19937 rng(12345);
  unsigned molecules = 0, reordered = 0, withStereo = 0;
  std::vector<std::string> mismatches, unstable;
  for (const char* name : files) {
    std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/" + name);
    ASSERT_TRUE(in) << name;
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t cut = line.find_first_of(" \t\r");
      if (cut != std::string::npos) line.resize(cut);
      if (line.empty()) continue;
      ZQDefaultMol mol;
      if (!Read(mol, line)) continue;
      ++molecules;
      std::string first;
      ZQWriteSmilesString(first, mol, 0x59);
      if (first.find_first_of("@/\\") != std::string::npos) ++withStereo;
      std::string inputOrder;
      ZQWriteSmilesString(inputOrder, mol, 0x18);
      for (int k = 0; k < 3; ++k) {
        ZQDefaultMol copy;
        Scramble(mol, copy, rng);
        PerceiveForNaming(copy);
        if (k == 0) {
          std::string scrambledOrder;
          ZQWriteSmilesString(scrambledOrder, copy, 0x18);
          if (scrambledOrder != inputOrder) ++reordered;
        }
        std::string again;
        ZQWriteSmilesString(again, copy, 0x59);
        if (again != first) {
          mismatches.push_back(line + " : " + first + " vs " + again);
          break;
        }
      }
      ZQDefaultMol reread;
      Read(reread, first);
      std::string second;
      ZQWriteSmilesString(second, reread, 0x59);
      if (second != first) unstable.push_back(line + " : " + first + " -> " + second);
    }
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  EXPECT_GT(molecules, 18000u);
  // The copies really are in other orders, and stereo is exercised.
  EXPECT_GT(reordered, molecules * 9 / 10);
  EXPECT_GT(withStereo, 1000u);
  std::string report;
  for (const std::string& m : mismatches) report += "order: " + m + "\n";
  for (const std::string& m : unstable) report += "reread: " + m + "\n";
  std::ifstream pinned(std::string(VK_SOURCE_DIR) + "/tests/chem/notation/data/canonical_known_cases.txt");
  const std::string expected((std::istreambuf_iterator<char>(pinned)), std::istreambuf_iterator<char>());
  if (std::getenv("VK_WRITE_CANONICAL_CASES") != nullptr) {
    std::ofstream out(std::string(VK_SOURCE_DIR) + "/tests/chem/notation/data/canonical_known_cases.txt");
    out << report;
  }
  EXPECT_EQ(report, expected);
}

}  // namespace
