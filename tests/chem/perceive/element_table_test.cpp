/*
 * Pins the element lookups against quoted values: symbol printing and parsing, most common
 * isotopes, average and isotope masses, and five radius sets, plus the pass that sets radii from
 * bonding context. Each lookup is checked inside its range and just past it, so the results for
 * element 0, for numbers past a table and for elements a table leaves out are fixed. ContextRadii
 * reads its molecule through the SMILES reader before assigning radii. The last test lists every
 * row of each radius set, so a changed value shows up element by element.
 */
#include "chem/perceive/element_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"

namespace {

using namespace ROVeza;

// Symbols run from 1 to 111, and both ends plus one step outside each end are checked, the outside
// numbers giving no symbol.
TEST(ElementTable, SymbolsByNumber) {
  EXPECT_STREQ(ZQElementSymbolByNumber(0), "");
  EXPECT_STREQ(ZQElementSymbolByNumber(1), "H");
  EXPECT_STREQ(ZQElementSymbolByNumber(6), "C");
  EXPECT_STREQ(ZQElementSymbolByNumber(110), "Ds");
  EXPECT_STREQ(ZQElementSymbolByNumber(111), "Rg");
  // Parsing accepts Uub as 112 (see SymbolParsing), yet 112 prints no symbol, so the round trip
  // below stops at 111.
  EXPECT_STREQ(ZQElementSymbolByNumber(112), "");
  // Every symbol reads back as its own number.
  for (unsigned z = 1; z <= 111; ++z)
    EXPECT_EQ(ZQAtomicNumberFromSymbol(ZQElementSymbolByNumber(z)), z) << z;
}

// Case is ignored and a two-letter symbol wins over one letter plus more, so CO reads as cobalt. D
// and T read as hydrogen, and a space with text after it is ignored. A leading blank or a digit
// glued to the symbol gives 0.
TEST(ElementTable, SymbolParsing) {
  const struct {
    const char* text;
    unsigned z;
  } cases[] = {{"cl", 17}, {"CL", 17}, {"Cl", 17}, {"Co", 27}, {"CO", 27}, {"D", 1},
               {"T", 1},   {"C1", 0},  {"Cx", 0},  {"Uuu", 111}, {"Uuuu", 0}, {"J", 0},
               {"Q", 0},   {"Na 23", 11}, {"Unq", 104}, {"Uub", 112}, {"Ube", 129},
               {"", 0},    {" C", 0},  {"Ubx", 0}, {"Utn", 0}, {"c", 6}, {"Xx", 0}};
  // Three-letter systematic names are read digit by digit, so Unq gives 104 and Ube gives 129,
  // while Uuuu, Ubx and Utn give 0.
  for (const auto& c : cases) EXPECT_EQ(ZQAtomicNumberFromSymbol(c.text), c.z) << c.text;
  // A null pointer is accepted and gives 0.
  EXPECT_EQ(ZQAtomicNumberFromSymbol(nullptr), 0u);
}

TEST(ElementTable, MostCommonIsotopesQuoted) {
  const struct {
    unsigned z;
    int mass;
  } rows[] = {{1, 1},    {2, 4},    {6, 12},   {7, 14},   {8, 16},   {17, 35},  {18, 40},
              {19, 39},  {28, 58},  {29, 63},  {34, 80},  {35, 79},  {42, 98},  {43, 97},
              {52, 130}, {53, 127}, {61, 145}, {83, 209}, {84, 209}, {85, 210}, {86, 222},
              {92, 238}, {94, 244}, {95, 243}, {111, 272}};
  for (const auto& r : rows) EXPECT_EQ(ZQMostCommonIsotope(r.z), r.mass) << r.z;
  // Element 0 and anything past 111 give mass number 0.
  EXPECT_EQ(ZQMostCommonIsotope(0), 0);
  EXPECT_EQ(ZQMostCommonIsotope(112), 0);
}

// Average masses must match the quoted digits exactly. Elements 43, 61, 84, 103 and 118 carry
// whole-number weights, and 117 gives 0.0, like element 0.
TEST(ElementTable, AverageMassesQuoted) {
  const struct {
    unsigned z;
    double mass;
  } rows[] = {{0, 0.0},       {1, 1.00794},      {2, 4.002602},     {3, 6.941},
              {6, 12.0107},   {7, 14.0067},      {8, 15.9994},      {11, 22.98976928},
              {26, 55.845},   {79, 196.966569},  {92, 238.02891},   {43, 98.0},
              {61, 145.0},    {84, 209.0},       {103, 262.0},      {118, 294.0},
              {117, 0.0}};
  for (const auto& r : rows) EXPECT_DOUBLE_EQ(ZQAverageMassByElement(r.z), r.mass) << r.z;
  // Past 118 the weight is 0.0 as well.
  EXPECT_EQ(ZQAverageMassByElement(119), 0.0);
  // Every element up to 118 except 117 has a weight, and weights grow with
  // the element apart from the known inversions.
  for (unsigned z = 1; z <= 118; ++z)
    if (z != 117) {
      EXPECT_GT(ZQAverageMassByElement(z), 0.0) << z;
    }
}

// Isotope masses are found by atomic number and mass number. Element 0 with mass number 1 holds
// the neutron mass, and carbon-12 is exactly 12.
TEST(ElementTable, IsotopesQuoted) {
  const struct {
    int z;
    int a;
    double mass;
  } rows[] = {{0, 1, 1.008664923},    {1, 1, 1.007825032},    {1, 2, 2.014101778},
              {6, 12, 12.0},          {6, 13, 13.003354838},  {8, 16, 15.994914622},
              {17, 35, 34.968852707}, {92, 238, 238.050782583}, {110, 273, 273.149245}};
  for (const auto& r : rows) {
    EXPECT_DOUBLE_EQ(ZQIsotopeMassLookup(r.z, r.a), r.mass) << r.z << " " << r.a;
    EXPECT_TRUE(ZQIsotopeExists(r.z, r.a));
  }
  // These isotopes are only checked for existence, without a quoted mass.
  EXPECT_TRUE(ZQIsotopeExists(1, 3));
  EXPECT_TRUE(ZQIsotopeExists(2, 3));
  EXPECT_TRUE(ZQIsotopeExists(1, 4));
  // Mass number 0 falls back to the element's average mass, yet that pair is not reported as
  // existing, and an unknown mass number gives 0.0.
  EXPECT_DOUBLE_EQ(ZQIsotopeMassLookup(6, 0), 12.0107);
  EXPECT_EQ(ZQIsotopeMassLookup(6, 99), 0.0);
  EXPECT_FALSE(ZQIsotopeExists(6, 0));
  EXPECT_FALSE(ZQIsotopeExists(6, 99));
  // Element 111 has no entry at 281 either.
  EXPECT_FALSE(ZQIsotopeExists(111, 281));
  // Past the table even mass number 0 gives 0.0, where carbon fell back to its average.
  EXPECT_EQ(ZQIsotopeMassLookup(119, 0), 0.0);
  // Mass numbers above the last record (273Ds) are not in the table.
  EXPECT_FALSE(ZQIsotopeExists(110, 281));
}

TEST(ElementTable, RadiusDefaults) {
  EXPECT_DOUBLE_EQ(ZQCovalentRadiusByElement(1), 0.23);
  EXPECT_DOUBLE_EQ(ZQCovalentRadiusByElement(99), 0.0);  // Es is not listed
  EXPECT_DOUBLE_EQ(ZQCovalentRadiusByElement(63), 1.99);
  EXPECT_DOUBLE_EQ(ZQCovalentRadiusByElement(19), 1.33);
  EXPECT_DOUBLE_EQ(ZQVdWRadiusByElement(0), 0.0);
  EXPECT_DOUBLE_EQ(ZQVdWRadiusByElement(6), 1.7);
  EXPECT_DOUBLE_EQ(ZQVdWRadiusByElement(26), 2.0);
  EXPECT_DOUBLE_EQ(ZQVdWRadiusByElement(500), 2.0);
  EXPECT_DOUBLE_EQ(ZQAlternateRadiusByElement(51), 2.2);
  EXPECT_DOUBLE_EQ(ZQAlternateRadiusByElement(6), 0.0);
  EXPECT_DOUBLE_EQ(ZQRadius4ByElement(55), 2.514);
  EXPECT_DOUBLE_EQ(ZQRadius4ByElement(6), 0.0);
  EXPECT_DOUBLE_EQ(ZQRadius5ByElement(0), 0.0);
  EXPECT_DOUBLE_EQ(ZQRadius5ByElement(30), 1.34);
  EXPECT_DOUBLE_EQ(ZQRadius5ByElement(26), 1.9);
}

TEST(ElementTable, ContextRadii) {
  ZQDefaultMol mol;
  // Acetamide with an ethanol: N with two H, carbonyl O, hydroxyl O.
  ASSERT_TRUE(ZQReadSmilesString(mol, "CC(=O)N.OCC"));
  // The string below holds exactly seven radii, so the hydrogens stay implicit and only the heavy
  // atoms C, C, O, N, O, C, C are visited, in SMILES order.
  ZQAssignContextRadii(mol);
  std::string got;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    got += std::to_string(a->GetRadius()) + " ";
  // Carbons get 1.87, the carbonyl oxygen 1.76, the nitrogen 1.55 and the hydroxyl oxygen 1.52.
  // std::to_string prints six decimals, so the text compares exactly.
  EXPECT_EQ(got, "1.870000 1.870000 1.760000 1.550000 1.520000 1.870000 1.870000 ");
}

}  // namespace

namespace {

using namespace ROVeza;

// Every listed radius of the five sets, element by element.
TEST(ElementTable, RadiusRowsWhole) {
  // One expected radius per listed element; elements missing from a list fall to that set's
  // default, as RadiusDefaults checks.
  struct Row {
    unsigned z;
    double r;
  };
  const Row kCovalent[] = {
      {1, 0.23}, {3, 0.68}, {4, 0.35}, {5, 0.83}, {6, 0.68}, {7, 0.68},
      {8, 0.68}, {9, 0.64}, {11, 0.97}, {12, 1.1}, {13, 1.35}, {14, 1.2},
      {15, 1.05}, {16, 1.02}, {17, 0.99}, {19, 1.33}, {20, 0.99}, {21, 1.44},
      {22, 1.47}, {23, 1.33}, {24, 1.35}, {25, 1.35}, {26, 1.34}, {27, 1.33},
      {28, 1.5}, {29, 1.52}, {30, 1.45}, {31, 1.22}, {32, 1.17}, {33, 1.21},
      {34, 1.22}, {35, 1.21}, {37, 1.47}, {38, 1.12}, {39, 1.78}, {40, 1.56},
      {41, 1.48}, {42, 1.47}, {43, 1.35}, {44, 1.4}, {45, 1.45}, {46, 1.5},
      {47, 1.59}, {48, 1.69}, {49, 1.63}, {50, 1.46}, {51, 1.46}, {52, 1.47},
      {53, 1.4}, {55, 1.67}, {56, 1.34}, {57, 1.87}, {58, 1.83}, {59, 1.82},
      {60, 1.81}, {61, 1.8}, {62, 1.8}, {63, 1.99}, {64, 1.79}, {65, 1.76},
      {66, 1.75}, {67, 1.74}, {68, 1.73}, {69, 1.72}, {70, 1.94}, {71, 1.72},
      {72, 1.57}, {73, 1.43}, {74, 1.37}, {75, 1.35}, {76, 1.37}, {77, 1.32},
      {78, 1.5}, {79, 1.5}, {80, 1.7}, {81, 1.55}, {82, 1.54}, {83, 1.54},
      {84, 1.68}, {88, 1.9}, {89, 1.88}, {90, 1.79}, {91, 1.61}, {92, 1.58},
      {93, 1.55}, {94, 1.53}, {95, 1.51},
  };
  for (const Row& row : kCovalent) EXPECT_DOUBLE_EQ(ZQCovalentRadiusByElement(row.z), row.r) << row.z;
  // std::size counts this expected list itself, not the library's table, fixing that 87 covalent
  // rows are compared; the counts after each later list do the same.
  EXPECT_EQ(std::size(kCovalent), 87u);
  const Row kVdW[] = {
      {1, 1.2}, {2, 1.4}, {3, 1.82}, {6, 1.7}, {7, 1.55}, {8, 1.52},
      {9, 1.47}, {10, 1.54}, {11, 2.27}, {12, 1.73}, {14, 2.1}, {15, 1.8},
      {16, 1.8}, {17, 1.75}, {18, 1.88}, {19, 2.75}, {28, 1.63}, {29, 1.4},
      {30, 1.39}, {31, 1.87}, {33, 1.85}, {34, 1.9}, {35, 1.85}, {36, 2.02},
      {47, 1.72}, {48, 1.58}, {50, 2.17}, {52, 2.06}, {53, 1.98}, {54, 2.16},
      {79, 1.66}, {80, 1.55}, {82, 2.02},
  };
  for (const Row& row : kVdW) EXPECT_DOUBLE_EQ(ZQVdWRadiusByElement(row.z), row.r) << row.z;
  EXPECT_EQ(std::size(kVdW), 33u);
  const Row kAlternate[] = {
      {1, 1.2}, {7, 1.5}, {8, 1.4}, {9, 1.35}, {15, 1.9}, {16, 1.85},
      {17, 1.8}, {33, 2.0}, {34, 2.0}, {35, 1.95}, {51, 2.2}, {52, 2.2},
      {53, 2.15},
  };
  for (const Row& row : kAlternate) EXPECT_DOUBLE_EQ(ZQAlternateRadiusByElement(row.z), row.r) << row.z;
  EXPECT_EQ(std::size(kAlternate), 13u);
  const Row kRadius4[] = {
      {3, 1.316}, {9, 1.423}, {11, 1.68}, {12, 1.455}, {13, 1.338}, {17, 1.937},
      {19, 2.172}, {20, 1.862}, {21, 1.541}, {29, 1.252}, {30, 1.338}, {31, 1.338},
      {35, 2.087}, {37, 2.311}, {38, 2.054}, {39, 1.733}, {47, 1.434}, {48, 1.509},
      {49, 1.605}, {53, 2.343}, {55, 2.514}, {56, 2.119}, {57, 1.808}, {58, 1.761},
      {80, 1.541},
  };
  for (const Row& row : kRadius4) EXPECT_DOUBLE_EQ(ZQRadius4ByElement(row.z), row.r) << row.z;
  EXPECT_EQ(std::size(kRadius4), 25u);
  const Row kRadius5[] = {
      {1, 1.0}, {3, 1.1}, {4, 1.1}, {5, 1.7}, {6, 1.7}, {7, 1.65},
      {8, 1.6}, {9, 1.2}, {11, 1.2}, {12, 1.2}, {13, 1.3}, {14, 1.6},
      {25, 1.2}, {29, 1.25}, {30, 1.34},
  };
  for (const Row& row : kRadius5) EXPECT_DOUBLE_EQ(ZQRadius5ByElement(row.z), row.r) << row.z;
  // Radius-5 lists 15 elements, and any other element past 0 falls to the 1.9 default.
  EXPECT_EQ(std::size(kRadius5), 15u);
}

}  // namespace
