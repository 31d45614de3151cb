// The third parent builder (tokens I to R), its element words, the units it
// builds atom by atom and those it builds on other builders: every code of
// its table and nothing else, each unit against a SMILES written for the
// compound its row names, synonyms as one fragment, the layouts the parser
// relies on, and the prefix words taken from its parents.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_factory.h"
#include "chem/model/property_tags.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/parent_case_tables.h"
#include "iupac/parse/builders/substituent_prefixes.h"
#include "system/iterator.h"
#include "name_test_support.h"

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
// The row table that groups this builder's codes; CodeCount and RowOf are read from it below, and
// it is handed with the key cases to the shared row check.
const ZQIUPAC::ParentCaseTable& table = ZQIUPAC::parent_table::IToR();

// Casts a plain unsigned code to a TokenCode so the literal code lists can be fed straight to the
// builder. The atoms go into the caller's molecule, so a molecule reused across calls collects the
// atoms of every build.
std::unique_ptr<ParseFragment> Build(ZQMolBase& mol, unsigned code) {
  return ZQIUPAC::BuildParentIToR(mol, static_cast<ZQIUPAC::TokenCode>(code));
}

// The 265 codes of the builder's three tables.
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
    // on a base
    806, 1962, 1131, 1892, 1316, 1318, 1319, 1371, 1337, 1338, 1353, 1355, 1356, 1357, 1360, 1363, 1368, 1382,
    1414, 1417, 1425, 1437, 1448, 1441, 1443, 1445, 1450, 1473, 1475, 1476, 1477, 1478, 1479, 1480, 1481, 1484,
    1493, 1494, 1503, 1504, 1509, 1524, 1526, 1529, 1531, 1537, 1538, 1539, 1541, 1559, 1608, 1609, 1610, 1670,
    1671, 1691, 1697, 1709, 1723, 1725, 1741, 1742, 1777, 1803, 1810, 1869, 1870, 1871, 1880, 1887, 1890, 1893,
    1894, 1900, 1914, 1915, 1916, 1926, 1927, 1936, 1937, 1938, 1939, 1963, 1965, 1968, 1976, 1981, 1987, 1996,
    1999,
};

// kCodes is a std::set, so a code typed twice in the literal collapses without notice; pinning the
// size at 265 first makes such a slip fail here, before the exact-answer check and the table count
// rely on the set.
TEST(ParentIToR, AnswersExactlyItsCodes) {
  ASSERT_EQ(kCodes.size(), 265u);
  EXPECT_EQ(name_test::ExpectAnswersExactly(ZQIUPAC::BuildParentIToR, kCodes, 1242, 2008), 11u);
  // The table must hold as many codes as the builder answers, so a code added to the table but not
  // to kCodes, or the reverse, shows up as a count mismatch.
  EXPECT_EQ(table.CodeCount(), kCodes.size());
}

// Every element word must build one bare atom: the expected atomic number, no implicit hydrogens,
// and mass left at 0, unlike protium, whose mass is 1 in Layouts.
TEST(ParentIToR, ElementWords) {
  // Several codes map to the same atomic number, for example three codes to 104; each of them
  // still gets its own molecule and its own check.
  const std::map<unsigned, unsigned> elements = {
      {872, 41},   {1560, 41}, {1031, 26},  {1315, 26},  {1291, 49},  {1303, 53},  {1313, 77},  {1314, 77},
      {1432, 36},  {1433, 104}, {2008, 104}, {2568, 104}, {1438, 57},  {1442, 103}, {1444, 82},  {1452, 3},
      {1453, 71},  {1458, 12},  {1465, 25},  {1467, 25},  {1472, 109}, {2564, 109}, {1482, 101}, {1487, 80},
      {1489, 80},  {1491, 80},  {1517, 42},  {1519, 42},  {1543, 60},  {1545, 10},  {1549, 93},  {1552, 28},
      {1580, 7},   {1593, 102}, {1676, 76},  {1716, 8},   {1720, 46},  {1864, 15},  {1897, 78},  {1898, 78},
      {1905, 94},  {1908, 84},  {1912, 19},  {1913, 59},  {1921, 61},  {1931, 91},  {1993, 88},  {1994, 86},
      {1997, 75},  {1998, 75},  {2000, 45},  {2001, 45},  {2003, 111}, {2579, 111}, {2005, 37},  {2006, 44}};
  // 56 is the length of the elements block of kCodes, so the map covers every element code;
  // std::map would also drop a duplicated key and fail this count.
  EXPECT_EQ(elements.size(), 56u);
  for (const auto& [code, element] : elements) {
    // A new molecule for each code lets the final AtomCount of 1 show that the builder added only
    // the one atom.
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

using KeyCase = name_test::CodeSmiles;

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
    // on a base, in the hydride form the row names
    {806, "Oc1ccccc1O"},
    {1131, "O=Cc1ccc2OCOc2c1"},
    {1316, "O=C1Nc2ccccc2C1=O"},
    {1318, "CC(C)CCO"},
    {1319, "CCC(C)C"},
    {1337, "CC1(C)C2CCC1(C)C(O)C2"},
    {1338, "CC(C)C"},
    {1353, "O=C1NC(=O)NC(=O)N1"},
    {1355, "Cc1cc(C)c(C)c(C)c1"},
    {1356, "Nc1c(C)cc(C)c(C)c1C"},
    {1357, "CC=Cc1ccc(O)c(OC)c1"},
    {1360, "O=C1C(c2ccccc2)=COc2ccccc12"},
    {1363, "CCCC(C)C"},
    {1368, "NNC(=O)c1ccncc1"},
    {1382, "CC=Cc1ccc2OCOc2c1"},
    {1414, "O=Cc1ccc(OC)c(O)c1"},
    // isoviolanthrene-9,18-dione, every atom bracketed with its hydrogens
    {1417, "[CH]1[CH][CH][CH][C]2[C]3[CH][CH][C]4[C]5[CH][CH][C]6[C](=O)[C]7[CH][CH][CH][CH][C]7[C]([C]6[C]58)"
           "[CH][CH][C]8[C]9[CH][CH][C]([C]3[C]49)[C](=O)[C]12"},
    {1425, "O=C1C=CC(=O)c2c(O)cccc12"},
    {1437, "CC(=O)CCC(=O)O"},
    {1441, "CCCCCCCCCCCC"},
    {1443, "O=C1C(O)=CC(=O)c2ccccc12"},
    {1445, "Cc1ccnc2ccccc12"},
    {1450, "CCCCCCCCCCCCCCCCCCCCCCCC"},
    {1473, "Nc1nc(N)nc(N)n1"},
    {1475, "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC"},
    {1476, "Cc1c(C)c(C)c(C)c(C)c1C"},
    {1477, "OC(=O)c1c(C(O)=O)c(C(O)=O)c(C(O)=O)c(C(O)=O)c1C(O)=O"},
    {1478, "OC(=O)c1ccc(C(O)=O)c(C(O)=O)c1C(O)=O"},
    {1479, "Cc1cc(O)c2ccccc2c1O"},
    {1480, "CC1=CC(=O)c2ccccc2C1=O"},
    {1484, "CC1CCC(C(C)C)C(O)C1"},
    {1493, "Cc1cc(C)c(N)c(C)c1"},
    {1503, "CS(=O)(=O)[O-]"},
    {1504, "CS(=O)(=O)O"},
    {1509, "C1N2CN3CN1CN(C2)C3"},
    {1524, "CCCCCCCCCCCCCCCCCCCCCCCCCCCC"},
    {1526, "C1COCCN1"},
    {1529, "C=CCc1cc(OC)c2OCOc2c1"},
    {1531, "CCCCCCCCCCCCCC"},
    {1537, "Nc1ccc(S(=O)(=O)[O-])c2ccccc12"},
    {1538, "Nc1ccc(S(=O)(=O)O)c2ccccc12"},
    {1539, "Nc1ccc([SH](=O)=O)c2ccccc12"},
    {1541, "Oc1cc(O)c2ccccc2c1"},
    {1559, "O=C1c2ccccc2C(=O)C1(O)O"},
    {1608, "O=[N](=O)c1ccc([SH](=O)=O)cc1"},
    {1609, "O=[N](=O)c1ccc(S(=O)(=O)[O-])cc1"},
    {1610, "O=[N](=O)c1ccc(S(=O)(=O)O)cc1"},
    {1670, "COc1cccc(C)c1OC"},
    {1691, "O=CC=O"},
    {1697, "NC(=O)C(N)=O"},
    {1709, "Oc1cccc2cccnc12"},
    {1723, "CCCCCCCCCCCCCCCC"},
    {1725, "O=C(O)c1ccc(O)cc1"},
    {1741, "O=C(O[O-])c1ccccc1"},
    {1742, "O=C(OO)c1ccccc1"},
    {1777, "CC(=O)c1ccccc1"},
    {1803, "CCc1ccccc1"},
    {1810, "Oc1cc(O)cc(O)c1"},
    {1869, "O=C1OCc2ccccc12"},
    {1870, "O=C1OCc2ccccc12"},
    {1871, "CC1=C(O)C(=O)c2ccccc2C1=O"},
    {1880, "Oc1c([N](=O)=O)cc([N](=O)=O)cc1[N](=O)=O"},
    {1887, "C1CNCCN1"},
    {1890, "C1CCNCC1"},
    {1893, "Cc1ccc2OCOc2c1"},
    {1900, "CC1=CC(=O)c2c(O)cccc2C1=O"},
    {1914, "Cc1cc(N)c(C)c(C)c1C"},
    {1915, "Cc1ccc(C)c(C)c1C"},
    {1916, "OC(=O)c1cc(C(O)=O)c(C(O)=O)c(C(O)=O)c1"},
    {1926, "CCC#N"},
    {1927, "CCC#[NH+]"},
    {1936, "Cc1ccc(O)c(O)c1"},
    {1937, "Cc1ccc(C)c(C)c1"},
    {1938, "Cc1cc(C)c(N)cc1C"},
    {1963, "Oc1cccc(O)c1O"},
    {1965, "OC(=O)c1cc(C(O)=O)c(C(O)=O)cc1C(O)=O"},
    {1968, "C1CCNC1"},
    {1976, "Cc1ccc2ccccc2n1"},
    {1981, "O=C1Nc2ccccc2C(=O)C1=O"},
    {1987, "O=C1C=CC(=O)C=C1"},
    {1996, "Oc1cccc(O)c1"},
    {1999, "O=C1CSC(=S)N1"},
};

// Rows 1869 and 1870 carry the same SMILES, so both codes are held to one constitution; the
// element codes have no entry here and are checked in ElementWords instead.
TEST(ParentIToR, ConstitutionMatchesTheNamedCompound) {
  name_test::ExpectRowsMatchTheirCompounds(ZQIUPAC::BuildParentIToR, table, kKeyCases);
}

// Builds every code and groups the dumps by table row: the first code seen in a row sets the
// reference, and every later code of that row must dump identically. kCodes is a std::set, so
// codes arrive in ascending order and the lowest code of a row is its reference; if 1869 and 1870
// shared a row, 1870 would be compared against 1869's dump.
TEST(ParentIToR, SynonymsGiveOneFragment) {
  std::map<int, std::string> first;
  for (unsigned code : kCodes) {
    std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
    std::unique_ptr<ParseFragment> fragment = Build(*mol, code);
    ASSERT_NE(fragment, nullptr) << code;
    // Each code gets its own molecule, so a dump holds only its own fragment's atoms and dumps of
    // different codes can be compared.
    const std::string dump = Dump(*mol, *fragment);
    const auto [at, inserted] = first.emplace(table.RowOf(code), dump);
    if (!inserted) {
      EXPECT_EQ(dump, at->second) << code;
    }
  }
  // Two named tokens are checked directly for atomic number 104, whatever numeric codes they carry
  // in the lists above.
  for (unsigned code : {Tok::KURCHATOVIUM, Tok::UNNILQUADIUM}) {
    std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
    EXPECT_EQ(Build(*mol, code)->atoms[0]->GetAtomicNumber(), 104u);
  }
}

// Wraps MakeLocant with a zero third argument, so the locants here are written as kind, number and
// primes only: Kind(kLocantKindO, 0, 1) is the primed O, and Kind(kLocantKindO, 2) is O2.
ZQIUPAC::LocantCode Kind(unsigned kind, unsigned number = 0, unsigned primes = 0) {
  return MakeLocant(kind, number, 0, primes);
}

TEST(ParentIToR, Layouts) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  {
    // Every block shares one molecule, and each Build adds to it, but the checks read only the
    // returned fragment, so earlier builds do not disturb later ones. The phosphate's three slots
    // are its charged atoms, each at -1.
    auto f = Build(*mol, Tok::PHOSPHATE);
    ASSERT_EQ(f->atoms.size(), 3u);
    for (const ZQAtomBase* o : f->atoms) EXPECT_EQ(o->GetFormalCharge(), -1);
  }
  {
    // Each of the four slot atoms keeps three hydrogens, so the slots are the methyl ends and the
    // hydrogen-free centre is not among them; no locant map entries are made.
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
  // Protium differs from the element words only by its mass of 1 and still carries no implicit
  // hydrogen.
  EXPECT_EQ(Build(*mol, Tok::PROTIUM)->atoms[0]->GetMass(), 1u);
  EXPECT_EQ(Build(*mol, Tok::PROTIUM)->atoms[0]->GetImplicitHCount(), 0u);
  EXPECT_EQ(Build(*mol, Tok::OL)->atoms[0]->GetImplicitHCount(), 2u);
  {
    // Each oxygen can be reached three ways: O and O1 give the first, the primed O and O2 give the
    // second, and the two are the link slots. The P locant gives the phosphorus.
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
    // Only slot 1, an oxygen, answers a plain locant; plain locants 2 and 3 find nothing, although
    // the fragment has three slots.
    auto f = Build(*mol, Tok::PHOSPHOCHOLINE);
    ASSERT_EQ(f->atoms.size(), 3u);
    EXPECT_EQ(f->FindAtom(PlainLocant(1))->GetAtomicNumber(), 8u);
    EXPECT_EQ(f->FindAtom(PlainLocant(2)), nullptr);
    EXPECT_EQ(f->FindAtom(PlainLocant(3)), nullptr);
  }
  {
    // The acids and anions differ in their link atom: permanganate links through a -1 atom and
    // oxaldehydic through a carbon, while perchlorate and oxaldehydate leave linkAtom null.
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
    // The nitrogen special slot is also tagged with the bare N locant as its IntType, and it is
    // the atom that N1 resolves to; the O locant gives the -1 oxygen.
    auto f = Build(*mol, Tok::IMINOFORMATE);
    ASSERT_NE(f->nitrogenAtom, nullptr);
    EXPECT_EQ(f->nitrogenAtom->GetIntType(), static_cast<int>(Kind(ZQIUPAC::kLocantKindN)));
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindN, 1)), f->nitrogenAtom);
    EXPECT_EQ(f->FindAtom(Kind(ZQIUPAC::kLocantKindO))->GetFormalCharge(), -1);
  }
  {
    // The isoureas: C first, then the chalcogen 2, N1 and N3.
    std::unique_ptr<ZQMolBase> m(ROVeza::ZQNewMol());
    // A fresh molecule keeps this dump free of the atoms built earlier into the shared molecule;
    // the dump also lists the unslotted carbon after the bar.
    auto f = Build(*m, Tok::ISOTHIOUREA);
    EXPECT_EQ(Dump(*m, *f), "N1H2[N] S2H1{S} N3H1 | C; 2-C 1-C 3=C");
  }
  {
    // Slot i-1 must carry plain locant i: atoms[0] is C1 and atoms[4] is C5.
    auto f = Build(*mol, Tok::PIPERYLENE);
    for (unsigned i = 1; i <= 5; ++i) EXPECT_EQ(f->atoms[i - 1]->GetIntType(), static_cast<int>(PlainLocant(i)));
  }
}

// The units built on other builders: the slots, map entries and special
// slots that the parser reaches them through.
struct OnABase : name_test::BuiltBy<ZQIUPAC::BuildParentIToR> {
  using BuiltBy::BuiltBy;
  // Looks an atom up through the fragment's locant map by kind, number and primes, with Kind's
  // zero third argument.
  ZQAtomBase* Find(unsigned kind, unsigned number = 0, unsigned primes = 0) const {
    return fragment->FindAtom(Kind(kind, number, primes));
  }
};

// The one neighbour of an atom that is not `other`, of element `element`.
ZQAtomBase* NeighbourOf(ZQAtomBase* atom, unsigned element) {
  // Returns the first bonded atom with the given atomic number, or nullptr when no bond leads to
  // one. It reaches atoms that have no slot, such as an oxygen bonded to a slot carbon.
  for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> bond(atom->IterBonds()); bond.IsValid(); ++bond) {
    if (bond->OtherEnd(atom)->GetAtomicNumber() == element) return bond->OtherEnd(atom);
  }
  return nullptr;
}

TEST(ParentIToR, LayoutsOnABase) {
  {
    // Isovanillin: 1 the aldehyde carbon, 3 the hydroxy oxygen, 4 the
    // methoxy carbon, 2 ring C2.
    OnABase f(Tok::ISOVANILLIN);
    // The aldehyde carbon carries no plain locant (IntType 0), while ring C2 in slot 2 carries
    // PlainLocant(2); its oxygen is found only through its bond.
    EXPECT_EQ(f.At(1)->GetAtomicNumber(), 6u);
    EXPECT_EQ(f.At(1)->GetImplicitHCount(), 1u);
    EXPECT_EQ(f.At(1)->GetIntType(), 0);
    EXPECT_NE(NeighbourOf(f.At(1), 8), nullptr);
    EXPECT_EQ(f.At(3)->GetAtomicNumber(), 8u);
    EXPECT_EQ(f.At(3)->GetImplicitHCount(), 1u);
    EXPECT_EQ(f.At(4)->GetAtomicNumber(), 6u);
    EXPECT_EQ(f.At(4)->GetImplicitHCount(), 3u);
    EXPECT_EQ(f.At(2)->GetIntType(), static_cast<int>(PlainLocant(2)));
    EXPECT_EQ(f.At(2)->GetImplicitHCount(), 1u);
  }
  {
    // Melamine: ring nitrogens at 1, 3, 5; amino nitrogens at 2, 4, 6 and
    // under N, N', N''; o still C2.
    OnABase f(Tok::MELAMINE);
    // The ring nitrogens carry no hydrogens and have their own plain locant as IntType; the amino
    // nitrogens at 2, 4 and 6 carry two hydrogens each.
    for (unsigned n : {1u, 3u, 5u}) {
      EXPECT_EQ(f.At(n)->GetAtomicNumber(), 7u) << n;
      EXPECT_EQ(f.At(n)->GetImplicitHCount(), 0u) << n;
      EXPECT_EQ(f.At(n)->GetIntType(), static_cast<int>(PlainLocant(n))) << n;
    }
    for (unsigned n : {2u, 4u, 6u}) {
      EXPECT_EQ(f.At(n)->GetAtomicNumber(), 7u) << n;
      EXPECT_EQ(f.At(n)->GetImplicitHCount(), 2u) << n;
    }
    // N and N' are the first two special slots, N'' a map entry.
    EXPECT_EQ(f.fragment->nitrogenAtom, f.At(2));
    // The doubly primed N is not a special slot but a map entry with primes 2.
    EXPECT_EQ(f.fragment->nitrogenAtom2, f.At(4));
    EXPECT_EQ(f.Find(ZQIUPAC::kLocantKindN, 0, 2), f.At(6));
    // The ortho kind still resolves to a ring carbon tagged PlainLocant(2), not to an amino
    // nitrogen.
    const ZQAtomBase* ortho = f.Find(ZQIUPAC::kLocantKindOrtho);
    ASSERT_NE(ortho, nullptr);
    EXPECT_EQ(ortho->GetIntType(), static_cast<int>(PlainLocant(2)));
    EXPECT_EQ(ortho->GetAtomicNumber(), 6u);
  }
  {
    // Morpholino: 1 and 4 both N4; O1 only through bonds.
    OnABase f(Tok::MORPHOLINO);
    // Slots 1 and 4 are the same atom, tagged PlainLocant(4); no atom in the slot list is an
    // oxygen.
    EXPECT_EQ(f.At(1), f.At(4));
    EXPECT_EQ(f.At(1)->GetIntType(), static_cast<int>(PlainLocant(4)));
    for (const ZQAtomBase* atom : f.fragment->atoms) EXPECT_NE(atom->GetAtomicNumber(), 8u);
  }
  {
    // Isoborneol: value 2 on C1, C4 and C2 against the row's lists.
    OnABase f(Tok::ISOBORNEOL);
    // The oxygen has no slot of its own, so it is reached as C2's oxygen neighbour to complete
    // C2's neighbour list.
    ZQAtomBase* oxygen = NeighbourOf(f.At(2), 8);
    ASSERT_NE(oxygen, nullptr);
    const auto at = [&](unsigned n) { return f.At(n); };
    // Each GetStereo call passes a neighbour list in a fixed order and expects the stored value 2
    // against it; C2 keeps one hydrogen beside its three heavy neighbours.
    EXPECT_EQ(at(1)->GetStereo({at(2), at(6), at(7), at(10)}, ROVeza::ZQTagAtomStereo), 2u);
    EXPECT_EQ(at(4)->GetStereo({at(3), at(5), at(7)}, ROVeza::ZQTagAtomStereo), 2u);
    EXPECT_EQ(at(2)->GetStereo({at(1), at(3), oxygen}, ROVeza::ZQTagAtomStereo), 2u);
    EXPECT_EQ(at(2)->GetImplicitHCount(), 1u);
  }
  {
    // Laevulinic acid: C1 and C4 without hydrogens, the oxygens made as
    // written (one hydroxy, two double-bonded).
    OnABase f(Tok::LAEVULINIC);
    // C1 is bonded to C2, the double-bonded oxygen and the hydroxy oxygen; C4 is bonded to C3, C5
    // and its double-bonded oxygen. That is three bonds each, with no hydrogen.
    EXPECT_EQ(f.At(1)->GetImplicitHCount(), 0u);
    EXPECT_EQ(f.At(4)->GetImplicitHCount(), 0u);
    EXPECT_EQ(f.At(1)->GetDegree(), 3u);
    EXPECT_EQ(f.At(4)->GetDegree(), 3u);
  }
  {
    // Phenethyl: alpha the methyl carbon in slot 1, beta the methylene; o,
    // m and p still the ring.
    OnABase f(Tok::PHENETHYL);
    // Alpha resolves to slot 1, the carbon with three hydrogens, whose IntType is the alpha locant
    // itself; beta is the carbon with two hydrogens bonded to it.
    EXPECT_EQ(f.Find(ZQIUPAC::kLocantKindAlpha), f.At(1));
    EXPECT_EQ(f.At(1)->GetImplicitHCount(), 3u);
    EXPECT_EQ(f.At(1)->GetIntType(), static_cast<int>(Kind(ZQIUPAC::kLocantKindAlpha)));
    const ZQAtomBase* beta = f.Find(ZQIUPAC::kLocantKindBeta);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->GetImplicitHCount(), 2u);
    EXPECT_TRUE(beta->HasNeighbour(f.At(1)));
    // Ortho, meta and para are taken as consecutive kinds: k = 0, 1 and 2 give kLocantKindOrtho +
    // k, which must land on the ring atoms tagged PlainLocant(2), (3) and (4).
    for (unsigned k = 0; k < 3; ++k)
      EXPECT_EQ(f.Find(ZQIUPAC::kLocantKindOrtho + k)->GetIntType(), static_cast<int>(PlainLocant(k + 2)));
  }
  {
    // Paraben: slot 1 the carboxy group's hydroxy oxygen, O the ring's.
    OnABase f(Tok::PARABEN);
    // Slot 1 is the hydroxy oxygen of the carboxy group, with one hydrogen, and its carboxy carbon
    // carries IntType 0. The O locant names a different oxygen, the one bonded to ring C4.
    ZQAtomBase* carboxy_oh = f.At(1);
    EXPECT_EQ(carboxy_oh->GetAtomicNumber(), 8u);
    EXPECT_EQ(carboxy_oh->GetImplicitHCount(), 1u);
    ZQAtomBase* carbon = NeighbourOf(carboxy_oh, 6);
    ASSERT_NE(carbon, nullptr);
    EXPECT_EQ(carbon->GetIntType(), 0);
    ZQAtomBase* ring_oh = f.Find(ZQIUPAC::kLocantKindO);
    ASSERT_NE(ring_oh, nullptr);
    EXPECT_NE(ring_oh, carboxy_oh);
    EXPECT_TRUE(ring_oh->HasNeighbour(f.At(4)));
  }
  {
    // The naphthionyl unit: NH2 with LocantCode N on C4; its acid and anion
    // end with their oxygen in slot 1 and [X].
    OnABase f(Tok::NAPHTHIONYL);
    // The amino nitrogen is the nitrogen special slot, tagged with the N locant and bonded to C4;
    // slot 1 here is the sulfonyl sulfur with one hydrogen.
    ZQAtomBase* n = f.fragment->nitrogenAtom;
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetImplicitHCount(), 2u);
    EXPECT_EQ(n->GetIntType(), static_cast<int>(Kind(ZQIUPAC::kLocantKindN)));
    EXPECT_TRUE(n->HasNeighbour(f.At(4)));
    EXPECT_EQ(f.At(1)->GetAtomicNumber(), 16u);
    EXPECT_EQ(f.At(1)->GetImplicitHCount(), 1u);
    // For each acid and anion, slot 1 holds the oxygen and is also the link atom. In the acid that
    // oxygen has one hydrogen and no charge, in the anion no hydrogen and a charge of -1; in both,
    // the sulfur next to it has no hydrogen.
    for (unsigned code : {Tok::NAPHTHIONIC, Tok::NAPHTHIONATE, Tok::MESYLIC, Tok::MESYLATE, Tok::NOSYLIC,
                          Tok::NOSYLATE}) {
      OnABase g(code);
      const bool acid = code == Tok::NAPHTHIONIC || code == Tok::MESYLIC || code == Tok::NOSYLIC;
      ASSERT_EQ(g.At(1)->GetAtomicNumber(), 8u) << code;
      EXPECT_EQ(g.fragment->linkAtom, g.At(1)) << code;
      EXPECT_EQ(g.At(1)->GetImplicitHCount(), acid ? 1u : 0u) << code;
      EXPECT_EQ(g.At(1)->GetFormalCharge(), acid ? 0 : -1) << code;
      ZQAtomBase* sulfur = NeighbourOf(g.At(1), 16);
      ASSERT_NE(sulfur, nullptr) << code;
      EXPECT_EQ(sulfur->GetImplicitHCount(), 0u) << code;
    }
  }
  {
    // Propionitrilium: N the nitrogen (H1, +1); C1 without hydrogens.
    OnABase f(Tok::PROPIONITRILIUM);
    // The nitrilium nitrogen is the nitrogen special slot, with one hydrogen and a charge of +1,
    // joined to hydrogen-free C1 by a bond of order 3.
    ZQAtomBase* n = f.fragment->nitrogenAtom;
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetImplicitHCount(), 1u);
    EXPECT_EQ(n->GetFormalCharge(), 1);
    EXPECT_EQ(f.At(1)->GetImplicitHCount(), 0u);
    EXPECT_EQ(f.At(1)->FindBond(n)->GetOrder(), 3u);
  }
  {
    // Isoflavone keeps the phenyl of isoflavan in its primed slots, on C3.
    OnABase f(Tok::ISOFLAVONE);
    // Six primed atoms hold the phenyl ring. The first of them is bonded to C3, which therefore
    // has no hydrogen, while C2 keeps one.
    ASSERT_EQ(f.fragment->primedAtoms.size(), 6u);
    EXPECT_TRUE(f.fragment->primedAtoms[0]->HasNeighbour(f.At(3)));
    EXPECT_EQ(f.At(2)->GetImplicitHCount(), 1u);
    EXPECT_EQ(f.At(3)->GetImplicitHCount(), 0u);
  }
}

// The prefix words that the prefix builder takes from this builder's
// parents: the atom of the parent's first slot, in the whole parent.
TEST(ParentIToR, PrefixWordsTakeTheFirstSlot) {
  struct PrefixCase {
    unsigned token;
    const char* smiles;  // the attachment atom marked with mass 99
  };
  const PrefixCase cases[] = {
      {Tok::ISOAMOXY, "CC(C)CC[99OH]"},
      {Tok::ISOAMYL, "[99CH3]CC(C)C"},
      {Tok::LAURYL, "[99CH3]CCCCCCCCCCC"},
      {Tok::LIGNOCERYL, "[99CH3]CCCCCCCCCCCCCCCCCCCCCCC"},
      {Tok::MELISSYL, "[99CH3]CCCCCCCCCCCCCCCCCCCCCCCCCCCCC"},
      {Tok::MONTANYL, "[99CH3]CCCCCCCCCCCCCCCCCCCCCCCCCCC"},
      {Tok::MYRISTYL, "[99CH3]CCCCCCCCCCCCC"},
      {Tok::PALMITYL, "[99CH3]CCCCCCCCCCCCCCC"},
      {Tok::PIPERAZINO, "[99NH]1CCNCC1"},
      {Tok::PIPERIDINO, "[99NH]1CCCCC1"},
  };
  // The prefix builder returns the attachment atom. Setting its mass to 99 marks it, so the
  // constitution key, compared against a SMILES with a 99 isotope on the expected atom, fails if
  // the prefix attaches elsewhere in the whole parent; ISOAMOXY attaches through the oxygen, the
  // piperidines and piperazines through a ring nitrogen.
  for (const PrefixCase& c : cases) {
    std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
    ZQAtomBase* atom = ZQIUPAC::BuildSubstituentPrefix(*mol, static_cast<ZQIUPAC::TokenCode>(c.token));
    ASSERT_NE(atom, nullptr) << c.token;
    atom->SetMass(99);
    EXPECT_EQ(ConstitutionKey(*mol), ConstitutionKeyOfSmiles(c.smiles)) << c.token;
  }
}

// The acids and anions derived from a sulfonyl parent answer nothing, and
// make nothing, when that parent is not known.
TEST(ParentIToR, DerivedCasesCheckTheirBase) {
  // none returns nullptr for any molecule and token; it is handed to ScopedParentBuilder so that
  // the sulfonyl parents these acid and anion codes are built on are unknown.
  auto none = [](ZQMolBase&, ZQIUPAC::TokenCode) -> std::unique_ptr<ParseFragment> { return nullptr; };
  const name_test::ScopedParentBuilder stand_in(none);
  for (unsigned code : {Tok::MESYLATE, Tok::MESYLIC, Tok::NAPHTHIONATE, Tok::NAPHTHIONIC, Tok::NOSYLATE,
                        Tok::NOSYLIC}) {
    std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
    // Each derived code must then return nullptr and leave its fresh molecule empty, with no
    // half-built atoms.
    EXPECT_EQ(Build(*mol, code), nullptr) << code;
    EXPECT_EQ(mol->AtomCount(), 0u) << code;
  }
}

}  // namespace
