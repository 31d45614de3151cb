// Suffix groups on one atom of a parent that is not built from a carbon
// count: the characteristic carbon of a retained acid stem, the ring atom of
// a driver parent. Each suffix token builds its group on that atom, with a
// replacement word choosing the chalcogen or nitrogen of the replaceable
// atoms, and names the group's heteroatoms by their element locants.

#include "iupac/parse/parent_suffix.h"

#include <algorithm>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/fragment_copy.h"
#include "iupac/parse/group_atoms.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"
#include "iupac/parse/token_classes.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;

namespace {

using namespace group_atoms;

// The mark that names the first atom of the double bond made last.
constexpr LocantCode kLastDoubleBondMark = 8;

// The element locant without number (N, N', N'' by primes) and the one
// numbered by c (N2, N2' ...).
constexpr LocantCode Named(unsigned element, unsigned primes = 0) { return ElementLocant(element, 0, primes); }
constexpr LocantCode Numbered(unsigned element, unsigned c, unsigned primes = 0) {
  return ElementLocant(element, c, primes);
}

// The chalcogen of a replacement word: the single-bonded atom's element for
// AddSingleBondedChalcogen, the double-bonded one for AddDoubleBondedGroupAtom.
unsigned ReplacementChalcogen(TokenCode replacement) {
  // Any other code, including 0 and the nitrogen replacements, gives oxygen.
  switch (replacement) {
    case Tok::SELENO:
    case Tok::OSELENOIC:
      return kSelenium;
    case Tok::TELLURO:
    case Tok::OTELLUROIC:
      return kTellurium;
    case Tok::THIO:
    case Tok::OTHIOIC:
      return kSulfur;
    default:
      return kOxygen;
  }
}

// "OTELLUROIC" is missing on purpose: it takes the plain acid path.
bool IsChalcogenAcidReplacement(TokenCode replacement) {
  return replacement == Tok::SELENOIC || replacement == Tok::OSELENOIC || replacement == Tok::TELLUROIC ||
         replacement == Tok::THIOIC || replacement == Tok::OTHIOIC;
}

// The chalcogen of a word spelled with it: "SELENO..." and "OSELENO..."
// words, "TELLURO...", "THIO...", "...SELENOATE" and so on.
unsigned WordChalcogen(TokenCode token) {
  // Every word not spelled with another chalcogen, the peroxo words among them, gives oxygen.
  switch (token) {
    case Tok::SELENOHYDRAZIDE:
    case Tok::OSELENOHYDRAZIDE:
    case Tok::OHYDRAZONOSELENOATE:
    case Tok::OHYDRAZONOSELENOIC:
    case Tok::IMIDOSELENOIC:
    case Tok::ODISELENOATE:
    case Tok::ODISELENOIC:
    case Tok::OSELENOATE:
    case Tok::OSELENOYL:
    case Tok::SELENOAMIDE:
    case Tok::SELENOXIME:
      return kSelenium;
    case Tok::TELLUROHYDRAZIDE:
    case Tok::OTELLUROHYDRAZIDE:
    case Tok::OHYDRAZONOTELLUROATE:
    case Tok::OHYDRAZONOTELLUROIC:
    case Tok::IMIDOTELLUROIC:
    case Tok::ODITELLUROATE:
    case Tok::ODITELLUROIC:
    case Tok::OTELLUROATE:
    case Tok::OTELLUROYL:
    case Tok::TELLUROAMIDE:
    case Tok::TELLUROXIME:
      return kTellurium;
    case Tok::THIOHYDRAZIDE:
    case Tok::OTHIOHYDRAZIDE:
    case Tok::OHYDRAZONOTHIOATE:
    case Tok::OHYDRAZONOTHIOIC:
    case Tok::IMIDOTHIOIC:
    case Tok::ODITHIOATE:
    case Tok::ODITHIOIC:
    case Tok::OTHIOATE:
    case Tok::OTHIOYL:
    case Tok::THIOAMIDE:
    case Tok::THIOXIME:
      return kSulfur;
    default:
      return kOxygen;
  }
}

// Builds the group of one suffix token on the atom `a` of the fragment.
class GroupOnAtom {
 public:
  // c is the locant number of the atom for the numbered element locants, or 0 for none.
  GroupOnAtom(NameParser& parser, ParseFragment& fragment, ZQAtomBase* atom, TokenCode replacement, unsigned c)
      : p_(parser), mol_(*parser.molecule), f_(fragment), a_(atom), r_(replacement), c_(c) {}

  // False when attaching the pending prefixes failed or the token is not a
  // suffix of this table; `greek` is set for the groups followed by Greek
  // locants.
  bool Build(TokenCode token, bool& greek);

 private:
  // A new atom with its element's standard hydrogens, which the bonds made
  // through BondAtoms then consume.
  ZQAtomBase* New(unsigned element) {
    ZQAtomBase* atom = mol_.NewAtom(element);
    atom->SetImplicitHCount(StandardHydrogens(element));
    return atom;
  }
  // A new atom bonded to `parent` with the given order.
  ZQAtomBase* On(ZQAtomBase* parent, unsigned element, unsigned order) {
    ZQAtomBase* atom = New(element);
    BondAtoms(mol_, parent, atom, order);
    return atom;
  }
  // Own writes the code into the atom's own int type; Rec enters it in the fragment's locant
  // table.
  void Own(ZQAtomBase* atom, LocantCode code) { atom->SetIntType(static_cast<int>(code)); }
  void Rec(ZQAtomBase* atom, LocantCode code) { f_.SetLocant(code, atom); }
  // The numbered element locant, only with a locant number.
  void RecC(ZQAtomBase* atom, unsigned element, unsigned primes = 0) {
    if (c_ != 0) f_.SetLocant(Numbered(element, c_, primes), atom);
  }
  // Own N (N', ...), the numbered code with c.
  void OwnN(ZQAtomBase* atom, unsigned primes = 0) { Own(atom, Named(kNitrogen, primes)); }
  // Puts the atom in slot 1. On an empty fragment the atoms are first grown to one slot and
  // atomCount is raised to at least 1. The substituent forms ("YL", "AMIDO") use this slot as
  // their attachment atom.
  void SetSlot1(ZQAtomBase* atom) {
    if (f_.atoms.empty()) {
      f_.atoms.resize(1, nullptr);
      f_.atomCount = std::max<std::uint32_t>(f_.atomCount, 1);
    }
    f_.atoms[0] = atom;
  }
  // Marks A aromatic, which lets the post-parse steps choose which of A's chalcogens gets the
  // double bond.
  void Resonance() { a_->SetAromatic(true); }

  // The replacement's double-bonded atom. It returns the chalcogen only when that is not oxygen,
  // and null for =O and for the nitrogen replacements. kind 0 to 2 gives a replacing nitrogen N,
  // N' or N''.
  ZQAtomBase* Y(int kind) { return AddDoubleBondedGroupAtom(r_, mol_, f_, a_, c_, kind); }
  // -XH on `on`, where X is the replacement's chalcogen, with its X and Xc locants.
  ZQAtomBase* X(ZQAtomBase* on) { return AddSingleBondedChalcogen(r_, mol_, f_, on, c_); }
  // Always a plain =O, whatever the replacement word is.
  ZQAtomBase* Oxo() { return On(a_, kOxygen, 2); }
  // =O naming O (and Oc with a locant number).
  ZQAtomBase* NamedOxo() {
    ZQAtomBase* o = Oxo();
    Rec(o, Named(kOxygen));
    RecC(o, kOxygen);
    return o;
  }
  ZQAtomBase* Imine() { return On(a_, kNitrogen, 2); }
  // =N-NH2; returns the NH2.
  ZQAtomBase* Hydrazono() { return On(Imine(), kNitrogen, 1); }
  // -X-X with the terminal one carrying its hydrogen; returns the terminal.
  ZQAtomBase* Chain2(unsigned element) { return On(On(a_, element, 1), element, 1); }
  // -O(-): the charge is set after the bond, which would neutralise it.
  ZQAtomBase* Olate() {
    ZQAtomBase* o = On(a_, kOxygen, 1);
    o->SetImplicitHCount(0);
    o->SetFormalCharge(-1);
    return o;
  }

  bool AnionRule(ZQAtomBase* z);
  bool EsterOnCharged(ZQAtomBase* z);
  void Phenyl(ZQAtomBase* on) { AttachPrimedPhenyl(mol_, f_, on); }
  bool Anhydride();

  NameParser& p_;
  ZQMolBase& mol_;
  ParseFragment& f_;
  ZQAtomBase* a_;
  TokenCode r_;
  unsigned c_;
};

// The pending prefixes are attached; then an acidic atom that still has its
// hydrogen takes a waiting ester group, or else becomes the anion in A's
// slot. A's locant then names the anion, so the prefixes of this word that
// were committed earlier at A's locant ("1-METHOXY-N-PHENYLFORMIMIDATE",
// where a hyphen committed the methoxy) are bonded to A first, as the
// pending ones were.
bool GroupOnAtom::AnionRule(ZQAtomBase* z) {
  if (!p_.AttachPending(mol_, &f_)) return false;
  // An acidic atom that has already lost its hydrogen, or that took a waiting record through
  // AttachOneRecord, stays neutral.
  if (z->GetImplicitHCount() == 0 || p_.AttachOneRecord(mol_, &f_, z, 0)) return true;
  // Slot numbers are 1-based; 0 means A holds no slot, and then nothing is moved.
  if (const std::uint32_t slot = FragmentSlotOfAtom(f_, a_); slot != 0) {
    p_.AttachCommittedAt(mol_, PlainLocant(slot), a_);
    f_.atoms[slot - 1] = z;
  }
  z->SetImplicitHCount(0);
  z->SetFormalCharge(-1);
  return true;
}

// An atom built charged: the pending prefixes are attached, then a waiting
// ester group (if any) bonds to it and neutralises it.
bool GroupOnAtom::EsterOnCharged(ZQAtomBase* z) {
  if (!p_.AttachPending(mol_, &f_)) return false;
  p_.AttachOneRecord(mol_, &f_, z, 0);
  return true;
}

// =O on A, then the whole piece holding A copied and the two joined by an
// oxygen bridge.
bool GroupOnAtom::Anhydride() {
  Oxo();
  // The copy and the bridge oxygen both count: a piece of 4 atoms asks the budget for 5.
  if (!p_.CheckAtomBudget(ConnectedPieceSize(mol_, a_) + 1)) return false;
  ZQAtomBase* copy = p_.DuplicateSubstituent(a_);
  ZQAtomBase* bridge = On(a_, kOxygen, 1);
  BondAtoms(mol_, bridge, copy, 1);
  return true;
}

bool GroupOnAtom::Build(TokenCode token, bool& greek) {
  // Taken once from the token spelling; the oxygen-spelled cases ignore it.
  const unsigned x = WordChalcogen(token);
  switch (token) {
    case Tok::ACID:
    case Tok::IC:
    case Tok::OIC:
      greek = true;
      // With "THIOIC"-type replacements the acid keeps =O and the replaced chalcogen carries the
      // hydrogen and the link. With no replacement, or with a prefix one, -OH is made first and Y
      // then adds =O or =X.
      if (IsChalcogenAcidReplacement(r_)) {
        NamedOxo();
        f_.linkAtom = X(a_);
        Resonance();
      } else {
        // The oxygen's locants O and Oc come with the -OH itself.
        f_.linkAtom = AddSingleBondedChalcogen(0, mol_, f_, a_, c_);
        // "THIOACETIC ACID" leaves open which chalcogen is double-bonded:
        // with the mark, an S-ester group on the =S moves the double bond
        // onto the oxygen ("THIOACETIC ACID S-METHYL ESTER").
        const ZQAtomBase* y = Y(0);
        if (y != nullptr && (r_ == Tok::THIO || r_ == Tok::SELENO || r_ == Tok::TELLURO)) Resonance();
      }
      return true;
    // O-acid: the replacement's =X (or =O) is made first, then -OH as the link atom, always with
    // the resonance mark.
    case Tok::O_ACID:
      greek = true;
      Y(0);
      f_.linkAtom = AddSingleBondedChalcogen(0, mol_, f_, a_, c_);
      Resonance();
      return true;
    case Tok::S_ACID:
    case Tok::SE_ACID:
    case Tok::TE_ACID:
      greek = true;
      NamedOxo();
      f_.linkAtom = X(a_);
      Resonance();
      return true;
    // The aldehyde carbon gives up slot 1 when the fragment has more slots, so slot 1 no longer
    // offers it as an attachment site.
    case Tok::ALDEHYDE:
      Y(0);
      if (f_.SlotCount() > 1 && f_.atoms[0] == a_) f_.atoms[0] = nullptr;
      return true;
    case Tok::ALDOXIME:
    case Tok::OXIME:
    case Tok::SELENOXIME:
    case Tok::TELLUROXIME:
    // The oxime oxygen comes through X, so a replacement word can change it. The chalcogen-spelled
    // oximes build -XH named by their own element.
    case Tok::THIOXIME: {
      ZQAtomBase* n = Imine();
      ZQAtomBase* chalcogen = nullptr;
      if (x == kOxygen) {
        chalcogen = X(n);
      } else {
        chalcogen = On(n, x, 1);
        Own(chalcogen, Named(x));
        Rec(chalcogen, Named(x));
        RecC(chalcogen, x);
      }
      // The imine nitrogen is recorded under mark 8 as the first atom of the double bond made
      // last.
      f_.SetLocant(kLastDoubleBondMark, n);
      f_.linkAtom = chalcogen;
      return true;
    }
    case Tok::HYDRAZONE: {
      ZQAtomBase* nh2 = Hydrazono();
      OwnN(nh2);
      RecC(nh2, kNitrogen);
      f_.linkAtom = nh2;
      f_.nitrogenAtom = nh2;
      return true;
    }
    // Chalcogen-spelled amides place =X directly. The others go through Y(1), where an imido or
    // hydrazono replacement's nitrogen becomes N' and nitrogenAtom2. The NH2 is N in either case.
    case Tok::AMIDE:
    case Tok::AMINE:
    case Tok::SELENOAMIDE:
    case Tok::TELLUROAMIDE:
    case Tok::THIOAMIDE: {
      if (x == kOxygen)
        Y(1);
      else
        On(a_, x, 2);
      ZQAtomBase* nh2 = On(a_, kNitrogen, 1);
      OwnN(nh2);
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      return true;
    }
    case Tok::AMIDINE:
    case Tok::IMIDAMIDE: {
      ZQAtomBase* nh = Imine();
      OwnN(nh, 1);
      f_.nitrogenAtom2 = nh;
      RecC(nh, kNitrogen, 1);
      ZQAtomBase* nh2 = On(a_, kNitrogen, 1);
      OwnN(nh2);
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      return true;
    }
    // After the bond the nitrogen's hydrogen count is reset to 3 and its charge set to +1, giving
    // -NH3+.
    case Tok::AMIDIUM: {
      Y(1);
      ZQAtomBase* n = On(a_, kNitrogen, 1);
      n->SetImplicitHCount(3);
      n->SetFormalCharge(1);
      OwnN(n);
      f_.nitrogenAtom = n;
      RecC(n, kNitrogen);
      return true;
    }
    // Substituent form: the NH2 goes to slot 1 and serves as the attachment atom.
    case Tok::AMIDO:
    case Tok::AMINO: {
      Y(1);
      ZQAtomBase* nh2 = On(a_, kNitrogen, 1);
      OwnN(nh2);
      f_.nitrogenAtom = nh2;
      SetSlot1(nh2);
      return true;
    }
    // Builds =N-OH through X, so the hydroxy chalcogen follows the replacement word, plus -NH2 as
    // nitrogenAtom.
    case Tok::AMIDOXIME: {
      X(Imine());
      ZQAtomBase* nh2 = On(a_, kNitrogen, 1);
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      return true;
    }
    case Tok::ANHYDRIDE:
      return Anhydride();
    case Tok::ANILIDE:
    case Tok::OANILIDE: {
      Y(1);
      ZQAtomBase* n = On(a_, kNitrogen, 1);
      OwnN(n);
      f_.nitrogenAtom = n;
      Phenyl(n);
      // Set after the phenyl bond, so the anilide nitrogen ends with exactly one hydrogen.
      n->SetImplicitHCount(1);
      // Pending prefixes are attached here only when both lists hold records; otherwise they wait
      // for the caller.
      if (p_.scope->pending != nullptr && p_.scope->committed != nullptr && !p_.AttachPending(mol_, &f_))
        return false;
      return true;
    }
    case Tok::ANION:
      Y(0);
      Olate();
      return true;
    // The O- is named O. With "THIOIC"-type replacements the returned =X becomes the ester site
    // instead of the O-, when Y returns one.
    case Tok::ATE:
    case Tok::OATE: {
      ZQAtomBase* o = Olate();
      Rec(o, Named(kOxygen));
      ZQAtomBase* site = o;
      if (IsChalcogenAcidReplacement(r_)) {
        if (ZQAtomBase* y = Y(0); y != nullptr) site = y;
        Resonance();
      } else {
        Y(0);
      }
      return EsterOnCharged(site);
    }
    // Y(2) names a replacing nitrogen N''. The hydrazide nitrogens are N (on A) and N' (terminal).
    case Tok::HYDRAZIDE:
    case Tok::OHYDRAZIDE: {
      greek = true;
      Y(2);
      ZQAtomBase* nh = On(a_, kNitrogen, 1);
      ZQAtomBase* nh2 = On(nh, kNitrogen, 1);
      OwnN(nh);
      f_.nitrogenAtom = nh;
      RecC(nh, kNitrogen);
      OwnN(nh2, 1);
      f_.nitrogenAtom2 = nh2;
      RecC(nh2, kNitrogen, 1);
      return true;
    }
    case Tok::SELENOHYDRAZIDE:
    case Tok::OSELENOHYDRAZIDE:
    case Tok::TELLUROHYDRAZIDE:
    case Tok::OTELLUROHYDRAZIDE:
    case Tok::THIOHYDRAZIDE:
    case Tok::OTHIOHYDRAZIDE: {
      greek = true;
      On(a_, x, 2);
      ZQAtomBase* nh = On(a_, kNitrogen, 1);
      ZQAtomBase* nh2 = On(nh, kNitrogen, 1);
      f_.nitrogenAtom = nh;
      RecC(nh, kNitrogen);
      f_.nitrogenAtom2 = nh2;
      RecC(nh2, kNitrogen, 1);
      // Only the sulfur words also write N and N' into the nitrogens' own int type.
      if (x == kSulfur) {
        OwnN(nh);
        OwnN(nh2, 1);
      }
      return true;
    }
    // The NH2 on A takes slot 1 as the attachment atom; the hydrazono NH2 becomes nitrogenAtom2.
    case Tok::HYDRAZONAMIDE:
    case Tok::OHYDRAZONAMIDE:
    case Tok::HYDRAZONAMIDO:
    case Tok::OHYDRAZONAMIDO: {
      greek = true;
      ZQAtomBase* nh2 = On(a_, kNitrogen, 1);
      SetSlot1(nh2);
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      f_.nitrogenAtom2 = Hydrazono();
      return true;
    }
    case Tok::HYDRAZONATE:
    case Tok::OHYDRAZONATE: {
      ZQAtomBase* nh2 = Hydrazono();
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      return AnionRule(X(a_));
    }
    case Tok::HYDRAZONIC:
    case Tok::OHYDRAZONIC: {
      f_.linkAtom = X(a_);
      ZQAtomBase* nh2 = Hydrazono();
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      return true;
    }
    case Tok::OHYDRAZONOPEROXOATE:
    case Tok::OHYDRAZONOSELENOATE:
    case Tok::OHYDRAZONOTELLUROATE:
    case Tok::OHYDRAZONOTHIOATE: {
      ZQAtomBase* nh2 = Hydrazono();
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      // The peroxo form uses the terminal oxygen of -O-OH. The others use -XH, its hydrogen count
      // set to 1 and named by its element.
      ZQAtomBase* z = token == Tok::OHYDRAZONOPEROXOATE ? Chain2(kOxygen) : On(a_, x, 1);
      z->SetImplicitHCount(1);
      Rec(z, Named(token == Tok::OHYDRAZONOPEROXOATE ? kOxygen : x));
      return AnionRule(z);
    }
    // The acid forms build the same groups as the "-ATE" forms above, but set no link atom and
    // call no AnionRule.
    case Tok::OHYDRAZONOPEROXOIC:
    case Tok::OHYDRAZONOSELENOIC:
    case Tok::OHYDRAZONOTELLUROIC:
    case Tok::OHYDRAZONOTHIOIC: {
      if (token == Tok::OHYDRAZONOPEROXOIC)
        Chain2(kOxygen);
      else
        On(a_, x, 1);
      ZQAtomBase* nh2 = Hydrazono();
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      return true;
    }
    // =N-NH2 with A in slot 1, as an acyl-type attachment.
    case Tok::OHYDRAZONOYL: {
      ZQAtomBase* nh2 = Hydrazono();
      OwnN(nh2);
      f_.nitrogenAtom = nh2;
      SetSlot1(a_);
      return true;
    }
    case Tok::HYDROXAMATE:
    case Tok::OHYDROXAMATE:
    case Tok::HYDROXAMIC:
    case Tok::OHYDROXAMIC: {
      Oxo();
      ZQAtomBase* nh = On(a_, kNitrogen, 1);
      f_.nitrogenAtom = nh;
      RecC(nh, kNitrogen);
      ZQAtomBase* o = On(nh, kOxygen, 1);
      Rec(o, Named(kOxygen));
      // The acids make the hydroxy oxygen the link atom; the anions pass it to AnionRule.
      if (token == Tok::HYDROXAMIC || token == Tok::OHYDROXAMIC) {
        f_.linkAtom = o;
        return true;
      }
      return AnionRule(o);
    }
    case Tok::HYDROXIMAMIDE:
    case Tok::OHYDROXIMAMIDE:
    case Tok::HYDROXIMAMIDO:
    case Tok::OHYDROXIMAMIDO: {
      greek = true;
      ZQAtomBase* nh2 = On(a_, kNitrogen, 1);
      SetSlot1(nh2);
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      Rec(On(Imine(), kOxygen, 1), Named(kOxygen));
      return true;
    }
    // The named O is the oxime oxygen. The unnamed -OH on A becomes the ester site or the anion.
    case Tok::HYDROXIMATE:
    case Tok::OHYDROXIMATE: {
      Rec(On(Imine(), kOxygen, 1), Named(kOxygen));
      return AnionRule(On(a_, kOxygen, 1));
    }
    case Tok::HYDROXIMIC:
    case Tok::OHYDROXIMIC:
      f_.linkAtom = On(a_, kOxygen, 1);
      Rec(On(Imine(), kOxygen, 1), Named(kOxygen));
      return true;
    case Tok::OHYDROXIMOYL:
      Rec(On(Imine(), kOxygen, 1), Named(kOxygen));
      SetSlot1(a_);
      return true;
    case Tok::IMIDAMIDO: {
      f_.nitrogenAtom2 = Imine();
      ZQAtomBase* nh2 = On(a_, kNitrogen, 1);
      SetSlot1(nh2);
      f_.nitrogenAtom = nh2;
      RecC(nh2, kNitrogen);
      return true;
    }
    case Tok::IMIDATE: {
      ZQAtomBase* nh = Imine();
      f_.nitrogenAtom = nh;
      RecC(nh, kNitrogen);
      return AnionRule(X(a_));
    }
    case Tok::IMIDIC: {
      f_.linkAtom = X(a_);
      ZQAtomBase* nh = Imine();
      f_.nitrogenAtom = nh;
      RecC(nh, kNitrogen);
      return true;
    }
    case Tok::IMIDOHYDRAZIDE: {
      // The imino nitrogen is N''; the hydrazide nitrogens are N and nitrogenAtom2.
      Rec(Imine(), Named(kNitrogen, 2));
      ZQAtomBase* nh = On(a_, kNitrogen, 1);
      f_.nitrogenAtom = nh;
      RecC(nh, kNitrogen);
      f_.nitrogenAtom2 = On(nh, kNitrogen, 1);
      return true;
    }
    case Tok::IMIDOPEROXOATE: {
      ZQAtomBase* nh = Imine();
      f_.nitrogenAtom = nh;
      RecC(nh, kNitrogen);
      return AnionRule(Chain2(kOxygen));
    }
    // The inner oxygen gets only the numbered locant and the terminal one the plain O; the
    // terminal one is the link atom.
    case Tok::IMIDOPEROXOIC: {
      ZQAtomBase* inner = On(a_, kOxygen, 1);
      ZQAtomBase* oh = On(inner, kOxygen, 1);
      RecC(inner, kOxygen);
      Rec(oh, Named(kOxygen));
      f_.linkAtom = oh;
      ZQAtomBase* nh = Imine();
      f_.nitrogenAtom = nh;
      RecC(nh, kNitrogen);
      return true;
    }
    case Tok::IMIDOSELENOIC:
    case Tok::IMIDOTELLUROIC:
    case Tok::IMIDOTHIOIC: {
      ZQAtomBase* xh = On(a_, x, 1);
      Rec(xh, Named(x));
      RecC(xh, x);
      f_.linkAtom = xh;
      ZQAtomBase* nh = Imine();
      f_.nitrogenAtom = nh;
      RecC(nh, kNitrogen);
      return true;
    }
    case Tok::IMIDOYL:
      f_.nitrogenAtom = Imine();
      SetSlot1(a_);
      return true;
    case Tok::ODISELENOATE:
    case Tok::ODITELLUROATE:
    case Tok::ODITHIOATE: {
      On(a_, x, 2);
      // The second chalcogen is made charged. A waiting ester group bonds to it and neutralises
      // it.
      ZQAtomBase* charged = On(a_, x, 1);
      charged->SetImplicitHCount(0);
      charged->SetFormalCharge(-1);
      Rec(charged, Named(x));
      return EsterOnCharged(charged);
    }
    case Tok::ODISELENOIC:
    case Tok::ODITELLUROIC:
    case Tok::ODITHIOIC: {
      On(a_, x, 2);
      ZQAtomBase* xh = On(a_, x, 1);
      Rec(xh, Named(x));
      RecC(xh, x);
      f_.linkAtom = xh;
      return true;
    }
    case Tok::OHYDRAZIDO:
      Y(0);
      // The terminal nitrogen of -NH-NH2 takes slot 1 as the attachment atom.
      SetSlot1(On(On(a_, kNitrogen, 1), kNitrogen, 1));
      return true;
    case Tok::ONITRILE:
      On(a_, kNitrogen, 3);
      return true;
    case Tok::ONITRILE_OXIDE:
      On(On(a_, kNitrogen, 3), kOxygen, 2);
      return true;
    // -C≡NH+ with the parse marked ionic.
    case Tok::ONITRILIUM: {
      ZQAtomBase* n = On(a_, kNitrogen, 3);
      n->SetImplicitHCount(1);
      n->SetFormalCharge(1);
      OwnN(n);
      f_.nitrogenAtom = n;
      RecC(n, kNitrogen);
      p_.ionic = true;
      return true;
    }
    case Tok::OPEROXOATE:
    case Tok::PEROXOATE: {
      Oxo();
      ZQAtomBase* z = Chain2(kOxygen);
      // The terminal oxygen is named O only if no O locant exists in the fragment yet.
      if (!f_.HasLocant(Named(kOxygen))) Rec(z, Named(kOxygen));
      return AnionRule(z);
    }
    case Tok::OPEROXOIC:
    case Tok::PEROXOIC:
      Oxo();
      f_.linkAtom = Chain2(kOxygen);
      return true;
    case Tok::OPHENONE:
      Y(0);
      Phenyl(a_);
      return true;
    case Tok::OSELENOATE:
    case Tok::OTELLUROATE:
    case Tok::OTHIOATE: {
      Rec(On(a_, x, 2), Named(x));
      ZQAtomBase* o = Olate();
      Rec(o, Named(kOxygen));
      Resonance();
      return EsterOnCharged(o);
    }
    case Tok::OSELENOYL:
    case Tok::OTELLUROYL:
    case Tok::OTHIOYL:
      On(a_, x, 2);
      SetSlot1(a_);
      return true;
    // =O on A, with the single-bonded oxygen in slot 1, so the group attaches through that oxygen.
    case Tok::OXY:
      Oxo();
      SetSlot1(On(a_, kOxygen, 1));
      return true;
    case Tok::OYL:
    case Tok::YL:
      Y(0);
      SetSlot1(a_);
      return true;
    // =O, then -N(CH3)-O-CH3 on A.
    case Tok::WEINREB_AMIDE: {
      Y(0);
      ZQAtomBase* n = On(a_, kNitrogen, 1);
      On(n, kCarbon, 1);
      On(On(n, kOxygen, 1), kCarbon, 1);
      return true;
    }
    default:
      break;
  }
  // Halide words: the =O or =X comes first, so a halide that BuildPrefixGroup cannot make returns
  // false with it already built.
  if (IsHalideWord(token)) {
    Y(0);
    ZQAtomBase* group = BuildPrefixGroup(mol_, token);
    if (group == nullptr) return false;
    BondAtoms(mol_, a_, group, 1);
    return true;
  }
  return false;
}

// Whether the token has a group in the table (checked before anything is
// built, so that an unknown token builds nothing).
bool IsParentSuffixToken(TokenCode token) {
  switch (token) {
    case Tok::ACID: case Tok::IC: case Tok::OIC: case Tok::O_ACID: case Tok::S_ACID: case Tok::SE_ACID:
    case Tok::TE_ACID: case Tok::ALDEHYDE: case Tok::ALDOXIME: case Tok::OXIME: case Tok::SELENOXIME:
    case Tok::TELLUROXIME: case Tok::THIOXIME: case Tok::HYDRAZONE: case Tok::AMIDE: case Tok::AMINE:
    case Tok::AMIDINE: case Tok::IMIDAMIDE: case Tok::AMIDIUM: case Tok::AMIDO: case Tok::AMINO:
    case Tok::AMIDOXIME: case Tok::ANHYDRIDE: case Tok::ANILIDE: case Tok::OANILIDE: case Tok::ANION:
    case Tok::ATE: case Tok::OATE: case Tok::HYDRAZIDE: case Tok::OHYDRAZIDE: case Tok::SELENOHYDRAZIDE:
    case Tok::OSELENOHYDRAZIDE: case Tok::TELLUROHYDRAZIDE: case Tok::OTELLUROHYDRAZIDE: case Tok::THIOHYDRAZIDE:
    case Tok::OTHIOHYDRAZIDE: case Tok::HYDRAZONAMIDE: case Tok::OHYDRAZONAMIDE: case Tok::HYDRAZONAMIDO:
    case Tok::OHYDRAZONAMIDO: case Tok::HYDRAZONATE: case Tok::OHYDRAZONATE: case Tok::HYDRAZONIC:
    case Tok::OHYDRAZONIC: case Tok::OHYDRAZONOPEROXOATE: case Tok::OHYDRAZONOSELENOATE:
    case Tok::OHYDRAZONOTELLUROATE: case Tok::OHYDRAZONOTHIOATE: case Tok::OHYDRAZONOPEROXOIC:
    case Tok::OHYDRAZONOSELENOIC: case Tok::OHYDRAZONOTELLUROIC: case Tok::OHYDRAZONOTHIOIC:
    case Tok::OHYDRAZONOYL: case Tok::HYDROXAMATE: case Tok::OHYDROXAMATE: case Tok::HYDROXAMIC:
    case Tok::OHYDROXAMIC: case Tok::HYDROXIMAMIDE: case Tok::OHYDROXIMAMIDE: case Tok::HYDROXIMAMIDO:
    case Tok::OHYDROXIMAMIDO: case Tok::HYDROXIMATE: case Tok::OHYDROXIMATE: case Tok::HYDROXIMIC:
    case Tok::OHYDROXIMIC: case Tok::OHYDROXIMOYL: case Tok::IMIDAMIDO: case Tok::IMIDATE: case Tok::IMIDIC:
    case Tok::IMIDOHYDRAZIDE: case Tok::IMIDOPEROXOATE: case Tok::IMIDOPEROXOIC: case Tok::IMIDOSELENOIC:
    case Tok::IMIDOTELLUROIC: case Tok::IMIDOTHIOIC: case Tok::IMIDOYL: case Tok::ODISELENOATE:
    case Tok::ODITELLUROATE: case Tok::ODITHIOATE: case Tok::ODISELENOIC: case Tok::ODITELLUROIC:
    case Tok::ODITHIOIC: case Tok::OHYDRAZIDO: case Tok::ONITRILE: case Tok::ONITRILE_OXIDE:
    case Tok::ONITRILIUM: case Tok::OPEROXOATE: case Tok::PEROXOATE: case Tok::OPEROXOIC: case Tok::PEROXOIC:
    case Tok::OPHENONE: case Tok::OSELENOATE: case Tok::OTELLUROATE: case Tok::OTHIOATE: case Tok::OSELENOYL:
    case Tok::OTELLUROYL: case Tok::OTHIOYL: case Tok::OXY: case Tok::OYL: case Tok::YL: case Tok::SELENOAMIDE:
    case Tok::TELLUROAMIDE: case Tok::THIOAMIDE: case Tok::WEINREB_AMIDE:
      return true;
    default:
      return IsHalideWord(token);
  }
}

}  // namespace

// NewAtom gets no hydrogens here; the count is set to 1 after the bond, giving -XH. The atom's own
// int type and the fragment carry its element locant, plus the numbered one when c is not 0.
ZQAtomBase* AddSingleBondedChalcogen(TokenCode replacement, ZQMolBase& mol, ParseFragment& fragment, ZQAtomBase* atom,
                                     unsigned c) {
  const unsigned element = ReplacementChalcogen(replacement);
  ZQAtomBase* chalcogen = mol.NewAtom(element);
  chalcogen->SetIntType(static_cast<int>(Named(element)));
  fragment.SetLocant(Named(element), chalcogen);
  if (c != 0) fragment.SetLocant(Numbered(element, c), chalcogen);
  BondAtoms(mol, atom, chalcogen, 1);
  chalcogen->SetImplicitHCount(1);
  return chalcogen;
}

ZQAtomBase* AddDoubleBondedGroupAtom(TokenCode replacement, ZQMolBase& mol, ParseFragment& fragment, ZQAtomBase* atom,
                                     unsigned c, int kind) {
  // Hydrazono gives =N-NH2, named at the NH2; imido gives =NH. Kinds 0 to 2 choose N, N' or N''
  // and where the named nitrogen is kept; any other kind leaves it unnamed. Null is always
  // returned for these.
  if (replacement == Tok::HYDRAZONO || replacement == Tok::IMIDO) {
    ZQAtomBase* bonded = mol.NewAtom(kNitrogen);
    ZQAtomBase* named = bonded;
    if (replacement == Tok::HYDRAZONO) {
      named = mol.NewAtom(kNitrogen);
      named->SetImplicitHCount(2);
      mol.NewBond(named, bonded, 1);
    } else {
      bonded->SetImplicitHCount(3);
    }
    if (kind >= 0 && kind <= 2) {
      const auto primes = static_cast<unsigned>(kind);
      named->SetIntType(static_cast<int>(Named(kNitrogen, primes)));
      if (kind == 0) fragment.nitrogenAtom = named;
      if (kind == 1) fragment.nitrogenAtom2 = named;
      if (kind == 2) fragment.SetLocant(Named(kNitrogen, 2), named);
      if (c != 0) fragment.SetLocant(Numbered(kNitrogen, c, primes), named);
    }
    BondAtoms(mol, atom, bonded, 2);
    return nullptr;
  }
  const unsigned element = ReplacementChalcogen(replacement);
  ZQAtomBase* chalcogen = mol.NewAtom(element);
  // A double-bonded oxygen gets no locants and is not returned; the other chalcogens are named and
  // returned.
  if (element != kOxygen) {
    chalcogen->SetIntType(static_cast<int>(Named(element)));
    fragment.SetLocant(Named(element), chalcogen);
    if (c != 0) fragment.SetLocant(Numbered(element, c), chalcogen);
  }
  BondAtoms(mol, atom, chalcogen, 2);
  return element != kOxygen ? chalcogen : nullptr;
}

// 1-based slot of the atom, 0 when absent: an atom in atoms[2] gives 3.
std::uint32_t FragmentSlotOfAtom(const ParseFragment& fragment, const ZQAtomBase* atom) {
  for (std::uint32_t i = 0; i < fragment.SlotCount(); ++i)
    if (fragment.atoms[i] == atom) return i + 1;
  return 0;
}

std::unique_ptr<ParseFragment> NameParser::AttachParentSuffix(std::unique_ptr<ParseFragment> fragment,
                                                              ZQAtomBase* atom, TokenCode token, bool greek,
                                                              TokenCode replacement, unsigned c) {
  // A null fragment or atom, or an unknown token, returns null before anything is built; the
  // fragment passed in is then freed with the argument.
  if (fragment == nullptr || atom == nullptr || !IsParentSuffixToken(token)) return nullptr;
  GroupOnAtom group(*this, *fragment, atom, replacement, c);
  bool greekGroup = false;
  if (!group.Build(token, greekGroup)) return nullptr;
  // Greek locants are set only when the caller asks for them and the group is one that takes them
  // (the acids, hydrazides and amide forms).
  if (greek && greekGroup) SetChainGreekLocants(*fragment, false);
  return fragment;
}

}  // namespace ZQIUPAC
