// The characteristic-group suffixes of chain words: the suffix step after
// an elided final E ("-OIC", "-AMIDE", "-AL", "-ONE", ...), the reading
// after a kept final E ("-ETHIOIC", "-EDIOIC", "-ENITRILE", ...) and the
// class word after "-OIC". Groups are built on the chain's first carbon
// and, in the doubled forms, on its last one too.

#include <algorithm>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/chain_word_steps.h"
#include "iupac/parse/fragment_copy.h"
#include "iupac/parse/group_atoms.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"
#include "iupac/parse/token_classes.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

using namespace group_atoms;

// The element locant without number (primes given), or with number k.
constexpr LocantCode Element(unsigned element, unsigned primes = 0) { return ElementLocant(element, 0, primes); }
// Same locant as Element but with the number k filled in. Element itself is this call with k = 0,
// so a code built by ElementAt(x, 1) is the numbered form and Element(x) is the bare one.
constexpr LocantCode ElementAt(unsigned element, unsigned k, unsigned primes = 0) {
  return ElementLocant(element, k, primes);
}

// Every atom made through GroupBuilder::New starts with this hydrogen count. Callers that need
// another count, such as an anion or an ammonium nitrogen, overwrite it after the atom is bonded.
unsigned ParentHydrogens(unsigned element) { return StandardHydrogens(element); }

// The recipes of the acid-type groups.
enum class Recipe {
  // Each recipe names one atom shape built in BuildAcidGroup. Several tokens share a recipe and
  // differ only in AcidRow::element, so THIOAMIDE, SELENOAMIDE and AMIDE all run the kAmide branch
  // with another double-bonded atom.
  kOate,
  kHydrazide,
  kChalcogenHydrazide,
  kAmide,
  kAmidine,
  kAmidium,
  kImidohydrazide,
  kHydrazonamide,
  kHydroximamide,
  kImidic,
  kImidate,
  kImidoAcid,
  kImidoperoxoate,
  kImidoAte,
  kHydrazonic,
  kHydrazonate,
  kHydrazonoAcid,
  kHydrazonoAte,
  kHydroxamic,
  kHydroxamate,
  kHydroximic,
  kHydroximate,
  kPeroxoic,
  kPeroxoate,
  // BuildAcidGroup refuses this recipe. ChainGroup sends its rows to ChalcogenIcWord with a
  // multiplier of 1, and BisWord builds them on both ends.
  kChalcogenIc,
  kChalcogenAte,
  kDichalcogenIc,
  kDichalcogenAte,
};

struct AcidRow {
  // FindAcidRow compares this against the peeked token and takes the first row that matches.
  TokenCode token;
  Recipe recipe;
  unsigned element;  // the replacing chalcogen (8 for none); 0 for a peroxo form
  // AcidWord reads this flag only for the elided form. After a kept final E, the Greek-locant
  // choice is worked out from the token and the doubling instead.
  bool greek;        // Greek locants in the elided form
  // With a scope multiplier of 2, AcidWord rejects these rows. Their two-ended form is read only
  // after "BIS" in BisWord.
  bool singleOnly;   // no doubled form
};

// The "O..." spellings (OHYDRAZIDE, OHYDRAZONIC, ...) share their recipe and element with the
// plain spellings, so both build the same atoms. Element 0 marks the peroxo rows, which build an
// O-O chain in place of a single acidic atom.
constexpr AcidRow kAcidRows[] = {
    {Tok::OATE, Recipe::kOate, kOxygen, false, false},
    {Tok::DIOATE, Recipe::kOate, kOxygen, false, false},
    {Tok::OHYDRAZIDE, Recipe::kHydrazide, kOxygen, true, false},
    {Tok::HYDRAZIDE, Recipe::kHydrazide, kOxygen, true, false},
    {Tok::OSELENOHYDRAZIDE, Recipe::kChalcogenHydrazide, kSelenium, true, false},
    {Tok::OTELLUROHYDRAZIDE, Recipe::kChalcogenHydrazide, kTellurium, true, false},
    {Tok::OTHIOHYDRAZIDE, Recipe::kChalcogenHydrazide, kSulfur, true, false},
    {Tok::SELENOHYDRAZIDE, Recipe::kChalcogenHydrazide, kSelenium, true, false},
    {Tok::TELLUROHYDRAZIDE, Recipe::kChalcogenHydrazide, kTellurium, true, false},
    {Tok::THIOHYDRAZIDE, Recipe::kChalcogenHydrazide, kSulfur, true, false},
    {Tok::AMIDE, Recipe::kAmide, kOxygen, false, false},
    {Tok::DIAMIDE, Recipe::kAmide, kOxygen, false, false},
    {Tok::THIOAMIDE, Recipe::kAmide, kSulfur, false, false},
    {Tok::SELENOAMIDE, Recipe::kAmide, kSelenium, false, false},
    {Tok::TELLUROAMIDE, Recipe::kAmide, kTellurium, false, false},
    {Tok::AMIDINE, Recipe::kAmidine, kOxygen, false, false},
    {Tok::IMIDAMIDE, Recipe::kAmidine, kOxygen, false, false},
    {Tok::DIAMIDINE, Recipe::kAmidine, kOxygen, false, false},
    {Tok::DIIMIDAMIDE, Recipe::kAmidine, kOxygen, false, false},
    {Tok::AMIDIUM, Recipe::kAmidium, kOxygen, false, false},
    {Tok::IMIDOHYDRAZIDE, Recipe::kImidohydrazide, kOxygen, false, false},
    {Tok::HYDRAZONAMIDE, Recipe::kHydrazonamide, kOxygen, true, false},
    {Tok::HYDROXIMAMIDE, Recipe::kHydroximamide, kOxygen, true, false},
    {Tok::IMIDIC, Recipe::kImidic, kOxygen, false, false},
    {Tok::IMIDATE, Recipe::kImidate, kOxygen, false, false},
    {Tok::IMIDOPEROXOIC, Recipe::kImidoAcid, 0, false, false},
    {Tok::IMIDOSELENOIC, Recipe::kImidoAcid, kSelenium, false, false},
    {Tok::IMIDOTELLUROIC, Recipe::kImidoAcid, kTellurium, false, false},
    {Tok::IMIDOTHIOIC, Recipe::kImidoAcid, kSulfur, false, false},
    {Tok::IMIDOPEROXOATE, Recipe::kImidoperoxoate, 0, false, false},
    {Tok::IMIDOSELENOATE, Recipe::kImidoAte, kSelenium, false, false},
    {Tok::IMIDOTELLUROATE, Recipe::kImidoAte, kTellurium, false, false},
    {Tok::IMIDOTHIOATE, Recipe::kImidoAte, kSulfur, false, false},
    {Tok::HYDRAZONIC, Recipe::kHydrazonic, kOxygen, true, false},
    {Tok::OHYDRAZONIC, Recipe::kHydrazonic, kOxygen, true, false},
    {Tok::HYDRAZONATE, Recipe::kHydrazonate, kOxygen, true, false},
    {Tok::OHYDRAZONATE, Recipe::kHydrazonate, kOxygen, true, false},
    {Tok::HYDRAZONOPEROXOIC, Recipe::kHydrazonoAcid, 0, true, false},
    {Tok::HYDRAZONOSELENOIC, Recipe::kHydrazonoAcid, kSelenium, true, false},
    {Tok::HYDRAZONOTELLUROIC, Recipe::kHydrazonoAcid, kTellurium, true, false},
    {Tok::HYDRAZONOTHIOIC, Recipe::kHydrazonoAcid, kSulfur, true, false},
    {Tok::OHYDRAZONOPEROXOIC, Recipe::kHydrazonoAcid, 0, true, false},
    {Tok::OHYDRAZONOSELENOIC, Recipe::kHydrazonoAcid, kSelenium, true, false},
    {Tok::OHYDRAZONOTELLUROIC, Recipe::kHydrazonoAcid, kTellurium, true, false},
    {Tok::OHYDRAZONOTHIOIC, Recipe::kHydrazonoAcid, kSulfur, true, false},
    {Tok::HYDRAZONOPEROXOATE, Recipe::kHydrazonoAte, 0, true, false},
    {Tok::HYDRAZONOSELENOATE, Recipe::kHydrazonoAte, kSelenium, true, false},
    {Tok::HYDRAZONOTELLUROATE, Recipe::kHydrazonoAte, kTellurium, true, false},
    {Tok::HYDRAZONOTHIOATE, Recipe::kHydrazonoAte, kSulfur, true, false},
    {Tok::OHYDRAZONOPEROXOATE, Recipe::kHydrazonoAte, 0, true, false},
    {Tok::OHYDRAZONOSELENOATE, Recipe::kHydrazonoAte, kSelenium, true, false},
    {Tok::OHYDRAZONOTELLUROATE, Recipe::kHydrazonoAte, kTellurium, true, false},
    {Tok::OHYDRAZONOTHIOATE, Recipe::kHydrazonoAte, kSulfur, true, false},
    {Tok::HYDROXAMIC, Recipe::kHydroxamic, kOxygen, true, false},
    {Tok::OHYDROXAMIC, Recipe::kHydroxamic, kOxygen, true, false},
    {Tok::HYDROXAMATE, Recipe::kHydroxamate, kOxygen, true, false},
    {Tok::OHYDROXAMATE, Recipe::kHydroxamate, kOxygen, true, false},
    {Tok::HYDROXIMIC, Recipe::kHydroximic, kOxygen, true, false},
    {Tok::OHYDROXIMIC, Recipe::kHydroximic, kOxygen, true, false},
    {Tok::HYDROXIMATE, Recipe::kHydroximate, kOxygen, true, false},
    {Tok::OHYDROXIMATE, Recipe::kHydroximate, kOxygen, true, false},
    {Tok::PEROXOIC, Recipe::kPeroxoic, kOxygen, true, false},
    {Tok::PEROXOATE, Recipe::kPeroxoate, kOxygen, false, false},
    {Tok::THIOIC, Recipe::kChalcogenIc, kSulfur, true, true},
    {Tok::SELENOIC, Recipe::kChalcogenIc, kSelenium, true, true},
    {Tok::TELLUROIC, Recipe::kChalcogenIc, kTellurium, true, true},
    {Tok::THIOATE, Recipe::kChalcogenAte, kSulfur, true, false},
    {Tok::SELENOATE, Recipe::kChalcogenAte, kSelenium, true, false},
    {Tok::TELLUROATE, Recipe::kChalcogenAte, kTellurium, true, false},
    {Tok::DITHIOIC, Recipe::kDichalcogenIc, kSulfur, true, true},
    {Tok::DISELENOIC, Recipe::kDichalcogenIc, kSelenium, true, true},
    {Tok::DITELLUROIC, Recipe::kDichalcogenIc, kTellurium, true, true},
    {Tok::DITHIOATE, Recipe::kDichalcogenAte, kSulfur, true, true},
    {Tok::DISELENOATE, Recipe::kDichalcogenAte, kSelenium, true, true},
    {Tok::DITELLUROATE, Recipe::kDichalcogenAte, kTellurium, true, true},
};

// Linear scan over kAcidRows. It returns nullptr for a token with no row, and ChainGroup then
// falls through to the hydroxy, amine and imine words.
const AcidRow* FindAcidRow(TokenCode token) {
  for (const AcidRow& row : kAcidRows)
    if (row.token == token) return &row;
  return nullptr;
}

// The written doubled forms ("DIOIC" for "OIC" twice).
bool IsWrittenDoubled(TokenCode token) {
  // A written doubled token makes AcidWord build both ends whatever the scope multiplier is. The
  // other way to get two ends is an unwritten multiplier of 2. DIOIC is listed here, but
  // ChainGroup hands DIOIC to DioicWord before any acid-row lookup.
  return token == Tok::DIOIC || token == Tok::DIOATE || token == Tok::DIAMIDE || token == Tok::DIAMIDINE ||
         token == Tok::DIIMIDAMIDE;
}

// Maps the acyl tokens to the element of their double-bonded atom. Any other token, including OYL,
// DIOYL and DIIMIDOYL, gives oxygen. For example, DITHIOYL gives sulfur for both ends in
// DiacylWord.
unsigned ChalcogenOfThio(TokenCode token) {
  switch (token) {
    case Tok::THIOYL:
    case Tok::DITHIOYL:
      return kSulfur;
    case Tok::SELENOYL:
    case Tok::DISELENOYL:
      return kSelenium;
    case Tok::TELLUROYL:
    case Tok::DITELLUROYL:
      return kTellurium;
    default:
      return kOxygen;
  }
}

// Builds one group on one end carbon of the chain. The second end of a
// doubled form numbers its codes by the chain length instead of 1, primes
// O, and fills the second nitrogen and link fields.
class GroupBuilder {
 public:
  // Keeps references to the parser's current molecule and fragment. Each builder therefore writes
  // its atoms, locants and fields straight into the fragment being parsed. `second` picks which
  // chain end the Shift, Link and SetEndSlot calls refer to.
  GroupBuilder(NameParser& parser, ChainWord& word, ZQAtomBase* carbon, bool second)
      : p(parser), mol(*parser.molecule), f(*parser.fragment), w(word), c(carbon), second_(second) {}

  // The atom is created unbonded. On and the callers that bond by hand attach it.
  ZQAtomBase* New(unsigned element) {
    ZQAtomBase* atom = mol.NewAtom(element);
    atom->SetImplicitHCount(ParentHydrogens(element));
    return atom;
  }
  // `order` is the bond order, so order 2 gives the "=X" of each group and 1 a single-bonded
  // branch.
  ZQAtomBase* On(ZQAtomBase* parent, unsigned element, unsigned order) {
    ZQAtomBase* atom = New(element);
    BondAtoms(mol, parent, atom, order);
    return atom;
  }
  // Only codes of kinds N through Te with number 1 are renumbered, and the bare O code is primed.
  // Example on a six-carbon chain at the second end: N1 becomes N6 with its letter and primes
  // kept, N1' becomes N6', and O becomes O'. Numberless codes other than O, such as the N' owned
  // by an amidine imine, pass unchanged. The first end returns every code as given.
  LocantCode Shift(LocantCode code) const {
    if (!second_) return code;
    const unsigned kind = LocantKindOf(code);
    if (kind >= kLocantKindN && kind <= kLocantKindTe && LocantNumberOf(code) == 1)
      return MakeLocant(kind, w.n, LocantLetterOf(code), LocantPrimesOf(code));
    if (code == Element(kOxygen)) return Element(kOxygen, 1);
    return code;
  }
  // Records the shifted code in the fragment's locant table, so a later locant such as "N1" or "O"
  // in the name can find this atom.
  void Rec(ZQAtomBase* atom, LocantCode code) { f.SetLocant(Shift(code), atom); }
  // Stores the shifted code on the atom itself through its int type, apart from the fragment's
  // locant table.
  void Own(ZQAtomBase* atom, LocantCode code) { atom->SetIntType(static_cast<int>(Shift(code))); }
  // N and N2 only remember atoms. Nothing reaches the fragment until ApplyFields runs.
  void N(ZQAtomBase* atom) { n_ = atom; }
  void N2(ZQAtomBase* atom) { n2_ = atom; }
  // The first end fills linkAtom and the second linkAtom2, so DioicWord gets one link per carboxy
  // group.
  void Link(ZQAtomBase* atom) {
    if (second_)
      f.linkAtom2 = atom;
    else
      f.linkAtom = atom;
  }
  // Replaces the chain slot of this end (0, or n-1 for the second) with the group atom. Later
  // slot-based attachments then land on that atom and not on the carbon. The SlotCount check skips
  // the write when the slot does not exist.
  void SetEndSlot(ZQAtomBase* atom) {
    const std::uint32_t index = second_ ? w.n - 1 : 0;
    if (index < f.SlotCount()) f.atoms[index] = atom;
  }
  // The nitrogen fields: the first group sets what it names; the second
  // sets the second nitrogen where the first named only one.
  void ApplyFields() {
    // Worked cases: a doubled amidine sets both fields from its first end, and at the second end
    // n2_ is also set, so nothing changes. A doubled amide sets only n_ at each end, so the second
    // amide nitrogen lands in nitrogenAtom2.
    if (!second_) {
      if (n_ != nullptr) f.nitrogenAtom = n_;
      if (n2_ != nullptr) f.nitrogenAtom2 = n2_;
    } else if (n_ != nullptr && n2_ == nullptr) {
      f.nitrogenAtom2 = n_;
    }
  }
  // An ester's alkyl group goes to the acidic atom when a record fits;
  // otherwise it stays an anion and names the chain end.
  bool EsterOrAnion(ZQAtomBase* acidic, bool pending_first, bool anion_slot = true) {
    // Order matters: pending records are attached first. When that fails the whole group fails
    // before any record is tried on the acidic atom.
    if (pending_first && !p.AttachPending(mol, &f)) return false;
    // When a record is attached here, the acidic atom keeps the hydrogens and charge it was built
    // with.
    if (p.AttachOneRecord(mol, &f, acidic, 0)) return true;
    acidic->SetImplicitHCount(0);
    acidic->SetFormalCharge(-1);
    if (anion_slot) SetEndSlot(acidic);
    // The bare element locant goes to this atom only if no earlier atom holds it. In a doubled
    // ester anion the first end therefore keeps it.
    const LocantCode own = Element(acidic->GetAtomicNumber());
    if (!f.HasLocant(own)) f.SetLocant(own, acidic);
    anion_ = true;
    return true;
  }
  // True only after EsterOrAnion has fallen back to the anion. BuildAcidGroup checks it to add
  // anion-only locants.
  bool anion() const { return anion_; }

  // C(=X)-NH2 with own N and N1; the N is the first nitrogen.
  ZQAtomBase* Amide(unsigned x, ZQAtomBase** chalcogen = nullptr) {
    // The optional `chalcogen` output lets callers add locants to the "=X" atom. The seleno and
    // telluro amides use this, and OicWord uses it for all three chalcogen amides.
    ZQAtomBase* xa = On(c, x, 2);
    if (chalcogen != nullptr) *chalcogen = xa;
    ZQAtomBase* n = On(c, kNitrogen, 1);
    Own(n, Element(kNitrogen));
    Rec(n, ElementAt(kNitrogen, 1));
    N(n);
    return n;
  }
  // C(=X)-NH-NH2 with N1 and N1' (own N and N' with `own`).
  void Hydrazide(unsigned x, bool codes, bool own) {
    On(c, x, 2);
    ZQAtomBase* nh = On(c, kNitrogen, 1);
    ZQAtomBase* nh2 = On(nh, kNitrogen, 1);
    if (codes) {
      Rec(nh, ElementAt(kNitrogen, 1));
      Rec(nh2, ElementAt(kNitrogen, 1, 1));
    }
    if (own) {
      Own(nh, Element(kNitrogen));
      Own(nh2, Element(kNitrogen, 1));
    }
    N(nh);
    N2(nh2);
  }
  // C(=X)-O(-).
  void Anion(unsigned x) {
    On(c, x, 2);
    // The single-bonded oxygen is made an anion by hand: its hydrogens are set to 0 and its charge
    // to -1. No record attachment is tried here, unlike EsterOrAnion.
    ZQAtomBase* o = On(c, kOxygen, 1);
    o->SetImplicitHCount(0);
    o->SetFormalCharge(-1);
  }
  // C(=X)-group of a halide or pseudohalide word.
  bool Halide(unsigned x, TokenCode halide) {
    On(c, x, 2);
    // The halide or pseudohalide group comes from BuildPrefixGroup. A null result ends the step
    // through ShowPosition before any bond to the carbon is made, though the "=X" atom is already
    // in the molecule.
    ZQAtomBase* group = BuildPrefixGroup(mol, halide);
    if (group == nullptr) return p.lexer.ShowPosition();
    BondAtoms(mol, c, group, 1);
    return true;
  }

  // These members are public so that BuildAcidGroup and the word readers can reach the parser,
  // molecule, fragment, chain word and end carbon through the builder.
  NameParser& p;
  ROVeza::ZQMolBase& mol;
  ParseFragment& f;
  ChainWord& w;
  ZQAtomBase* c;

 private:
  // True for the chain's last carbon in the doubled forms. It drives Shift, Link and SetEndSlot.
  bool second_;
  ZQAtomBase* n_ = nullptr;
  ZQAtomBase* n2_ = nullptr;
  // Set only by the anion fallback of EsterOrAnion.
  bool anion_ = false;
};

// Whether the recipe needs "ACID" after a blank.
bool NeedsAcidWord(Recipe recipe) {
  // The "-IC" acids need a blank and "ACID" after the token, while their "-ATE", amide and
  // hydrazide forms are complete words. kChalcogenIc is absent because ChalcogenIcWord reads its
  // own words after the blank.
  switch (recipe) {
    case Recipe::kImidic:
    case Recipe::kImidoAcid:
    case Recipe::kHydrazonic:
    case Recipe::kHydrazonoAcid:
    case Recipe::kHydroxamic:
    case Recipe::kHydroximic:
    case Recipe::kPeroxoic:
    case Recipe::kDichalcogenIc:
      return true;
    default:
      return false;
  }
}

// The group of one acid-type row on the builder's carbon.
bool BuildAcidGroup(GroupBuilder& g, const AcidRow& row, bool after_e) {
  // `x` is the row's replacing element. It is 0 only for the peroxo rows, and those are the only
  // ones the imido and hydrazono branches test for peroxo.
  const unsigned x = row.element;
  ZQAtomBase* c = g.c;
  switch (row.recipe) {
    // The acid oxygen records both O1 and the bare O before the ester or anion step. At a second
    // end Shift turns these into On and O', where n is the chain length.
    case Recipe::kOate: {
      g.On(c, kOxygen, 2);
      ZQAtomBase* o = g.On(c, kOxygen, 1);
      g.Rec(o, ElementAt(kOxygen, 1));
      g.Rec(o, Element(kOxygen));
      return g.EsterOrAnion(o, true);
    }
    case Recipe::kHydrazide:
    case Recipe::kChalcogenHydrazide: {
      const bool plain = row.recipe == Recipe::kHydrazide;
      g.Hydrazide(x, plain, plain && after_e);
      return true;
    }
    case Recipe::kAmide: {
      ZQAtomBase* xa = nullptr;
      ZQAtomBase* n = g.Amide(x, &xa);
      // Only selenium and tellurium "=X" atoms get X1 and X locants here. Oxygen and sulfur amides
      // record nothing on that atom.
      if (x == kSelenium || x == kTellurium) {
        g.Rec(xa, ElementAt(x, 1));
        g.Rec(xa, Element(x));
      }
      // On a one-carbon chain the slot is left on the carbon. Longer chains redirect the end slot
      // to the amide nitrogen.
      if (g.w.n >= 2) g.SetEndSlot(n);
      return true;
    }
    // Example on a four-carbon chain at the second end: the imine records N4' (N1' shifted), the
    // amine records N4, and the owned codes N' and N stay unshifted because they carry no number.
    case Recipe::kAmidine: {
      ZQAtomBase* imine = g.On(c, kNitrogen, 2);
      ZQAtomBase* amine = g.On(c, kNitrogen, 1);
      g.Own(imine, Element(kNitrogen, 1));
      g.Rec(imine, ElementAt(kNitrogen, 1, 1));
      g.N2(imine);
      g.Own(amine, Element(kNitrogen));
      g.Rec(amine, ElementAt(kNitrogen, 1));
      g.N(amine);
      g.SetEndSlot(amine);
      return true;
    }
    case Recipe::kAmidium: {
      g.On(c, kOxygen, 2);
      ZQAtomBase* n = g.On(c, kNitrogen, 1);
      // Overrides On's default count, giving an NH3 with a +1 charge. No nitrogen locant is
      // recorded for this group.
      n->SetImplicitHCount(3);
      n->SetFormalCharge(1);
      g.N(n);
      return true;
    }
    case Recipe::kImidohydrazide: {
      ZQAtomBase* imine = g.On(c, kNitrogen, 2);
      ZQAtomBase* nh = g.On(c, kNitrogen, 1);
      ZQAtomBase* nh2 = g.On(nh, kNitrogen, 1);
      // The imine nitrogen gets the bare double-primed N and N1'' codes, the NH gets N1, and the
      // terminal NH2 gets N1'. The two hydrazide nitrogens become the nitrogen fields.
      g.Rec(imine, Element(kNitrogen, 2));
      g.Rec(imine, ElementAt(kNitrogen, 1, 2));
      g.Rec(nh, ElementAt(kNitrogen, 1));
      g.N(nh);
      g.Rec(nh2, ElementAt(kNitrogen, 1, 1));
      g.N2(nh2);
      return true;
    }
    case Recipe::kHydrazonamide: {
      ZQAtomBase* imine = g.On(c, kNitrogen, 2);
      ZQAtomBase* terminal = g.On(imine, kNitrogen, 1);
      ZQAtomBase* amine = g.On(c, kNitrogen, 1);
      // The amine takes N1 and the first nitrogen field. The NH2 on the imine takes the three
      // codes N1', N'' and N1'' and the second field. The imine itself records no locant.
      g.Rec(amine, ElementAt(kNitrogen, 1));
      g.N(amine);
      g.Rec(terminal, ElementAt(kNitrogen, 1, 1));
      g.Rec(terminal, Element(kNitrogen, 2));
      g.Rec(terminal, ElementAt(kNitrogen, 1, 2));
      g.N2(terminal);
      return true;
    }
    case Recipe::kHydroximamide: {
      ZQAtomBase* imine = g.On(c, kNitrogen, 2);
      ZQAtomBase* oh = g.On(imine, kOxygen, 1);
      ZQAtomBase* amine = g.On(c, kNitrogen, 1);
      g.Rec(amine, ElementAt(kNitrogen, 1));
      g.N(amine);
      // The hydroxy oxygen on the imine takes both O and O1. The amine takes N1 and the first
      // nitrogen field.
      g.Rec(oh, Element(kOxygen));
      g.Rec(oh, ElementAt(kOxygen, 1));
      return true;
    }
    case Recipe::kImidic:
    case Recipe::kImidate:
    case Recipe::kImidoAcid:
    case Recipe::kImidoperoxoate:
    case Recipe::kImidoAte: {
      ZQAtomBase* imine = g.On(c, kNitrogen, 2);
      // Only the imidic acid and imidate record N1 on the imine, while all five take it as the
      // first nitrogen field.
      if (row.recipe == Recipe::kImidic || row.recipe == Recipe::kImidate) g.Rec(imine, ElementAt(kNitrogen, 1));
      g.N(imine);
      const bool peroxo = x == 0;
      ZQAtomBase* acidic = g.On(c, peroxo ? kOxygen : x, 1);
      // For the peroxo rows the acidic atom is the outer oxygen of C-O-O, so any ester group or
      // anion charge goes there.
      if (peroxo) acidic = g.On(acidic, kOxygen, 1);
      // Only the "-ATE" forms go through EsterOrAnion. The acid forms keep the acidic atom as
      // built.
      if (row.recipe == Recipe::kImidate || row.recipe == Recipe::kImidoperoxoate || row.recipe == Recipe::kImidoAte)
        return g.EsterOrAnion(acidic, true);
      return true;
    }
    case Recipe::kHydrazonic:
    case Recipe::kHydrazonate:
    case Recipe::kHydrazonoAcid:
    case Recipe::kHydrazonoAte: {
      // Here N1 and the first nitrogen field go to the NH2 on the imine, not to the imine
      // nitrogen.
      ZQAtomBase* imine = g.On(c, kNitrogen, 2);
      ZQAtomBase* nh2 = g.On(imine, kNitrogen, 1);
      g.Rec(nh2, ElementAt(kNitrogen, 1));
      g.N(nh2);
      const bool peroxo = x == 0;
      ZQAtomBase* acidic = g.On(c, peroxo ? kOxygen : x, 1);
      if (peroxo) acidic = g.On(acidic, kOxygen, 1);
      if (row.recipe == Recipe::kHydrazonate || row.recipe == Recipe::kHydrazonoAte)
        return g.EsterOrAnion(acidic, true);
      return true;
    }
    case Recipe::kHydroxamic:
    case Recipe::kHydroxamate: {
      g.On(c, kOxygen, 2);
      ZQAtomBase* nh = g.On(c, kNitrogen, 1);
      ZQAtomBase* o = g.On(nh, kOxygen, 1);
      // The NH is the first nitrogen field, while the oxygen hanging from it is the acidic atom.
      g.N(nh);
      if (row.recipe == Recipe::kHydroxamate) {
        // Pending records are not attached first here (pending_first false), unlike the other
        // ester forms.
        if (!g.EsterOrAnion(o, false)) return false;
        // The bare O locant is added only in the anion case. With an ester record in place, this
        // group records no oxygen locant.
        if (g.anion()) g.Rec(o, Element(kOxygen));
      }
      return true;
    }
    case Recipe::kHydroximic:
    case Recipe::kHydroximate: {
      ZQAtomBase* imine = g.On(c, kNitrogen, 2);
      ZQAtomBase* oxime = g.On(imine, kOxygen, 1);
      // The oxime oxygen on the imine records O and O1. The carbon's single-bonded oxygen is the
      // one that becomes an ester or anion.
      g.Rec(oxime, Element(kOxygen));
      g.Rec(oxime, ElementAt(kOxygen, 1));
      ZQAtomBase* o = g.On(c, kOxygen, 1);
      if (row.recipe == Recipe::kHydroximate) {
        if (!g.EsterOrAnion(o, true)) return false;
        // In the anion case the end slot, which EsterOrAnion pointed at the charged oxygen, is
        // moved on to the oxime oxygen.
        if (g.anion()) g.SetEndSlot(oxime);
      }
      return true;
    }
    case Recipe::kPeroxoic:
    case Recipe::kPeroxoate: {
      g.On(c, kOxygen, 2);
      // The acidic atom is the outer oxygen of C-O-O. The peroxoic acid records no locants and
      // keeps its hydrogens.
      ZQAtomBase* o = g.On(g.On(c, kOxygen, 1), kOxygen, 1);
      if (row.recipe == Recipe::kPeroxoate) return g.EsterOrAnion(o, true);
      return true;
    }
    case Recipe::kChalcogenAte: {
      ZQAtomBase* xa = g.On(c, x, 2);
      ZQAtomBase* o = g.On(c, kOxygen, 1);
      g.Rec(xa, Element(x));
      g.Rec(xa, ElementAt(x, 1));
      g.Rec(o, Element(kOxygen));
      g.Rec(o, ElementAt(kOxygen, 1));
      o->SetImplicitHCount(0);
      // The oxygen is always made an anion here, with no ester attempt. The end carbon is also
      // flagged aromatic, as ChalcogenIcWord and BisWord do for the same groups.
      o->SetFormalCharge(-1);
      c->SetAromatic(true);
      return true;
    }
    case Recipe::kDichalcogenIc: {
      g.On(c, x, 2);
      ZQAtomBase* xh = g.On(c, x, 1);
      // The single-bonded chalcogen records X1 and X, while the double-bonded one records nothing.
      g.Rec(xh, ElementAt(x, 1));
      g.Rec(xh, Element(x));
      return true;
    }
    case Recipe::kDichalcogenAte: {
      g.On(c, x, 2);
      ZQAtomBase* xa = g.On(c, x, 1);
      g.Rec(xa, ElementAt(x, 1));
      g.Rec(xa, Element(x));
      xa->SetImplicitHCount(0);
      xa->SetFormalCharge(-1);
      // Pending records go first and their failure fails the group. The charged chalcogen is then
      // offered to one record, and the result of that call is not checked.
      if (!g.p.AttachPending(g.mol, &g.f)) return false;
      g.p.AttachOneRecord(g.mol, &g.f, xa, 0);
      return true;
    }
    case Recipe::kChalcogenIc:
      return false;  // read with its class word (ChalcogenIcGroup)
  }
  return false;
}

// "ACID" after a blank; for the imidic acids one more token is dropped.
bool ReadAcidWord(NameParser& p, Recipe recipe) {
  // ExpectToken consumes each token, so both the blank and ACID must be present in that order.
  if (!p.lexer.ExpectToken(Tok::BLANK) || !p.lexer.ExpectToken(Tok::ACID)) return false;
  // For the imidic and imido acids the token after ACID is consumed without being looked at.
  if (recipe == Recipe::kImidic || recipe == Recipe::kImidoAcid) p.lexer.NextToken();
  return true;
}

}  // namespace

TokenCode NameParser::ParseFunctionalClassWord() {
  // Class words accepted directly or after "ACID" and a blank.
  static constexpr TokenCode kAfterAcid[] = {
      Tok::ALDEHYDE,        Tok::AMIDE,          Tok::ANHYDRIDE,    Tok::ANION,
      Tok::HYDRAZIDE,       Tok::SELENOAMIDE,    Tok::SELENOHYDRAZIDE, Tok::TELLUROAMIDE,
      Tok::TELLUROHYDRAZIDE, Tok::THIOAMIDE,     Tok::THIOHYDRAZIDE, Tok::WEINREB_AMIDE};
  const TokenCode word = lexer.PeekToken();
  const bool classWord = std::find(std::begin(kAfterAcid), std::end(kAfterAcid), word) != std::end(kAfterAcid);
  // Any other word ends here with 0, and nothing is consumed.
  if (!classWord && !IsHalideWord(word) && word != Tok::ACID) {
    lexer.ShowPosition();
    return 0;
  }
  lexer.NextToken();
  // A class word or halide word is returned as read. Only ACID looks further ahead.
  if (word != Tok::ACID) return word;
  // Saved so that an "ACID" not followed by one of the listed class words leaves the lexer just
  // after ACID. Example: in "...OIC ACID ESTER", ESTER is not listed, so the cursor rewinds and
  // ACID is returned, which lets OicWord's ScanAhead still find ESTER.
  const char* afterAcid = lexer.GetCursor();
  if (lexer.NextToken() == Tok::BLANK) {
    const TokenCode next = lexer.NextToken();
    if (std::find(std::begin(kAfterAcid), std::end(kAfterAcid), next) != std::end(kAfterAcid)) return next;
  }
  lexer.SetCursor(afterAcid);
  return Tok::ACID;
}

namespace {

// "-OIC" and its class word (elided form, chains only).
bool OicWord(NameParser& p, ChainWord& w) {
  // Consumes the OIC token. The caller has already checked for an acyclic chain and a multiplier
  // of 1.
  p.lexer.NextToken();
  if (!p.lexer.ExpectToken(Tok::BLANK)) return false;
  ParseFragment& f = *p.fragment;
  // The elided "-OIC" is single-ended, so Greek locants are set for one end before the class word
  // is read.
  SetChainGreekLocants(f, false);
  const TokenCode word = p.ParseFunctionalClassWord();
  if (word == 0) return false;
  GroupBuilder g(p, w, f.atoms[0], false);
  ZQAtomBase* c = g.c;
  switch (word) {
    case Tok::ACID: {
      g.On(c, kOxygen, 2);
      ZQAtomBase* oh = g.On(c, kOxygen, 1);
      g.Rec(oh, ElementAt(kOxygen, 1));
      g.Rec(oh, Element(kOxygen));
      // The hydroxy oxygen becomes the link, and on chains of at least two carbons it replaces
      // slot 0 while C2 becomes the preferred atom. On a one-carbon chain the slots are left
      // alone.
      f.linkAtom = oh;
      if (f.SlotCount() >= 2) {
        f.preferredAtom = f.atoms[1];
        f.atoms[0] = oh;
      }
      if (p.lexer.ScanAhead(Tok::ESTER)) {
        // An ester is accepted only at the top scope. The fragment is applied before the ESTER
        // scope is opened, and ChainStateCheck is skipped on this path.
        if (p.scope->parent != nullptr) return p.lexer.ShowPosition();
        if (!p.ApplyScope(*p.molecule, &f, nullptr, 1)) return false;
        p.OpenScope(Tok::ESTER, true);
        return true;
      }
      break;
    }
    case Tok::ALDEHYDE:
      g.On(c, kOxygen, 2);
      break;
    case Tok::AMIDE:
      g.Amide(kOxygen);
      break;
    case Tok::ANHYDRIDE: {
      g.On(c, kOxygen, 2);
      // The "=O" is added before the copy is made, so the duplicated piece carries its own
      // carbonyl. The atom budget is checked against that piece's size first.
      if (!p.CheckAtomBudget(ConnectedPieceSize(*p.molecule, c))) return false;
      ZQAtomBase* copy = p.DuplicateSubstituent(c);
      ZQAtomBase* bridge = g.New(kOxygen);
      BondAtoms(*p.molecule, c, bridge, 1);
      // The bridging oxygen joins the original carbon and its copy, giving C(=O)-O-C(=O).
      BondAtoms(*p.molecule, copy, bridge, 1);
      break;
    }
    case Tok::ANION:
      g.Anion(kOxygen);
      break;
    case Tok::HYDRAZIDE:
    case Tok::SELENOHYDRAZIDE:
    case Tok::TELLUROHYDRAZIDE:
    case Tok::THIOHYDRAZIDE: {
      const unsigned x = word == Tok::HYDRAZIDE       ? kOxygen
                         : word == Tok::SELENOHYDRAZIDE ? kSelenium
                         : word == Tok::TELLUROHYDRAZIDE ? kTellurium
                                                        : kSulfur;
      g.Hydrazide(x, true, true);
      break;
    }
    case Tok::SELENOAMIDE:
    case Tok::TELLUROAMIDE:
    case Tok::THIOAMIDE: {
      const unsigned x = word == Tok::SELENOAMIDE ? kSelenium : word == Tok::TELLUROAMIDE ? kTellurium : kSulfur;
      ZQAtomBase* xa = nullptr;
      g.Amide(x, &xa);
      // OicWord records the bare chalcogen locant for all three chalcogen amides, unlike the
      // kAmide branch, which records it only for selenium and tellurium.
      f.SetLocant(Element(x), xa);
      break;
    }
    case Tok::WEINREB_AMIDE: {
      // The nitrogen gets one single-bonded atom of element 6 directly and another through a
      // single-bonded oxygen. No nitrogen field or locant is set for it.
      g.On(c, kOxygen, 2);
      ZQAtomBase* n = g.On(c, kNitrogen, 1);
      g.On(n, 6, 1);
      g.On(g.On(n, kOxygen, 1), 6, 1);
      break;
    }
    default:  // a halide or pseudohalide word
      // Reached for the halide and pseudohalide words that ParseFunctionalClassWord let through
      // via IsHalideWord.
      if (!g.Halide(kOxygen, word)) return false;
      break;
  }
  // Nitrogen fields are written only for class words that named them: the amides and hydrazides.
  g.ApplyFields();
  return ChainStateCheck(p, w);
}

// "-DIOIC ACID" (either form): two carboxy groups.
bool DioicWord(NameParser& p, ChainWord& w, bool after_e) {
  // Both ends need distinct carbons, so one-carbon and ring chains are rejected before anything is
  // consumed.
  if (w.cyclic || w.n < 2) return p.lexer.ShowPosition();
  p.lexer.NextToken();
  if (!p.lexer.ExpectToken(Tok::BLANK) || !p.lexer.ExpectToken(Tok::ACID)) return false;
  ParseFragment& f = *p.fragment;
  ZQAtomBase* ends[2] = {f.atoms[0], f.atoms[w.n - 1]};
  for (int i = 0; i < 2; ++i) {
    // The second builder shifts its codes. Example on a six-carbon chain: the second OH records O6
    // and O', and is stored as linkAtom2.
    GroupBuilder g(p, w, ends[i], i == 1);
    g.On(ends[i], kOxygen, 2);
    ZQAtomBase* oh = g.On(ends[i], kOxygen, 1);
    g.Rec(oh, ElementAt(kOxygen, 1));
    g.Rec(oh, Element(kOxygen));
    g.Link(oh);
  }
  // Greek locants for both ends are set only for the elided "-DIOIC". After a kept final E they
  // are left alone.
  if (!after_e) SetChainGreekLocants(f, true);
  // As in OicWord, an ester word later in the name opens an ESTER scope at top level only.
  if (p.lexer.ScanAhead(Tok::ESTER)) {
    if (p.scope->parent != nullptr) return p.lexer.ShowPosition();
    if (!p.ApplyScope(*p.molecule, &f, nullptr, 1)) return false;
    p.OpenScope(Tok::ESTER, true);
    return true;
  }
  return ChainStateCheck(p, w);
}

// An acid-type row, single or doubled.
bool AcidWord(NameParser& p, ChainWord& w, const AcidRow& row, bool after_e) {
  const TokenCode token = p.lexer.PeekToken();
  // A written doubled token bypasses the multiplier check. Otherwise a multiplier of 2 doubles the
  // group, 1 keeps it single, and any other value is rejected.
  bool doubled = IsWrittenDoubled(token);
  if (!doubled) {
    if (p.scope->multiplier == 2) {
      if (row.singleOnly) return p.lexer.ShowPosition();
      doubled = true;
    } else if (p.scope->multiplier != 1) {
      return p.lexer.ShowPosition();
    }
  }
  // Doubled groups need two distinct ends, and no acid group is built on a ring.
  if (w.cyclic || (doubled && w.n < 2)) return p.lexer.ShowPosition();
  if (row.recipe == Recipe::kChalcogenIc) return false;
  p.lexer.NextToken();
  if (NeedsAcidWord(row.recipe) && !ReadAcidWord(p, row.recipe)) return false;
  ParseFragment& f = *p.fragment;
  ZQAtomBase* ends[2] = {f.atoms[0], f.atoms[w.n - 1]};
  for (int i = 0; i < (doubled ? 2 : 1); ++i) {
    GroupBuilder g(p, w, ends[i], i == 1);
    // This case skips BuildAcidGroup and ApplyFields, so these ends set no nitrogen fields and
    // record no locants.
    if (doubled && row.recipe == Recipe::kChalcogenHydrazide) {
      // The doubled chalcogen hydrazides: =X and a hydrazino group on each
      // end, without nitrogen fields.
      g.On(ends[i], row.element, 2);
      ZQAtomBase* hydrazino = BuildPrefixGroup(*p.molecule, Tok::HYDRAZINO);
      if (hydrazino == nullptr) return p.lexer.ShowPosition();
      BondAtoms(*p.molecule, ends[i], hydrazino, 1);
      continue;
    }
    // A failing group stops the loop. Atoms already built on the first end stay in the molecule.
    if (!BuildAcidGroup(g, row, after_e)) return false;
    g.ApplyFields();
  }
  // The multiplier has been spent on the doubling and is reset so later steps do not apply it
  // again.
  p.scope->multiplier = 1;
  bool greek = row.greek;
  // After a kept final E, Greek locants are set only for single groups other than the peroxoate
  // and chalcogen amides. For example, "-EAMIDE" ignores the row's false flag and sets them, while
  // a doubled form after E sets none.
  if (after_e) {
    greek = !doubled && row.recipe != Recipe::kPeroxoate && token != Tok::SELENOAMIDE &&
            token != Tok::TELLUROAMIDE && token != Tok::THIOAMIDE;
  }
  if (greek) SetChainGreekLocants(f, doubled);
  return ChainStateCheck(p, w);
}

// "-THIOIC", "-SELENOIC", "-TELLUROIC" after the final E with the words
// after their blank.
bool ChalcogenIcWord(NameParser& p, ChainWord& w, const AcidRow& row) {
  // Only one group on the first carbon is built here. Rings and any multiplier other than 1 are
  // rejected.
  if (w.cyclic || p.scope->multiplier != 1) return p.lexer.ShowPosition();
  p.lexer.NextToken();
  if (!p.lexer.ExpectToken(Tok::BLANK)) return false;
  const unsigned x = row.element;
  TokenCode word = p.lexer.NextToken();
  if (word == Tok::ACID) {
    const char* afterAcid = p.lexer.GetCursor();
    TokenCode next = 0;
    // "ACID" may be followed by a blank and AMIDE, ANION or HYDRAZIDE, which then replaces it.
    // Otherwise the cursor returns to just after ACID.
    if (p.lexer.NextToken() == Tok::BLANK) next = p.lexer.NextToken();
    if (next == Tok::AMIDE || next == Tok::ANION || next == Tok::HYDRAZIDE)
      word = next;
    else
      p.lexer.SetCursor(afterAcid);
  }
  ParseFragment& f = *p.fragment;
  GroupBuilder g(p, w, f.atoms[0], false);
  ZQAtomBase* c = g.c;
  // The chalcogen-specific acid word matching the row's element, so a THIOIC row accepts only the
  // sulfur form.
  const TokenCode sAcid = x == kSulfur ? Tok::S_ACID : x == kSelenium ? Tok::SE_ACID : Tok::TE_ACID;
  // The O-acid form puts the chalcogen on the double bond and OH on the single bond. The plain and
  // chalcogen-specific acid forms give C(=O)-XH. Example: "THIOIC O-ACID" builds C(=S)OH.
  if (word == Tok::ACID || word == sAcid || word == Tok::O_ACID) {
    const bool oAcid = word == Tok::O_ACID;
    ZQAtomBase* doubleAtom = g.On(c, oAcid ? x : kOxygen, 2);
    ZQAtomBase* singleAtom = g.On(c, oAcid ? kOxygen : x, 1);
    const unsigned de = oAcid ? x : kOxygen;
    const unsigned se = oAcid ? kOxygen : x;
    g.Rec(doubleAtom, ElementAt(de, 1));
    g.Rec(doubleAtom, Element(de));
    g.Rec(singleAtom, ElementAt(se, 1));
    g.Rec(singleAtom, Element(se));
    // As in the kChalcogenAte recipe, the acid carbon is flagged aromatic.
    c->SetAromatic(true);
  } else if (word == Tok::AMIDE) {
    g.Amide(x);
  } else if (word == Tok::ANION) {
    g.Anion(x);
  } else if (word == Tok::HYDRAZIDE) {
    g.Hydrazide(x, true, true);
  } else if (IsHalideWord(word)) {
    if (!g.Halide(x, word)) return false;
  } else {
    return p.lexer.ShowPosition();
  }
  g.ApplyFields();
  // Greek locants are set for one end once the group is built.
  SetChainGreekLocants(f, false);
  return ChainStateCheck(p, w);
}

// The twelve chalcogen acid tokens that may follow "BIS". These are the singleOnly rows plus the
// mono "-ATE" forms.
bool IsBisWord(TokenCode token) {
  switch (token) {
    case Tok::DISELENOATE:
    case Tok::DISELENOIC:
    case Tok::DITELLUROATE:
    case Tok::DITELLUROIC:
    case Tok::DITHIOATE:
    case Tok::DITHIOIC:
    case Tok::SELENOATE:
    case Tok::SELENOIC:
    case Tok::TELLUROATE:
    case Tok::TELLUROIC:
    case Tok::THIOATE:
    case Tok::THIOIC:
      return true;
    default:
      return false;
  }
}

// With "BIS" next: whether one of the twelve words follows it and its
// optional bracket. The cursor is put back.
bool BisTakesWord(NameParser& p) {
  // Lookahead only: the BIS token and at most one opening bracket are skipped, then the cursor is
  // restored whatever was found.
  const char* start = p.lexer.GetCursor();
  p.lexer.NextToken();
  TokenCode next = p.lexer.NextToken();
  if (next == Tok::OPEN_BRACE || next == Tok::OPEN_BRACKET || next == Tok::OPEN_PARENTHESIS) next = p.lexer.NextToken();
  p.lexer.SetCursor(start);
  return IsBisWord(next);
}

// "BIS" before a chalcogen acid word: the group on both ends.
bool BisWord(NameParser& p, ChainWord& w) {
  // BIS puts the group on both ends, so a ring or a one-carbon chain is rejected before BIS is
  // consumed.
  if (w.cyclic || w.n < 2) return p.lexer.ShowPosition();
  p.lexer.NextToken();
  TokenCode closer = 0;
  const TokenCode open = p.lexer.PeekToken();
  if (open == Tok::OPEN_BRACE || open == Tok::OPEN_BRACKET || open == Tok::OPEN_PARENTHESIS) {
    p.lexer.NextToken();
    closer = open == Tok::OPEN_BRACE ? Tok::CLOSE_BRACE
             : open == Tok::OPEN_BRACKET ? Tok::CLOSE_BRACKET
                                         : Tok::CLOSE_PARENTHESIS;
  }
  const TokenCode word = p.lexer.NextToken();
  const AcidRow* row = FindAcidRow(word);
  // IsBisWord also filters out acid rows that are not chalcogen acids, such as AMIDE, which
  // BisTakesWord would already have turned away.
  if (row == nullptr || !IsBisWord(word)) return p.lexer.ShowPosition();
  const unsigned x = row->element;
  ParseFragment& f = *p.fragment;
  ZQAtomBase* ends[2] = {f.atoms[0], f.atoms[w.n - 1]};
  const Recipe recipe = row->recipe;
  bool oAcid = false;
  // Where the closing bracket sits differs by word: right after the "-ATE" word, after "ACID" for
  // the dichalcogen acids, and after the acid word for the mono acids.
  if (recipe == Recipe::kDichalcogenAte || recipe == Recipe::kChalcogenAte) {
    if (closer != 0 && !p.lexer.ExpectToken(closer)) return false;
  } else if (recipe == Recipe::kDichalcogenIc) {
    if (!p.lexer.ExpectToken(Tok::BLANK) || !p.lexer.ExpectToken(Tok::ACID)) return false;
    if (closer != 0 && !p.lexer.ExpectToken(closer)) return false;
  } else {  // THIOIC, SELENOIC, TELLUROIC
    if (!p.lexer.ExpectToken(Tok::BLANK)) return false;
    const TokenCode sAcid = x == kSulfur ? Tok::S_ACID : x == kSelenium ? Tok::SE_ACID : Tok::TE_ACID;
    const TokenCode acid = p.lexer.NextToken();
    if (acid == Tok::O_ACID)
      oAcid = true;
    else if (acid != Tok::ACID && acid != sAcid)
      return p.lexer.ShowPosition();
    // The mono acids accept the plain, chalcogen-specific or O acid word. The O form swaps which
    // end of the C-X pair carries the double bond, as in ChalcogenIcWord.
    if (closer != 0) p.lexer.ExpectToken(closer);  // a mismatch is reported and otherwise ignored
  }
  for (int i = 0; i < 2; ++i) {
    GroupBuilder g(p, w, ends[i], i == 1);
    ZQAtomBase* c = ends[i];
    switch (recipe) {
      case Recipe::kDichalcogenAte: {
        g.On(c, x, 2);
        ZQAtomBase* xa = g.On(c, x, 1);
        xa->SetImplicitHCount(0);
        xa->SetFormalCharge(-1);
        // The builders' Shift is not used here, so the locants are written directly. On a
        // four-carbon chain the first end records S and S1, and the second S' and S4.
        f.SetLocant(i == 0 ? Element(x) : Element(x, 1), xa);
        f.SetLocant(ElementAt(x, i == 0 ? 1 : w.n), xa);
        // Each charged chalcogen is offered to one record, and the result is not checked.
        p.AttachOneRecord(*p.molecule, &f, xa, 0);
        break;
      }
      case Recipe::kChalcogenAte: {
        ZQAtomBase* xa = g.On(c, x, 2);
        ZQAtomBase* o = g.On(c, kOxygen, 1);
        o->SetImplicitHCount(0);
        o->SetFormalCharge(-1);
        // Only the first end records bare element codes. The second end records only codes
        // numbered with the chain length.
        if (i == 0) {
          f.SetLocant(Element(x), xa);
          f.SetLocant(ElementAt(x, 1), xa);
          f.SetLocant(Element(kOxygen), o);
          f.SetLocant(ElementAt(kOxygen, 1), o);
        } else {
          f.SetLocant(ElementAt(x, w.n), xa);
          f.SetLocant(ElementAt(kOxygen, w.n), o);
        }
        c->SetAromatic(true);
        break;
      }
      // The acid forms record no locants and no aromatic flag.
      case Recipe::kDichalcogenIc:
        g.On(c, x, 2);
        g.On(c, x, 1);
        break;
      default:
        g.On(c, oAcid ? x : kOxygen, 2);
        g.On(c, oAcid ? kOxygen : x, 1);
        break;
    }
  }
  // Greek locants for both ends are always set after a successful BIS.
  SetChainGreekLocants(f, true);
  return ChainStateCheck(p, w);
}

// "AL", "ALDEHYDE" and, after the final E, "SELENAL", "TELLURAL", "THIAL".
bool AldehydeWord(NameParser& p, ChainWord& w, TokenCode word, bool doubled) {
  ParseFragment& f = *p.fragment;
  // All three paths build on slot 0 first. The second end, when used, is slot n-1.
  ZQAtomBase* first = f.atoms[0];
  if (word == Tok::SELENAL || word == Tok::TELLURAL || word == Tok::THIAL) {
    // The chalcogen aldehyde words double only through a scope multiplier of 2, which ChainGroup
    // passes in as `doubled`.
    if (w.cyclic || (doubled && w.n < 2)) return p.lexer.ShowPosition();
    p.lexer.NextToken();
    const unsigned x = word == Tok::SELENAL ? kSelenium : word == Tok::TELLURAL ? kTellurium : kSulfur;
    GroupBuilder g(p, w, first, false);
    ZQAtomBase* xa = g.On(first, x, 2);
    // The owned code is X1 when doubled and the bare X otherwise, while the fragment gets both X1
    // and X in either case. The second end records Xn.
    xa->SetIntType(static_cast<int>(doubled ? ElementAt(x, 1) : Element(x)));
    f.SetLocant(ElementAt(x, 1), xa);
    f.SetLocant(Element(x), xa);
    if (doubled) {
      ZQAtomBase* second = g.On(f.atoms[w.n - 1], x, 2);
      second->SetIntType(static_cast<int>(ElementAt(x, w.n)));
      f.SetLocant(ElementAt(x, w.n), second);
    }
    p.scope->multiplier = 1;
    return ChainStateCheck(p, w);
  }
  if (doubled) {
    if (w.cyclic || w.n < 2) return p.lexer.ShowPosition();
    p.lexer.NextToken();
    // The builder is made for the first end only. On takes the parent explicitly, and no Shift is
    // applied on this path.
    GroupBuilder g(p, w, first, false);
    // A multiplier of 2 is passed in for the oxime word. A result of 0 means none was read, and
    // each end then gets a plain "=O".
    const TokenCode oxime = ReadOximeWordAfterBlank(p, 2);
    ZQAtomBase* ends[2] = {first, f.atoms[w.n - 1]};
    for (int i = 0; i < 2; ++i) {
      if (oxime == 0) {
        g.On(ends[i], kOxygen, 2);
        continue;
      }
      // HYDRAZONE gives nitrogen, OXIME oxygen, SELENOXIME selenium and TELLUROXIME tellurium. Any
      // other oxime word gives sulfur.
      const unsigned y = oxime == Tok::HYDRAZONE    ? kNitrogen
                         : oxime == Tok::OXIME       ? kOxygen
                         : oxime == Tok::SELENOXIME  ? kSelenium
                         : oxime == Tok::TELLUROXIME ? kTellurium
                                                     : kSulfur;
      ZQAtomBase* imine = g.On(ends[i], kNitrogen, 2);
      ZQAtomBase* terminal = g.On(imine, y, 1);
      // Example on a five-carbon chain with OXIME: the first terminal oxygen owns and records O1
      // and records the bare O, while the second owns and records O5 and records O'.
      const LocantCode own = ElementAt(y, i == 0 ? 1 : w.n);
      terminal->SetIntType(static_cast<int>(own));
      f.SetLocant(own, terminal);
      f.SetLocant(Element(y, i == 0 ? 0 : 1), terminal);
      if (i == 0) {
        f.SetLocant(8, imine);
      } else {
        f.SetLocant(9, imine);
      }
    }
    p.scope->multiplier = 1;
    return ChainStateCheck(p, w);
  }
  // ALDEHYDE is rejected on rings, while AL is accepted there.
  if (word == Tok::ALDEHYDE && w.cyclic) return p.lexer.ShowPosition();
  p.lexer.NextToken();
  // Saved so that the text after the word can be read again when no oxime word follows.
  const char* afterWord = p.lexer.GetCursor();
  if (p.lexer.NextToken() == Tok::BLANK) {
    const TokenCode next = p.lexer.PeekToken();
    // An oxime word right after the blank is built as its own fragment. Its element locants are
    // moved under locant 1, and it is joined to the first carbon by a double bond.
    if (IsOximeWord(next)) {
      p.lexer.NextToken();
      std::unique_ptr<ParseFragment> group = BuildParentFragment(*p.molecule, next);
      if (group == nullptr) return p.lexer.ShowPosition();
      TransferElementLocants(PlainLocant(1), *group, &f, 0);
      ZQAtomBase* atom = group->atoms.empty() ? nullptr : group->atoms[0];
      // An empty group falls back to a fresh oxygen with 2 hydrogens.
      if (atom == nullptr) {
        atom = p.molecule->NewAtom(kOxygen);
        atom->SetImplicitHCount(2);
      }
      BondAtoms(*p.molecule, first, atom, 2);
      // For ALDEHYDE on a chain of two or more, slot 0 is cleared after the group is attached.
      if (word == Tok::ALDEHYDE && w.n >= 2) f.atoms[0] = nullptr;
      return ChainStateCheck(p, w);
    }
    // An oxime word further on opens its own scope after this fragment is applied. As with esters
    // this is accepted only at top level, and slot 0 is then pointed at the group's link atom.
    if (const TokenCode ahead = OximeWordAhead(p.lexer); ahead != 0) {
      if (p.scope->parent != nullptr) return p.lexer.ShowPosition();
      std::unique_ptr<ParseFragment> group = BuildParentFragment(*p.molecule, ahead);
      if (group == nullptr || group->atoms.empty() || group->atoms[0] == nullptr) return p.lexer.ShowPosition();
      TransferElementLocants(PlainLocant(1), *group, &f, 0);
      BondAtoms(*p.molecule, first, group->atoms[0], 2);
      if (!p.ApplyScope(*p.molecule, &f, nullptr, 1)) return false;
      if (!f.atoms.empty()) f.atoms[0] = group->linkAtom;
      p.OpenScope(ahead, true);
      return true;
    }
  }
  p.lexer.SetCursor(afterWord);
  GroupBuilder g(p, w, first, false);
  // Plain "=O" on the first carbon when no oxime word follows.
  g.On(first, kOxygen, 2);
  if (word == Tok::ALDEHYDE && w.n >= 2) f.atoms[0] = nullptr;
  return ChainStateCheck(p, w);
}

// "ONE", "ANONE" and the chalcogen ketones; after the final E too.
bool KetoneWord(NameParser& p, ChainWord& w, bool after_e) {
  TokenCode word = p.lexer.NextToken();
  // ANONE is then handled exactly as ONE.
  if (word == Tok::ANONE) word = Tok::ONE;  // the "AN" of the stem with "ONE"
  bool replaced = false;
  // An oxime word after the blank replaces the ketone word. The `replaced` flag keeps the later
  // oxime lookahead from running a second time.
  if (const TokenCode oxime = ReadOximeWordAfterBlank(p, p.scope->multiplier); oxime != 0) {
    word = oxime;
    replaced = true;
  }
  ParseScope& scope = *p.scope;
  ParseFragment& f = *p.fragment;
  const bool chalcogen = word == Tok::SELONE || word == Tok::TELLONE || word == Tok::THIONE ||
                         word == Tok::SELENONE || word == Tok::TELLURONE;
  // A locant is added only when none was given, the multiplier is 1 and the chain is acyclic.
  // Examples: on a four-carbon chain ONE pushes 2 when C2 has two hydrogens; on a two-carbon chain
  // it pushes 1, except after a kept final E; a chalcogen ketone pushes 2 only on chains longer
  // than two.
  if (scope.locants.count < scope.multiplier && scope.multiplier == 1 && !w.cyclic) {
    if (chalcogen) {
      if (scope.locants.count == 0 && w.n > 2 && f.atoms[1]->GetImplicitHCount() == 2) p.PushLocant(PlainLocant(2));
    } else if (w.n < 3) {
      if (!after_e) p.PushLocant(PlainLocant(1));
    } else if (f.atoms[1]->GetImplicitHCount() == 2) {
      p.PushLocant(PlainLocant(2));
    }
  }
  if (scope.multiplier == 1 && word == Tok::ONE && !replaced) {
    // A later oxime word for a single plain ONE is attached by a double bond through AddAttachment
    // at the given locant, if any, before the scope is opened.
    if (const TokenCode ahead = OximeWordAhead(p.lexer); ahead != 0) {
      std::unique_ptr<ParseFragment> group = BuildParentFragment(*p.molecule, ahead);
      if (group == nullptr || group->atoms.empty() || group->atoms[0] == nullptr) return p.lexer.ShowPosition();
      const bool located = scope.locants.count >= 1;
      const LocantCode locant = located ? scope.locants.last->code : 0;
      TransferElementLocants(locant, *group, &f, 0);
      p.AddAttachment(group->atoms[0], located, 2, kPolicyFirstWithHydrogens);
      ZQAtomBase* link = group->linkAtom;
      if (!p.ApplyScope(*p.molecule, &f, nullptr, 1)) return false;
      // In the elided form a plain locant k moves slot k-1 to the group's link atom. Example:
      // locant 2 sets atoms[1] to the link.
      if (!after_e && LocantKindOf(locant) == kLocantKindPlain) {
        const unsigned k = LocantNumberOf(locant);
        if (k >= 1 && k <= f.SlotCount()) f.atoms[k - 1] = link;
      }
      p.OpenScope(ahead, true);
      return true;
    }
  }
  // The ketone word, or the oxime word that replaced it, is attached once per multiplier copy,
  // with 2 as the order argument.
  if (!p.AttachFragmentPerMultiplier(word, 2)) return false;
  p.state = 3;
  return ChainStateCheck(p, w);
}

// "-OPHENONE": a benzoyl-type ketone whose ring atoms are numbered 1'-6'.
bool PhenoneWord(NameParser& p, ChainWord& w) {
  p.lexer.NextToken();
  ParseFragment& f = *p.fragment;
  GroupBuilder g(p, w, f.atoms[0], false);
  // The "=O" goes on the first carbon, and AttachPrimedPhenyl joins the ring to that same carbon.
  g.On(g.c, kOxygen, 2);
  AttachPrimedPhenyl(*p.molecule, f, g.c);
  return ChainStateCheck(p, w);
}

// The twelve nitrile words: plain, oxide and nitrilium, each in the AN-, E-, O- and bare
// spellings.
bool IsNitrileWord(TokenCode token) {
  switch (token) {
    case Tok::ANONITRILE:
    case Tok::ENITRILE:
    case Tok::ONITRILE:
    case Tok::NITRILE:
    case Tok::ANONITRILE_OXIDE:
    case Tok::ENITRILE_OXIDE:
    case Tok::ONITRILE_OXIDE:
    case Tok::NITRILE_OXIDE:
    case Tok::ANONITRILIUM:
    case Tok::ENITRILIUM:
    case Tok::ONITRILIUM:
    case Tok::NITRILIUM:
      return true;
    default:
      return false;
  }
}

bool NitrileWord(NameParser& p, ChainWord& w, bool after_e) {
  const TokenCode word = p.lexer.NextToken();
  const bool oxide = word == Tok::ANONITRILE_OXIDE || word == Tok::ENITRILE_OXIDE || word == Tok::ONITRILE_OXIDE ||
                     word == Tok::NITRILE_OXIDE;
  const bool nitrilium =
      word == Tok::ANONITRILIUM || word == Tok::ENITRILIUM || word == Tok::ONITRILIUM || word == Tok::NITRILIUM;
  // Every nitrilium word marks the parse as ionic, in both forms.
  if (nitrilium) p.ionic = true;
  if (after_e) {
    if (nitrilium) {
      // After a kept final E, nitrilium is attached per multiplier with order argument 3. The
      // other nitrile words build their atoms by hand below.
      if (!p.AttachFragmentPerMultiplier(Tok::NITRILIUM, 3)) return false;
    } else {
      const std::uint32_t copies = p.scope->multiplier;
      // The copies count as located only when there are at least as many locants as copies. The
      // budget allows two atoms per copy, enough for an N-oxide.
      const bool located = p.scope->locants.count >= copies;
      if (!p.CheckAtomBudget(2ull * copies)) return false;
      for (std::uint32_t i = 0; i < copies; ++i) {
        ZQAtomBase* n = p.molecule->NewAtom(kNitrogen);
        n->SetImplicitHCount(3);
        if (oxide) {
          ZQAtomBase* o = p.molecule->NewAtom(kOxygen);
          o->SetImplicitHCount(2);
          BondAtoms(*p.molecule, n, o, 2);
        }
        // Each free nitrogen starts with 3 hydrogens and is queued with order argument 3, so its
        // hydrogens can be spent on the bond when attached.
        p.AddAttachment(n, located, 3, kPolicyFirstWithHydrogens);
      }
      p.scope->multiplier = 1;
    }
    return ChainStateCheck(p, w);
  }
  ParseFragment& f = *p.fragment;
  GroupBuilder g(p, w, f.atoms[0], false);
  // The elided form builds C#N on the first carbon, with an "=O" on the nitrogen for the oxide.
  // The nitrogen becomes the first nitrogen field only for nitrilium, which gets 1 hydrogen and a
  // +1 charge.
  ZQAtomBase* n = g.On(g.c, kNitrogen, 3);
  if (oxide) g.On(n, kOxygen, 2);
  if (nitrilium) {
    n->SetImplicitHCount(1);
    n->SetFormalCharge(1);
    f.nitrogenAtom = n;
  }
  return ChainStateCheck(p, w);
}

bool HydroxyWord(NameParser& p, ChainWord& w) {
  const TokenCode word = p.lexer.NextToken();
  // One prefix group is built per multiplier copy. They count as located only when the locants
  // cover every copy.
  const std::uint32_t copies = p.scope->multiplier;
  const bool located = p.scope->locants.count >= copies;
  if (!p.CheckAtomBudget(copies)) return false;
  for (std::uint32_t i = 0; i < copies; ++i) {
    ZQAtomBase* group = BuildPrefixGroup(*p.molecule, word);
    if (group == nullptr) return p.lexer.ShowPosition();
    p.AddAttachment(group, located, 1, kPolicyFirstWithHydrogens);
  }
  if (word == Tok::OLATE) p.ionic = true;
  p.scope->multiplier = 1;
  p.state = 3;
  // Unlike most words here, this step ends through CompleteChainParent, not ChainStateCheck.
  return CompleteChainParent(p, w);
}

bool ImideWord(NameParser& p, ChainWord& w) {
  if (w.cyclic || w.n < 2) return p.lexer.ShowPosition();
  const TokenCode word = p.lexer.NextToken();
  ParseFragment& f = *p.fragment;
  GroupBuilder g(p, w, f.atoms[0], false);
  ZQAtomBase* last = f.atoms[w.n - 1];
  // Both ends get "=O", and one new nitrogen bonds to both end carbons, closing the imide ring.
  g.On(g.c, kOxygen, 2);
  g.On(last, kOxygen, 2);
  ZQAtomBase* n = g.New(kNitrogen);
  n->SetIntType(static_cast<int>(Element(kNitrogen)));
  BondAtoms(*p.molecule, g.c, n, 1);
  BondAtoms(*p.molecule, last, n, 1);
  // IMIDIDE leaves the nitrogen with no hydrogen and a -1 charge, and IMIDIUM gives it 2 hydrogens
  // and +1. Both set the ionic flag, while a plain IMIDE keeps New's count.
  if (word == Tok::IMIDIDE) {
    n->SetImplicitHCount(0);
    n->SetFormalCharge(-1);
    p.ionic = true;
  } else if (word == Tok::IMIDIUM) {
    n->SetImplicitHCount(2);
    n->SetFormalCharge(1);
    p.ionic = true;
  }
  // The imide nitrogen takes slot 0 and the first nitrogen field.
  f.atoms[0] = n;
  f.nitrogenAtom = n;
  p.state = 3;
  return CompleteChainParent(p, w);
}

bool IsAmineWord(TokenCode token) {
  return token == Tok::AMINE || token == Tok::AMINE_OXIDE || token == Tok::AMINYL || token == Tok::AMINIDE ||
         token == Tok::AMINIUM;
}
bool IsImineWord(TokenCode token) {
  return token == Tok::IMINE || token == Tok::IMINE_OXIDE || token == Tok::IMINYL || token == Tok::IMINIDE ||
         token == Tok::IMINIUM;
}

// The chain atom of the first queued plain locant (which is removed), or
// `fallback`.
ZQAtomBase* AtLocantOr(NameParser& p, ChainWord& w, ZQAtomBase* fallback, unsigned& number) {
  // Only the queue's first locant is looked at. It must be a plain number from 1 to n with no
  // letter or primes. Example on a five-carbon chain: "3" gives atoms[2] with number 3 and is
  // popped, while "3'" leaves the queue alone and returns the fallback with number 0.
  number = 0;
  LocantNode* node = p.scope->locants.first;
  if (node != nullptr && LocantKindOf(node->code) == kLocantKindPlain && LocantLetterOf(node->code) == 0 &&
      LocantPrimesOf(node->code) == 0) {
    const unsigned k = LocantNumberOf(node->code);
    if (k >= 1 && k <= w.n) {
      number = k;
      p.PopFirstLocant();
      return p.fragment->atoms[k - 1];
    }
  }
  return fallback;
}

bool AmineOrImineWord(NameParser& p, ChainWord& w) {
  const TokenCode word = p.lexer.NextToken();
  const bool amine = IsAmineWord(word);
  const std::uint32_t copies = p.scope->multiplier;
  // At most two amines, and imines only singly.
  if (copies > 2 || (copies == 2 && !amine)) return p.lexer.ShowPosition();
  if (word == Tok::AMINIDE || word == Tok::AMINIUM || word == Tok::IMINIDE || word == Tok::IMINIUM) p.ionic = true;
  ParseFragment& f = *p.fragment;
  for (std::uint32_t i = 0; i < copies; ++i) {
    ZQAtomBase* group = BuildPrefixGroup(*p.molecule, word);
    if (group == nullptr) return p.lexer.ShowPosition();
    unsigned k = 0;
    // Without a usable locant, the first copy goes on the first carbon and the second on the last.
    ZQAtomBase* carbon = AtLocantOr(p, w, i == 0 ? f.atoms[0] : f.atoms[w.n - 1], k);
    if (amine) {
      // The amine owns N for the first copy and N' for the second. An N<k> locant is recorded only
      // when an explicit locant picked the carbon.
      group->SetIntType(static_cast<int>(Element(kNitrogen, i)));
      BondAtoms(*p.molecule, carbon, group, 1);
      if (k != 0) f.SetLocant(ElementAt(kNitrogen, k), group);
      if (i == 0)
        f.nitrogenAtom = group;
      else
        f.nitrogenAtom2 = group;
    } else {
      // An imine is double-bonded and always fills the first nitrogen field.
      BondAtoms(*p.molecule, carbon, group, 2);
      f.nitrogenAtom = group;
    }
  }
  p.scope->multiplier = 1;
  p.state = 3;
  return CompleteChainParent(p, w);
}

bool IsSubstituentForm(TokenCode token) {
  switch (token) {
    case Tok::AMIDO:
    case Tok::IMIDAMIDO:
    case Tok::HYDRAZONOYL:
    case Tok::OHYDRAZONOYL:
    case Tok::IMIDOYL:
    case Tok::HYDRAZIDO:
    case Tok::HYDRAZONAMIDO:
    case Tok::HYDROXIMAMIDO:
    case Tok::HYDROXIMOYL:
    case Tok::SELENOAMIDO:
    case Tok::TELLUROAMIDO:
    case Tok::THIOAMIDO:
      return true;
    default:
      return false;
  }
}

bool SubstituentForm(NameParser& p, ChainWord& w) {
  // The substituent is built once on the first carbon, so rings and multipliers other than 1 are
  // rejected.
  if (w.cyclic || p.scope->multiplier != 1) return p.lexer.ShowPosition();
  const TokenCode word = p.lexer.NextToken();
  ParseFragment& f = *p.fragment;
  GroupBuilder g(p, w, f.atoms[0], false);
  ZQAtomBase* c = g.c;
  // The attachment point starts at the carbon. The amide-type forms move it, and slot 0, to their
  // nitrogen, while HYDRAZONOYL, IMIDOYL and HYDROXIMOYL keep the carbon.
  ZQAtomBase* attach = c;
  switch (word) {
    case Tok::AMIDO: {
      g.On(c, kOxygen, 2);
      attach = g.On(c, kNitrogen, 1);
      attach->SetIntType(static_cast<int>(Element(kNitrogen)));
      f.nitrogenAtom = attach;
      f.atoms[0] = attach;
      break;
    }
    case Tok::IMIDAMIDO:
      f.nitrogenAtom2 = g.On(c, kNitrogen, 2);
      attach = g.On(c, kNitrogen, 1);
      f.nitrogenAtom = attach;
      f.atoms[0] = attach;
      break;
    case Tok::HYDRAZONOYL:
    case Tok::OHYDRAZONOYL:
      f.nitrogenAtom = g.On(g.On(c, kNitrogen, 2), kNitrogen, 1);
      break;
    case Tok::IMIDOYL: {
      f.nitrogenAtom = g.On(c, kNitrogen, 2);
      const char* afterWord = p.lexer.GetCursor();
      // IMIDOYL followed by a blank and a halide word becomes an imidoyl halide parent, not a
      // substituent. Otherwise the cursor returns to just after IMIDOYL.
      if (p.lexer.NextToken() == Tok::BLANK && IsHalideWord(p.lexer.PeekToken())) {
        ZQAtomBase* group = BuildPrefixGroup(*p.molecule, p.lexer.NextToken());
        if (group == nullptr) return p.lexer.ShowPosition();
        BondAtoms(*p.molecule, c, group, 1);
        p.state = 3;
        return CompleteChainParent(p, w);
      }
      p.lexer.SetCursor(afterWord);
      break;
    }
    case Tok::HYDRAZIDO: {
      g.On(c, kOxygen, 2);
      ZQAtomBase* nh = g.On(c, kNitrogen, 1);
      f.nitrogenAtom = nh;
      // In the hydrazido form the outer NH takes slot 0 and the second nitrogen field, and the
      // inner NH takes the first.
      attach = g.On(nh, kNitrogen, 1);
      f.nitrogenAtom2 = attach;
      f.atoms[0] = attach;
      break;
    }
    case Tok::HYDRAZONAMIDO:
      f.nitrogenAtom2 = g.On(g.On(c, kNitrogen, 2), kNitrogen, 1);
      attach = g.On(c, kNitrogen, 1);
      f.nitrogenAtom = attach;
      f.atoms[0] = attach;
      break;
    case Tok::HYDROXIMAMIDO:
      f.SetLocant(Element(kOxygen), g.On(g.On(c, kNitrogen, 2), kOxygen, 1));
      attach = g.On(c, kNitrogen, 1);
      f.nitrogenAtom = attach;
      f.atoms[0] = attach;
      break;
    case Tok::HYDROXIMOYL:
      f.SetLocant(Element(kOxygen), g.On(g.On(c, kNitrogen, 2), kOxygen, 1));
      break;
    default: {  // SELENOAMIDO, TELLUROAMIDO, THIOAMIDO
      const unsigned x = word == Tok::SELENOAMIDO ? kSelenium : word == Tok::TELLUROAMIDO ? kTellurium : kSulfur;
      f.SetLocant(Element(x), g.On(c, x, 2));
      attach = g.On(c, kNitrogen, 1);
      f.nitrogenAtom = attach;
      f.atoms[0] = attach;
      break;
    }
  }
  return CompleteChainSubstituent(p, w, attach, 1, word);
}

// "OYL" and its chalcogen forms (elided); an acyl halide with a following
// halide word.
bool AcylWord(NameParser& p, ChainWord& w, bool after_e) {
  // The acyl group is single and goes on the first carbon, so rings and multipliers other than 1
  // are rejected.
  if (w.cyclic || p.scope->multiplier != 1) return p.lexer.ShowPosition();
  const TokenCode word = p.lexer.NextToken();
  const unsigned x = ChalcogenOfThio(word);
  ParseFragment& f = *p.fragment;
  GroupBuilder g(p, w, f.atoms[0], false);
  ZQAtomBase* xa = g.On(g.c, x, 2);
  // After a kept final E, the chalcogen records X1 and X, and the word always ends as a
  // substituent.
  if (after_e) {
    f.SetLocant(ElementAt(x, 1), xa);
    f.SetLocant(Element(x), xa);
    return CompleteChainSubstituent(p, w, g.c, 1, word);
  }
  const char* afterWord = p.lexer.GetCursor();
  // In the elided form a blank and a halide word turn the acyl into an acyl halide parent. Without
  // them the cursor is restored and the word ends as a substituent.
  if (p.lexer.NextToken() == Tok::BLANK && IsHalideWord(p.lexer.PeekToken())) {
    ZQAtomBase* group = BuildPrefixGroup(*p.molecule, p.lexer.NextToken());
    if (group == nullptr) return p.lexer.ShowPosition();
    BondAtoms(*p.molecule, g.c, group, 1);
    p.state = 3;
    return CompleteChainParent(p, w);
  }
  p.lexer.SetCursor(afterWord);
  return CompleteChainSubstituent(p, w, g.c, 1, word);
}

// "DIOYL DICHLORIDE" and its forms: acyl halide groups on both ends.
bool DiacylWord(NameParser& p, ChainWord& w) {
  if (w.cyclic || w.n < 2) return p.lexer.ShowPosition();
  const TokenCode word = p.lexer.NextToken();
  if (!p.lexer.ExpectToken(Tok::BLANK)) return false;
  // An optional DI before the halide word is skipped. Example: "DIOYL DICHLORIDE" and "DIOYL
  // CHLORIDE" build the same groups.
  if (p.lexer.PeekToken() == Tok::DI) p.lexer.NextToken();
  const TokenCode halide = p.lexer.PeekToken();
  if (!IsHalideWord(halide)) return p.lexer.ShowPosition();
  p.lexer.NextToken();
  ParseFragment& f = *p.fragment;
  ZQAtomBase* ends[2] = {f.atoms[0], f.atoms[w.n - 1]};
  for (int i = 0; i < 2; ++i) {
    GroupBuilder g(p, w, ends[i], i == 1);
    // For DIIMIDOYL each end gets an imine nitrogen with N1 or Nn, filling the first and then the
    // second nitrogen field. The other words get the "=X" from ChalcogenOfThio.
    if (word == Tok::DIIMIDOYL) {
      ZQAtomBase* imine = g.On(ends[i], kNitrogen, 2);
      f.SetLocant(ElementAt(kNitrogen, i == 0 ? 1 : w.n), imine);
      if (i == 0)
        f.nitrogenAtom = imine;
      else
        f.nitrogenAtom2 = imine;
    } else {
      g.On(ends[i], ChalcogenOfThio(word), 2);
    }
    ZQAtomBase* group = BuildPrefixGroup(*p.molecule, halide);
    if (group == nullptr) return p.lexer.ShowPosition();
    BondAtoms(*p.molecule, ends[i], group, 1);
  }
  SetChainGreekLocants(f, true);
  return ChainStateCheck(p, w);
}

// The groups of both places; -1 when the token is none of them.
int ChainGroup(NameParser& p, ChainWord& w, bool after_e) {
  // Returns -1 when the token belongs to none of these word classes, so each caller can try its
  // other readers. Otherwise the handler's result is returned as 0 or 1.
  const TokenCode token = p.lexer.PeekToken();
  const std::uint32_t k = p.scope->multiplier;
  switch (token) {
    case Tok::AL:
    case Tok::ALDEHYDE:
    case Tok::SELENAL:
    case Tok::TELLURAL:
    case Tok::THIAL:
      // A multiplier above 2 is rejected, and exactly 2 means an aldehyde group on both ends.
      if (k > 2) return p.lexer.ShowPosition();
      return AldehydeWord(p, w, token, k == 2);
    case Tok::ONE:
    case Tok::ANONE:
    case Tok::SELONE:
    case Tok::TELLONE:
    case Tok::THIONE:
    case Tok::SELENONE:
    case Tok::TELLURONE:
      return KetoneWord(p, w, after_e);
    case Tok::OPHENONE:
      return PhenoneWord(p, w);
    case Tok::OIC:
      // Only the single elided "-OIC" on an acyclic chain is read here.
      if (w.cyclic || k != 1) return p.lexer.ShowPosition();
      return OicWord(p, w);
    case Tok::DIOIC:
      return DioicWord(p, w, after_e);
    case Tok::BIS:
      // Only the chalcogen acid words take this form; "BIS" before any
      // other word belongs to the general suffix step.
      if (!after_e || !BisTakesWord(p)) return -1;
      if (k != 1) return p.lexer.ShowPosition();
      return BisWord(p, w);
    case Tok::DIOYL:
    case Tok::DISELENOYL:
    case Tok::DITELLUROYL:
    case Tok::DITHIOYL:
    case Tok::DIIMIDOYL:
      return DiacylWord(p, w);
    case Tok::IMIDE:
    case Tok::IMIDIDE:
    case Tok::IMIDIUM:
      return ImideWord(p, w);
    default:
      break;
  }
  // Checked in order: nitrile words, substituent forms, then acid rows. The hydroxy, amine and
  // imine words are read only in the elided form.
  if (IsNitrileWord(token)) return NitrileWord(p, w, after_e);
  if (IsSubstituentForm(token)) return SubstituentForm(p, w);
  if (const AcidRow* row = FindAcidRow(token)) {
    if (row->recipe == Recipe::kChalcogenIc) {
      if (k == 1) return ChalcogenIcWord(p, w, *row);
      return p.lexer.ShowPosition();
    }
    return AcidWord(p, w, *row, after_e);
  }
  if (!after_e) {
    if (token == Tok::OL || token == Tok::SELENOL || token == Tok::TELLUROL || token == Tok::THIOL ||
        token == Tok::OLATE)
      return HydroxyWord(p, w);
    if (IsAmineWord(token) || IsImineWord(token)) return AmineOrImineWord(p, w);
  }
  return -1;
}

}  // namespace

bool NameParser::ParseChainSuffix(ChainWord& word) {
  const TokenCode token = lexer.PeekToken();
  switch (token) {
    case Tok::E:
      // The E is consumed by moving the cursor one character, not by reading a token. The suffix
      // after it is then read from the next character.
      lexer.SetCursor(lexer.GetCursor() + 1);
      return ParseSuffixAfterFinalE(word);
    case Tok::OYL:
    case Tok::SELENOYL:
    case Tok::TELLUROYL:
    case Tok::THIOYL:
      return AcylWord(*this, word, false);
    case Tok::OXY:
      // With locants given, OXY falls through to ChainGroup. It matches nothing there, so it ends
      // through ShowPosition.
      if (word.locantsGiven) break;
      lexer.NextToken();
      return CompleteChainSubstituent(*this, word, BuildSuffixGroup(*molecule, Tok::OXY, fragment->atoms[0], nullptr),
                                      1, Tok::OXY);
    case Tok::O: {
      // The locants must cover two per multiplier copy. The last carbon is queued for attachment
      // before the first, both with order argument 1.
      if (word.cyclic || scope->locants.count < 2 * scope->multiplier) return lexer.ShowPosition();
      lexer.NextToken();
      state = 3;
      AddAttachment(fragment->atoms[word.n - 1], true, 1, kPolicyFirstWithHydrogens);
      AddAttachment(fragment->atoms[0], true, 1, kPolicyFirstWithHydrogens);
      return true;
    }
    case Tok::YL:
      return ReadYlOrSubstituentEnding(*this, word);
    default:
      if (IsChargeEnding(token)) return ReadChargeEnding(*this, word);
      break;
  }
  const int result = ChainGroup(*this, word, false);
  // A word that no chain-group reader took ends the step through ShowPosition.
  if (result < 0) return lexer.ShowPosition();
  return result != 0;
}

bool NameParser::ParseSuffixAfterFinalE(ChainWord& word) {
  // The locant count is saved before this step reads its own optional locants and multiplier.
  locantsBeforeSuffix = scope->locants.count;
  if (!ReadOptionalLocants(*this, word)) return false;
  bool present = false;
  if (!ReadOptionalMultiplier(*this, present)) return false;
  const TokenCode token = lexer.PeekToken();
  switch (token) {
    // Only the chalcogen acyl words are read here. OYL after a kept E is not matched.
    case Tok::SELENOYL:
    case Tok::TELLUROYL:
    case Tok::THIOYL:
      return AcylWord(*this, word, true);
    default:
      break;
  }
  const int result = ChainGroup(*this, word, true);
  if (result >= 0) return result != 0;
  // Tokens ordered at or after Tok::A are handed to the general suffix step. Any other token
  // leaves the bare final E as the end of the word.
  if (token >= Tok::A) return ParseSuffixWord();  // a word of the general suffix step
  state = 3;
  return ChainStateCheck(*this, word);
}

}  // namespace ZQIUPAC
