// Characteristic-group kinds: code to kind under styles, names, members,
// functional-class kinds and the chain test of group carbons.

#include <gtest/gtest.h>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "group_support.h"
#include "iupac/group_kinds.h"

namespace {

using iupac_test::Perceive;
using ZQIUPAC::GroupKindName;
using ZQIUPAC::GroupKindOfAtomCode;
using ZQIUPAC::IsFunctionalClassKind;
using ZQIUPAC::IsGroupMemberCode;
using ZQIUPAC::MakeStylePreset;
using ZQIUPAC::StylePreset;

const StylePreset kPlain{};

TEST(GroupKinds, SeniorKindOfParts) {
  EXPECT_EQ(Perceive("CCO").SeniorKind(), 548);
  EXPECT_EQ(Perceive("CC(=O)CCO").SeniorKind(), 542);
  EXPECT_EQ(Perceive("CC(=O)O").SeniorKind(), 117);
  EXPECT_EQ(Perceive("NC(N)=N").SeniorKind(), 517);
  EXPECT_EQ(Perceive("CC").SeniorKind(), 0);
  // The tellurium carbamic O-acid has its own kind.
  const auto te = Perceive("CNC(=[Te])O");
  EXPECT_EQ(GroupKindOfAtomCode(te.Record(2).finalCode, kPlain), 160);
  EXPECT_EQ(te.SeniorKind(), 160);
  EXPECT_STREQ(GroupKindName(160), "carbamotelluroic O-acid");
  // An oxime nitrogen: hydroxylamine, or ketone oxime in the styles that
  // name oximes.
  EXPECT_EQ(Perceive("CC(C)=NO").SeniorKind(), 549);
  EXPECT_EQ(Perceive("CC(C)=NO", MakeStylePreset({2})).SeniorKind(), 543);
}

TEST(GroupKinds, KindOfCode) {
  struct Case {
    int code;
    int kind;
  };
  const Case cases[] = {{0, 0},     {1, 0},     {2, 575},   {7, 575},   {8, 92},    {46, 542},
                        {48, 548},  {321, 2},   {322, 3},   {323, 1},   {343, 0},   {403, 117},
                        {531, 160}, {533, 160}, {609, 517}, {1015, 535}, {1016, 0}, {1048, 0},
                        {-1, 0},    {1049, 0},  {100000, 0}};
  for (const Case& c : cases) EXPECT_EQ(GroupKindOfAtomCode(c.code, kPlain), c.kind) << c.code;
}

TEST(GroupKinds, StyleDependentKinds) {
  EXPECT_EQ(GroupKindOfAtomCode(623, kPlain), 549);
  for (unsigned flag : {1u, 2u, 15u})
    EXPECT_EQ(GroupKindOfAtomCode(623, MakeStylePreset({flag})), 543) << flag;
  EXPECT_EQ(GroupKindOfAtomCode(623, MakeStylePreset({3, 4, 5, 8, 13, 14})), 549);

  EXPECT_EQ(GroupKindOfAtomCode(622, kPlain), 526);
  EXPECT_EQ(GroupKindOfAtomCode(622, MakeStylePreset({15})), 0);
  // O-acid carbons keep the O-acid kinds under flag 13 too.
  EXPECT_EQ(GroupKindOfAtomCode(470, MakeStylePreset({13})), 119);
  EXPECT_EQ(GroupKindOfAtomCode(502, MakeStylePreset({13})), 121);
  EXPECT_EQ(GroupKindOfAtomCode(534, kPlain), 123);
  EXPECT_EQ(GroupKindOfAtomCode(735, MakeStylePreset({2})), 523);
  EXPECT_EQ(GroupKindOfAtomCode(737, MakeStylePreset({2})), 523);
  EXPECT_EQ(GroupKindOfAtomCode(737, MakeStylePreset({15})), 0);
  EXPECT_EQ(GroupKindOfAtomCode(1003, kPlain), 128);
  EXPECT_EQ(GroupKindOfAtomCode(1003, MakeStylePreset({1})), 514);

  // The acid-halide kinds of the cyanide and isocyanate families exist only
  // under flag 14.
  const int cyanide[] = {363, 364, 374, 375, 385, 386, 396, 397, 407, 408, 407, 408};
  const int isocyanate[] = {362, 365, 366, 367, 368, 373, 376, 377, 378, 379, 384, 387, 388,
                            389, 390, 395, 398, 399, 400, 401, 406, 409, 410, 411, 412};
  const StylePreset flag14 = MakeStylePreset({14});
  const StylePreset others = MakeStylePreset({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15,
                                              16, 17, 18, 19});
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(GroupKindOfAtomCode(937 + i, flag14), cyanide[i]) << 937 + i;
    EXPECT_EQ(GroupKindOfAtomCode(937 + i, others), 0) << 937 + i;
  }
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(GroupKindOfAtomCode(1024 + i, flag14), isocyanate[i]) << 1024 + i;
    EXPECT_EQ(GroupKindOfAtomCode(1024 + i, others), 0) << 1024 + i;
  }
}

TEST(GroupKinds, Names) {
  struct Case {
    int kind;
    const char* name;
  };
  const Case cases[] = {{0, "none"},           {1, "prefix"},         {3, "metal"},
                        {51, "azinate"},        {80, "thioalcholate"}, {114, "bromonium"},
                        {301, "tellurcyanate"}, {312, "silcate"},      {416, "hydrazonic acid iodide"},
                        {417, "unknown"},       {420, "unknown"},      {423, "unknown"},
                        {424, "sulfonic acid fluoride"},               {551, "thioalchol"},
                        {585, "oxide"},         {586, "unknown"},      {600, "unknown"},
                        {-1, "unknown"}};
  for (const Case& c : cases) EXPECT_STREQ(GroupKindName(c.kind), c.name) << c.kind;
}

TEST(GroupKinds, Members) {
  EXPECT_TRUE(IsGroupMemberCode(117, 46));
  EXPECT_TRUE(IsGroupMemberCode(117, 48));
  EXPECT_FALSE(IsGroupMemberCode(117, 47));
  EXPECT_TRUE(IsGroupMemberCode(4, 50));
  EXPECT_TRUE(IsGroupMemberCode(534, 18));
  EXPECT_TRUE(IsGroupMemberCode(172, 49));
  EXPECT_TRUE(IsGroupMemberCode(519, 114));
  EXPECT_FALSE(IsGroupMemberCode(518, 114));
  EXPECT_TRUE(IsGroupMemberCode(547, 254));
  // Kinds below 4 or above 547 have no members.
  EXPECT_FALSE(IsGroupMemberCode(3, 46));
  EXPECT_FALSE(IsGroupMemberCode(548, 48));
  EXPECT_FALSE(IsGroupMemberCode(-1, 46));
  EXPECT_FALSE(IsGroupMemberCode(100000, 46));

  // Member tests take the pass-1 code: the carbonyl oxygen of an acid is a
  // member by its word 4.
  const auto acid = Perceive("CC(=O)O");
  EXPECT_TRUE(IsGroupMemberCode(acid.SeniorKind(), acid.Record(2).pass1Code));
  EXPECT_FALSE(IsGroupMemberCode(acid.SeniorKind(), acid.Record(1).pass1Code));
}

TEST(GroupKinds, FunctionalClassKinds) {
  const StylePreset flag8 = MakeStylePreset({8});
  EXPECT_FALSE(IsFunctionalClassKind(0, kPlain));
  EXPECT_FALSE(IsFunctionalClassKind(0, flag8));
  EXPECT_FALSE(IsFunctionalClassKind(560, kPlain));
  EXPECT_TRUE(IsFunctionalClassKind(560, flag8));
  EXPECT_FALSE(IsFunctionalClassKind(561, kPlain));
  EXPECT_TRUE(IsFunctionalClassKind(561, flag8));
  const int yes[] = {1, 3, 37, 78, 83, 96, 103, 115, 153, 250, 276, 357, 457, 480, 482, 488,
                     490, 496, 498, 504, 506, 512, 516, 517, 524, 526, 549, 550, 552, 553,
                     555, 556, 558, 559, 562, 584};
  const int no[] = {4, 36, 79, 97, 102, 116, 117, 152, 251, 275, 358, 456, 481, 489, 497,
                    505, 513, 515, 518, 523, 527, 547, 548, 551, 554, 557, 585, 586, -1};
  for (int k : yes) EXPECT_TRUE(IsFunctionalClassKind(k, kPlain)) << k;
  for (int k : no) EXPECT_FALSE(IsFunctionalClassKind(k, flag8)) << k;
  // A neutral metal makes the part a functional class.
  EXPECT_TRUE(IsFunctionalClassKind(Perceive("CC(=O)O[Na]").SeniorKind(), kPlain));
}

// The carbon at index 1 of the part, reached from the atom at index 0.
bool KeptOut(const char* smiles, const StylePreset& style, int kind) {
  const auto part = Perceive(smiles);
  const ROVeza::ZQBondBase* bond = part.Atom(1)->FindBond(part.Atom(0));
  EXPECT_NE(bond, nullptr) << smiles;
  return ZQIUPAC::IsCarbonKeptOutOfChain(part.Atom(1), bond, style, kind);
}

TEST(GroupKinds, CarbonKeptOutOfChain) {
  const StylePreset flag13 = MakeStylePreset({13});
  // Carboxylic acid carbon: never kept out for a carboxylic acid.
  EXPECT_FALSE(KeptOut("CC(=O)O", kPlain, 117));
  EXPECT_FALSE(KeptOut("CC(=O)O", flag13, 117));
  EXPECT_TRUE(KeptOut("CC(=O)O", flag13, 560));
  EXPECT_FALSE(KeptOut("CC(=O)O", kPlain, 560));
  // Nitrile carbon: in the chain only for nitriles and nitrilium ions.
  for (int kind : {100, 534, 535}) EXPECT_FALSE(KeptOut("CC#N", kPlain, kind)) << kind;
  for (int kind : {0, 117, 560}) EXPECT_TRUE(KeptOut("CC#N", kPlain, kind)) << kind;
  // Amide carbon under flag 13: (O, N) is listed for amides, not alcohols.
  EXPECT_FALSE(KeptOut("CC(=O)N(C)C", flag13, 481));
  EXPECT_TRUE(KeptOut("CC(=O)N(C)C", flag13, 548));
  // A ring atom or a selenium neighbour: always in the chain.
  EXPECT_FALSE(KeptOut("CC(=O)N1CC1", flag13, 548));
  EXPECT_FALSE(KeptOut("CC(=O)[SeH]", flag13, 548));
  EXPECT_FALSE(KeptOut("CC(=[Se])O", flag13, 548));
  // Valence other than 4, two single partners, a carbon neighbour.
  EXPECT_FALSE(KeptOut("C[C](=O)", flag13, 548));
  EXPECT_FALSE(KeptOut("CC(O)O", flag13, 548));
  EXPECT_FALSE(KeptOut("CC(=O)C", flag13, 548));
}

}  // namespace
