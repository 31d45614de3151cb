// The third parent builder (tokens I to R), its element words and the units
// it builds atom by atom: every code of its table and nothing else, each
// unit against a SMILES written for the compound its row names, synonyms as
// one fragment, and the layouts the parser relies on.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/parent_i_to_r_table.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using fragment_test::Dump;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
namespace Tok = ZQIUPAC::Tok;
namespace table = ZQIUPAC::parent_table::i_to_r;

std::unique_ptr<ParseFragment> Build(ZQMolBase& mol, unsigned code) {
  return ZQIUPAC::BuildParentIToR(mol, static_cast<ZQIUPAC::TokenCode>(code));
}

// The codes of the element words and of the units built atom by atom (the
// units built on other builders are not in yet).
const std::set<unsigned> kCodes = {
    // elements
    872, 1560, 1031, 1315, 1291, 1303, 1313, 1314, 1432, 1433, 2008, 2568, 1438, 1442, 1444, 1452, 1453, 1458,
    1465, 1467, 1472, 2564, 1482, 1487, 1489, 1491, 1517, 1519, 1543, 1545, 1549, 1552, 1580, 1593, 1676,
    1716, 1720, 1864, 1897, 1898, 1905, 1908, 1912, 1913, 1921, 1931, 1993, 1994, 1997, 1998, 2000, 2001,
    2003, 2579, 2005, 2006,
    // atom by atom
    446, 1569, 1242, 1818, 1280, 1281, 1282, 1299, 1300, 1301, 1304, 1308, 1309, 1311, 1348, 1350, 1351, 1354,
    1361, 1377, 1388, 1390, 1391, 1397, 1399, 1400, 1406, 1408, 1409, 1410, 1426, 1429, 1430, 1502, 1508,
    1511, 1514, 1546, 1563, 1565, 1570, 1567, 1571, 1578, 1581, 1591, 1584, 1588, 1587, 1589, 1652, 1690,
    1692, 1712, 1713, 1739, 1740, 1743, 1744, 1746, 1747, 1749, 1750, 1752, 1753, 1755, 1756, 1759, 1760,
    1761, 1764, 1765, 1769, 1770, 1814, 1859, 1816, 1817, 1823, 1825, 1827, 1831, 1824, 1826, 1852, 1853,
    1828, 1829, 1830, 1834, 1835, 2101, 1836, 1837, 2352, 1838, 1839, 2460, 1840, 1841, 1842, 1857, 1865,
    1843, 1861, 1846, 1847, 1848, 1851, 1855, 1860, 1863, 1895, 1904, 1923, 1929, 1930, 1934,
};

TEST(ParentIToR, AnswersExactlyItsCodes) {
  ASSERT_EQ(kCodes.size(), 174u);
  unsigned outside = 0;
  for (unsigned code = 0; code < 2634; ++code) {
    std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
    std::unique_ptr<ParseFragment> fragment = Build(*mol, code);
    if (kCodes.count(code)) {
      EXPECT_NE(fragment, nullptr) << code;
      if (code < 1242 || code > 2008) ++outside;
    } else {
      EXPECT_EQ(fragment, nullptr) << code;
      EXPECT_EQ(mol->AtomCount(), 0u) << code;
    }
  }
  EXPECT_EQ(outside, 9u);
  EXPECT_EQ(table::CodeCount(), kCodes.size());
}

TEST(ParentIToR, ElementWords) {
  const std::map<unsigned, unsigned> elements = {
      {872, 41},   {1560, 41}, {1031, 26},  {1315, 26},  {1291, 49},  {1303, 53},  {1313, 77},  {1314, 77},
      {1432, 36},  {1433, 104}, {2008, 104}, {2568, 104}, {1438, 57},  {1442, 103}, {1444, 82},  {1452, 3},
      {1453, 71},  {1458, 12},  {1465, 25},  {1467, 25},  {1472, 109}, {2564, 109}, {1482, 101}, {1487, 80},
      {1489, 80},  {1491, 80},  {1517, 42},  {1519, 42},  {1543, 60},  {1545, 10},  {1549, 93},  {1552, 28},
      {1580, 7},   {1593, 102}, {1676, 76},  {1716, 8},   {1720, 46},  {1864, 15},  {1897, 78},  {1898, 78},
      {1905, 94},  {1908, 84},  {1912, 19},  {1913, 59},  {1921, 61},  {1931, 91},  {1993, 88},  {1994, 86},
      {1997, 75},  {1998, 75},  {2000, 45},  {2001, 45},  {2003, 111}, {2579, 111}, {2005, 37},  {2006, 44}};
  EXPECT_EQ(elements.size(), 56u);
  for (const auto& [code, element] : elements) {
    std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
    std::unique_ptr<ParseFragment> fragment = Build(*mol, code);
    ASSERT_NE(fragment, nullptr) << code;
    ASSERT_EQ(fragment->atoms.size(), 1u) << code;
    EXPECT_EQ(fragment->atoms[0]->GetAtomicNumber(), element) << code;
    EXPECT_EQ(fragment->atoms[0]->GetImplicitHCount(), 0u) << code;
    EXPECT_EQ(fragment->atoms[0]->GetMass(), 0u) << code;
    EXPECT_EQ(mol->AtomCount(), 1u) << code;
  }
}

struct KeyCase {
  unsigned code;
  const char* smiles;
};

// Each unit written from the compound its row names; bond orders do not
// count, hydrogens and charges do.
const KeyCase kKeyCases[] = {
    {446, "O[N](=O)=O"}, {1242, "[PH2](=O)[O-]"}, {1280, "NC=N"}, {1281, "N=C[O-]"}, {1282, "N=CO"},
    {1299, "[O-][I](=O)=O"}, {1300, "O[I](=O)=O"}, {1301, "[I-]"}, {1304, "[O-][I]=O"}, {1308, "[IH2+]"},
    {1311, "O[I]=O"}, {1348, "O=C=[N-]"}, {1350, "O=C=N"}, {1351, "[NH+]#[C-]"}, {1354, "[NH2+]=[N-]"},
    {1361, "[C-]#[N+]O"}, {1377, "CCC"}, {1388, "[Se]=C=[N-]"}, {1390, "[Se]=C=N"}, {1391, "NC(=N)[SeH]"},
    {1397, "[Te]=C=[N-]"}, {1399, "[Te]=C=N"}, {1400, "NC(=N)[TeH]"}, {1406, "S=C=[N-]"}, {1408, "S=C=N"},
    {1409, "NC(=N)S"}, {1410, "NC(=N)O"}, {1426, "C=C=O"}, {1429, "C=O"}, {1430, "C=NO"}, {1502, "C[SH](=O)=O"},
    {1508, "[CH3-]"}, {1511, "OS(=O)(=O)CS(=O)(=O)O"}, {1514, "C"}, {1546, "CC(C)(C)C"},
    {1563, "N[N](=O)=O"}, {1567, "[O-][N](=O)=O"}, {1571, "NN[N](=O)=O"}, {1578, "[O-]N=O"},
    {1581, "O=[N+]=O"}, {1584, "NN=O"}, {1587, "ON=O"}, {1589, "NNN=O"}, {1652, "O"}, {1690, "O=CC(=O)[O-]"},
    {1692, "O=CC(=O)O"}, {1712, "[OH3+]"}, {1739, "CC(=O)O[O-]"}, {1740, "CC(=O)OO"},
    {1743, "[O-][Br](=O)(=O)=O"}, {1744, "O[Br](=O)(=O)=O"}, {1746, "[O-][Cl](=O)(=O)=O"},
    {1747, "O[Cl](=O)(=O)=O"}, {1749, "[O-][F](=O)(=O)=O"}, {1750, "O[F](=O)(=O)=O"}, {1752, "O=CO[O-]"},
    {1753, "O=COO"}, {1755, "[O-][I](=O)(=O)=O"}, {1756, "O[I](=O)(=O)=O"}, {1759, "[O-][Mn](=O)(=O)=O"},
    {1760, "O[Mn](=O)(=O)=O"}, {1761, "OO"}, {1765, "O[O-]"}, {1769, "N#CO[O-]"}, {1770, "N#COO"},
    {1814, "[O-]P(=O)([O-])[O-]"}, {1816, "[P](=O)(=O)O"}, {1817, "[P](=O)O"}, {1823, "P"}, {1824, "[PH2](=O)O"},
    {1826, "[PH4+]"}, {1828, "[PH3]=N"}, {1830, "[PH2][O-]"}, {1834, "[PH2][SeH]"}, {1835, "[PH3]=[Se]"},
    {1836, "[PH2][TeH]"}, {1837, "[PH3]=[Te]"}, {1838, "[PH2]S"}, {1839, "[PH3]=S"}, {1840, "[PH2]O"},
    {1841, "[PH3]=O"}, {1843, "[O-]P([O-])[O-]"}, {1846, "OP(=O)(O)OCC[N+](C)(C)C"}, {1847, "[PH](=O)(O)N"},
    {1848, "[PH](O)N"}, {1851, "[PH](=O)(O)O"}, {1855, "[PH](O)O"}, {1860, "OP(=O)(O)O"}, {1863, "OP(O)O"},
    {1895, "C=CC=CC"}, {1904, "[PbH4]"}, {1923, "CC#C"}, {1929, "C=CC"}, {1930, "CC1CO1"}, {1934, "[1H]"},
};

TEST(ParentIToR, ConstitutionMatchesTheNamedCompound) {
  std::set<int> rows;
  for (const KeyCase& c : kKeyCases) {
    std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
    std::unique_ptr<ParseFragment> fragment = Build(*mol, c.code);
    ASSERT_NE(fragment, nullptr) << c.code;
    const std::string expected = ConstitutionKeyOfSmiles(c.smiles);
    ASSERT_FALSE(expected.empty()) << c.code << ": " << c.smiles;
    EXPECT_EQ(ConstitutionKey(*mol), expected) << c.code << " " << c.smiles;
    rows.insert(table::RowOf(c.code));
  }
  std::size_t compound_rows = 0;
  for (std::size_t r = 0; r < table::RowCount(); ++r)
    compound_rows += table::RowAt(r).base != ZQIUPAC::parent_table::kAtom;
  EXPECT_EQ(rows.size(), compound_rows);
}

TEST(ParentIToR, SynonymsGiveOneFragment) {
  std::map<int, std::string> first;
  for (unsigned code : kCodes) {
    std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
    std::unique_ptr<ParseFragment> fragment = Build(*mol, code);
    ASSERT_NE(fragment, nullptr) << code;
    const std::string dump = Dump(*mol, *fragment);
    const auto [at, inserted] = first.emplace(table::RowOf(code), dump);
    if (!inserted) EXPECT_EQ(dump, at->second) << code;
  }
  for (unsigned code : {Tok::KURCHATOVIUM, Tok::UNNILQUADIUM}) {
    std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
    EXPECT_EQ(Build(*mol, code)->atoms[0]->GetAtomicNumber(), 104u);
  }
}

ZQIUPAC::LocantCode Kind(unsigned kind, unsigned number = 0, unsigned primes = 0) {
  return MakeLocant(kind, number, 0, primes);
}

TEST(ParentIToR, Layouts) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  {
    auto f = Build(*mol, Tok::PHOSPHATE);
    ASSERT_EQ(f->atoms.size(), 3u);
    for (const ZQAtomBase* o : f->atoms) EXPECT_EQ(o->GetFormalCharge(), -1);
  }
  {
    auto f = Build(*mol, Tok::NEOPENT);
    ASSERT_EQ(f->atoms.size(), 4u);
    for (const ZQAtomBase* c : f->atoms) EXPECT_EQ(c->GetImplicitHCount(), 3u);
    EXPECT_TRUE(f->locants.empty());
  }
  {
    auto f = Build(*mol, Tok::ISOPROP);
    ASSERT_EQ(f->atoms.size(), 1u);
    EXPECT_EQ(f->atoms[0]->GetImplicitHCount(), 2u);
  }
  EXPECT_EQ(Build(*mol, Tok::PROTIUM)->atoms[0]->GetMass(), 1u);
  EXPECT_EQ(Build(*mol, Tok::PROTIUM)->atoms[0]->GetImplicitHCount(), 0u);
  EXPECT_EQ(Build(*mol, Tok::OL)->atoms[0]->GetImplicitHCount(), 2u);
  {
    auto f = Build(*mol, Tok::PHOSPHONIC);
    const ZQAtomBase* first = f->FindAtom(Kind(ZQIUPAC::kLocantKindO));
    const ZQAtomBase* second = f->FindAtom(Kind(ZQIUPAC::kLocantKindO, 0, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindO, 1)), first);
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindO, 2)), second);
    EXPECT_EQ(f->linkAtom, first);
    EXPECT_EQ(f->linkAtom2, second);
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindP))->GetAtomicNumber(), 15u);
  }
  {
    auto f = Build(*mol, Tok::PHOSPHOCHOLINE);
    ASSERT_EQ(f->atoms.size(), 3u);
    EXPECT_EQ(f->FindAtom(PlainLocant(1))->GetAtomicNumber(), 8u);
    EXPECT_EQ(f->FindAtom(PlainLocant(2)), nullptr);
    EXPECT_EQ(f->FindAtom(PlainLocant(3)), nullptr);
  }
  {
    auto permanganate = Build(*mol, Tok::PERMANGANATE);
    ASSERT_NE(permanganate->linkAtom, nullptr);
    EXPECT_EQ(permanganate->linkAtom->GetFormalCharge(), -1);
    EXPECT_EQ(Build(*mol, Tok::PERCHLORATE)->linkAtom, nullptr);
    auto oxaldehydic = Build(*mol, Tok::OXALDEHYDIC);
    ASSERT_NE(oxaldehydic->linkAtom, nullptr);
    EXPECT_EQ(oxaldehydic->linkAtom->GetAtomicNumber(), 6u);
    EXPECT_EQ(Build(*mol, Tok::OXALDEHYDATE)->linkAtom, nullptr);
  }
  {
    auto f = Build(*mol, Tok::IMINOFORMATE);
    ASSERT_NE(f->nitrogenAtom, nullptr);
    EXPECT_EQ(f->nitrogenAtom->GetIntType(), static_cast<int>(Kind(ZQIUPAC::kLocantKindN)));
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindN, 1)), f->nitrogenAtom);
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindO))->GetFormalCharge(), -1);
  }
  {
    // The isoureas: C first, then the chalcogen 2, N1 and N3.
    std::unique_ptr<ZQMolBase> m(ROVeza::ZQNewMol());
    auto f = Build(*m, Tok::ISOTHIOUREA);
    EXPECT_EQ(Dump(*m, *f), "N1H2[N] S2H1{S} N3H1 | C; 2-C 1-C 3=C");
  }
  {
    auto f = Build(*mol, Tok::PIPERYLENE);
    for (unsigned i = 1; i <= 5; ++i) EXPECT_EQ(f->atoms[i - 1]->GetIntType(), static_cast<int>(PlainLocant(i)));
  }
}

}  // namespace
