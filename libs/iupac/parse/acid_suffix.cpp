// The words after a retained acid stem ("ACET" + "IC ACID", "AMIDE",
// "ALDEHYDE OXIME", "YL CHLORIDE", "AMIDO" ...) and the anion of a salt name
// after its cation ("SODIUM ACETATE", "CALCIUM CHLORIDE", "DISODIUM
// SUCCINATE").

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_copy.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/ion_builders.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/chain_word.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_builder_hooks.h"
#include "iupac/parse/token_classes.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

bool IsOneOf(TokenCode token, std::initializer_list<TokenCode> words) {
  return std::find(words.begin(), words.end(), token) != words.end();
}

// The -ate words after a one-group acid stem.
bool IsAcidAteWord(TokenCode token) {
  return IsOneOf(token, {Tok::ATE, Tok::HYDRAZONATE, Tok::HYDROXAMATE, Tok::HYDROXIMATE, Tok::IMIDATE,
                         Tok::IMIDOPEROXOATE, Tok::OATE, Tok::ODISELENOATE, Tok::ODITELLUROATE, Tok::ODITHIOATE,
                         Tok::OHYDRAZONATE, Tok::OHYDRAZONOPEROXOATE, Tok::OHYDRAZONOSELENOATE,
                         Tok::OHYDRAZONOTELLUROATE, Tok::OHYDRAZONOTHIOATE, Tok::OHYDROXAMATE, Tok::OHYDROXIMATE,
                         Tok::OPEROXOATE, Tok::OSELENOATE, Tok::OTELLUROATE, Tok::OTHIOATE});
}

// The -ate words after a diacid stem.
bool IsDiacidAteWord(TokenCode token) {
  return IsOneOf(token, {Tok::ATE, Tok::IMIDATE, Tok::OHYDRAZONATE, Tok::OHYDRAZONOPEROXOATE,
                         Tok::OHYDRAZONOSELENOATE, Tok::OHYDRAZONOTELLUROATE, Tok::OHYDRAZONOTHIOATE,
                         Tok::OHYDROXAMATE, Tok::OHYDROXIMATE});
}

// Suffix words that complete a parent on the acid carbon.
bool IsParentSuffixWord(TokenCode token) {
  return IsOneOf(token, {Tok::ALDOXIME, Tok::AMIDE, Tok::AMIDINE, Tok::AMIDOXIME, Tok::AMINE, Tok::ANILIDE,
                         Tok::HYDRAZIDE, Tok::IMIDAMIDE, Tok::IMIDOHYDRAZIDE, Tok::OANILIDE, Tok::OHYDRAZIDE,
                         Tok::OHYDRAZONAMIDE, Tok::OHYDROXIMAMIDE, Tok::ONITRILE, Tok::ONITRILE_OXIDE,
                         Tok::OPHENONE, Tok::OSELENOHYDRAZIDE, Tok::OTELLUROHYDRAZIDE, Tok::OTHIOHYDRAZIDE,
                         Tok::SELENOHYDRAZIDE, Tok::TELLUROHYDRAZIDE, Tok::THIOHYDRAZIDE});
}

// Acid words written with a separate class word ("OPEROXOIC ACID").
bool IsSeparateAcidWord(TokenCode token) {
  return IsOneOf(token, {Tok::HYDRAZONIC, Tok::HYDROXAMIC, Tok::HYDROXIMIC, Tok::IMIDIC, Tok::IMIDOPEROXOIC,
                         Tok::IMIDOSELENOIC, Tok::IMIDOTELLUROIC, Tok::IMIDOTHIOIC, Tok::ODISELENOIC,
                         Tok::ODITELLUROIC, Tok::ODITHIOIC, Tok::OHYDRAZONIC, Tok::OHYDRAZONOPEROXOIC,
                         Tok::OHYDRAZONOSELENOIC, Tok::OHYDRAZONOTELLUROIC, Tok::OHYDRAZONOTHIOIC,
                         Tok::OHYDROXAMIC, Tok::OHYDROXIMIC, Tok::OPEROXOIC, Tok::PEROXOIC});
}

class AcidSuffixStep {
 public:
  AcidSuffixStep(NameParser& parser, TokenCode stem, TokenCode replacement)
      : p(parser), lexer(parser.lexer), a(stem), b(replacement) {}

  bool Run();

 private:
  bool Error() { return lexer.ShowPosition(); }
  bool ParentCheck() {
    if ((p.state == 0 || p.state == 3) && p.scope->parent == nullptr) return true;
    return Error();
  }
  bool EndCheck() {
    const TokenCode next = lexer.PeekToken();
    if (next != Tok::END && next != Tok::SEPARATOR && next != Tok::BLANK) return Error();
    p.state = 5;
    return true;
  }
  bool EsterCheck() {
    if (!lexer.ScanAhead(Tok::ESTER)) return EndCheck();
    p.OpenScope(Tok::ESTER, true);
    return true;
  }
  // The built acid becomes the current fragment and takes the scope's
  // records. A stem without a skeleton fails without a message of its own.
  bool AdoptAndApply(std::unique_ptr<ParseFragment> built) {
    if (!built) return false;
    if (!p.AdoptFragment(std::move(built))) return false;
    return p.ApplyScope(*p.molecule, p.fragment.get(), nullptr, 1);
  }
  std::unique_ptr<ParseFragment> Acid(TokenCode suffix, TokenCode replacement) {
    return p.BuildAcidStem(a, suffix, replacement);
  }
  // The current fragment waits as a substituent bonded through `joining`,
  // position 1 when null.
  bool RegisterSubstituent(ZQAtomBase* joining = nullptr) {
    ParseFragment* f = p.fragment.get();
    if (joining == nullptr) joining = f->atoms[0];
    const bool take = p.scope->locants.count >= p.scope->multiplier;
    if (!p.AttachRecords(*p.molecule, f, p.scope->pending, joining, 1)) return false;
    p.ClearPending();
    p.AddAttachment(joining, take, 1, 0);
    p.state = 3;
    return true;
  }
  // One substituent per multiplier, each bonded through its position 1 with
  // the order given; no fragment stays current. `build` gives a copy or null;
  // a null copy fails (with the position shown when `show`).
  template <typename Build>
  bool PerCopy(Build build, std::int32_t order, bool show) {
    const std::uint32_t m = p.scope->multiplier;
    const bool take = p.scope->locants.count >= m;
    std::uint64_t size = 1;
    for (std::uint32_t i = 0; i < m; ++i) {
      if (!p.CheckAtomBudget(size)) return false;
      const unsigned before = p.molecule->AtomIdxLimit();
      std::unique_ptr<ParseFragment> copy = build();
      if (!copy || copy->atoms.empty() || copy->atoms[0] == nullptr) return show ? Error() : false;
      size = std::max<std::uint64_t>(1, p.molecule->AtomIdxLimit() - before);
      p.AddAttachment(copy->atoms[0], take, order, 0);
    }
    p.scope->multiplier = 1;
    p.fragment.reset();
    p.state = 3;
    return true;
  }

  // "HOMOPIPERONYL" and "PIPERONYL" already name the substituent (the
  // 1,3-benzodioxol-5-ylethyl and -methyl groups), not an acyl group.
  bool IsSubstituentStem() const { return a == Tok::HOMOPIPERONYL || a == Tok::PIPERONYL; }
  bool SubstituentAmine(TokenCode c);
  bool Aldehyde();
  bool AteWord(TokenCode c);
  bool AcylWord(TokenCode c);
  bool SubstituentStem();
  bool Salicyl();

  NameParser& p;
  NameLexer& lexer;
  const TokenCode a;
  const TokenCode b;
};

bool AcidSuffixStep::Run() {
  const TokenCode c = lexer.PeekToken();
  if (c == Tok::END || c == Tok::SEPARATOR || c == Tok::BLANK) {
    if (b != 0) return Error();
    if (a == Tok::BENZIL) {
      if (!ParentCheck() || !p.AdoptParentRing(Tok::BENZIL)) return false;
      if (!p.ApplyScope(*p.molecule, p.fragment.get(), nullptr, 1)) return false;
      p.state = 5;
      return true;
    }
    if (a == Tok::NIACIN) {
      if (!ParentCheck() || !AdoptAndApply(p.BuildAcidStem(Tok::NIACIN, Tok::ACID, 0))) return false;
      p.state = 5;
      return true;
    }
    return SubstituentStem();
  }
  if (c == Tok::ALDEHYDE) return Aldehyde();
  if ((c == Tok::AMINE || c == Tok::AMINO) && IsSubstituentStem()) return SubstituentAmine(c);
  if (c == Tok::AMIDIUM || c == Tok::ONITRILIUM) p.ionic = true;
  if (c == Tok::AMIDIUM || c == Tok::ONITRILIUM || IsParentSuffixWord(c)) {
    if (!ParentCheck()) return false;
    lexer.NextToken();
    return AdoptAndApply(Acid(c, b)) && EndCheck();
  }
  if (IsOneOf(c, {Tok::AMIDO, Tok::AMINO, Tok::IMIDAMIDO, Tok::OHYDRAZIDO, Tok::OHYDRAZONAMIDO, Tok::OXY})) {
    lexer.NextToken();
    if (p.scope->multiplier != 1) return PerCopy([&] { return Acid(c, b); }, 1, false);
    std::unique_ptr<ParseFragment> built = Acid(c, b);
    if (!built || !p.AdoptFragment(std::move(built))) return false;
    return RegisterSubstituent();
  }
  if (IsAcidAteWord(c)) return AteWord(c);
  if (IsSeparateAcidWord(c)) {
    if (!ParentCheck()) return false;
    lexer.NextToken();
    if (!lexer.ExpectToken(Tok::BLANK)) return false;
    const TokenCode d = lexer.PeekToken();
    if (!AcidClassAgrees(c, d)) return Error();
    lexer.NextToken();
    return AdoptAndApply(Acid(c, b)) && EsterCheck();
  }
  if (c == Tok::OSELENOIC || c == Tok::OTELLUROIC || c == Tok::OTHIOIC) {
    // "THIOACETIC S-ACID": the class word is the suffix, the chalcogen word
    // the replacement; a replacement read before the stem cannot also be.
    if (!ParentCheck()) return false;
    if (b != 0) return Error();
    lexer.NextToken();
    if (!lexer.ExpectToken(Tok::BLANK)) return false;
    const TokenCode d = lexer.PeekToken();
    if (!AcidClassAgrees(c, d)) return Error();
    lexer.NextToken();
    return AdoptAndApply(Acid(d, c)) && EsterCheck();
  }
  if (c == Tok::IC || c == Tok::OIC) {
    if (!ParentCheck()) return false;
    lexer.NextToken();
    if (!lexer.ExpectToken(Tok::BLANK)) return false;
    const TokenCode f = p.ParseFunctionalClassWord();
    if (f == 0 || !AdoptAndApply(Acid(f, b))) return false;
    return f == Tok::ACID ? EsterCheck() : EndCheck();
  }
  if (IsOneOf(c, {Tok::IMIDOYL, Tok::OHYDRAZONOYL, Tok::OHYDROXIMOYL, Tok::OSELENOYL, Tok::OTELLUROYL,
                  Tok::OTHIOYL, Tok::OYL, Tok::YL}))
    return AcylWord(c);
  if (b != 0) return Error();
  return SubstituentStem();
}

// "PIPERONYLAMINE" is the amine of the piperonyl group and "PIPERONYLAMINO"
// its amino substituent: the NH2 (NH) goes on the group's joining carbon,
// which keeps no oxygen.
bool AcidSuffixStep::SubstituentAmine(TokenCode c) {
  if (b != 0 || p.scope->multiplier != 1) return Error();
  if (c == Tok::AMINE && !ParentCheck()) return false;
  lexer.NextToken();
  if (!p.CheckAtomBudget(1) || !p.AdoptParentRing(a)) return false;
  ParseFragment* f = p.fragment.get();
  if (f == nullptr || f->atoms.empty() || f->atoms[0] == nullptr) return Error();
  ZQAtomBase* n = p.molecule->NewAtom(7);
  n->SetImplicitHCount(3);
  if (BondAtoms(*p.molecule, f->atoms[0], n, 1) == nullptr) return Error();
  f->nitrogenAtom = n;
  if (c == Tok::AMINO) return RegisterSubstituent(n);
  return p.ApplyScope(*p.molecule, f, nullptr, 1) && EndCheck();
}

bool AcidSuffixStep::Aldehyde() {
  if (!ParentCheck()) return false;
  lexer.NextToken();
  if (lexer.PeekToken() == Tok::BLANK) {
    const char* blank = lexer.GetCursor();
    lexer.NextToken();
    const TokenCode word = lexer.PeekToken();
    if (IsOximeWord(word)) {
      lexer.NextToken();
      return AdoptAndApply(Acid(word, b)) && EndCheck();
    }
    lexer.SetCursor(blank);
    const TokenCode ahead = OximeWordAhead(lexer);
    if (ahead != 0) {
      // "ACETALDEHYDE O-METHYLOXIME": the words before the oxime word
      // belong to it.
      if (!AdoptAndApply(Acid(ahead, b))) return false;
      p.OpenScope(ahead, true);
      return true;
    }
  }
  return AdoptAndApply(Acid(Tok::ALDEHYDE, b)) && EndCheck();
}

bool AcidSuffixStep::AteWord(TokenCode c) {
  if (p.scope->parent != nullptr) return Error();
  if (p.state == 0 || p.state == 3 || p.state == 5) {
    if (!AdoptAndApply(Acid(c, b))) return false;
  } else if (p.state == 2) {
    // "DIACETATE" after the cation: the anions stand alone.
    std::uint64_t size = 1;
    for (std::uint32_t i = 0; i < p.scope->multiplier; ++i) {
      if (!p.CheckAtomBudget(size)) return false;
      const unsigned before = p.molecule->AtomIdxLimit();
      if (!Acid(c, b)) return false;
      size = std::max<std::uint64_t>(1, p.molecule->AtomIdxLimit() - before);
    }
    p.scope->multiplier = 1;
  } else {
    return Error();
  }
  lexer.NextToken();
  return EndCheck();
}

bool AcidSuffixStep::AcylWord(TokenCode c) {
  lexer.NextToken();
  if (p.scope->multiplier != 1) return PerCopy([&] { return Acid(c, b); }, 1, false);
  std::unique_ptr<ParseFragment> built = Acid(c, b);
  if (!built || built->atoms.empty()) return false;
  // The acyl carbon joins the group. A stem numbered from its ring nitrogen
  // ("ISONIPECOT", "NIPECOT") keeps locant 1 on that nitrogen, so that
  // "1-BENZOYLISONIPECOTOYL" puts the benzoyl on the ring nitrogen.
  ZQAtomBase* acyl = built->atoms[0];
  const LocantCode n1 = MakeLocant(kLocantKindN, 1);
  if (built->HasLocant(n1) && built->FindAtom(n1) != nullptr) built->atoms[0] = built->FindAtom(n1);
  if (!p.AdoptFragment(std::move(built))) return false;
  if (lexer.PeekToken() == Tok::BLANK) {
    const char* blank = lexer.GetCursor();
    lexer.NextToken();
    const TokenCode word = lexer.PeekToken();
    if (IsHalideWord(word)) {
      // "ACETYL CHLORIDE".
      if (!ParentCheck()) return false;
      lexer.NextToken();
      ZQAtomBase* halide = BuildPrefixGroup(*p.molecule, word);
      if (halide == nullptr) return Error();
      BondAtoms(*p.molecule, acyl, halide, 1);
      if (!p.ApplyScope(*p.molecule, p.fragment.get(), nullptr, 1)) return false;
      return EndCheck();
    }
    lexer.SetCursor(blank);
  }
  return RegisterSubstituent(acyl);
}

bool AcidSuffixStep::SubstituentStem() {
  if (a == Tok::CAPRYL || a == Tok::HOMOPIPERONYL || a == Tok::PIPERONYL) {
    if (p.scope->multiplier != 1)
      return PerCopy([&] { return BuildParentFragment(*p.molecule, a); }, 1, true);
    if (!p.AdoptParentRing(a)) return false;
    return RegisterSubstituent();
  }
  if (a == Tok::SALICYL) return Salicyl();
  return Error();
}

bool AcidSuffixStep::Salicyl() {
  ParseScope& scope = *p.scope;
  if (p.state == 3) {
    // "...OXY SALICYL...": each waiting group takes the salicyl group on its
    // attachment atom.
    if (scope.pending == nullptr) {
      if (scope.committed == nullptr || scope.committed->next != nullptr || scope.committed->kind != 1) return Error();
      scope.pending = scope.committed;
      scope.committed = nullptr;
      if (scope.mark == scope.pending) scope.mark = nullptr;
    }
    for (AttachmentRecord* record = scope.pending; record != nullptr; record = record->next) {
      if (record->kind != 1) return Error();
      ZQAtomBase* atom = BuildSuffixGroup(*p.molecule, Tok::SALICYL, record->atom, p.fragment.get());
      if (atom == nullptr) return Error();
      record->atom = atom;
    }
    return true;
  }
  std::int32_t order = 1;
  const TokenCode next = lexer.PeekToken();
  if (next == Tok::AL || next == Tok::IDEN) {
    order = 2;
    lexer.NextToken();
  } else if (next == Tok::IDYN) {
    order = 3;
    lexer.NextToken();
  }
  if (scope.multiplier != 1)
    return PerCopy([&] { return BuildParentFragment(*p.molecule, Tok::SALICYL); }, order, true);
  if (!p.AdoptParentRing(Tok::SALICYL)) return false;
  ZQAtomBase* first = p.fragment->atoms[0];
  for (AttachmentRecord* record = scope.pending; record != nullptr; record = record->next) {
    BondAtoms(*p.molecule, record->atom, first, static_cast<unsigned>(record->kind));
    if (record->site > kPolicyMostHydrogens) p.PushLocant(record->site);
  }
  p.ClearPending();
  p.AddAttachment(first, scope.locants.count > 0, order, 0);
  p.state = 3;
  return true;
}

}  // namespace

bool NameParser::ParseAcidSuffix(TokenCode stem, TokenCode replacement) {
  return AcidSuffixStep(*this, stem, replacement).Run();
}

bool NameParser::ParseSaltAnion(unsigned count, bool doubling) {
  ROVeza::ZQMolBase& mol = *molecule;
  // The cation part twice for the 2:1 and 2:3 salts. The append copies only
  // what existed when it began.
  auto doubled = [&] {
    if (!doubling) return true;
    if (!CheckAtomBudget(mol.AtomIdxLimit())) return false;
    return ROVeza::ZQAppendMol(mol, mol);
  };
  // `build` makes one anion; each is checked against the atom budget first.
  auto times = [&](auto build) {
    std::uint64_t size = 1;
    for (unsigned i = 0; i < count; ++i) {
      if (!CheckAtomBudget(size)) return false;
      const unsigned before = mol.AtomIdxLimit();
      build();
      size = std::max<std::uint64_t>(1, mol.AtomIdxLimit() - before);
    }
    return true;
  };
  const TokenCode a = lexer.PeekToken();
  if (IsAnionToken(a, true)) {
    lexer.NextToken();
    if (!doubled() || !times([&] { BuildIonOrElement(mol, a, 1); })) return false;
  } else if (IsAcidStemToken(a) || IsDiacidStemToken(a)) {
    const bool one_group = IsAcidStemToken(a);
    lexer.NextToken();
    const TokenCode c = lexer.PeekToken();
    if (one_group ? !IsAcidAteWord(c) : !IsDiacidAteWord(c)) return lexer.ShowPosition();
    lexer.NextToken();
    if (!doubled()) return false;
    const bool built = times([&] {
      if (one_group) {
        BuildAcidStem(a, c, 0);
      } else {
        BuildDiacidStem(a, c, 0);
      }
    });
    if (!built) return false;
  } else {
    return lexer.ShowPosition();
  }
  if (lexer.PeekToken() == Tok::SALT) lexer.NextToken();
  return true;
}

}  // namespace ZQIUPAC
