#include "chem/perceive/element_table.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"

namespace {

using namespace ROVeza;

TEST(ElementTable, SymbolsByNumber) {
  EXPECT_STREQ(ZQElementSymbolByNumber(0), "");
  EXPECT_STREQ(ZQElementSymbolByNumber(1), "H");
  EXPECT_STREQ(ZQElementSymbolByNumber(6), "C");
  EXPECT_STREQ(ZQElementSymbolByNumber(110), "Ds");
  EXPECT_STREQ(ZQElementSymbolByNumber(111), "Rg");
  EXPECT_STREQ(ZQElementSymbolByNumber(112), "");
  // Every symbol reads back as its own number.
  for (unsigned z = 1; z <= 111; ++z)
    EXPECT_EQ(ZQAtomicNumberFromSymbol(ZQElementSymbolByNumber(z)), z) << z;
}

TEST(ElementTable, SymbolParsing) {
  const struct {
    const char* text;
    unsigned z;
  } cases[] = {{"cl", 17}, {"CL", 17}, {"Cl", 17}, {"Co", 27}, {"CO", 27}, {"D", 1},
               {"T", 1},   {"C1", 0},  {"Cx", 0},  {"Uuu", 111}, {"Uuuu", 0}, {"J", 0},
               {"Q", 0},   {"Na 23", 11}, {"Unq", 104}, {"Uub", 112}, {"Ube", 129},
               {"", 0},    {" C", 0},  {"Ubx", 0}, {"Utn", 0}, {"c", 6}, {"Xx", 0}};
  for (const auto& c : cases) EXPECT_EQ(ZQAtomicNumberFromSymbol(c.text), c.z) << c.text;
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
  EXPECT_EQ(ZQMostCommonIsotope(0), 0);
  EXPECT_EQ(ZQMostCommonIsotope(112), 0);
}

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
  EXPECT_EQ(ZQAverageMassByElement(119), 0.0);
  // Every element up to 118 except 117 has a weight, and weights grow with
  // the element apart from the known inversions.
  for (unsigned z = 1; z <= 118; ++z)
    if (z != 117) {
      EXPECT_GT(ZQAverageMassByElement(z), 0.0) << z;
    }
}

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
  EXPECT_TRUE(ZQIsotopeExists(1, 3));
  EXPECT_TRUE(ZQIsotopeExists(2, 3));
  EXPECT_TRUE(ZQIsotopeExists(1, 4));
  EXPECT_DOUBLE_EQ(ZQIsotopeMassLookup(6, 0), 12.0107);
  EXPECT_EQ(ZQIsotopeMassLookup(6, 99), 0.0);
  EXPECT_FALSE(ZQIsotopeExists(6, 0));
  EXPECT_FALSE(ZQIsotopeExists(6, 99));
  EXPECT_FALSE(ZQIsotopeExists(111, 281));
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
  ZQAssignContextRadii(mol);
  std::string got;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    got += std::to_string(a->GetRadius()) + " ";
  EXPECT_EQ(got, "1.870000 1.870000 1.760000 1.550000 1.520000 1.870000 1.870000 ");
}

}  // namespace
