#include "iupac/substituent_names.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>

#include "chem/model/mol_impl.h"

#include "iupac/name_dictionary.h"
#include "iupac/name_structure.h"
#include "iupac/naming_seams.h"
#include "naming_presets.h"
#include "ring_support.h"

namespace ZQIUPAC {
namespace {

using iupac_test::NameOf;
using iupac_test::PerceivedPart;
using iupac_test::PrepareRingPart;
using iupac_test::Preset;

struct Flags {
  int simple, bare, parentheses, encloseMultiplied;
};

struct Named {
  bool result = false;
  GroupName group;
};

// Names the substituent of the part reached from atom p through atom s as
// the substituent cache asks for it: p marked, the part prepared as the
// zone step prepares it.
Named NameGroup(const std::string& smiles, unsigned p, unsigned s, const char* preset) {
  PerceivedPart part = PrepareRingPart(smiles, Preset(preset));
  NamingContext& context = *part.context;
  context.atoms[p].mark = 1;
  Named named;
  named.result = NameSubstituentAlgorithmically(context, part.Atom(p), part.Atom(s), named.group);
  context.atoms[p].mark = 0;
  return named;
}

struct Case {
  const char* smiles;
  unsigned p, s;
  const char* preset;
  const char* name;
  Flags flags;
};

void Check(const Case& c) {
  const Named named = NameGroup(c.smiles, c.p, c.s, c.preset);
  const std::string where = std::string(c.smiles) + " under " + c.preset + ": " + named.group.name;
  EXPECT_TRUE(named.result) << where;
  EXPECT_EQ(named.group.name, c.name) << where;
  EXPECT_EQ(named.group.simpleMultiplier, c.flags.simple) << where;
  EXPECT_EQ(named.group.noEnclosure, c.flags.bare) << where;
  EXPECT_EQ(named.group.parentheses, c.flags.parentheses) << where;
  EXPECT_EQ(named.group.encloseMultiplied, c.flags.encloseMultiplied) << where;
}

TEST(SubstituentNamesTest, RingSubstituents) {
  const Case cases[] = {
      // The ring's own substituent makes the whole an enclosed prefix.
      {"CCCc1ccc(cc1)C", 9, 6, "default", "(4-propylphenyl)", {0, 1, 0, 1}},
      // Locant after the stem, before the alternative stem, or before the
      // stem under CAS placement.
      {"Cc1ccccn1", 0, 1, "iupac", "pyridin-2-yl", {1, 1, 1, 1}},
      {"Cc1ccccn1", 0, 1, "default", "2-pyridyl", {0, 0, 1, 1}},
      {"Cc1ccccn1", 0, 1, "cas", "2-pyridinyl", {0, 0, 1, 1}},
      {"CN1CCCCC1", 0, 1, "default", "1-piperidyl", {0, 0, 1, 1}},
      {"CN1CCCCC1", 0, 1, "traditional", "piperidino", {1, 1, 1, 1}},
      {"CN1CCOCC1", 0, 1, "traditional", "morpholino", {1, 1, 1, 1}},
      {"CN1CCNCC1", 0, 1, "traditional", "piperazino", {1, 1, 1, 1}},
      {"CN1CCCC1", 0, 1, "traditional", "pyrrolidino", {1, 1, 1, 1}},
      {"C=C1CCCCC1", 0, 1, "default", "cyclohexylidene", {1, 1, 1, 1}},
  };
  for (const Case& c : cases) Check(c);
  EXPECT_STREQ(YlSuffix(1), "yl");
  EXPECT_STREQ(YlSuffix(2), "ylidene");
  EXPECT_STREQ(YlSuffix(3), "ylidyne");
  EXPECT_STREQ(YlSuffix(5), "yl");
}

TEST(SubstituentNamesTest, ChainSubstituents) {
  const Case cases[] = {
      // Through the best chain without retained forms; from the attachment
      // with them.
      {"CCC(CC)c1ccccc1", 5, 2, "iupac", "pentan-3-yl", {1, 1, 1, 1}},
      {"CCC(CC)c1ccccc1", 5, 2, "default", "1-ethylpropyl", {0, 0, 1, 1}},
      {"C=Cc1ccccc1", 2, 1, "default", "vinyl", {1, 1, 1, 1}},
      {"C=Cc1ccccc1", 2, 1, "autonom", "vinyl", {1, 1, 1, 1}},
      {"C=Cc1ccccc1", 2, 1, "acdname", "vinyl", {1, 1, 1, 1}},
      {"C=Cc1ccccc1", 2, 1, "iupac", "ethenyl", {0, 1, 1, 1}},
      {"C=CCc1ccccc1", 3, 2, "default", "allyl", {1, 1, 1, 1}},
      {"C=CCc1ccccc1", 3, 2, "acdname", "prop-2-en-1-yl", {0, 1, 1, 1}},
      {"C=CCc1ccccc1", 3, 2, "iupac", "prop-2-enyl", {0, 1, 1, 1}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(SubstituentNamesTest, AtomOutsideEveryZoneThatNothingNames) {
  // Hydrogen of mass 4 has no prefix; a dummy atom without a map number has
  // no hydride name and is traced at debug level 1.
  for (const char* smiles : {"[4H]c1ccccc1", "[1*]c1ccccc1"}) {
    const unsigned long before = NamingSeamUseCounts().substituents;
    PerceivedPart part = PrepareRingPart(smiles, Preset("default"));
    NamingContext& context = *part.context;
    context.atoms[1].mark = 1;
    Named named;
    const std::uint8_t level = NamingDebugLevel;
    NamingDebugLevel = 1;
    testing::internal::CaptureStdout();
    named.result = NameSubstituentAlgorithmically(context, part.Atom(1), part.Atom(0), named.group);
    std::fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    NamingDebugLevel = level;
    EXPECT_FALSE(named.result) << smiles;
    EXPECT_EQ(named.group.name, "BLAH");
    EXPECT_EQ(named.group.simpleMultiplier, 1);
    EXPECT_EQ(named.group.noEnclosure, 1);
    EXPECT_EQ(named.group.parentheses, 1);
    EXPECT_EQ(named.group.encloseMultiplied, 0);
    EXPECT_EQ(NamingSeamUseCounts().substituents, before + 1);
    if (smiles[1] == '1')
      EXPECT_EQ(trace, "Unknown Linker: elem=0 charge=0 hcount=0 val=1 deg=1\n");
    else
      EXPECT_EQ(trace, "");
  }
}

TEST(SubstituentNamesTest, IsotopesRGroupsAndMetals) {
  Named d = NameGroup("[2H]c1ccccc1", 1, 0, "default");
  EXPECT_TRUE(d.result);
  EXPECT_EQ(d.group.name, "deuterio");
  EXPECT_EQ(d.group.key, "[2H]");
  Named t = NameGroup("[3H]c1ccccc1", 1, 0, "iupac");
  EXPECT_EQ(t.group.name, "tritio");
  EXPECT_EQ(t.group.key, "[3H]");
  Named r = NameGroup("[*:3]c1ccccc1", 1, 0, "default");
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.group.name, "R3");
  EXPECT_EQ(r.group.key, "[*:3]");
  EXPECT_EQ(r.group.simpleMultiplier, 0);
  EXPECT_EQ(r.group.noEnclosure, 1);
  EXPECT_EQ(r.group.parentheses, 1);
  EXPECT_EQ(r.group.encloseMultiplied, 0);

  const Case metals[] = {
      {"[Na]c1ccccc1", 1, 0, "default", "sodio", {1, 1, 1, 0}},
      {"[Li]c1ccccc1", 1, 0, "default", "BLAH", {1, 1, 1, 0}},
      {"C[Hg]c1ccccc1", 2, 1, "default", "methylmercurio", {0, 0, 1, 1}},
  };
  for (const Case& c : metals) Check(c);
  // A charged metal atom is not named here.
  EXPECT_FALSE(NameGroup("[Na+]c1ccccc1", 1, 0, "default").result);

  EXPECT_EQ(NameOf("[2H]c1ccccc1"), "deuteriobenzene");
}

TEST(SubstituentNamesTest, HeteroatomLinksAndHydrides) {
  const Case cases[] = {
      {"CCCNc1ccccc1", 5, 3, "default", "(propylamino)", {0, 1, 0, 1}},
      {"SSSSc1ccccc1", 4, 3, "default", "tetrasulfanyl", {0, 0, 1, 1}},
      {"CSSc1ccccc1", 3, 2, "default", "(methyldisulfanyl)", {0, 1, 0, 1}},
      // Phosphorus runs put the locant of the run's last atom on the prefix.
      {"CPPc1ccccc1", 3, 2, "iupac", "(2-methyldiphosphanyl)", {0, 1, 0, 1}},
      {"CP(=O)(C)c1ccccc1", 4, 1, "default", "dimethylphosphoryl", {0, 1, 1, 1}},
      {"C[N+](C)(C)c1ccccc1", 4, 1, "default", "(trimethylammonio)", {0, 1, 0, 1}},
      {"C[N+](C)(C)c1ccccc1", 4, 1, "iupac", "(trimethylazaniumyl)", {0, 1, 0, 1}},
      {"C=COc1ccccc1", 3, 2, "default", "vinyloxy", {1, 1, 1, 1}},
      // The dictionary's "vinyl" serves every style, so the ether is
      // "vinyloxy" under iupac too; a chain named by algorithm keeps its
      // systematic name.
      {"C=COc1ccccc1", 3, 2, "iupac", "vinyloxy", {1, 1, 1, 0}},
      {"C=CCOc1ccccc1", 4, 3, "iupac", "prop-2-enoxy", {0, 1, 1, 1}},
      {"CS(=O)(=O)N(C)c1ccccc1", 5, 4, "default", "[N-(methylsulfonyl)anilino]", {0, 1, 0, 1}},
      {"CN(C)S(=O)(=O)c1ccccc1", 6, 3, "default", "dimethylsulfamoyl", {0, 0, 1, 1}},
      {"CCN=Nc1ccccc1", 4, 3, "iupac", "(ethyldiazenyl)", {0, 1, 0, 1}},
      {"C[Si](C)(C)Oc1ccccc1", 5, 4, "default", "trimethylsilyloxy", {0, 1, 1, 1}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(SubstituentNamesTest, OlderPnictogenStemsKeepOxideNamesForOxides) {
  // Under the older stems "phosphinyl", "arsinyl" and their "-ylidene"
  // forms are the oxides H2P(=O)-, H2As(=O)-, HP(=O)=; a hydride group
  // without oxygen is "arsino", "arsinidene", "phosphino".
  struct Named {
    const char* smiles;
    const char* preset;
    const char* name;
  };
  const Named cases[] = {
      // HO-C6H3(NH2)-As=As-C6H3(NH2)-OH
      {"Nc1cc(ccc1O)[As]=[As]c1ccc(O)c(N)c1", "traditional",
       "2-amino-4-(3-amino-4-hydroxy-phenyl)arsinidenearsino-phenol"},
      {"Oc1ccccc1[Sb]=[Sb]c1ccccc1", "traditional", "2-phenylstibinidenestibinophenol"},
      {"Oc1ccc(cc1)P=C", "traditional", "4-methylenephosphinophenol"},
      {"Oc1ccc(cc1)P=C", "cas", "4-methylidenephosphinophenol"},
      // The oxide keeps its own name.
      {"Oc1ccc(cc1)[PH2]=O", "traditional", "4-phosphinylphenol"},
  };
  for (const Named& c : cases) EXPECT_EQ(NameOf(c.smiles, c.preset), c.name) << c.smiles;
}

TEST(SubstituentNamesTest, AnilinoTakesTheMarksOfItsNitrogenSubstituent) {
  // The prefixes on the ring and on the nitrogen form one list; an enclosed
  // nitrogen substituent makes the marks around the whole brackets.
  Check({"Clc1ccc(N(C)c2ccccc2)cc1", 7, 5, "default", "(4-chloro-N-methyl-anilino)",
         {0, 1, 0, 1}});
  Check({"Clc1ccc(N(CCCl)c2ccccc2)cc1", 9, 5, "default",
         "[4-chloro-N-(2-chloroethyl)anilino]", {0, 1, 0, 1}});
}

TEST(SubstituentNamesTest, AcylAndAmideTypeGroups) {
  const Case cases[] = {
      {"CCC(=S)c1ccccc1", 4, 2, "default", "propanethioyl", {1, 1, 1, 1}},
      {"CCC(=S)c1ccccc1", 4, 2, "traditional", "thiopropionyl", {1, 1, 1, 1}},
      // A retained stem encloses the prefixed name.
      {"OCC(=O)c1ccccc1", 4, 2, "default", "(2-hydroxyacetyl)", {0, 1, 0, 1}},
      {"O=C(c1ccccc1)c1ccccc1", 8, 1, "default", "benzoyl", {0, 0, 1, 1}},
      {"O=C(c1ccccc1)c1ccccc1", 8, 1, "systematic", "phenylcarbonyl", {0, 1, 1, 1}},
      {"CN(C)C(=O)c1ccccc1", 5, 3, "default", "dimethylcarbamoyl", {0, 0, 1, 1}},
      {"CN(C)C(=N)c1ccccc1", 5, 3, "default", "(N,N-dimethylcarbamimidoyl)", {0, 1, 0, 1}},
      {"CN(C)C(=[Te])c1ccccc1", 5, 3, "default", "dimethylcarbamotelluroyl", {0, 0, 1, 1}},
      {"CN(C)C(=[Te])c1ccccc1", 5, 3, "traditional", "dimethyltellurocarbamoyl", {0, 0, 1, 1}},
      {"O=C(c1ccccn1)c1ccccc1", 8, 1, "default", "pyridine-2-carbonyl", {0, 0, 1, 1}},
      {"O=C(c1ccccn1)c1ccccc1", 8, 1, "traditional", "picolinoyl", {0, 0, 1, 1}},
      {"CCCCCCCCCC(=O)c1ccccc1", 11, 9, "traditional", "decanoyl", {1, 1, 1, 1}},
      {"CCCCCC(=O)c1ccccc1", 7, 5, "traditional", "hexanoyl", {1, 1, 1, 1}},
      {"CCCCCCCCCCCCCCCCCC(=O)c1ccccc1", 19, 17, "traditional", "stearoyl", {1, 1, 1, 1}},
  };
  for (const Case& c : cases) Check(c);

  // Under the CAS vocabulary the acyl route answers false; the group is a
  // chain with its heteroatoms as prefixes.
  PerceivedPart part = PrepareRingPart("CCC(=S)c1ccccc1", Preset("cas"));
  GroupName untouched;
  untouched.name = "kept";
  EXPECT_FALSE(AcylPrefixName(*part.context, part.Atom(4), part.Atom(2), untouched));
  EXPECT_EQ(untouched.name, "kept");
  const Named cas = NameGroup("CCC(=S)c1ccccc1", 4, 2, "cas");
  EXPECT_EQ(cas.group.name, "1-sulfanylidenepropyl");
}

TEST(SubstituentNamesTest, AttachPrefixesWithEmptyTextOnlySetsFlags) {
  GroupName out;
  out.name = "benzoyl";
  out.noEnclosure = 1;
  out.simpleMultiplier = 1;
  AttachPrefixesToGroupName("", true, out, false);
  EXPECT_EQ(out.name, "benzoyl");
  EXPECT_EQ(out.parentheses, 1);
  EXPECT_EQ(out.noEnclosure, 0);
  EXPECT_EQ(out.simpleMultiplier, 0);
  EXPECT_EQ(out.encloseMultiplied, 1);

  AttachPrefixesToGroupName("4-chloro", false, out, false);
  EXPECT_EQ(out.name, "[4-chlorobenzoyl]");
  AttachPrefixesToGroupName("2", true, out, false);
  EXPECT_EQ(out.name, "(2-[4-chlorobenzoyl])");
  EXPECT_TRUE(IsRetainedAcylStem("stear"));
  EXPECT_FALSE(IsRetainedAcylStem("acet"));
}

TEST(SubstituentNamesTest, WholeNamesOfRealCompoundsUseAlgorithmicGroups) {
  struct Whole {
    const char* smiles;
    const char* preset;
    const char* name;
    unsigned p, s;  // a group the dictionary does not list under the preset
  };
  const Whole cases[] = {
      // Clofibric acid: a ring ether on a chain parent.
      {"CC(C)(Oc1ccc(Cl)cc1)C(=O)O", "default", "2-(4-chlorophenoxy)-2-methyl-propanoic acid", 1,
       3},
      {"CC(C)(Oc1ccc(Cl)cc1)C(=O)O", "iupac", "2-(4-chlorophenoxy)-2-methylpropanoic acid", 1, 3},
      {"CCCc1ccc(cc1)CC(=O)O", "default", "2-(4-propylphenyl)acetic acid", 9, 6},
      // A published name would enclose "pentan-3-yl"; a walked chain name
      // without prefixes is a bare prefix here.
      {"CCC(CC)NC(=O)c1ccccc1", "iupac", "N-pentan-3-ylbenzamide", 5, 2},
      {"CCC(CC)NC(=O)c1ccccc1", "default", "N-(1-ethylpropyl)benzamide", 5, 2},
      {"CC(=O)Nc1ccc(cc1)C(=O)c1ccccn1", "traditional", "N-(4-picolinoylphenyl)acetamide", 3,
       4},
      {"CC(=O)Nc1ccc(cc1)C(=O)c1ccccn1", "default",
       "N-[4-(pyridine-2-carbonyl)phenyl]acetamide", 7, 10},
      {"CC(=O)Nc1ccc(cc1)C(=S)N(C)C", "traditional",
       "N-[4-(dimethylthiocarbamoyl)phenyl]acetamide", 7, 10},
      {"CC(=O)Nc1ccc(cc1)C(=S)N(C)C", "autonom",
       "N-[4-(dimethyl-carbamothioyl)-phenyl]-acetamide", 7, 10},
      {"CC(=O)Nc1ccc(cc1)OCC=C", "default", "N-(4-allyloxyphenyl)acetamide", 7, 10},
  };
  for (const Whole& w : cases) {
    EXPECT_EQ(NameOf(w.smiles, w.preset), w.name) << w.smiles << " under " << w.preset;
    PerceivedPart part = PrepareRingPart(w.smiles, Preset(w.preset));
    GroupName group;
    CacheFunctionalGroup(*part.context, part.Atom(w.p), part.Atom(w.s), group);
    GroupName listed;
    EXPECT_FALSE(LookupGroupPrefixName(group.key, Preset(w.preset), listed))
        << group.key << " is listed as " << listed.name;
  }
}

// Under the hyphenated style a substituent with prefixes of its own takes its
// marks wherever it stands, also first among the prefixes and before the
// word of a linked group: "carbamoyl-methyl-ammonium" would read as a
// carbamoyl and a methyl on the nitrogen, "(2-chloro-phenyl)-methylamino" as
// an N-methyl-N-aryl amino group. A group without prefixes stays bare.
TEST(SubstituentNamesTest, HyphenatedStyleEnclosesSubstitutedSubstituents) {
  const struct {
    const char* smiles;
    const char* name;
  } cases[] = {
      {"Ic1cccc(CNc2c3c(nc4ccccc24)CCCC3)c1",
       "[(3-iodo-phenyl)-methyl]-(1,2,3,4-tetrahydro-acridin-9-yl)-amine"},
      {"Clc1ccc(CNCCc2ccccc2)cc1", "[(4-chloro-phenyl)-methyl]-(2-phenyl-ethyl)-amine"},
      {"NC(=O)C[NH3+]", "(carbamoyl-methyl)-ammonium"},
      {"ClCCc1ccccc1", "(2-chloroethyl)-benzene"},
      {"CS(=O)(=O)Cc1ccccc1", "[(methylsulfonyl)-methyl]-benzene"},
      {"OC(=O)CCNCc1ccccc1Cl", "3-[[(2-chloro-phenyl)-methyl]amino]-propionic acid"},
      {"OC(=O)c1ccccc1NCC(N)=O", "2-[(carbamoyl-methyl)amino]-benzoic acid"},
      {"Cc1ncc(COP(=O)(O)O)c(CNC(C)C(=O)O)c1O",
       "2-[[[3-hydroxy-2-methyl-5-(phosphonooxy-methyl)-pyridin-4-yl]-methyl]amino]-propionic "
       "acid"},
      {"CCN(CC)CC", "triethyl-amine"},
      {"CC(C)NCc1ccccc1", "benzyl-isopropyl-amine"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameOf(c.smiles, "autonom"), c.name) << c.smiles;
}

// Runs work on a thread whose stack holds 1 MiB.
void RunOn1MiBStack(const std::function<void()>& work) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 1u << 20), 0);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

ROVeza::ZQAtomBase* AddAtom(ROVeza::ZQMolBase& mol, unsigned z, unsigned h,
                            ROVeza::ZQAtomBase* previous, unsigned order = 1) {
  ROVeza::ZQAtomBase* atom = mol.NewAtom(z);
  atom->SetImplicitHCount(h);
  if (previous != nullptr) mol.NewBond(previous, atom, order);
  return atom;
}

// n copies of text in a row.
std::string Repeated(const std::string& text, unsigned n) {
  std::string out;
  for (unsigned i = 0; i < n; ++i) out += text;
  return out;
}

TEST(SubstituentNamesTest, DeepPolymersAreNamedWholeOnASmallStack) {
  // Every unit of a polyether or of polyglycine nests one substituent in
  // the next: over a thousand levels, and over a thousand atoms inside the
  // outermost substituent. Only a few dozen levels are named inside one
  // another at a time, the deeper ones from the top first, so the names
  // come whole on a 1 MiB stack (sanitizer build included), and each level
  // the same as in a short polymer.
  for (unsigned units : {5u, 600u}) {
    ROVeza::ZQDefaultMol ether;
    ROVeza::ZQAtomBase* atom = AddAtom(ether, 8, 1, nullptr);
    for (unsigned i = 0; i < units; ++i) {
      atom = AddAtom(ether, 6, 2, atom);
      atom = AddAtom(ether, 6, 2, atom);
      atom = AddAtom(ether, 8, i + 1 == units ? 1 : 0, atom);
    }
    std::string name;
    RunOn1MiBStack([&] { name = NameStructure(ether, &Preset("default")); });
    EXPECT_EQ(name, Repeated("2-[", units - 2) + "2-(2-hydroxyethoxy)ethoxy" +
                        Repeated("]ethoxy", units - 3) + "]ethanol")
        << name.substr(0, 200);
  }
  for (unsigned residues : {5u, 300u}) {
    ROVeza::ZQDefaultMol glycine;
    ROVeza::ZQAtomBase* atom = AddAtom(glycine, 7, 2, nullptr);
    for (unsigned i = 0; i < residues; ++i) {
      atom = AddAtom(glycine, 6, 2, atom);
      ROVeza::ZQAtomBase* carbonyl = AddAtom(glycine, 6, 0, atom);
      AddAtom(glycine, 8, 0, carbonyl, 2);
      atom = AddAtom(glycine, i + 1 == residues ? 8 : 7, 1, carbonyl);
    }
    std::string name;
    RunOn1MiBStack([&] { name = NameStructure(glycine, &Preset("default")); });
    EXPECT_EQ(name, Repeated("2-[[", residues - 2) + "2-(glycylamino)acetyl" +
                        Repeated("]amino]acetyl", residues - 3) + "]amino]acetic acid")
        << name.substr(0, 200);
  }
}

TEST(SubstituentNamesTest, SubstituentChainBeyondTheNumericalTermsIsUnnamed) {
  // 10,000 carbons on a phenol: no numerical term names the chain.
  ROVeza::ZQDefaultMol mol;
  ROVeza::ZQAtomBase* ringAtoms[6];
  for (unsigned i = 0; i < 6; ++i)
    ringAtoms[i] = AddAtom(mol, 6, i == 0 || i == 3 ? 0 : 1, i == 0 ? nullptr : ringAtoms[i - 1],
                           i % 2 == 1 ? 2 : 1);
  mol.NewBond(ringAtoms[5], ringAtoms[0], 1);
  AddAtom(mol, 8, 1, ringAtoms[0]);
  ROVeza::ZQAtomBase* atom = ringAtoms[3];
  for (unsigned i = 0; i < 10000; ++i) atom = AddAtom(mol, 6, i + 1 == 10000 ? 3 : 2, atom);
  EXPECT_EQ(NameStructure(mol, &Preset("default")), "4-BLAHphenol");
}

}  // namespace
}  // namespace ZQIUPAC
