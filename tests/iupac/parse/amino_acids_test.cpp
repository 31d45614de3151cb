// The amino acids of the fourth parent builder: both words of every amino
// acid compared by constitution with a SMILES of the acid (and of its acyl
// form), and the numbering, map entries and special slots the parser reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/amino_acids.h"
#include "iupac/parse/builders/parent_builders.h"
#include "system/iterator.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
using ZQIUPAC::TokenCode;
namespace Tok = ZQIUPAC::Tok;

using Built = name_test::BuiltBy<ZQIUPAC::BuildParentSToZ>;

// Locant codes for the alpha and beta positions with a zero index; the tests find the backbone
// atoms through FindAtom with these rather than by slot position.
constexpr LocantCode kAlpha = MakeLocant(ZQIUPAC::kLocantKindAlpha, 0);
constexpr LocantCode kBeta = MakeLocant(ZQIUPAC::kLocantKindBeta, 0);

// One table row pairs an amino acid's acid word with its acyl word. Only the acid's SMILES is
// stored, and the acyl SMILES is derived from it in the first test.
struct AminoCase {
  TokenCode acid;
  TokenCode acyl;
  // The acid, its own carboxyl written last as "C(=O)O".
  const char* smiles;
};

// Every SMILES here must end in the six characters "C(=O)O", because the first test cuts exactly
// those off to make the acyl form. A row that ends any other way fails that test's first
// assertion.
const AminoCase kCases[] = {
    {Tok::ALANINE, Tok::ALANYL, "CC(N)C(=O)O"},
    {Tok::ARGININE, Tok::ARGINYL, "NC(=N)NCCCC(N)C(=O)O"},
    {Tok::ASPARAGINE, Tok::ASPARAGINYL, "NC(=O)CC(N)C(=O)O"},
    {Tok::ASPARTIC, Tok::ASPARTYL, "OC(=O)CC(N)C(=O)O"},
    {Tok::CYSTEINE, Tok::CYSTEINYL, "SCC(N)C(=O)O"},
    {Tok::GLUTAMIC, Tok::GLUTAMYL, "OC(=O)CCC(N)C(=O)O"},
    {Tok::GLUTAMINE, Tok::GLUTAMINYL, "NC(=O)CCC(N)C(=O)O"},
    {Tok::GLYCINE, Tok::GLYCYL, "NCC(=O)O"},
    {Tok::HISTIDINE, Tok::HISTIDYL, "C1=C(N=CN1)CC(N)C(=O)O"},
    {Tok::HOMOCYSTEINE, Tok::HOMOCYSTEINYL, "SCCC(N)C(=O)O"},
    {Tok::HOMOSERINE, Tok::HOMOSERYL, "OCCC(N)C(=O)O"},
    {Tok::ISOLEUCINE, Tok::ISOLEUCYL, "CCC(C)C(N)C(=O)O"},
    {Tok::LEUCINE, Tok::LEUCYL, "CC(C)CC(N)C(=O)O"},
    {Tok::LYSINE, Tok::LYSYL, "NCCCCC(N)C(=O)O"},
    {Tok::METHIONINE, Tok::METHIONYL, "CSCCC(N)C(=O)O"},
    {Tok::NORLEUCINE, Tok::NORLEUCYL, "CCCCC(N)C(=O)O"},
    {Tok::NORVALINE, Tok::NORVALYL, "CCCC(N)C(=O)O"},
    {Tok::ORNITHINE, Tok::ORNITHYL, "NCCCC(N)C(=O)O"},
    {Tok::PHENYLALANINE, Tok::PHENYLALANYL, "c1ccccc1CC(N)C(=O)O"},
    {Tok::PROLINE, Tok::PROLYL, "N1CCCC1C(=O)O"},
    {Tok::SARCOSINE, Tok::SARCOSYL, "CNCC(=O)O"},
    {Tok::SERINE, Tok::SERYL, "OCC(N)C(=O)O"},
    {Tok::THREONINE, Tok::THREONYL, "CC(O)C(N)C(=O)O"},
    {Tok::THYRONINE, Tok::THYRONYL, "Oc1ccc(cc1)Oc1ccc(cc1)CC(N)C(=O)O"},
    {Tok::THYROXINE, Tok::THYROXYL, "Oc1c(I)cc(cc1I)Oc1c(I)cc(cc1I)CC(N)C(=O)O"},
    {Tok::TRYPTOPHAN, Tok::TRYPTOPHYL, "c1ccc2c(c1)c(c[nH]2)CC(N)C(=O)O"},
    {Tok::TYROSINE, Tok::TYROSYL, "Oc1ccc(cc1)CC(N)C(=O)O"},
    {Tok::VALINE, Tok::VALYL, "CC(C)C(N)C(=O)O"},
};

// Each row builds both words through BuildParentSToZ into separate molecules and compares their
// constitution keys, not atom order. It then checks the anchors that the parser reads from every
// fragment.
TEST(AminoAcids, BothWordsHaveTheConstitutionOfTheAcidAndItsAcylForm) {
  for (const AminoCase& c : kCases) {
    SCOPED_TRACE(c.smiles);
    std::string acyl = c.smiles;
    ASSERT_EQ(acyl.substr(acyl.size() - 6), "C(=O)O");
    // For example, alanine's "CC(N)C(=O)O" loses its last six characters to become "CC(N)", then
    // gains "[C]=O". The result, "CC(N)[C]=O", is a carbonyl carbon with no hydrogen in place of
    // the carboxyl group.
    acyl = acyl.substr(0, acyl.size() - 6) + "[C]=O";
    Built acid(c.acid);
    Built group(c.acyl);
    ASSERT_NE(acid.fragment, nullptr);
    ASSERT_NE(group.fragment, nullptr);
    EXPECT_EQ(ConstitutionKey(*acid.mol), ConstitutionKeyOfSmiles(c.smiles));
    EXPECT_EQ(ConstitutionKey(*group.mol), ConstitutionKeyOfSmiles(acyl));
    // The backbone that every fragment shares: N under its locant and in
    // special slots 1 and 5, the carbonyl carbon in special slot 3.
    for (const Built* b : {&acid, &group}) {
      const ParseFragment& f = *b->fragment;
      ASSERT_NE(f.nitrogenAtom, nullptr);
      EXPECT_EQ(f.nitrogenAtom->GetAtomicNumber(), 7u);
      // The nitrogen carries the N locant code as its int type, so a locant lookup and the
      // nitrogenAtom slot agree.
      EXPECT_EQ(f.nitrogenAtom->GetIntType(), static_cast<int>(MakeLocant(ZQIUPAC::kLocantKindN, 0)));
      EXPECT_EQ(f.preferredAtom, f.nitrogenAtom);
      EXPECT_EQ(f.nitrogenAtom2, nullptr);
      EXPECT_EQ(f.linkAtom2, nullptr);
      ASSERT_NE(f.linkAtom, nullptr);
      EXPECT_EQ(f.linkAtom->GetAtomicNumber(), 6u);
      ZQAtomBase* ca = f.FindAtom(kAlpha);
      ASSERT_NE(ca, nullptr);
      EXPECT_TRUE(ca->HasNeighbour(f.nitrogenAtom));
      EXPECT_TRUE(ca->HasNeighbour(f.linkAtom));
    }
    // The acid's carboxyl carbon has three neighbours: the alpha carbon, the =O and the -OH. The
    // acyl carbon has only the alpha carbon and =O, which leaves its open valence for the bond the
    // group will form.
    EXPECT_EQ(acid.fragment->linkAtom->GetDegree(), 3u);
    EXPECT_EQ(group.fragment->linkAtom->GetDegree(), 2u);
  }
}

// Slots are numbered from the carboxyl carbon. In alanine slot 0 is C1, which is also the link
// atom, slot 1 is the alpha carbon and slot 2 is the beta carbon, so there are three slots.
TEST(AminoAcids, ChainNumbering) {
  Built alanine(Tok::ALANINE);
  ASSERT_EQ(alanine.fragment->SlotCount(), 3u);
  EXPECT_EQ(alanine.fragment->atoms[0], alanine.fragment->linkAtom);
  EXPECT_EQ(alanine.fragment->atoms[1], alanine.fragment->FindAtom(kAlpha));
  EXPECT_EQ(alanine.fragment->atoms[2], alanine.fragment->FindAtom(kBeta));

  Built lysine(Tok::LYSINE);
  // Lysine's side-chain amine is itself a numbered slot: position 7 is an NH2 nitrogen bonded to
  // carbon 6, which gives seven slots in all.
  ASSERT_EQ(lysine.fragment->SlotCount(), 7u);
  ZQAtomBase* n7 = lysine.fragment->FindAtom(PlainLocant(7));
  ZQAtomBase* c6 = lysine.fragment->FindAtom(PlainLocant(6));
  EXPECT_EQ(n7->GetAtomicNumber(), 7u);
  EXPECT_EQ(n7->GetImplicitHCount(), 2u);
  EXPECT_EQ(c6->GetAtomicNumber(), 6u);
  EXPECT_TRUE(n7->HasNeighbour(c6));

  Built cysteine(Tok::CYSTEINE);
  // Cysteine's sulfur is both slot 3 and the S-locant atom. Homocysteine's sulfur sits in slot 4
  // but has no S-locant entry.
  EXPECT_EQ(cysteine.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindS, 0)), cysteine.fragment->atoms[3]);
  Built homocysteine(Tok::HOMOCYSTEINE);
  EXPECT_EQ(homocysteine.fragment->atoms[4]->GetAtomicNumber(), 16u);
  EXPECT_FALSE(homocysteine.fragment->HasLocant(MakeLocant(ZQIUPAC::kLocantKindS, 0)));

  // Glycine and sarcosine have no beta position, and their alpha carbon is a CH2.
  for (TokenCode token : {Tok::GLYCINE, Tok::SARCOSINE}) {
    Built b(token);
    EXPECT_EQ(b.fragment->FindAtom(kBeta), nullptr);
    EXPECT_EQ(b.fragment->FindAtom(kAlpha)->GetImplicitHCount(), 2u);
  }
}

// Proline's ring nitrogen takes slot 0 with one hydrogen. The beta carbon is slot 2, and slots 0
// to 4 form a saturated five-membered ring.
TEST(AminoAcids, RingSideChainsTakeTheSlots) {
  Built proline(Tok::PROLINE);
  const ParseFragment& p = *proline.fragment;
  EXPECT_EQ(p.atoms[0], p.nitrogenAtom);
  EXPECT_EQ(p.atoms[0]->GetImplicitHCount(), 1u);
  EXPECT_EQ(p.FindAtom(kBeta), p.atoms[2]);
  for (unsigned i = 0; i < 5; ++i) {
    // The modulo closes the ring: when i is 4, the last check is the bond from slot 4 back to slot
    // 0.
    ROVeza::ZQBondBase* bond = p.atoms[i]->FindBond(p.atoms[(i + 1) % 5]);
    ASSERT_NE(bond, nullptr) << i;
    EXPECT_EQ(bond->GetOrder(), 1u);
    EXPECT_FALSE(bond->IsAromatic());
  }
  // Locants 3 to 5 are stored as int types one slot lower. For example, PlainLocant(3) is on
  // atoms[2].
  for (unsigned k = 3; k <= 5; ++k) EXPECT_EQ(p.atoms[k - 1]->GetIntType(), static_cast<int>(PlainLocant(k)));

  // Histidine's slots are its ring. Slot 0 is the NH nitrogen, slot 3 holds the bond to the beta
  // carbon, and the double bonds run 1=2 and 3=4. The carboxyl link atom appears neither in the
  // slots nor in the locant map.
  Built histidine(Tok::HISTIDINE);
  const ParseFragment& h = *histidine.fragment;
  EXPECT_EQ(h.atoms[0]->GetAtomicNumber(), 7u);
  EXPECT_EQ(h.atoms[0]->GetImplicitHCount(), 1u);
  EXPECT_TRUE(h.atoms[3]->HasNeighbour(h.FindAtom(kBeta)));
  EXPECT_EQ(h.atoms[2]->FindBond(h.atoms[1])->GetOrder(), 2u);
  EXPECT_EQ(h.atoms[3]->FindBond(h.atoms[4])->GetOrder(), 2u);
  for (ZQAtomBase* atom : h.atoms) EXPECT_NE(atom, h.linkAtom);
  for (const auto& entry : h.locants) EXPECT_NE(entry.second, h.linkAtom);

  Built tryptophan(Tok::TRYPTOPHAN);
  const ParseFragment& t = *tryptophan.fragment;
  // The fused atom is looked up as locant 3 with index 1. It bonds to slot 2 and to the atom
  // looked up as 7 with index 1, and slot 2 carries the beta carbon.
  ZQAtomBase* c3a = t.FindAtom(MakeLocant(ZQIUPAC::kLocantKindPlain, 3, 1));
  ASSERT_NE(c3a, nullptr);
  EXPECT_TRUE(c3a->HasNeighbour(t.atoms[2]));
  EXPECT_TRUE(c3a->HasNeighbour(t.FindAtom(MakeLocant(ZQIUPAC::kLocantKindPlain, 7, 1))));
  EXPECT_TRUE(t.atoms[2]->HasNeighbour(t.FindAtom(kBeta)));

  Built tyrosine(Tok::TYROSINE);
  // Tyrosine's phenolic oxygen is found under the O locant and is bonded to slot 3.
  ZQAtomBase* phenolic = tyrosine.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindO, 0));
  ASSERT_NE(phenolic, nullptr);
  EXPECT_TRUE(phenolic->HasNeighbour(tyrosine.fragment->atoms[3]));

  Built thyronine(Tok::THYRONINE);
  const ParseFragment& y = *thyronine.fragment;
  for (unsigned k = 1; k <= 5; ++k) {
    // Adding 1 to a plain locant code reaches a second set of positions. For k from 1 to 5 these
    // atoms all lie outside the slots, position 6 is absent, and the O-locant oxygen bonds to
    // position 4 of this set.
    ZQAtomBase* outer = y.FindAtom(PlainLocant(k) + 1);
    ASSERT_NE(outer, nullptr) << k;
    for (ZQAtomBase* inner : y.atoms) EXPECT_NE(outer, inner);
  }
  EXPECT_EQ(y.FindAtom(PlainLocant(6) + 1), nullptr);
  EXPECT_TRUE(y.FindAtom(MakeLocant(ZQIUPAC::kLocantKindO, 0))->HasNeighbour(y.FindAtom(PlainLocant(4) + 1)));
}

TEST(AminoAcids, OtherTokensAreNoAminoAcid) {
  // A token outside the amino acids gives a null fragment and adds no atoms to the molecule.
  auto mol = std::unique_ptr<ZQMolBase>(ROVeza::ZQNewMol());
  EXPECT_EQ(ZQIUPAC::BuildAminoAcylFragment(*mol, Tok::SULFOLANE), nullptr);
  EXPECT_EQ(mol->AtomCount(), 0u);
}

}  // namespace
