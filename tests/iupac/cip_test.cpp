#include "iupac/cip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/ring_perception.h"
#include "naming_presets.h"
#include "system/error_handler.h"

namespace ZQIUPAC {
namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

struct Mol {
  ROVeza::ZQDefaultMol mol;
  std::vector<ZQAtomBase*> atoms;

  explicit Mol(const std::string& smiles) {
    EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, smiles)) << smiles;
    mol.SetTitle(smiles);
    ROVeza::ZQForEachAtomOfMol(mol, [this](ZQAtomBase* a) { atoms.push_back(a); });
  }
  ZQAtomBase* Atom(unsigned idx) const { return atoms.at(idx); }
  ZQBondBase* Bond(unsigned a, unsigned b) const { return atoms.at(a)->FindBond(atoms.at(b)); }
  // The first double bond.
  ZQBondBase* DoubleBond() const {
    ZQBondBase* found = nullptr;
    ROVeza::ZQForEachBondOfMol(mol, [&](ZQBondBase* b) {
      if (found == nullptr && b->GetOrder() == 2) found = b;
    });
    return found;
  }
};

unsigned WarningCount() {
  return ZQSystem::ZQGlobalErrorHandler.GetCount(ZQSystem::ZQErrorLevel::Warning);
}

// Indexes of the ranked atoms.
std::vector<unsigned> Indexes(const std::vector<ZQAtomBase*>& atoms) {
  std::vector<unsigned> out;
  for (const ZQAtomBase* a : atoms) out.push_back(a->GetIdx());
  return out;
}

TEST(CIP, WellKnownStereoCentres) {
  struct Case {
    const char* smiles;
    unsigned centre;
    char descriptor;
  };
  const Case cases[] = {
      // Bromochlorofluoromethane, both centre senses and writing orders.
      {"F[C@H](Cl)Br", 1, 'R'},
      {"F[C@@H](Cl)Br", 1, 'S'},
      {"[C@@H](F)(Cl)Br", 0, 'R'},
      // (R)- and (S)-butan-2-ol: ethyl over methyl at the second sphere.
      {"C[C@@H](O)CC", 1, 'R'},
      {"CC[C@@H](C)O", 2, 'R'},
      {"C[C@H](O)CC", 1, 'S'},
      // L-alanine is (S), D-alanine (R).
      {"N[C@@H](C)C(=O)O", 1, 'S'},
      {"C[C@H](N)C(=O)O", 1, 'S'},
      {"N[C@H](C)C(=O)O", 1, 'R'},
      // (R)-glyceraldehyde: the aldehyde carbon's duplicate oxygen puts it
      // above CH2OH.
      {"OC[C@@H](O)C=O", 2, 'R'},
      {"C([C@H](C=O)O)O", 1, 'R'},
      {"OC[C@H](O)C=O", 2, 'S'},
      // (S)-2-chlorobutane.
      {"C[C@H](Cl)CC", 1, 'S'},
      // L-cysteine is (R): sulfur on the second sphere outranks the
      // carboxyl's oxygens.
      {"N[C@@H](CS)C(=O)O", 1, 'R'},
      // L-serine is (S).
      {"N[C@@H](CO)C(=O)O", 1, 'S'},
      // Unspecified stereo ranks but gives "N".
      {"CC(O)CC", 1, 'N'},
      // A centre whose only tied neighbours are centres of opposite
      // configuration is pseudo-asymmetric: the R ligand ranks first and the
      // letter is lower case; like ligands, a ligand without stored stereo,
      // or a second tie leave it unranked. (Checked against an independent
      // CIP labeller; the hydrogens of bracket atoms are atoms here, so C3
      // of the pentane-2,3,4-triols is atom 4.)
      {"C[C@@H](O)[C@@H](O)[C@H](C)O", 4, 's'},
      {"C[C@@H](O)[C@H](O)[C@H](C)O", 4, 'r'},
      {"OC[C@@H](O)[C@H](O)[C@@H](O)CO", 5, 'r'},
      {"OC[C@@H](O)[C@@H](O)[C@@H](O)CO", 5, 's'},
      {"C[C@H](Cl)[C@@H](Br)[C@@H](C)Cl", 4, 'r'},
      {"C[C@@H](O)[C@H](O)[C@H](C)O", 1, 'R'},
      {"C[C@@H](O)[C@H](O)[C@H](C)O", 7, 'S'},
      {"C[C@@H](O)[C@@H](O)[C@@H](C)O", 4, 'X'},
      {"C[C@@H](O)[C@@H](O)C(C)O", 4, 'X'},
      {"CC(C)(C)C(C)(C)C", 1, 'X'},
      {"C[C@@H](O)C(O)[C@H](C)O", 4, 'N'},
  };
  for (const Case& c : cases) {
    Mol m(c.smiles);
    EXPECT_EQ(CIPAtomDescriptor(m.mol, m.Atom(c.centre)), c.descriptor) << c.smiles;
  }
}

// The descriptors of the atoms with stored stereo, in SMILES order.
std::string StereoAtomDescriptors(const Mol& m) {
  std::string descriptors;
  for (ZQAtomBase* atom : m.atoms)
    if (atom->HasStereoSpecified(ROVeza::ZQTagAtomStereo))
      descriptors += CIPAtomDescriptor(m.mol, atom);
  return descriptors;
}

// Molecules and the descriptors of their atoms with stored stereo.
struct DescriptorCase {
  const char* smiles;
  const char* descriptors;
};

void ExpectDescriptors(std::initializer_list<DescriptorCase> cases) {
  for (const DescriptorCase& c : cases) {
    Mol m(c.smiles);
    EXPECT_EQ(StereoAtomDescriptors(m), c.descriptors) << c.smiles;
  }
}

TEST(CIP, CholesterolCentres) {
  // (3S,8S,9S,10R,13R,14S,17R) with (20R) in the side chain; in SMILES order
  // C20, C17, C14, C13, C9, C8, C10, C3.
  ExpectDescriptors(
      {{"C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)O)C)C",
        "RRSRSSRS"}});
}

TEST(CIP, CentresDecidedByStereocentresFurtherOut) {
  // An atom whose two branches tie (ring branches, or alike centres) reads
  // the stereocentres further out, each as an auxiliary centre of the atom's
  // own digraph: R before S (mirror-image branches) gives the lower-case
  // letter, like before unlike descriptors (diastereomorphic branches) an
  // upper-case one. Checked against an independent CIP labeller.
  ExpectDescriptors({
      // trans- and cis-4-aminocyclohexanecarboxylic acid, tranexamic acid,
      // trans-4-phenylcyclohexanol, cis-1,4-dimethylcyclohexane.
      {"N[C@H]1CC[C@H](C(=O)O)CC1", "rr"},
      {"N[C@H]1CC[C@@H](C(=O)O)CC1", "ss"},
      {"NC[C@H]1CC[C@H](C(=O)O)CC1", "rr"},
      {"O[C@H]1CC[C@H](c2ccccc2)CC1", "rr"},
      {"C[C@H]1CC[C@@H](C)CC1", "ss"},
      // trans- and cis-decalin: (4ar,8ar) and (4as,8as).
      {"C1CC[C@H]2CCCC[C@@H]2C1", "rr"},
      {"C1CC[C@H]2CCCC[C@H]2C1", "ss"},
      // Tropine (1R,3r,5S) and pseudotropine (1R,3s,5S).
      {"CN1[C@@H]2CC[C@H]1C[C@@H](O)C2", "RSr"},
      {"CN1[C@@H]2CC[C@H]1C[C@H](O)C2", "RSs"},
      // cis-Glycolurils.
      {"O=C1N[C@@H]2NC(=O)N[C@@H]2N1", "ss"},
      {"O=C1N[C@H]2NC(=O)N[C@@H]2N1", "rr"},
      // A substituted glycoluril.
      {"O=C1N(CO)[C@@H]2[C@@H](N1CO)N(CO)C(=O)N2CO", "rr"},
      // Two inositols.
      {"O[C@H]1[C@H](O)[C@@H](O)[C@H](O)[C@H](O)[C@@H]1O", "SrRSsR"},
      {"O[C@@H]1[C@H](O)[C@@H](O)[C@H](O)[C@@H](O)[C@H]1O", "RSSSSR"},
      // Ring atoms between two centres of like configuration, decided by the
      // centres further round: like before unlike.
      {"O=C(O)[C@@]1(O)C[C@H](O)[C@H](O)[C@@H](O)C1", "RSRS"},
      {"C[C@@H]1[C@@H](c2ccccc2)N[C@@H](c2ccccc2)[C@@H](C)[C@]1(O)c1ccccc1", "RSRRS"},
      // The same in a chain: C4 of a heptitol between two R centres.
      {"OC[C@@H](O)[C@@H](O)[C@H](O)[C@H](O)[C@@H](O)CO", "RRRRS"},
      // Two ring branches whose first centres are of opposite configuration
      // but whose centres further round are like and unlike pairs: like
      // before unlike decides, so the centres are R/S, not r/s.
      {"NC(=S)NN=C1[C@H](O)[C@H](O)[C@@H](O)[C@H](O)[C@H]1O", "SSSRS"},
      {"C=CC[C@]1(O)[C@H](C)[C@H](c2ccc(Cl)cc2)N[C@@H](c2ccc(Cl)cc2)[C@@H]1C", "RRRRS"},
      // A partner without stored stereo, and no partner at all, leave the
      // centre without a descriptor.
      {"O[C@H]1CCC(C)CC1", "X"},
      {"O[C@H]1CCCCC1", "X"},
  });
}

TEST(CIP, SequenceRulesBeyondAtomicNumbers) {
  // One centre per rule, checked against an independent CIP labeller: mass
  // numbers (rule 2), Z before E branches (rule 3), like before unlike
  // descriptor pairs (rule 4b: C4 of the heptane), and R before S giving a
  // pseudo-asymmetric centre once like/unlike leaves the branches tied
  // (rule 5: C3 of the pentane).
  ExpectDescriptors({
      {"[2H][C@@H](C)O", "S"},
      {"C[C@H](O)[13CH3]", "S"},
      {"C/C=C\\[C@@H](C)/C=C/C", "S"},
      {"C/C=C\\[C@H](C)/C=C/C", "R"},
      {"C[C@@H](Cl)[C@H](O)[C@H](O)[C@@H](O)[C@H](C)Cl", "RRRRS"},
      {"O[C@@H]([C@@H](O)[C@@H](C)Cl)[C@H](O)[C@H](C)Cl", "rRRSS"},
  });
}

TEST(CIP, AtomsWithoutMassNumberRankByTheMeanAtomicMass) {
  // Rule 2 compares mass numbers, an atom without one counting with its
  // element's mean atomic mass: 1H < H < 2H, 12C < C < 13C, 35Cl < Cl < 37Cl.
  // An implicit hydrogen that ranks above a 1H moves it out of its place as
  // the last neighbour; a plain explicit hydrogen beside an implicit one
  // ties with it. The centres are checked against an independent CIP
  // labeller with the hydrogens made explicit.
  ExpectDescriptors({
      {"[1H][C@H](F)Cl", "S"},
      {"[1H][C@@H](F)Cl", "R"},
      {"[2H][C@H](F)Cl", "R"},
      {"[H][C@H](F)Cl", "X"},
      {"[12CH3][C@H](O)C", "S"},
      {"[35Cl][C@H](Cl)[37Cl]", "R"},
  });
  const std::pair<const char*, char> bonds[] = {
      {"[2H]/C=C/[1H]", 'Z'}, {"[2H]/C=C\\[1H]", 'E'}, {"[1H]/C=C/[2H]", 'Z'},
      {"C/C=C/[1H]", 'Z'},    {"[1H]/C=C/[1H]", 'E'},    {"[1H]/C(F)=C/[1H]", 'E'},
      {"[2H]/C=C/[H]", 'X'},
  };
  for (const auto& [smiles, letter] : bonds) {
    Mol m(smiles);
    EXPECT_EQ(CIPBondDescriptor(m.mol, m.DoubleBond()), letter) << smiles;
  }
  // The setters read the hydrogen the same way.
  for (const char letter : {'Z', 'E'}) {
    Mol m("[2H]C=C[1H]");
    EXPECT_TRUE(SetBondStereoFromCIP(m.mol, m.DoubleBond(), letter));
    EXPECT_EQ(CIPBondDescriptor(m.mol, m.DoubleBond()), letter);
  }
  for (const char letter : {'R', 'S'}) {
    Mol m("[1H]C(F)Cl");
    EXPECT_TRUE(SetAtomStereoFromCIP(m.mol, m.Atom(1), letter));
    EXPECT_EQ(CIPAtomDescriptor(m.mol, m.Atom(1)), letter);
  }
  EXPECT_EQ(iupac_test::NameOf("[2H]/C=C/[1H]"), "(Z)-1-deuterio-2-protio-ethylene");
}

TEST(CIP, CentresDecidedByDoubleBondsWithinTheDigraph) {
  // A double bond whose ring end has two branches alike on constitution has
  // no E/Z of its own, yet seen from a centre across the ring each branch
  // reaches it from one side: the one that makes it Z ranks first (rule 3,
  // before any centre further out). Checked against an independent CIP
  // labeller.
  ExpectDescriptors({
      // (4-Methylcyclohexylidene)acetic acids and a cyclohexanone oxime.
      {"C[C@H]1CC/C(=C/C(=O)O)CC1", "S"},
      {"C[C@H]1CC/C(=C\\C(=O)O)CC1", "R"},
      {"C[C@@H]1CC/C(=N\\O)CC1", "S"},
      // A 1,3-dioxane-4,6-dione's acetal carbon.
      {"O=C1O[C@H](C)OC(=O)/C1=C\\C", "S"},
      // The bridgeheads beside an adamantanone oxime ether: R and S, not the
      // r/s that the bridgeheads further round would give.
      {"CO/N=C1/[C@@H]2C[C@@H]3C[C@@H](C[C@@H]1C3)C2", "sSRs"},
      // A cyclohexanone thiosemicarbazone with five hydroxy groups.
      {"NC(=S)N/N=C1/[C@@H](O)[C@@H](O)[C@H](O)[C@H](O)[C@H]1O", "RRSRS"},
      // C7 of a tetraenol between two branches alike on constitution: the
      // far end of the C5=C6 double bond carries a Z and an E but-2-enyl, so
      // the bond has a letter within the digraph too (read with the letters
      // further out), while the C8=C9 bond, whose far end carries two Z
      // but-2-enyls, has none; the branch with the letter ranks first.
      {"C/C=C\\C/C(=C\\[C@H](C=C(C/C=C\\C)C/C=C\\C)O)/C/C=C/C", "S"},
      {"C/C=C\\C/C(=C\\[C@@H](C=C(C/C=C\\C)C/C=C\\C)O)/C/C=C/C", "R"},
      // A branch whose double bond is E or Z precedes one whose double bond
      // has no letter.
      {"O[C@H](/C=C(\\C/C=C\\C)C/C=C/C)C=C(C/C=C\\C)C/C=C/C", "S"},
      {"O[C@H](/C=C(\\C/C=C/C)C/C=C\\C)C=C(C/C=C\\C)C/C=C/C", "S"},
      // A double bond drawn with stereo whose far end carries two alike
      // branches has no configuration: the but-2-enyls further out decide.
      {"O[C@H](/C=C(\\C/C=C/C)C/C=C/C)C=C(C/C=C\\C)C/C=C/C", "R"},
      // One whose far end's branches differ only as R and S is
      // pseudo-asymmetric, which the rules here do not letter: the order of
      // the two branches is left open rather than guessed.
      {"O[C@H](/C=C(\\C[C@@H](O)C)C[C@H](O)C)C=C(C[C@H](O)C)C[C@H](O)C", "XSRRR"},
  });
}

TEST(CIP, DoubleBondsWhoseEndsTieOnConstitution) {
  // A ring end whose two ring branches tie on constitution is decided by the
  // stereocentres of the branches (like before unlike descriptor pairs);
  // one decided by R before S at one end alone is pseudo-asymmetric, with a
  // lower-case letter (also where both ways round the ring reach one
  // centre, as for the centres of a 1,4-disubstituted cyclohexane); one
  // whose branches carry no stored stereo gets none. Checked against an
  // independent CIP labeller.
  struct Case {
    const char* smiles;
    char descriptor;
  };
  const Case cases[] = {
      {"NC(=S)N/N=C1/[C@@H](O)[C@@H](O)[C@H](O)[C@H](O)[C@H]1O", 'E'},
      {"NC(=S)N/N=C1\\[C@@H](O)[C@@H](O)[C@H](O)[C@H](O)[C@H]1O", 'Z'},
      {"CCC/C(Nc1ccccc1O)=C1\\C(=O)C[C@@H](C[C@H](C)SCC)CC1=O", 'E'},
      {"CCC/C(Nc1ccccc1O)=C1/C(=O)C[C@@H](C[C@H](C)SCC)CC1=O", 'Z'},
      {"C[C@H]1CC/C(=C/C(=O)O)CC1", 'e'},
      {"C[C@H]1CC/C(=C\\C(=O)O)CC1", 'z'},
      {"CC1CC/C(=C/C(=O)O)CC1", 'X'},
      {"C[C@H]1CC[C@@H](C)/C1=C/C(=O)O", 'e'},
      {"C[C@H]1CC[C@@H](C)/C1=C\\C(=O)O", 'z'},
      // Chain ends whose branches are an R and an S 1-chloroethyl, or an R
      // and an S 2-hydroxypropyl: the R branch ranks first.
      {"C/C=C(/[C@H](Cl)C)\\[C@H](C)Cl", 'e'},
      {"C/C=C(\\[C@H](Cl)C)/[C@H](C)Cl", 'z'},
      {"O[C@H](C)/C=C(/C[C@H](C)O)C[C@@H](C)O", 'z'},
      {"O[C@H](C)\\C=C(/C[C@H](C)O)C[C@@H](C)O", 'e'},
      // Both ends decided by R before S: the mirror image keeps the letter.
      {"C[C@@H](Cl)/C([C@H](C)Cl)=C(/[C@@H](C)Br)[C@H](C)Br", 'E'},
      {"C[C@H](Cl)/C([C@@H](C)Cl)=C(/[C@H](C)Br)[C@@H](C)Br", 'E'},
  };
  for (const Case& c : cases) {
    Mol m(c.smiles);
    ZQBondBase* found = nullptr;
    ROVeza::ZQForEachBondOfMol(m.mol, [&](ZQBondBase* b) {
      if (found == nullptr && b->GetOrder() == 2 && b->HasStereoSpecified(ROVeza::ZQTagBondStereo))
        found = b;
    });
    ASSERT_NE(found, nullptr) << c.smiles;
    EXPECT_EQ(CIPBondDescriptor(m.mol, found), c.descriptor) << c.smiles;
  }
  // The centres of the second pair, read with the bond's geometry.
  ExpectDescriptors({{"CCC/C(Nc1ccccc1O)=C1\\C(=O)C[C@@H](C[C@H](C)SCC)CC1=O", "RS"},
                     {"CCC/C(Nc1ccccc1O)=C1/C(=O)C[C@@H](C[C@H](C)SCC)CC1=O", "SS"}});
}

TEST(CIP, AdamantaneBridgeheads) {
  // Each bridgehead's three ring branches tie on constitution; the
  // bridgeheads further round, themselves read with the digraph turned over
  // at them (and so pseudo-asymmetric there, as they are in the molecule),
  // decide. A three-way tie is settled like a two-way one, and an atom whose
  // branches stay alike has none. The first of each pair of rows is drawn
  // as the molecule is built; the others carry configurations no cage can
  // take, which the rules still rank. Checked against an independent CIP
  // labeller.
  ExpectDescriptors({
      // Amantadine.
      {"N[C@]12C[C@H]3C[C@H](C[C@H](C3)C1)C2", "Xsss"},
      {"N[C@@]12C[C@@H]3C[C@H](C[C@@H](C3)C1)C2", "sSrR"},
      {"N[C@@]12C[C@H]3C[C@H](C[C@@H](C3)C1)C2", "rRSr"},
      // Memantine.
      {"C[C@]12C[C@@H]3C[C@](C)(C1)C[C@@](N)(C3)C2", "SrRr"},
      {"C[C@]12C[C@H]3C[C@@](C)(C1)C[C@@](N)(C3)C2", "SRSR"},
      // Adamantan-2-amine.
      {"N[C@H]1[C@H]2C[C@@H]3C[C@H](C2)C[C@H]1C3", "XSrrR"},
      {"N[C@H]1[C@@H]2C[C@H]3C[C@H](C2)C[C@H]1C3", "rSRSR"},
      // 3-Amino-5-methyladamantan-1-ol and 3-methyladamantan-1-ol.
      {"C[C@@]12C[C@H]3C[C@@](N)(C1)C[C@](O)(C3)C2", "RSRS"},
      {"C[C@@]12C[C@H]3C[C@@H](C1)C[C@](O)(C3)C2", "sRSs"},
      {"C[C@]12C[C@H]3C[C@@H](C1)C[C@](O)(C3)C2", "rRSs"},
      // Adapalene.
      {"COc1ccc(-c2ccc3cc(C(=O)O)ccc3c2)cc1[C@]12C[C@H]3C[C@H](C[C@H](C3)C1)C2", "Xsss"},
      {"COc1ccc(-c2ccc3cc(C(=O)O)ccc3c2)cc1[C@]12C[C@H]3C[C@@H](C[C@@H](C3)C1)C2", "rrSR"},
      // 2-Methyladamantan-2-ol.
      {"C[C@@]1(O)[C@@H]2C[C@@H]3C[C@@H](C2)C[C@@H]1C3", "sSsrR"},
  });
}

TEST(CIP, PhosphorusAndSulfurCentres) {
  // A doubly bonded oxygen carries a duplicate of the centre, so it outranks
  // an alkoxy oxygen. Checked against an independent CIP labeller.
  ExpectDescriptors({
      {"CC[C@H](COc1ccccc1)O[P@@](C)(=O)Cl", "RR"},
      {"CC(C)OC(=O)[C@H](C)N[P@](=O)(OC)Oc1ccccc1", "SS"},
      {"C[P@](=O)(OC)c1ccccc1", "S"},
      {"C[S@](=O)OC", "R"},
      {"C[S@@](=O)OC", "S"},
      {"CC(C)(C)[S@](=O)N", "S"},
      {"C[S@](=O)(=N)c1ccccc1", "R"},
      // Two terminal chalcogens of one element trade hydrogen and double
      // bond: a phosphate diester, a phosphonate monoester anion, a
      // phosphonodithioate and a sulfinic acid have no configuration to
      // describe, nor a phosphorothioate with a third terminal oxygen.
      {"C[C@H](O)CO[P@](=O)(O)OC", "SX"},
      {"C[P@@](=O)([O-])OC", "X"},
      {"C[P@@](=S)(S)OC", "X"},
      {"C[S@](=O)O", "X"},
      {"C[P@@](=O)([O-])[S-]", "X"},
  });
}

// One molecule written several ways (atom orders, aromatic and Kekulé
// forms) and what it gets in every one of them.
struct WritingsCase {
  std::vector<const char*> writings;
  const char* expected;
};

TEST(CIP, TerminalOxygenAndSulfurKeepTheirCentre) {
  // A terminal oxygen and a terminal sulfur stay different atoms wherever the
  // double bond is drawn: the centre has a configuration, the same in every
  // drawing and atom order. Checked against an independent CIP labeller.
  const WritingsCase cases[] = {
      {{"CCO[P@](=S)([O-])OC", "CCO[P@]([S-])(=O)OC", "CCO[P@](=S)(O)OC", "CCO[P@](S)(=O)OC",
        "C(C)O[P@@](=S)(OC)[O-]", "S=[P@](OCC)(OC)[O-]"},
       "S"},
      {{"CCO[P@@](=S)([O-])OC", "[O-][P@@](OC)(OCC)=S", "C[P@@](=S)(O)OC", "C[P@@](S)(=O)OC"},
       "R"},
      // A thiosulfonate.
      {{"O=[S@@](=S)(c1ccccc1)OC", "[O-][S@@](=S)(c1ccccc1)OC", "O=[S@@]([S-])(c1ccccc1)OC",
        "S=[S@@](=O)(OC)c1ccccc1"},
       "S"},
      // cAMPS: the phosphorus beside four centres of the sugar.
      {{"Nc1ncnc2c1ncn2[C@H]1O[C@@H]2CO[P@](O)(=S)O[C@@H]2[C@@H]1O",
        "Nc1ncnc2c1ncn2[C@H]1O[C@@H]2CO[P@](=O)(S)O[C@@H]2[C@@H]1O"},
       "SRSRS"},
      // ATP-alpha-S: beside the alpha phosphorus a phosphate oxygen and a
      // terminal oxygen tie on their first two spheres, whichever is drawn
      // double; the beta phosphorus is tautomeric.
      {{"Nc1ncnc2c1ncn2[C@@H]1O[C@H](CO[P@@](=O)(S)O[P@](=O)(O)OP(=O)(O)O)[C@@H](O)[C@H]1O",
        "Nc1ncnc2c1ncn2[C@@H]1O[C@H](CO[P@@](O)(=S)O[P@](=O)(O)OP(=O)(O)O)[C@@H](O)[C@H]1O",
        "Nc1ncnc2c1ncn2[C@@H]1O[C@H](CO[P@@]([O-])(=S)O[P@](=O)([O-])OP(=O)([O-])[O-])[C@@H](O)"
        "[C@H]1O"},
       "RRRXSR"},
      // Seen from further out too: one thio-oxo group drawn two ways on two
      // branches leaves them alike.
      {{"F[C@H](COP(=S)(O)OC)COP(=O)(S)OC", "F[C@H](COP(=S)([O-])OC)COP(=O)([S-])OC"}, "X"},
  };
  for (const WritingsCase& c : cases)
    for (const char* smiles : c.writings) {
      Mol m(smiles);
      EXPECT_EQ(StereoAtomDescriptors(m), c.expected) << smiles;
    }
  const std::pair<const char*, const char*> names[] = {
      {"CCO[P@](=S)([O-])OC", "1-[(S)-methoxy(sulfido)phosphoryl]oxyethane"},
      {"O([P@]([O-])(=S)OCC)C", "1-[(S)-methoxy(sulfido)phosphoryl]oxyethane"},
      {"CCO[P@@](=S)([O-])OC", "1-[(R)-methoxy(sulfido)phosphoryl]oxyethane"},
      {"c1([S@@](=S)(OC)=O)ccccc1", "(S)-methoxy-oxo-phenyl-sulfanylidene-$l^{6}-sulfane"},
      {"c1n(c2ncnc(N)c2n1)[C@@H]1[C@@H](O)[C@H]2O[P@@](OC[C@H]2O1)(O)=S",
       "(2S,4aR,6S,7S,7aR)-6-(6-aminopurin-9-yl)-2-hydroxy-2-sulfanylidene-4a,6,7,7a-tetrahydro-"
       "4H-furo[3,2-d][1,3,2]dioxaphosphinin-7-ol"},
  };
  for (const auto& [smiles, name] : names) EXPECT_EQ(iupac_test::NameOf(smiles), name) << smiles;
}

TEST(CIP, MancudeRingsRankAlikeInEveryKekuleForm) {
  // A duplicate across a ring double bond counts with the mean atomic number
  // of the atoms that the bond reaches in the ring's Kekulé forms: 6.5 on a
  // pyridine carbon beside the nitrogen, 6 on the others.
  const WritingsCase cases[] = {
      // Pyrazin-2-yl over pyridin-2-yl: N, 6.5, C tie; N4 beats C4 a sphere on.
      {{"F[C@H](c1cnccn1)c1ccccn1", "C1=CC=NC([C@@H](C2N=CC=NC=2)F)=C1",
        "N1=CC=NC(=C1)[C@H](C1=CC=CC=N1)F", "C1(=CC=CC=N1)[C@@H](C1N=CC=NC=1)F"},
       "S"},
      // Quinolin-2-yl against 3-chloropyridin-2-yl: the same mean (not a
      // count over the three Kekulé forms of quinoline), so the chlorine
      // decides.
      {{"F[C@H](c1ccc2ccccc2n1)c1ncccc1Cl", "ClC1=CC=CN=C1[C@H](F)C1=CC=C2C(=N1)C=CC=C2",
        "C1(Cl)C(=NC=CC=1)[C@H](F)C1=CC=C2C(=N1)C=CC=C2",
        "C12=CC=C([C@H](C3C(=CC=CN=3)Cl)F)N=C1C=CC=C2"},
       "R"},
      // Pyridin-3-yl and 2-chlorophenyl tie at the second sphere (C, C, 6).
      {{"F[C@H](c1cccnc1)c1ccccc1Cl", "N1C=CC=C([C@@H](F)C2C(Cl)=CC=CC=2)C=1",
        "C1C([C@H](C2=CC=CC=C2Cl)F)=CC=CN=1", "C1(C([C@H](F)C2=CC=CN=C2)=CC=CC=1)Cl"},
       "R"},
      // Branches that differ only in the geometry of a double bond: Z before
      // E; two Z branches tie.
      {{"C/C=C\\CCC[C@@H](CCC/C=C/C)O", "C/C=C\\CCC[C@H](O)CCC/C=C/C",
        "[C@@H](O)(CCC/C=C/C)CCC/C=C\\C", "C/C=C/CCC[C@H](CCC/C=C\\C)O"},
       "R"},
      {{"C/C=C\\CCC[C@@H](CCC/C=C\\C)O"}, "X"},
  };
  for (const WritingsCase& c : cases)
    for (const char* smiles : c.writings) {
      Mol m(smiles);
      EXPECT_EQ(StereoAtomDescriptors(m), c.expected) << smiles;
    }
}

TEST(CIP, NamesCiteTheSameConfigurationsInEveryWriting) {
  const WritingsCase cases[] = {
      // The pyridine's Kekulé form once decided the ranking at the carbinol.
      {{"O[C@H](/C=N\\C)C1=NC=CC=C1", "O[C@H](/C=N\\C)c1ncccc1", "c1cnc([C@@H](/C=N\\C)O)cc1",
        "C1=CC=CN=C1[C@@H](/C=N\\C)O", "O[C@@H](C1C=CC=CN=1)/C=N\\C"},
       "(1S,2Z)-2-methylimino-1-(2-pyridyl)ethanol"},
      // The benzo rings tie whatever their Kekulé forms.
      {{"C[C@H]1c2ccccc2[C@@H](C)c2ccccc21", "c12c(cccc1)[C@H](C)c1ccccc1[C@@H]2C",
        "[C@H]1(C)c2ccccc2[C@@H](C)c2c1cccc2", "C1C=CC=C2[C@H](C)C3C(=CC=CC=3)[C@H](C)C2=1",
        "C[C@H]1C2C([C@@H](C)C3=CC=CC=C13)=CC=CC=2"},
       "(9s,10s)-9,10-dimethyl-9,10-dihydroanthracene"},
      // A duplicate of the root outranks one of an atom further out: the
      // bridgehead beside the double bond has a configuration.
      {{"C1[C@H]2CC=C[C@@H]12", "C1[C@@H]2[C@@H](C2)CC=1", "[C@H]12[C@H](C1)C=CC2",
        "C1C=C[C@H]2C[C@H]21"},
       "(1S,5R)-bicyclo[3.1.0]hex-2-ene"},
      {{"C1CCC=C[C@H]2[C@H]1CCC2", "C1[C@@H]2[C@@H](CC1)C=CCCC2", "[C@H]12[C@@H](CCC1)CCCC=C2",
        "C1CC[C@H]2[C@@H](CCC2)C=C1"},
       "(3aR,8aR)-1,2,3,3a,4,5,6,8a-octahydroazulene"},
      // The cage's bridgeheads are read through each other. Writings whose
      // two bridgehead marks no cage can have (the first three: no geometry
      // embeds them) are named as the rings force them, the nitrogen's
      // mark yielding, so every writing names the one molecule.
      {{"C1[C@H]2[C@H](C[N@](C1)CC2)N", "N[C@@H]1[C@H]2CC[N@@](CC2)C1",
        "[C@H]12CC[N@@](CC1)C[C@@H]2N", "N[C@H]1C[N@]2CC[C@@H]1CC2", "C1[C@H]2[C@H](C[N@@](C1)CC2)N",
        "[C@@H]1(N)[C@H]2CC[N@](C1)CC2", "C1C[N@]2CC[C@@H]1[C@H](C2)N", "C1C[N@]2C[C@@H]([C@@H]1CC2)N"},
       "(1S,3R,4S)-quinuclidin-3-amine"},
      {{"O[C@H]1C[N@@](CC3)CC[C@H]13", "C1C[C@H]2[C@H](C[N@]1CC2)O", "C1C[C@H]2CC[N@]1C[C@@H]2O",
        "C1C[N@]2C[C@@H]([C@H]1CC2)O", "C1[N@]2CC[C@@H]([C@H](C2)O)C1"},
       "(1S,3R,4S)-quinuclidin-3-ol"},
      // Tropanes and a 2-azabicyclo[2.2.1]heptane; the last writing of
      // cocaine turns one bridgehead the way no cage can.
      {{"CN1[C@H]2CC[C@@H]1[C@H]([C@H](C2)OC(=O)c1ccccc1)C(=O)OC",
        "c1ccccc1C(O[C@H]1C[C@@H]2CC[C@H]([C@H]1C(=O)OC)N2C)=O",
        "[C@@H]12[C@@H](C(=O)OC)[C@H](C[C@@H](N1C)CC2)OC(=O)c1ccccc1",
        "CN1[C@@H]2C[C@H](OC(=O)c3ccccc3)[C@@H]([C@H]1CC2)C(=O)OC",
        "CN1[C@H]2CC[C@H]1[C@H]([C@H](C2)OC(=O)c1ccccc1)C(=O)OC"},
       "methyl (1R,2R,3S,5S)-3-benzoyloxy-8-methyl-8-azabicyclo[3.2.1]octane-2-carboxylate"},
      {{"CN1[C@@H]2CC[C@H]1C[C@H](C2)O", "[C@H]12C[C@@H](O)C[C@H](N1C)CC2",
        "C1C[C@@H]2C[C@H](O)C[C@H]1N2C", "C1[C@@H]2CC[C@@H](N2C)C[C@@H]1O"},
       "(1R,3r,5S)-8-methyl-8-azabicyclo[3.2.1]octan-3-ol"},
      {{"OC(=O)[C@@H]1[C@@H]2CC[C@@H](C2)N1", "[C@H]1(C(=O)O)N[C@@H]2C[C@H]1CC2",
        "C1C[C@@H]2C[C@H]1N[C@@H]2C(O)=O", "[C@H]12N[C@@H]([C@@H](C2)CC1)C(=O)O"},
       "(1S,3S,4R)-2-azabicyclo[2.2.1]heptane-3-carboxylic acid"},
      // A ring of eight or more atoms holds either configuration, cited
      // without a locant where the name has none.
      {{"C1CCC/C=C/CC1", "C1/C=C/CCCCC1", "C1=C/CCCCCC/1"}, "(E)-cyclooctene"},
      {{"C1CCC/C=C\\CC1", "C1/C=C\\CCCCC1", "C1=C\\CCCCCC/1"}, "(Z)-cyclooctene"},
      {{"OC1CCC/C=C/CC1"}, "(4E)-cyclooct-4-en-1-ol"},
      // A double bond whose ends differ only by R before S at one end: two
      // stereoisomers (mirror images), two names.
      {{"C/C=C(/[C@H](Cl)C)\\[C@H](C)Cl", "[C@H](/C([C@@H](C)Cl)=C\\C)(Cl)C",
        "Cl[C@@H](C)/C(=C\\C)[C@@H](C)Cl", "C/C=C(\\[C@@H](Cl)C)/[C@@H](C)Cl"},
       "(e,4S)-4-chloro-3-[(1R)-1-chloroethyl]pent-2-ene"},
      {{"C/C=C(\\[C@H](Cl)C)/[C@H](C)Cl", "C/C=C(/[C@H](C)Cl)[C@@H](C)Cl",
        "Cl[C@H](/C(=C/C)[C@H](Cl)C)C", "C/C=C(/[C@@H](Cl)C)\\[C@@H](C)Cl"},
       "(z,4S)-4-chloro-3-[(1R)-1-chloroethyl]pent-2-ene"},
      {{"O[C@H](C)/C=C(/C[C@H](C)O)C[C@@H](C)O"},
       "(z,2R,6S)-4-[(2R)-2-hydroxypropyl]hept-3-ene-2,6-diol"},
      {{"O[C@H](C)\\C=C(/C[C@H](C)O)C[C@@H](C)O"},
       "(e,2R,6S)-4-[(2R)-2-hydroxypropyl]hept-3-ene-2,6-diol"},
      // Rule 3 between branches whose double bonds differ further out.
      {{"C/C=C\\C/C(=C\\[C@H](C=C(C/C=C\\C)C/C=C\\C)O)/C/C=C/C",
        "C/C=C\\CC(C/C=C\\C)=C[C@H](O)/C=C(\\C/C=C\\C)C/C=C/C",
        "C(\\C)=C\\C/C(C/C=C/C)=C\\[C@H](C=C(C/C=C\\C)C/C=C\\C)O"},
       "(2Z,5Z,7S,11Z)-9-[(Z)-but-2-enyl]-5-[(E)-but-2-enyl]trideca-2,5,8,11-tetraen-7-ol"},
      {{"C/C=C\\C/C(=C\\[C@@H](C=C(C/C=C\\C)C/C=C\\C)O)/C/C=C/C"},
       "(2Z,5Z,7R,11Z)-9-[(Z)-but-2-enyl]-5-[(E)-but-2-enyl]trideca-2,5,8,11-tetraen-7-ol"},
      // The phenyl's Kekulé form once flipped the ring double bond to 12Z.
      {{"CO[C@H]1CCCC[C@@H](c2ccccc2)OC(=O)[C@@H](C)[C@]2(O)O[C@H]([C@H](C)[C@@H](O)[C@@H]2OC)"
        "[C@@H](C)/C=C/[C@H]1OC",
        "[C@H]1(CCCC[C@@H]([C@H](OC)/C=C/[C@@H]([C@H]2[C@@H]([C@@H](O)[C@H](OC)[C@](O2)(O)"
        "[C@@H](C(O1)=O)C)C)C)OC)C1=CC=CC=C1",
        "C1C=C(C=CC=1)[C@@H]1CCCC[C@@H]([C@@H](/C=C/[C@H](C)[C@H]2[C@@H]([C@H]([C@@H]([C@]("
        "[C@@H](C(O1)=O)C)(O2)O)OC)O)C)OC)OC"},
       "(1S,2S,5S,10S,11R,12E,14S,15S,16R,17R,18S)-1,17-dihydroxy-10,11,18-trimethoxy-2,14,16-"
       "trimethyl-5-phenyl-4,19-dioxabicyclo[13.3.1]nonadec-12-en-3-one"},
  };
  for (const WritingsCase& c : cases)
    for (const char* smiles : c.writings) EXPECT_EQ(iupac_test::NameOf(smiles), c.expected) << smiles;
}

TEST(CIP, CentralAtomsOfFunctionalParentsCiteTheirDescriptors) {
  // Checked against an independent CIP labeller.
  const std::pair<const char*, const char*> cases[] = {
      {"C[S@+](CC)c1ccccc1", "(R)-ethyl-methyl-phenyl-sulfonium"},
      {"C[S@+]([O-])c1ccccc1", "(S)-methyl-oxido-phenyl-sulfonium"},
      {"C[As@](CC)c1ccccc1", "(R)-ethyl-methyl-phenyl-arsane"},
      {"C[Si@](F)(CC)c1ccccc1", "(S)-ethyl-fluoro-methyl-phenyl-silane"},
      {"C[Ge@](Cl)(CC)c1ccccc1", "(S)-chloro-ethyl-methyl-phenyl-germane"},
      {"C[P@](CC)c1ccccc1", "(R)-ethyl-methyl-phenyl-phosphane"},
      // An amine oxide's nitrogen, and an imine oxide's C=N.
      {"C[N@+]([O-])(CC)c1ccccc1", "(S)-N-ethyl-N-methyl-benzeneamine oxide"},
      {"C[C@H](O)C/C=[N+](\\[O-])C", "(1Z,3S)-3-hydroxy-N-methyl-butan-1-imine oxide"},
  };
  for (const auto& [smiles, name] : cases) EXPECT_EQ(iupac_test::NameOf(smiles), name) << smiles;
}

TEST(CIP, WellKnownDoubleBonds) {
  struct Case {
    const char* smiles;
    char descriptor;
  };
  const Case cases[] = {
      {"C/C=C/C(=O)O", 'E'},   // crotonic acid, (E)-but-2-enoic acid
      {"C/C=C\\C(=O)O", 'Z'},  // isocrotonic acid
      {"C/C=C/C", 'E'},
      {"C/C=C\\C", 'Z'},
      // (Z)-1-bromo-1-chloropropene style: Br over Cl on one end.
      {"Cl/C(Br)=C/C", 'Z'},
      {"Cl/C(Br)=C\\C", 'E'},
      // Tiglic acid is (E)-2-methylbut-2-enoic acid, angelic acid (Z).
      {"C/C=C(\\C)C(=O)O", 'E'},
      {"C/C=C(/C)C(=O)O", 'Z'},
      {"CC=CC", 'N'},
      // Identical substituents on one end, and an end without any.
      {"CC(C)=CC", 'X'},
      {"C=O", 'X'},
      {"C=C", 'X'},
      // A ring of eight holds either configuration, unless its double bonds
      // move between Kekulé forms (cyclooctatetraene): then none has one.
      {"C1=C\\CCCCCC/1", 'Z'},
      {"C1=C\\C=C/C=C\\CC/1", 'Z'},
      {"C1=C\\C=C/C=C\\C=C/1", 'X'},
      {"ClC1=C\\C=C/C=C\\C=C/1", 'X'},
  };
  for (const Case& c : cases) {
    Mol m(c.smiles);
    ROVeza::ZQPerceiveRingMembership(m.mol);
    ZQBondBase* bond = m.DoubleBond();
    ASSERT_NE(bond, nullptr) << c.smiles;
    EXPECT_EQ(CIPBondDescriptor(m.mol, bond), c.descriptor) << c.smiles;
  }
}

TEST(CIP, RankingOfNeighbours) {
  // Bromochlorofluoromethane: Br, Cl, F; the implicit hydrogen is not listed.
  Mol m("FC(Cl)Br");
  std::uint32_t counter = 0;
  std::vector<ZQAtomBase*> ranked;
  ASSERT_TRUE(CIPRankNeighbours(m.mol, m.Atom(1), ranked, counter));
  EXPECT_EQ(Indexes(ranked), (std::vector<unsigned>{3, 2, 0}));
  // Stored stereo 2 for that order is R; the setters round-trip.
  ASSERT_TRUE(m.Atom(1)->SetStereo(ranked, ROVeza::ZQTagAtomStereo, 2));
  EXPECT_EQ(CIPAtomDescriptor(m.mol, m.Atom(1)), 'R');
  EXPECT_TRUE(SetAtomStereoFromCIP(m.mol, m.Atom(1), 'S'));
  EXPECT_EQ(CIPAtomDescriptor(m.mol, m.Atom(1)), 'S');
  EXPECT_EQ(m.Atom(1)->GetStereo(ranked, ROVeza::ZQTagAtomStereo), 3u);
  EXPECT_TRUE(SetAtomStereoFromCIP(m.mol, m.Atom(1), 'R'));
  EXPECT_EQ(CIPAtomDescriptor(m.mol, m.Atom(1)), 'R');
  // Another letter: false, nothing changed.
  EXPECT_FALSE(SetAtomStereoFromCIP(m.mol, m.Atom(1), 'E'));
  EXPECT_FALSE(SetAtomStereoFromCIP(m.mol, m.Atom(1), 'Z'));
  EXPECT_EQ(CIPAtomDescriptor(m.mol, m.Atom(1)), 'R');

  // An explicit deuterium (mass 2) outranks implicit hydrogens: CH2D over
  // CH3.
  Mol d("CC(O)C[2H]");
  ASSERT_TRUE(CIPRankNeighbours(d.mol, d.Atom(1), ranked, counter));
  EXPECT_EQ(Indexes(ranked), (std::vector<unsigned>{2, 3, 0}));
  // ... and a 13C outranks a 12C at the first sphere.
  Mol c13("C[13CH2]C(O)CC");
  ASSERT_TRUE(CIPRankNeighbours(c13.mol, c13.Atom(2), ranked, counter));
  EXPECT_EQ(Indexes(ranked), (std::vector<unsigned>{3, 1, 4}));
}

TEST(CIP, AtomicNumbersOverTheWholeDigraphBeforeMasses) {
  // The oxygen of the hydroxymethyl branch (second sphere) outranks the 13C
  // of the ethyl branch (first sphere): masses only decide between digraphs
  // alike in every atomic number.
  Mol m("OCC(F)[13CH2]C");
  std::uint32_t counter = 0;
  std::vector<ZQAtomBase*> ranked;
  ASSERT_TRUE(CIPRankNeighbours(m.mol, m.Atom(2), ranked, counter));
  EXPECT_EQ(Indexes(ranked), (std::vector<unsigned>{3, 1, 4}));
  // The same with deuterium: CD2 of the butyl side against CH2 of the
  // hydroxyethyl side of C3, whose oxygen two bonds further out decides
  // (checked against an independent CIP labeller).
  Mol d("OCC[C@H]([2H])C([2H])([2H])CC");
  EXPECT_EQ(CIPAtomDescriptor(d.mol, d.Atom(3)), 'R');
  Mol e("OCC[C@@H]([2H])C([2H])([2H])CC");
  EXPECT_EQ(CIPAtomDescriptor(e.mol, e.Atom(3)), 'S');
}

TEST(CIP, AtomsThatCannotBeRanked) {
  const unsigned warnings = WarningCount();
  // Degree 2.
  Mol ethanol("CCO");
  EXPECT_EQ(CIPAtomDescriptor(ethanol.mol, ethanol.Atom(1)), 'X');
  // A symmetric ring: both ring branches alike.
  Mol cyclohexanol("O[C@H]1CCCCC1");
  EXPECT_EQ(CIPAtomDescriptor(cyclohexanol.mol, cyclohexanol.Atom(1)), 'X');
  // Two identical substituents.
  Mol isopropanol("CC(C)O");
  EXPECT_EQ(CIPAtomDescriptor(isopropanol.mol, isopropanol.Atom(1)), 'X');
  EXPECT_FALSE(SetAtomStereoFromCIP(isopropanol.mol, isopropanol.Atom(1), 'R'));
  EXPECT_EQ(WarningCount(), warnings);

  // An unsymmetric ring is ranked: 2-methylcyclohexanol's C1.
  Mol ring("O[C@H]1CCCCC1C");
  EXPECT_NE(CIPAtomDescriptor(ring.mol, ring.Atom(1)), 'X');
}

TEST(CIP, BondSetters) {
  Mol m("CC=CC");
  ZQBondBase* bond = m.DoubleBond();
  EXPECT_FALSE(SetBondStereoFromCIP(m.mol, bond, 'R'));
  EXPECT_EQ(CIPBondDescriptor(m.mol, bond), 'N');
  EXPECT_TRUE(SetBondStereoFromCIP(m.mol, bond, 'Z'));
  EXPECT_EQ(CIPBondDescriptor(m.mol, bond), 'Z');
  EXPECT_TRUE(SetBondStereoFromCIP(m.mol, bond, 'E'));
  EXPECT_EQ(CIPBondDescriptor(m.mol, bond), 'E');
  EXPECT_EQ(bond->GetStereo({m.Atom(0), m.Atom(3)}, ROVeza::ZQTagBondStereo), 4u);

  // No bond or atom at all.
  EXPECT_EQ(CIPBondDescriptor(m.mol, nullptr), 'X');
  EXPECT_EQ(CIPAtomDescriptor(m.mol, nullptr), 'X');

  Mol formaldehyde("C=O");
  EXPECT_FALSE(SetBondStereoFromCIP(formaldehyde.mol, formaldehyde.DoubleBond(), 'E'));

  // The double-bond ends: the top neighbour of the begin atom, then of the
  // end atom.
  Mol t("OC(C)=C(CC)C");
  std::uint32_t counter = 0;
  std::vector<ZQAtomBase*> ranked;
  ASSERT_TRUE(CIPRankDoubleBondEnds(t.DoubleBond(), t.mol, ranked, counter));
  EXPECT_EQ(Indexes(ranked), (std::vector<unsigned>{0, 4}));
}

TEST(CIP, DigraphNodesAndBudget) {
  // Ethanol from its methyl carbon: C, 3 H, C, 2 H, O, H.
  Mol ethanol("CCO");
  std::vector<std::uint8_t> mask(ethanol.mol.AtomIdxLimit(), 0);
  CIPDigraph graph;
  std::uint32_t counter = 0;
  CIPNodeId root = BuildCIPDigraph(graph, ethanol.Atom(0), mask.data(), nullptr, counter);
  ASSERT_NE(root, kNoCIPNode);
  EXPECT_EQ(counter, 9u * kCIPNodeBytes);
  EXPECT_EQ(mask, std::vector<std::uint8_t>(3, 0));
  // Children sorted highest first: C, then the hydrogens.
  const CIPNode& top = graph.Node(root);
  ASSERT_NE(top.child, kNoCIPNode);
  EXPECT_EQ(graph.Node(top.child).atom, ethanol.Atom(1));
  FreeCIPDigraph(graph, root);
  // Freed nodes are reused.
  const std::size_t capacity = graph.Capacity();
  root = BuildCIPDigraph(graph, ethanol.Atom(0), mask.data(), nullptr, counter);
  EXPECT_EQ(graph.Capacity(), capacity);
  EXPECT_EQ(counter, 18u * kCIPNodeBytes);

  // Formaldehyde from carbon: C, 2 H, O with a duplicate C, and a duplicate
  // O under C.
  Mol formaldehyde("C=O");
  mask.assign(2, 0);
  counter = 0;
  root = BuildCIPDigraph(graph, formaldehyde.Atom(0), mask.data(), nullptr, counter);
  EXPECT_EQ(counter, 6u * kCIPNodeBytes);
  // O first (the real one or its duplicate), O, then the two hydrogens.
  std::vector<unsigned> numbers;
  for (CIPNodeId n = graph.Node(root).child; n != kNoCIPNode; n = graph.Node(n).next)
    numbers.push_back(graph.Node(n).atom != nullptr ? graph.Node(n).atom->GetAtomicNumber() : 1);
  EXPECT_EQ(numbers, (std::vector<unsigned>{8, 8, 1, 1}));
  // A triple bond: two duplicates on each end.
  Mol hcn("C#N");
  mask.assign(2, 0);
  counter = 0;
  root = BuildCIPDigraph(graph, hcn.Atom(0), mask.data(), nullptr, counter);
  EXPECT_EQ(counter, 7u * kCIPNodeBytes);  // C, H, N, 2 dup C, 2 dup N

  // At the limit nothing is built.
  counter = kCIPBudgetLimit;
  EXPECT_EQ(BuildCIPDigraph(graph, ethanol.Atom(0), mask.data(), nullptr, counter), kNoCIPNode);
  EXPECT_EQ(counter, kCIPBudgetLimit);
  counter = kCIPBudgetLimit - 1;
  EXPECT_NE(BuildCIPDigraph(graph, hcn.Atom(0), mask.data(), nullptr, counter), kNoCIPNode);
}

// The digraph as the rules state it, recursively: a reference for the
// explicit-stack build on small molecules. Duplicates carry the depth of
// their atom's own node (depths by atom index while on the path).
CIPNodeId ReferenceBuild(CIPDigraph& graph, const ZQAtomBase* atom, std::vector<std::uint8_t>& mask,
                         const ZQAtomBase* from, std::uint32_t& counter,
                         std::vector<std::uint16_t>& depths, std::uint16_t depth = 1) {
  if (counter >= kCIPBudgetLimit) return kNoCIPNode;
  if (mask[atom->GetIdx()] == 1) {
    const CIPNodeId dup = graph.NewNode(atom, counter);
    graph.Node(dup).duplicate = kCIPRingClosure;
    graph.Node(dup).distance = depths[atom->GetIdx()];
    return dup;
  }
  const CIPNodeId node = graph.NewNode(atom, counter);
  mask[atom->GetIdx()] = 1;
  depths[atom->GetIdx()] = depth;
  std::vector<CIPNodeId> children;
  for (unsigned h = 0; h < atom->GetImplicitHCount(); ++h)
    children.push_back(graph.NewNode(nullptr, counter));
  std::vector<ZQBondBase*> bonds;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* b) { bonds.push_back(b); });
  for (ZQBondBase* bond : bonds) {
    const ZQAtomBase* nbr = bond->OtherEnd(atom);
    if (nbr == from) continue;
    // An atom met again on the path has phantom substituents only.
    const bool closure = mask[nbr->GetIdx()] == 1;
    const CIPNodeId child =
        ReferenceBuild(graph, nbr, mask, atom, counter, depths, static_cast<std::uint16_t>(depth + 1));
    if (child == kNoCIPNode) continue;
    const unsigned dups = bond->GetOrder() == 2 ? 1 : bond->GetOrder() == 3 ? 2 : 0;
    for (unsigned i = 0; i < (closure ? 0 : dups); ++i) {
      const CIPNodeId dup = graph.NewNode(atom, counter);
      graph.Node(dup).duplicate = kCIPBondDuplicate;
      graph.Node(dup).distance = depth;
      graph.Node(dup).next = graph.Node(child).child;
      graph.Node(child).child = dup;
    }
    if (dups != 0) graph.Node(child).child = SortCIPSiblings(graph, graph.Node(child).child);
    children.push_back(child);
    for (unsigned i = 0; i < dups; ++i) {
      children.push_back(graph.NewNode(nbr, counter));
      graph.Node(children.back()).duplicate = kCIPBondDuplicate;
      graph.Node(children.back()).distance = static_cast<std::uint16_t>(depth + 1);
    }
  }
  for (std::size_t i = children.size(); i-- > 0;) {
    graph.Node(children[i]).next = graph.Node(node).child;
    graph.Node(node).child = children[i];
  }
  graph.Node(node).child = SortCIPSiblings(graph, graph.Node(node).child);
  mask[atom->GetIdx()] = 0;
  return node;
}

// The atoms of a digraph in depth-first order, with -1 closing each child
// list.
void Flatten(const CIPDigraph& graph, CIPNodeId node, std::vector<long>& out) {
  for (; node != kNoCIPNode; node = graph.Node(node).next) {
    const ZQAtomBase* atom = graph.Node(node).atom;
    out.push_back(atom != nullptr ? static_cast<long>(atom->GetIdx()) : 1000000);
    Flatten(graph, graph.Node(node).child, out);
    out.push_back(-1);
  }
}

TEST(CIP, ExplicitStackBuildMatchesTheRecursiveRules) {
  for (const char* smiles : {"Oc1ccccc1C(F)Cl", "C1CC2CCC1C2", "OC(=O)C#N", "C1=CC=CC=C1",
                             "N#CC(=C)C=O", "C12C3C4C1C5C2C3C45"}) {
    Mol m(smiles);
    for (ZQAtomBase* root : m.atoms) {
      std::vector<std::uint8_t> mask(m.mol.AtomIdxLimit(), 0);
      std::vector<std::uint16_t> depths(m.mol.AtomIdxLimit(), 0);
      CIPDigraph a, b;
      std::uint32_t ca = 0, cb = 0;
      const CIPNodeId ra = BuildCIPDigraph(a, root, mask.data(), nullptr, ca);
      const CIPNodeId rb = ReferenceBuild(b, root, mask, nullptr, cb, depths);
      EXPECT_EQ(ca, cb) << smiles;
      std::vector<long> fa, fb;
      Flatten(a, ra, fa);
      Flatten(b, rb, fb);
      EXPECT_EQ(fa, fb) << smiles << " from atom " << root->GetIdx();
      // A budget that runs out part of the way cuts both builds alike.
      ca = cb = kCIPBudgetLimit - 7 * kCIPNodeBytes;
      CIPDigraph c, d;
      fa.clear();
      fb.clear();
      Flatten(c, BuildCIPDigraph(c, root, mask.data(), nullptr, ca), fa);
      Flatten(d, ReferenceBuild(d, root, mask, nullptr, cb, depths), fb);
      EXPECT_EQ(fa, fb) << smiles;
      EXPECT_EQ(ca, cb) << smiles;
    }
  }
}

int ReferenceBranches(const CIPDigraph& g, CIPNodeId p, CIPNodeId q, int d, int r,
                      bool masses = true) {
  if (r == d || r == -d) return r;
  CIPNodeId a = p, b = q;
  for (; a != kNoCIPNode && b != kNoCIPNode; a = g.Node(a).next, b = g.Node(b).next)
    if (const int c = CompareCIPNodes(g, a, b, d, masses)) return c;
  if (a != kNoCIPNode) return -d;
  if (b != kNoCIPNode) return d;
  for (a = p, b = q; a != kNoCIPNode; a = g.Node(a).next, b = g.Node(b).next)
    r = ReferenceBranches(g, g.Node(a).child, g.Node(b).child, d + 1, r, masses);
  return r;
}

TEST(CIP, ExplicitStackComparisonMatchesTheRecursiveRules) {
  for (const char* smiles : {"Oc1ccccc1C(F)Cl", "C1CC2CCC1C2", "OC(=O)C#N", "CC(C)(CO)C(N)C=O",
                             "C12C3C4C1C5C2C3C45", "OCC(F)[13CH2]C"}) {
    Mol m(smiles);
    CIPDigraph g;
    std::vector<CIPNodeId> roots;
    std::uint32_t counter = 0;
    for (ZQAtomBase* root : m.atoms) {
      std::vector<std::uint8_t> mask(m.mol.AtomIdxLimit(), 0);
      roots.push_back(BuildCIPDigraph(g, root, mask.data(), nullptr, counter));
    }
    for (CIPNodeId x : roots)
      for (CIPNodeId y : roots) {
        const int expected = ReferenceBranches(g, g.Node(x).child, g.Node(y).child, 2, 0);
        EXPECT_EQ(CompareCIPBranches(g, g.Node(x).child, g.Node(y).child, 2, 0), expected)
            << smiles;
        EXPECT_EQ(CompareCIPBranches(g, g.Node(x).child, g.Node(y).child, 3, 5),
                  ReferenceBranches(g, g.Node(x).child, g.Node(y).child, 3, 5))
            << smiles;
        EXPECT_EQ(CompareCIPBranches(g, g.Node(x).child, g.Node(y).child, 2, 0, false),
                  ReferenceBranches(g, g.Node(x).child, g.Node(y).child, 2, 0, false))
            << smiles;
        const int tree = CompareCIPTrees(g, x, y);
        EXPECT_EQ(tree, -CompareCIPTrees(g, y, x)) << smiles;
        // The trees: atomic numbers first, then masses.
        int byNumbers = CompareCIPNodes(g, x, y, 1, false);
        if (byNumbers == 0) byNumbers = ReferenceBranches(g, g.Node(x).child, g.Node(y).child, 2, 0, false);
        if (byNumbers != 0) {
          EXPECT_EQ(tree, byNumbers) << smiles;
        } else if (CompareCIPNodes(g, x, y, 1) == 0) {
          EXPECT_EQ(tree, expected) << smiles;
        }
      }
  }
}

TEST(CIP, BudgetExhaustedWarns) {
  Mol m("F[C@H](Cl)CCCCO");
  const unsigned warnings = WarningCount();
  std::vector<ZQAtomBase*> ranked;
  // Nothing can be built.
  std::uint32_t counter = kCIPBudgetLimit;
  EXPECT_FALSE(CIPRankNeighbours(m.mol, m.Atom(1), ranked, counter));
  EXPECT_EQ(WarningCount(), warnings + 1);
  // The budget runs out in the middle of the last neighbour's digraph: its
  // digraph would be cut short, so the atom is not ranked either.
  counter = kCIPBudgetLimit - 5 * kCIPNodeBytes;
  EXPECT_FALSE(CIPRankNeighbours(m.mol, m.Atom(1), ranked, counter));
  EXPECT_EQ(WarningCount(), warnings + 2);
  // Double bonds fail without a message.
  Mol b("C/C=C/C");
  counter = kCIPBudgetLimit;
  EXPECT_FALSE(CIPRankDoubleBondEnds(b.DoubleBond(), b.mol, ranked, counter));
  EXPECT_EQ(WarningCount(), warnings + 2);
}

TEST(CIP, CageTiesGiveUpAtTheBudgetOfOneRanking) {
  // The cage carbon of a 2H-[60]fulleren-1-yl ethanol: two of its cage
  // neighbours are mirror images whose digraphs, round and round the cage,
  // never end. Its ranking gives up once it has built its budget (over all
  // the depths it tried), with a warning and no descriptor; the ethanol
  // carbon beside it is ranked as ever, and the name goes without the cage
  // carbon's descriptor.
  const std::string smiles =
      "C[C@H](O)[C@]12c3c4c5c6c7c8c(c9c%10c1c1c%11c3c3c%12c4c4c6c6c7c7c%13c8c9c8c9c%10c1c1c%10c%11c3c3c%11"
      "c%12c4c4c6c6c7c7c%13c8c8c9c1c1c%10c3c3c%11c4c6c4c7c8c1c34)C52";
  Mol m(smiles);
  const unsigned warnings = WarningCount();
  std::vector<ZQAtomBase*> ranked;
  std::uint32_t counter = 0;
  // The hydrogen of [C@H] is kept as atom 2: the cage carbon is atom 4.
  ZQAtomBase* cage = m.Atom(4);
  EXPECT_FALSE(CIPRankNeighbours(m.mol, cage, ranked, counter));
  EXPECT_EQ(WarningCount(), warnings + 1);
  // The nodes on the path when the budget ran out still take their
  // duplicates, a few for each.
  const std::uint32_t atoms = m.mol.AtomIdxLimit();
  const std::uint32_t budget = kCIPBaseNodes + kCIPNodesPerAtom * atoms;
  EXPECT_GE(counter, kCIPNodeBytes * budget);
  EXPECT_LE(counter, kCIPNodeBytes * (budget + 4 * atoms));
  EXPECT_EQ(CIPAtomDescriptor(m.mol, cage), 'X');
  EXPECT_EQ(CIPAtomDescriptor(m.mol, m.Atom(1)), 'S');
  EXPECT_EQ(iupac_test::NameOf(smiles), "(1S)-1-(2H-[60]fulleren-1-yl)ethanol");
}

TEST(CIP, LongChainsNeedNoDeepCallStack) {
  // Two 20000-carbon branches that differ only at their far ends.
  const unsigned n = 20000;
  std::string chain(n, 'C');
  Mol m("F[C@H](" + chain + "O)" + chain + "N");
  EXPECT_EQ(CIPAtomDescriptor(m.mol, m.Atom(1)), 'S');
  Mol swapped("F[C@@H](" + chain + "O)" + chain + "N");
  EXPECT_EQ(CIPAtomDescriptor(swapped.mol, swapped.Atom(1)), 'R');
}

// The digraphs of the neighbours of centre, reached from it, in bond order.
std::vector<CIPNodeId> NeighbourDigraphs(CIPDigraph& graph, const Mol& m, ZQAtomBase* centre) {
  std::vector<std::uint8_t> mask(m.mol.AtomIdxLimit(), 0);
  mask[centre->GetIdx()] = 1;
  std::uint32_t counter = 0;
  std::vector<CIPNodeId> roots;
  ROVeza::ZQForEachBondOfAtom(centre, [&](ZQBondBase* bond) {
    roots.push_back(BuildCIPDigraph(graph, bond->OtherEnd(centre), mask.data(), centre, counter));
  });
  return roots;
}

// Molecules whose rankings look deep: ties that last beyond the first depth
// the rankings try (decided by atomic number or, far out, by mass), cages and
// fused rings whose digraphs go round and round, duplicates of double and
// triple bonds, and a chain of prolines.
const char* const kDeepRankings[] = {
    "F[C@H](CCCCCCCCCCCCO)CCCCCCCCCCCCN",
    "F[C@H](CCCCCCCCCC[13CH3])CCCCCCCCCCC",
    "C12C3C4C1C5C2C3C45",
    "OCC(F)[13CH2]C",
    "CC(C)(CO)C(N)C=O",
    "Oc1ccccc1C(F)Cl",
    "C1CC2CCC1C2",
    "N#CC(=C)C(C#C)C=O",
    "OC(C)=C(CC)C",
    "C[C@H]1CC[C@@H](C)CC1",
    "OC1C2CCC1CC2",
    "OC(c1ccc2ccccc2c1)c1cccc2ccc3ccccc3c12",
    "OC(=O)[C@@H]1CCCN1C(=O)[C@@H]1CCCN1C(=O)[C@@H]1CCCN1",
    // Two branches alike along a long polyol and told apart by CH2OH and
    // CH2NH2 beside it: a shallow digraph cannot sort them, and the other
    // neighbour of the centre, compared with them in the wrong order, would
    // seem to lose on that difference instead of winning on its own polyol.
    "FC(C(C(C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C)CN)C(C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)"
    "C(O)C)CO)C(C(C(O)C(N)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C)CO)C(C(O)C(O)C(O)C(O)C(O)C(O)C(O)C("
    "O)C(O)C(O)C)CN",
};

TEST(CIP, DepthLimitedComparisonsAgreeOrSayTheyCannotTell) {
  // At every depth limit a comparison of the neighbours' digraphs either
  // says that it needs more than is built or gives the result of the whole
  // digraphs; both happen.
  unsigned decided = 0, undecided = 0;
  for (const char* smiles : kDeepRankings) {
    Mol m(smiles);
    for (ZQAtomBase* centre : m.atoms) {
      if (centre->GetDegree() < 2) continue;
      CIPDigraph whole;
      const std::vector<CIPNodeId> w = NeighbourDigraphs(whole, m, centre);
      for (std::uint32_t depth = 1; depth <= 7; ++depth) {
        CIPDigraph part;
        part.SetDepthLimit(depth);
        const std::vector<CIPNodeId> p = NeighbourDigraphs(part, m, centre);
        ASSERT_EQ(p.size(), w.size());
        for (std::size_t i = 0; i < p.size(); ++i)
          for (std::size_t j = 0; j < p.size(); ++j) {
            part.ClearUndecided();
            const int c = CompareCIPTrees(part, p[i], p[j]);
            if (part.Undecided()) {
              ++undecided;
              continue;
            }
            ++decided;
            EXPECT_EQ(c, CompareCIPTrees(whole, w[i], w[j]))
                << smiles << " atom " << centre->GetIdx() << " depth " << depth;
          }
      }
    }
  }
  EXPECT_GT(decided, 0u);
  EXPECT_GT(undecided, 0u);
}

TEST(CIP, UnsortedChildrenStillCompareByAtomicNumbers) {
  // Each acetal carbon has two methoxy oxygens that a digraph built to depth
  // 3 cannot put in order (their carbons are not expanded). Their atomic
  // numbers are known all the same: O, O, H against O, N, H decides at the
  // second sphere. Against a second acetal, O, O, H ties, and the branches
  // below the two oxygens, which the sort did not pair, cannot be compared.
  struct Case {
    const char* smiles;
    int expected;  // sign of the first neighbour against the second
    bool decided;
  };
  const Case cases[] = {
      {"FC(C(OC)OC)C(OC)NC", -1, true},
      {"FC(C(OC)OC)C(OC)OCC", 1, false},
  };
  for (const Case& c : cases) {
    Mol m(c.smiles);
    CIPDigraph whole, part;
    part.SetDepthLimit(3);
    const std::vector<CIPNodeId> w = NeighbourDigraphs(whole, m, m.Atom(1));
    const std::vector<CIPNodeId> p = NeighbourDigraphs(part, m, m.Atom(1));
    ASSERT_EQ(p.size(), 3u);
    const int sign = CompareCIPTrees(whole, w[1], w[2]);
    EXPECT_EQ(sign < 0 ? -1 : sign > 0 ? 1 : 0, c.expected) << c.smiles;
    part.ClearUndecided();
    const int shallow = CompareCIPTrees(part, p[1], p[2]);
    EXPECT_EQ(!part.Undecided(), c.decided) << c.smiles;
    if (c.decided) {
      EXPECT_EQ(shallow, sign) << c.smiles;
    }
  }
}

TEST(CIP, RankingsAreThoseOfTheWholeDigraphs) {
  for (const char* smiles : kDeepRankings) {
    Mol m(smiles);
    for (ZQAtomBase* centre : m.atoms) {
      const unsigned degree = centre->GetDegree();
      if (degree != 3 && degree != 4) continue;
      // Insertion sort of the whole digraphs, highest first; equal
      // neighbours leave the atom unranked.
      CIPDigraph whole;
      const std::vector<CIPNodeId> roots = NeighbourDigraphs(whole, m, centre);
      std::vector<ZQAtomBase*> nbrs;
      ROVeza::ZQForEachBondOfAtom(centre,
                                  [&](ZQBondBase* bond) { nbrs.push_back(bond->OtherEnd(centre)); });
      std::vector<std::size_t> order;
      for (std::size_t i = 0; i < roots.size(); ++i) {
        std::size_t at = 0;
        while (at < order.size() && CompareCIPTrees(whole, roots[i], roots[order[at]]) >= 0) ++at;
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), i);
      }
      bool tie = false;
      std::vector<ZQAtomBase*> expected;
      for (std::size_t k = 0; k < order.size(); ++k) {
        expected.push_back(nbrs[order[k]]);
        if (k > 0 && CompareCIPTrees(whole, roots[order[k - 1]], roots[order[k]]) == 0) tie = true;
      }
      std::uint32_t counter = 0;
      std::vector<ZQAtomBase*> ranked;
      EXPECT_EQ(CIPRankNeighbours(m.mol, centre, ranked, counter), !tie)
          << smiles << " atom " << centre->GetIdx();
      if (!tie) {
        EXPECT_EQ(Indexes(ranked), Indexes(expected)) << smiles << " atom " << centre->GetIdx();
      }
    }
  }
}

// n L-proline residues in a row, "N1[C@@H](CCC1)C(=O)" each.
std::string ProlineResidues(unsigned n) {
  std::string smiles;
  for (unsigned i = 0; i < n; ++i) smiles += "N1[C@@H](CCC1)C(=O)";
  return smiles;
}

TEST(CIP, ProlineChainsAreRankedAsDeepAsNeeded) {
  // The whole digraph of a residue doubles at every proline (the rest of
  // the chain hangs on both ways round its ring): 60 of them are far beyond
  // the budget, while the ranking is decided within a few bonds.
  Mol m(ProlineResidues(60) + "/C=C/C(=O)" + ProlineResidues(60) + "O");
  const unsigned warnings = WarningCount();
  unsigned centres = 0;
  for (ZQAtomBase* atom : m.atoms)
    if (atom->HasStereoSpecified(ROVeza::ZQTagAtomStereo)) {
      EXPECT_EQ(CIPAtomDescriptor(m.mol, atom), 'S') << atom->GetIdx();
      ++centres;
    }
  EXPECT_EQ(centres, 120u);
  const ZQBondBase* link = nullptr;
  ROVeza::ZQForEachBondOfMol(m.mol, [&](ZQBondBase* b) {
    if (b->GetOrder() == 2 && b->GetBeginAtom()->GetAtomicNumber() == 6 &&
        b->GetEndAtom()->GetAtomicNumber() == 6)
      link = b;
  });
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(CIPBondDescriptor(m.mol, link), 'E');
  EXPECT_EQ(WarningCount(), warnings);
}

TEST(CIP, ProlineChainIsNamedWithEveryDescriptor) {
  const unsigned n = 40;
  std::string name;
  for (unsigned i = 1; i < n; ++i) name += "(2S)-1-[";
  name += "(2S)-pyrrolidine-2-carbonyl";
  for (unsigned i = 2; i < n; ++i) name += "]pyrrolidine-2-carbonyl";
  EXPECT_EQ(iupac_test::NameOf(ProlineResidues(n) + "O"), name + "]pyrrolidine-2-carboxylic acid");
}

}  // namespace
}  // namespace ZQIUPAC
