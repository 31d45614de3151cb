// The aldehyde and oxime groups, the oxime conversion and the anionic acid
// groups of the "-ATE" suffixes, built on hand-made cyclohexane parents.
// Expected structures are SMILES written by hand.

#include "iupac/parse/suffix_groups.h"

#include <gtest/gtest.h>

#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_fragment.h"
#include "system/interface/message_capture.h"
#include "name_test_support.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::NameParser;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
namespace Tok = ZQIUPAC::Tok;

// Tests the builders that turn suffix words into atom groups. BuildAldehydeOrOximeGroup makes a
// lone one-slot group for each word. ConvertToOxime rewrites an existing C=X link atom in place.
// NameParser::BuildAteGroups attaches anionic acid groups to a cyclohexane fragment placed by
// GiveCyclohexane. Each test compares the canonical SMILES of the whole molecule with a
// hand-written one, then looks atoms up by locant codes built from a kind, a number and, in the
// fourth argument, a prime count. The ate tests keep one order: place the parent, optionally
// commit a methyl as a pending ester, queue locants, set the scope multiplier, then build.
constexpr unsigned kKindN = ZQIUPAC::kLocantKindN;
constexpr unsigned kKindO = ZQIUPAC::kLocantKindO;
constexpr unsigned kKindS = ZQIUPAC::kLocantKindS;

using name_test::Canonical;
using name_test::CanonicalOfSmiles;
using name_test::NewAtomWithH;

// Cyclohexane with its carbons in slots 1-6, as the parser's fragment.
void GiveCyclohexane(NameParser& parser) {
  ZQMolBase& mol = *parser.molecule;
  auto ring = std::make_unique<ParseFragment>(6);
  for (unsigned i = 0; i < 6; ++i) ring->atoms[i] = NewAtomWithH(mol, 6, 2);
  // The modulo closes the ring: for i = 5 it bonds slot 5 back to slot 0, giving six single bonds.
  for (unsigned i = 0; i < 6; ++i) mol.NewBond(ring->atoms[i], ring->atoms[(i + 1) % 6], 1);
  // Assigning the unique_ptr releases any fragment the parser held, so this has to run before
  // locants or attachments are queued against the slots.
  parser.fragment = std::move(ring);
}

// A methyl waiting as a committed record of the scope, as after "METHYL ".
ZQAtomBase* CommitMethyl(NameParser& parser) {
  ZQAtomBase* methyl = NewAtomWithH(*parser.molecule, 6, 4);
  parser.AddAttachment(methyl, false, 1, ZQIUPAC::kPolicyFirstWithHydrogens);
  // CommitPending moves the methyl into scope->committed, and copying that into mark leaves it
  // waiting as a record; PendingEsterTakesTheSingleBondedOxygen expects BuildAteGroups to use it
  // up and leave committed null.
  parser.CommitPending();
  parser.scope->mark = parser.scope->committed;
  return methyl;
}

// Each word builds a one-slot group in its own molecule, so Canonical sees only that group; the
// carbon keeps two hydrogens for a later attachment.
TEST(AldehydeAndOximeGroups, GroupsOfEachWord) {
  const struct {
    ZQIUPAC::TokenCode token;
    const char* smiles;  // the group alone, its carbon keeping 2 hydrogens
    // The expected element of linkAtom, with 0 for the aldehyde words, which expose no link atom.
    unsigned linkElement;
  } cases[] = {
      {Tok::CARBALDEHYDE, "[CH2]=O", 0},
      {Tok::CARBOXALDEHYDE, "[CH2]=O", 0},
      {Tok::HYDRAZONE, "[CH2]=NN", 7},
      {Tok::OXIME, "[CH2]=NO", 8},
      {Tok::THIOXIME, "[CH2]=NS", 16},
      {Tok::SELENOXIME, "[CH2]=N[SeH]", 34},
      {Tok::TELLUROXIME, "[CH2]=N[TeH]", 52},
  };
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    std::unique_ptr<ParseFragment> group = ZQIUPAC::BuildAldehydeOrOximeGroup(*mol, c.token);
    ASSERT_NE(group, nullptr) << c.smiles;
    ASSERT_EQ(group->SlotCount(), 1u);
    EXPECT_EQ(group->atoms[0]->GetAtomicNumber(), 6u);
    EXPECT_EQ(group->atoms[0]->GetImplicitHCount(), 2u);
    EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles(c.smiles));
    if (c.linkElement == 0) {
      EXPECT_EQ(group->linkAtom, nullptr);
      continue;
    }
    ASSERT_NE(group->linkAtom, nullptr);
    EXPECT_EQ(group->linkAtom->GetAtomicNumber(), c.linkElement);
    if (c.linkElement == 7) {
      // The terminal NH2 is both the N locant and the link atom.
      EXPECT_EQ(group->nitrogenAtom, group->linkAtom);
      EXPECT_EQ(group->linkAtom->GetImplicitHCount(), 2u);
    } else {
      // Chalcogen link atoms carry their own locant code in the atom's int type, with number 0,
      // and FindAtom resolves that code back to the same atom.
      const LocantCode own = group->linkAtom->GetIntType();
      EXPECT_EQ(ZQIUPAC::LocantNumberOf(own), 0u);
      EXPECT_EQ(group->FindAtom(own), group->linkAtom);
      // No bit in the low 24 may be set in the link atom's code.
      EXPECT_EQ(own & 0x00ffffffu, 0u);
    }
  }
  ROVeza::ZQGraphMol mol;
  // A word outside the group list, here ONE, yields nullptr instead of a group.
  EXPECT_EQ(ZQIUPAC::BuildAldehydeOrOximeGroup(*mol, Tok::ONE), nullptr);
}

TEST(AldehydeAndOximeGroups, ConvertToOxime) {
  // C=X with X the link atom: the conversion's result, or "" for a refusal
  // that leaves the fragment as it was.
  const struct {
    ZQIUPAC::TokenCode token;
    unsigned element;
    const char* smiles;
  } cases[] = {
      {Tok::OXIME, 8, "CC(C)=NO"},          {Tok::OXIME, 16, "CC(C)=NS"},
      {Tok::THIOXIME, 8, "CC(C)=NS"},       {Tok::THIOXIME, 16, "CC(C)=NS"},
      {Tok::THIOXIME, 7, ""},               {Tok::SELENOXIME, 34, "CC(C)=N[SeH]"},
      {Tok::SELENOXIME, 16, ""},            {Tok::TELLUROXIME, 8, "CC(C)=N[TeH]"},
      {Tok::HYDRAZONE, 8, "CC(C)=NN"},      {Tok::HYDRAZONE, 16, ""},
      {Tok::CARBALDEHYDE, 8, ""},
  };
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol mol;
    // Builds a carbon with no hydrogens, two methyls and a double bond to X; X gets one hydrogen
    // only when it is nitrogen, to keep its valence.
    ZQAtomBase* carbon = NewAtomWithH(*mol, 6, 0);
    mol->NewBond(carbon, NewAtomWithH(*mol, 6, 3), 1);
    mol->NewBond(carbon, NewAtomWithH(*mol, 6, 3), 1);
    ZQAtomBase* x = NewAtomWithH(*mol, c.element, c.element == 7 ? 1 : 0);
    mol->NewBond(carbon, x, 2);
    ParseFragment fragment(1);
    fragment.atoms[0] = carbon;
    fragment.linkAtom = x;
    // The snapshot is taken before the call so refusals can be shown to leave the molecule
    // unchanged.
    const std::string before = Canonical(*mol);
    const bool converted = ZQIUPAC::ConvertToOxime(c.token, *mol, fragment);
    SCOPED_TRACE(std::string(c.smiles) + " from element " + std::to_string(c.element));
    // Refused cases: THIOXIME on C=N, SELENOXIME and HYDRAZONE on C=S, and CARBALDEHYDE, which is
    // no oxime word.
    if (*c.smiles == '\0') {
      EXPECT_FALSE(converted);
      EXPECT_EQ(Canonical(*mol), before);
      EXPECT_EQ(fragment.linkAtom, x);
      continue;
    }
    ASSERT_TRUE(converted);
    EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles(c.smiles));
    // The conversion turns X into nitrogen in place and bonds a new atom to it, which becomes the
    // link atom. For example, OXIME on C=S gives CC(C)=NS.
    EXPECT_EQ(x->GetAtomicNumber(), 7u);
    ZQAtomBase* added = fragment.linkAtom;
    ASSERT_NE(added, x);
    // For HYDRAZONE the new atom is the terminal nitrogen and so becomes nitrogenAtom. For the
    // chalcogen words it is registered under its element's locant kind with number 0, and
    // nitrogenAtom stays null.
    if (c.token == Tok::HYDRAZONE) {
      EXPECT_EQ(fragment.nitrogenAtom, added);
    } else {
      // Any element that is not O, S or Se is taken as Te, the only other element these cases
      // produce.
      const unsigned kind = added->GetAtomicNumber() == 8    ? kKindO
                            : added->GetAtomicNumber() == 16 ? kKindS
                            : added->GetAtomicNumber() == 34 ? ZQIUPAC::kLocantKindSe
                                                             : ZQIUPAC::kLocantKindTe;
      EXPECT_EQ(fragment.FindAtom(MakeLocant(kind, 0)), added);
      EXPECT_EQ(fragment.nitrogenAtom, nullptr);
    }
  }
}

// The fixture holds one molecule and a parser over it with empty text. Build runs the set-up steps
// in a fixed order, and methyl is set only when ester is true.
class AteGroups : public ::testing::Test {
 protected:
  // Builds the word's groups on cyclohexane with the given locants queued
  // and multiplier; the parser stays for inspection.
  bool Build(ZQIUPAC::TokenCode token, std::initializer_list<unsigned> locants, std::uint32_t multiplier,
             bool ester = false) {
    GiveCyclohexane(parser);
    if (ester) methyl = CommitMethyl(parser);
    // PlainLocant(n) queues ring carbon n. With an empty list the builder picks the place itself,
    // carbon 1 in the expected SMILES.
    for (unsigned n : locants) parser.PushLocant(PlainLocant(n));
    parser.scope->multiplier = multiplier;
    // The bool is the only success signal. A refusal also prints a caret line, which the refusal
    // tests look for.
    return parser.BuildAteGroups(token);
  }
  ParseFragment& F() { return *parser.fragment; }
  ROVeza::ZQGraphMol mol;
  // Declared after mol, so the molecule is already constructed when the parser binds to it;
  // members initialise in declaration order.
  NameParser parser{*mol, ""};
  ZQAtomBase* methyl = nullptr;
};

TEST_F(AteGroups, CarboxylateIsAnAnionWithThePlainLocant) {
  ASSERT_TRUE(Build(Tok::CARBOXYLATE, {}, 1));
  EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles("[O-]C(=O)C1CCCCC1"));
  // A lone group registers its anionic oxygen as unnumbered O.
  ZQAtomBase* o = F().FindAtom(MakeLocant(kKindO, 0));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetFormalCharge(), -1);
  EXPECT_EQ(o->GetImplicitHCount(), 0u);
  // With a single group there is no primed O' entry.
  EXPECT_EQ(F().FindAtom(MakeLocant(kKindO, 0, 0, 1)), nullptr);
}

TEST_F(AteGroups, PendingEsterTakesTheSingleBondedOxygen) {
  ASSERT_TRUE(Build(Tok::CARBOXYLATE, {}, 1, true));
  EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles("COC(=O)C1CCCCC1"));
  // The methyl ends with one bond, to the single-bonded oxygen. That oxygen is then no longer a
  // free O locant.
  ASSERT_EQ(methyl->GetDegree(), 1u);
  EXPECT_EQ(F().FindAtom(MakeLocant(kKindO, 0)), nullptr);
  // The ester uses up the committed record, so no attachment is left waiting.
  EXPECT_EQ(parser.scope->committed, nullptr);
}

TEST_F(AteGroups, DicarboxylateNumbersItsOxygens) {
  ASSERT_TRUE(Build(Tok::CARBOXYLATE, {1, 2}, 2));
  EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles("[O-]C(=O)C1CCCCC1C(=O)[O-]"));
  ZQAtomBase* first = F().FindAtom(MakeLocant(kKindO, 1));
  ZQAtomBase* second = F().FindAtom(MakeLocant(kKindO, 2));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // Unnumbered O names the first group's oxygen and O' the second's, so they alias O1 and O2.
  EXPECT_EQ(F().FindAtom(MakeLocant(kKindO, 0)), first);
  EXPECT_EQ(F().FindAtom(MakeLocant(kKindO, 0, 0, 1)), second);
  // The two groups consume both queued locants.
  EXPECT_EQ(parser.scope->locants.count, 0u);
}

TEST_F(AteGroups, RepeatedLocantPrimesTheSecondGroup) {
  ASSERT_TRUE(Build(Tok::CARBOXYLATE, {1, 1}, 2));
  EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles("[O-]C(=O)C1(C(=O)[O-])CCCCC1"));
  ZQAtomBase* first = F().FindAtom(MakeLocant(kKindO, 1));
  // Both groups sit on carbon 1, so the second takes one prime: its oxygen is O1', not a second
  // O1.
  ZQAtomBase* second = F().FindAtom(MakeLocant(kKindO, 1, 0, 1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
}

TEST_F(AteGroups, GroupsOfTheTable) {
  // Each row's group on the first carbon, as an anion.
  const struct {
    ZQIUPAC::TokenCode token;
    const char* smiles;
  } cases[] = {
      {Tok::CARBIMIDOPEROXOATE, "[O-]OC(=N)C1CCCCC1"},
      {Tok::CARBOXIMIDOSELENOATE, "[Se-]C(=N)C1CCCCC1"},
      {Tok::CARBODITHIOATE, "[S-]C(=S)C1CCCCC1"},
      {Tok::CARBODITELLUROATE, "[Te-]C(=[Te])C1CCCCC1"},
      {Tok::CARBOHYDRAZONATE, "[O-]C(=NN)C1CCCCC1"},
      {Tok::CARBOHYDRAZONOPEROXOATE, "[O-]OC(=NN)C1CCCCC1"},
      {Tok::CARBOHYDROXAMATE, "[O-]NC(=O)C1CCCCC1"},
      {Tok::CARBOHYDROXIMATE, "[O-]C(=NO)C1CCCCC1"},
      {Tok::PEROXYCARBOXYLATE, "[O-]OC(=O)C1CCCCC1"},
      {Tok::SELENENATE, "[O-][Se]C1CCCCC1"},
      {Tok::SULFINATE, "[O-]S(=O)C1CCCCC1"},
      {Tok::SULFONATE, "[O-]S(=O)(=O)C1CCCCC1"},
      {Tok::SULFONIMIDATE, "[O-]S(=O)(=N)C1CCCCC1"},
      {Tok::SULFONODIIMIDATE, "[O-]S(=N)(=N)C1CCCCC1"},
      {Tok::SULFONOPEROXOATE, "[O-]OS(=O)(=O)C1CCCCC1"},
      {Tok::TELLURONATE, "[O-][Te](=O)(=O)C1CCCCC1"},
  };
  // Each row gets its own molecule and parser so structures do not mix. No locant is queued and
  // the multiplier is not set, and the SMILES put the group on carbon 1.
  for (const auto& c : cases) {
    ROVeza::ZQGraphMol one;
    NameParser p(*one, "");
    GiveCyclohexane(p);
    ASSERT_TRUE(p.BuildAteGroups(c.token)) << c.smiles;
    EXPECT_EQ(Canonical(*one), CanonicalOfSmiles(c.smiles));
    EXPECT_TRUE(ZQIUPAC::IsAteGroupWord(c.token));
  }
  // CARBALDEHYDE is not an ate word; Refusals shows BuildAteGroups rejecting it.
  EXPECT_FALSE(ZQIUPAC::IsAteGroupWord(Tok::CARBALDEHYDE));
}

TEST_F(AteGroups, NitrogenAndElementLocants) {
  // CARBOXIMIDOTHIOATE at carbon 2: the sulfur is reachable as S2 and as unnumbered S, and the
  // imino nitrogen as N2.
  ASSERT_TRUE(Build(Tok::CARBOXIMIDOTHIOATE, {2}, 1));
  ZQAtomBase* s = F().FindAtom(MakeLocant(kKindS, 2));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetAtomicNumber(), 16u);
  EXPECT_EQ(F().FindAtom(MakeLocant(kKindS, 0)), s);
  ZQAtomBase* n = F().FindAtom(MakeLocant(kKindN, 2));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(F().nitrogenAtom, n);
  // The nitrogen's own int type holds the unnumbered N code, not N2.
  EXPECT_EQ(n->GetIntType(), static_cast<int>(MakeLocant(kKindN, 0)));
}

TEST_F(AteGroups, HydroximateOxygenReplacesTheAnionUnderO) {
  ASSERT_TRUE(Build(Tok::CARBOHYDROXIMATE, {3}, 1));
  // For CARBOHYDROXIMATE the neutral OH on nitrogen is the atom under O3, while the anionic oxygen
  // stays reachable as unnumbered O.
  ZQAtomBase* x = F().FindAtom(MakeLocant(kKindO, 3));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->GetImplicitHCount(), 1u);
  EXPECT_EQ(x->GetFormalCharge(), 0);
  ZQAtomBase* anion = F().FindAtom(MakeLocant(kKindO, 0));
  ASSERT_NE(anion, nullptr);
  EXPECT_EQ(anion->GetFormalCharge(), -1);
}

TEST_F(AteGroups, DiimidateNamesBothNitrogens) {
  ASSERT_TRUE(Build(Tok::SULFONODIIMIDATE, {1}, 1));
  ZQAtomBase* n1 = F().FindAtom(MakeLocant(kKindN, 1));
  // The second nitrogen at carbon 1 takes one prime (N1'), is stored as nitrogenAtom2 and carries
  // the primed unnumbered N code on the atom.
  ZQAtomBase* n2 = F().FindAtom(MakeLocant(kKindN, 1, 0, 1));
  ASSERT_NE(n1, nullptr);
  ASSERT_NE(n2, nullptr);
  EXPECT_EQ(F().nitrogenAtom, n1);
  EXPECT_EQ(F().nitrogenAtom2, n2);
  EXPECT_EQ(n2->GetIntType(), static_cast<int>(MakeLocant(kKindN, 0, 0, 1)));
}

TEST_F(AteGroups, UnitsNameTheirNitrogensInTurn) {
  ASSERT_TRUE(Build(Tok::CARBOXIMIDATE, {1, 2, 3, 4}, 4));
  ASSERT_NE(F().nitrogenAtom, nullptr);
  ASSERT_NE(F().nitrogenAtom2, nullptr);
  // With four units, nitrogenAtom and nitrogenAtom2 hold the first two units' nitrogens. Units
  // three and four are reachable only as N with two and three primes, which alias N3 and N4.
  EXPECT_EQ(F().nitrogenAtom, F().FindAtom(MakeLocant(kKindN, 1)));
  EXPECT_EQ(F().nitrogenAtom2, F().FindAtom(MakeLocant(kKindN, 2)));
  EXPECT_EQ(F().FindAtom(MakeLocant(kKindN, 0, 0, 2)), F().FindAtom(MakeLocant(kKindN, 3)));
  EXPECT_EQ(F().FindAtom(MakeLocant(kKindN, 0, 0, 3)), F().FindAtom(MakeLocant(kKindN, 4)));
  // The unnumbered O, O', O'' stop after the third unit.
  EXPECT_NE(F().FindAtom(MakeLocant(kKindO, 0, 0, 2)), nullptr);
  EXPECT_EQ(F().FindAtom(MakeLocant(kKindO, 0, 0, 3)), nullptr);
}

TEST_F(AteGroups, Refusals) {
  MessageCapture capture;
  // A word outside the table.
  EXPECT_FALSE(Build(Tok::CARBALDEHYDE, {}, 1));
  // The refusal is seen through the caret line in the captured message.
  EXPECT_NE(capture.Take().find('^'), std::string::npos);
}

TEST_F(AteGroups, NoAttachmentAtomIsRefused) {
  MessageCapture capture;
  // Locant 9 is past the six ring carbons, so no attachment atom exists.
  EXPECT_FALSE(Build(Tok::CARBOXYLATE, {9}, 1));
  EXPECT_NE(capture.Take().find('^'), std::string::npos);
}

TEST_F(AteGroups, PrimesBeyondFourBitsAreRefused) {
  // Seventeen groups at one locant would need sixteen primes.
  GiveCyclohexane(parser);
  // The hub takes slot 0 with 200 implicit hydrogens, so running out of hydrogens cannot be what
  // refuses seventeen groups.
  ZQAtomBase* hub = NewAtomWithH(*mol, 6, 0);
  for (unsigned i = 0; i < 17; ++i) parser.PushLocant(PlainLocant(1));
  parser.fragment->atoms[0] = hub;
  hub->SetImplicitHCount(200);
  parser.scope->multiplier = 17;
  MessageCapture capture;
  // Seventeen groups at locant 1 need primes 0 through 16, and 16 does not fit in four bits, so
  // the call is refused.
  EXPECT_FALSE(parser.BuildAteGroups(Tok::CARBOXYLATE));
  EXPECT_NE(capture.Take().find('^'), std::string::npos);
  // Sixteen fit: the last takes fifteen primes.
  ROVeza::ZQGraphMol other;
  NameParser p(*other, "");
  GiveCyclohexane(p);
  ZQAtomBase* hub2 = NewAtomWithH(*other, 6, 200);
  p.fragment->atoms[0] = hub2;
  for (unsigned i = 0; i < 16; ++i) p.PushLocant(PlainLocant(1));
  p.scope->multiplier = 16;
  ASSERT_TRUE(p.BuildAteGroups(Tok::CARBOXYLATE));
  // The sixteenth group's oxygen is O1 with fifteen primes, the largest count four bits hold.
  EXPECT_NE(p.fragment->FindAtom(MakeLocant(kKindO, 1, 0, 15)), nullptr);
}

}  // namespace
