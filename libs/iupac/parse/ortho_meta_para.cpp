// The retained benzene words after an ortho, meta or para prefix
// ("o-TOLUIDINE", "P-TOLYL", "M-ANISIC ACID", "o-BENZIDINE", "o-DI..."):
// built with the second group at ring position 2, 3 or 4. Any other word
// takes the prefix as a locant.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/benzene_derivatives.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/driver_ring_parents.h"
#include "iupac/parse/locant_reader.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/token_classes.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// True when the token is one of the listed words, by a linear search; the overload below takes the
// fixed tables directly.
bool IsOneOf(TokenCode token, std::initializer_list<TokenCode> words) {
  return std::find(words.begin(), words.end(), token) != words.end();
}

// The table's length comes from its array type, so the constexpr word tables below can be searched
// without being copied into a list.
template <std::size_t N>
bool IsOneOf(TokenCode token, const TokenCode (&words)[N]) {
  return std::find(std::begin(words), std::end(words), token) != std::end(words);
}

// The words of the step by the way they are built (the rest are single
// words with steps of their own).
constexpr TokenCode kParentWords[] = {
    Tok::ANISIDINE, Tok::CRESOL,     Tok::CYMENE,     Tok::MENTHANE,    Tok::PHENETIDINE, Tok::PHENYLENEDIAMINE,
    Tok::PICOLINE,  Tok::TERPHENYL,  Tok::THIOCRESOL, Tok::TOLUIDINE,   Tok::TOLUNITRILE, Tok::XYLENE,
    Tok::XYLOL};
// Benzene substituents built by BuildSubstitutedBenzene; the waiting group bonds through the
// copy's first atom.
constexpr TokenCode kBenzeneSubstituents[] = {Tok::CRESYL, Tok::CUMENYL, Tok::PHENETYL, Tok::TOLYL};
// Acyl words, built by BuildRingDerivative and attached through the first atom, the acyl carbon's
// slot.
constexpr TokenCode kAcylWords[] = {Tok::ANISOYL, Tok::TOLUOYL, Tok::TOLUYL};
// Amino words, built the same way but attached through the fragment's nitrogenAtom.
constexpr TokenCode kAminoWords[] = {Tok::ANISIDINO, Tok::PHENETIDINO, Tok::TOLUIDINO};
// Words with a branch of their own in Run; the table is read only by IsOrthoMetaParaWord.
constexpr TokenCode kSingleWords[] = {
    Tok::TOLUNITRILIUM, Tok::ANISAL,    Tok::ANISYL,      Tok::ANIS,     Tok::TOLU,     Tok::BENZOQUINONE,
    Tok::BENZIDINE,     Tok::TOLIDINE, Tok::DIANISIDINE, Tok::SEMIDINE, Tok::CRESIDINE};

// One run of the step: `kind_` is the ortho, meta or para locant, whose kind picks the variant;
// `fallback_` is the locant pushed when the next word is none of these; `index_` is the ring
// position handed to the builders.
class OrthoMetaParaStep {
 public:
  OrthoMetaParaStep(NameParser& parser, LocantCode kind, LocantCode fallback, unsigned index)
      : p(parser), lexer(parser.lexer), mol(*parser.molecule), kind_(kind), fallback_(fallback), index_(index) {}

  bool Run();

 private:
  // Which atom of a built fragment receives the attachment record: slot 1 or the fragment's
  // nitrogenAtom.
  enum class Choice { kFirst, kNitrogen };

  // Shows the cursor position; every failure branch returns its result as the step's result.
  bool Error() { return lexer.ShowPosition(); }
  // Para is the case where neither Ortho nor Meta holds.
  bool Ortho() const { return LocantKindOf(kind_) == kLocantKindOrtho; }
  bool Meta() const { return LocantKindOf(kind_) == kLocantKindMeta; }
  // A parent word is allowed only in state 0 or 3 and only in the outermost scope (no parent
  // frame); anywhere else the position is shown.
  bool ParentCheck() {
    if ((p.state == 0 || p.state == 3) && p.scope->parent == nullptr) return true;
    return Error();
  }
  // Bonds the outermost scope's records to the new parent, with no reserved atom, then sets state
  // 5 (a parent was completed).
  bool Complete() {
    if (!p.ApplyScope(mol, p.fragment.get(), nullptr, 1)) return false;
    p.state = 5;
    return true;
  }
  // Null for kNitrogen when the builder set no nitrogenAtom; both callers check for it.
  static ZQAtomBase* Chosen(const ParseFragment& f, Choice choice) {
    return choice == Choice::kFirst ? f.atoms[0] : f.nitrogenAtom;
  }
  // A substituent word: one waiting group, or (with a multiplier above
  // `single`) one per copy; `build` makes the word's fragment.
  template <typename Build>
  bool Substituent(Build build, Choice choice, std::int32_t order, std::uint32_t single) {
    // The queued locants are used only when there is at least one per copy; otherwise each record
    // keeps site 0, which is policy kPolicyFirstWithHydrogens.
    const std::uint32_t m = p.scope->multiplier;
    const bool take = p.scope->locants.count >= m;
    // A single copy is merged into the current fragment and waits as the substituent (state 3).
    if (m <= single) {
      std::unique_ptr<ParseFragment> f = build();
      if (!f || Chosen(*f, choice) == nullptr) return Error();
      p.AddAttachment(Chosen(*f, choice), take, order, 0);
      if (!p.AdoptFragment(std::move(f))) return false;
      p.state = 3;
      return true;
    }
    // The budget check runs before each copy, using the size of the previous copy. For example,
    // with three tolyl copies of 7 atoms the checks ask for 1, then 7, then 7.
    std::uint64_t size = 1;
    for (std::uint32_t i = 0; i < m; ++i) {
      if (!p.CheckAtomBudget(size)) return false;
      const unsigned before = mol.AtomIdxLimit();
      std::unique_ptr<ParseFragment> copy = build();
      if (!copy || Chosen(*copy, choice) == nullptr) return Error();
      // Kept at 1 or more, so a builder that added no atoms still counts for one.
      size = std::max<std::uint64_t>(1, mol.AtomIdxLimit() - before);
      p.AddAttachment(Chosen(*copy, choice), take, order, 0);
    }
    // The copies have used the multiplier and the current fragment is dropped; only the copies'
    // records, in pending, carry them on.
    p.scope->multiplier = 1;
    p.fragment.reset();
    p.state = 3;
    return true;
  }
  // A new NH2 on the atom.
  ZQAtomBase* Amino(ZQAtomBase* atom) {
    ZQAtomBase* nitrogen = mol.NewAtom(7);
    nitrogen->SetImplicitHCount(3);
    BondAtoms(mol, atom, nitrogen, 1);
    return nitrogen;
  }
  void Methyl(ZQAtomBase* atom) {
    ZQAtomBase* carbon = mol.NewAtom(6);
    carbon->SetImplicitHCount(4);
    BondAtoms(mol, atom, carbon, 1);
  }
  // The oxygen's 2 hydrogens are used by its bond to the atom and by the methyl, so the result is
  // -O-CH3.
  void Methoxy(ZQAtomBase* atom) {
    ZQAtomBase* oxygen = mol.NewAtom(8);
    oxygen->SetImplicitHCount(2);
    BondAtoms(mol, atom, oxygen, 1);
    Methyl(oxygen);
  }

  bool Benzidine();
  bool Semidine();
  bool SuffixForm(TokenCode stem);

  NameParser& p;
  NameLexer& lexer;
  ROVeza::ZQMolBase& mol;
  const LocantCode kind_;
  const LocantCode fallback_;
  const unsigned index_;
};

bool OrthoMetaParaStep::Run() {
  // A hyphen or blank after the prefix is skipped ("o-TOLUIDINE", "O TOLUIDINE").
  if (const TokenCode next = lexer.PeekToken(); next == Tok::HYPHEN || next == Tok::BLANK) lexer.NextToken();
  const TokenCode w = lexer.PeekToken();
  // Returns a builder, not a fragment, so that Substituent can call it once per copy.
  auto derivative = [this](TokenCode word) { return [this, word] { return BuildRingDerivative(mol, word, index_); }; };

  // The ionic flag is set before the parent check, so it is already set if that check fails.
  if (w == Tok::TOLUNITRILIUM) p.ionic = true;
  if (w == Tok::TOLUNITRILIUM || IsOneOf(w, kParentWords)) {
    if (!ParentCheck()) return false;
    lexer.NextToken();
    if (!p.AdoptFragment(BuildRingDerivative(mol, w, index_))) return false;
    return Complete();
  }
  if (IsOneOf(w, kBenzeneSubstituents)) {
    lexer.NextToken();
    return Substituent([this, w] { return BuildSubstitutedBenzene(mol, w, index_); }, Choice::kFirst, 1, 1);
  }
  if (IsOneOf(w, kAcylWords)) {
    lexer.NextToken();
    return Substituent(derivative(w), Choice::kFirst, 1, 1);
  }
  if (IsOneOf(w, kAminoWords)) {
    lexer.NextToken();
    return Substituent(derivative(w), Choice::kNitrogen, 1, 1);
  }
  // An anisal group hangs from the anis stem's first atom by a double bond (order 2).
  if (w == Tok::ANISAL) {
    lexer.NextToken();
    return Substituent(derivative(Tok::ANIS), Choice::kFirst, 2, 1);
  }
  if (w == Tok::ANISYL) {
    lexer.NextToken();
    // The bond order of an anisyl group comes from ReadSubstituentOrder (for example a following
    // "IDENE" word).
    return Substituent(derivative(Tok::ANIS), Choice::kFirst, ReadSubstituentOrder(lexer), 1);
  }
  // Anis and tolu take a suffix word after them ("M-ANISIC ACID", "P-TOLUALDEHYDE"); SuffixForm
  // reads it.
  if (w == Tok::ANIS || w == Tok::TOLU) return SuffixForm(w);
  // There is no meta-benzoquinone: ortho gives the 1,2-quinone and para the 1,4-quinone.
  if (w == Tok::BENZOQUINONE) {
    if (Meta()) return Error();
    if (!ParentCheck()) return false;
    if (!p.AdoptParentRing(Ortho() ? Tok::L1_2_BENZOQUINONE : Tok::L1_4_BENZOQUINONE)) return false;
    lexer.NextToken();
    return Complete();
  }
  if (w == Tok::BENZIDINE || w == Tok::TOLIDINE || w == Tok::DIANISIDINE) return Benzidine();
  if (w == Tok::SEMIDINE) return Semidine();
  if (w == Tok::CRESIDINE) {
    if (Ortho()) return Error();
    if (!ParentCheck()) return false;
    // Methylanisidines: the methyl at 2 of 4-anisidine (m) or at 5 of
    // 2-anisidine (p).
    std::unique_ptr<ParseFragment> f = BuildRingDerivative(mol, Tok::ANISIDINE, Meta() ? 4 : 2);
    if (!f) return Error();
    Methyl(f->atoms[Meta() ? 1 : 4]);
    lexer.NextToken();
    if (!p.AdoptFragment(std::move(f))) return false;
    return Complete();
  }
  // "o-DI..." queues the prefix and locant 1 as the locants of the two groups, sets the multiplier
  // to 2 and goes to state 2, where the multiplied prefix is read next.
  if (w == Tok::DI) {
    // "o-DICHLOROBENZENE": the prefix and 1 are the locants of the two.
    if (p.state != 0 && p.state != 3) return Error();
    p.PushLocant(kind_);
    p.PushLocant(PlainLocant(1));
    lexer.NextToken();
    p.scope->multiplier = 2;
    p.state = 2;
    return true;
  }
  // Any other word leaves the cursor in place and takes the prefix as an ordinary locant (state
  // 1).
  if (p.state != 0 && p.state != 1 && p.state != 3) return Error();
  p.PushLocant(fallback_);
  p.state = 1;
  return true;
}

bool OrthoMetaParaStep::Benzidine() {
  const TokenCode w = lexer.PeekToken();
  const bool para = !Ortho() && !Meta();
  // Tolidine is refused for para and dianisidine for anything but ortho.
  if ((w == Tok::TOLIDINE && para) || (w == Tok::DIANISIDINE && !Ortho())) return Error();
  if (!ParentCheck()) return false;
  // Ortho- or meta-benzidine is built on biphenyl: NH2 at k and k', named Nk and Nk'.
  if (w == Tok::BENZIDINE && !para) {
    // 2,2'- or 3,3'-diaminobiphenyl.
    if (!p.AdoptParentRing(Tok::BIPHENYL)) return false;
    ParseFragment& f = *p.fragment;
    const unsigned k = Ortho() ? 2 : 3;
    if (f.SlotCount() < k || f.PrimedCount() < k || f.atoms[k - 1] == nullptr || f.primedAtoms[k - 1] == nullptr)
      return Error();
    f.nitrogenAtom = Amino(f.atoms[k - 1]);
    f.SetLocant(MakeLocant(kLocantKindN, k), f.nitrogenAtom);
    f.nitrogenAtom2 = Amino(f.primedAtoms[k - 1]);
    f.SetLocant(MakeLocant(kLocantKindN, k, 0, 1), f.nitrogenAtom2);
  } else {
    if (!p.AdoptParentRing(Tok::BENZIDINE)) return false;
    ParseFragment& f = *p.fragment;
    if (w == Tok::TOLIDINE || w == Tok::DIANISIDINE) {
      // Meta-tolidine puts its methyls at 2 and 2'; ortho-tolidine and o-dianisidine put theirs at
      // 3 and 3'.
      const unsigned k = w == Tok::TOLIDINE && Meta() ? 2 : 3;
      if (f.SlotCount() < k || f.PrimedCount() < k || f.atoms[k - 1] == nullptr || f.primedAtoms[k - 1] == nullptr)
        return Error();
      for (ZQAtomBase* atom : {f.atoms[k - 1], f.primedAtoms[k - 1]}) {
        if (w == Tok::TOLIDINE) {
          Methyl(atom);
        } else {
          Methoxy(atom);
        }
      }
    }
  }
  lexer.NextToken();
  return Complete();
}

bool OrthoMetaParaStep::Semidine() {
  if (!ParentCheck()) return false;
  // Para-semidine is a ring parent of its own; ortho and meta are built here.
  if (!Ortho() && !Meta()) {
    if (!p.AdoptParentRing(Tok::SEMIDINE)) return false;
    lexer.NextToken();
    return Complete();
  }
  // o- and m-semidine: N-phenylbenzene-1,2- and 1,3-diamine.
  std::unique_ptr<ParseFragment> f = BuildBenzeneRing(mol, 0);
  const unsigned k = Ortho() ? 2 : 3;
  // The second nitrogen at k is set before the N1 amine; the phenyl is then bonded to N1.
  f->nitrogenAtom2 = Amino(f->atoms[k - 1]);
  f->SetLocant(MakeLocant(kLocantKindN, k), f->nitrogenAtom2);
  f->nitrogenAtom = Amino(f->atoms[0]);
  f->SetLocant(MakeLocant(kLocantKindN, 1), f->nitrogenAtom);
  std::unique_ptr<ParseFragment> phenyl = BuildBenzeneRing(mol, 0);
  // The phenyl's atoms carry the primed plain locants 1' to 6' in their int type, and become the
  // fragment's primed atoms.
  for (unsigned i = 1; i <= 6; ++i)
    phenyl->atoms[i - 1]->SetIntType(static_cast<int>(MakeLocant(kLocantKindPlain, i, 0, 1)));
  BondAtoms(mol, phenyl->atoms[0], f->nitrogenAtom, 1);
  f->primedAtoms = phenyl->atoms;
  if (!p.AdoptFragment(std::move(f))) return false;
  lexer.NextToken();
  return Complete();
}

bool OrthoMetaParaStep::SuffixForm(TokenCode stem) {
  // Consumes the stem; the suffix word is only peeked at this point.
  lexer.NextToken();
  TokenCode e = lexer.PeekToken();
  if (e == Tok::ALDEHYDE) {
    if (!ParentCheck()) return false;
    lexer.NextToken();
    // If the word after the blank is not an oxime or hydrazone word, the cursor goes back to the
    // blank and " ALDEHYDE" ends the word.
    const char* blank = lexer.GetCursor();
    if (lexer.PeekToken() == Tok::BLANK) {
      lexer.NextToken();
      const TokenCode word = lexer.PeekToken();
      if (IsOneOf(word, {Tok::OXIME, Tok::HYDRAZONE, Tok::SELENOXIME, Tok::TELLUROXIME, Tok::THIOXIME})) {
        lexer.NextToken();
        e = word;
      } else {
        lexer.SetCursor(blank);
      }
    }
  } else if (IsOneOf(e, {Tok::AMIDIUM, Tok::NITRILIUM, Tok::ONITRILIUM, Tok::ALDOXIME, Tok::AMIDE, Tok::AMIDINE,
                         Tok::ANILIDE, Tok::NITRILE, Tok::NITRILE_OXIDE, Tok::OANILIDE, Tok::ONITRILE,
                         Tok::ONITRILE_OXIDE})) {
    if (IsOneOf(e, {Tok::AMIDIUM, Tok::NITRILIUM, Tok::ONITRILIUM})) p.ionic = true;
    if (!ParentCheck()) return false;
    lexer.NextToken();
  } else if (e == Tok::IC || e == Tok::OIC) {
    if (!ParentCheck()) return false;
    lexer.NextToken();
    if (!lexer.ExpectToken(Tok::BLANK)) return false;
    e = p.ParseFunctionalClassWord();
    if (e == 0) return false;
  } else {
    return Error();
  }
  if (!p.AdoptFragment(BuildRingDerivative(mol, stem, index_))) return false;
  ZQAtomBase* first = p.fragment->atoms[0];
  // The group of the suffix on position 1; a group the suffix step cannot
  // build leaves no fragment to finish.
  p.fragment = p.AttachParentSuffix(std::move(p.fragment), first, e, false, 0, 0);
  if (p.fragment == nullptr) return Error();
  if (!p.ApplyScope(mol, p.fragment.get(), nullptr, 1)) return false;
  const TokenCode next = lexer.PeekToken();
  // The suffix must end the name part: end of text, a separator or a blank.
  if (next != Tok::END && next != Tok::SEPARATOR && next != Tok::BLANK) return Error();
  p.state = 5;
  return true;
}

}  // namespace

// The words that Run handles in full; "DI" is not one of them, although Run does take it after a
// prefix.
bool IsOrthoMetaParaWord(TokenCode token) {
  return IsOneOf(token, kParentWords) || IsOneOf(token, kBenzeneSubstituents) || IsOneOf(token, kAcylWords) ||
         IsOneOf(token, kAminoWords) || IsOneOf(token, kSingleWords);
}

// first is the prefix's locant, second the fallback locant and position the ring position handed
// to the builders.
bool NameParser::ParseOrthoMetaPara(LocantCode first, LocantCode second, unsigned position) {
  return OrthoMetaParaStep(*this, first, second, position).Run();
}

}  // namespace ZQIUPAC
