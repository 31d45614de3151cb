// The parent dispatch and the first parent builder (tokens up to C): every
// case against its skeleton, the token sweep, the dispatch's answers, the
// layout facts of single cases, and, independently of the tables, the
// constitution of every case against a SMILES of the compound it names.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_factory.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/element_table.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/parent_a_to_c_table.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/parent_case_runner.h"
#include "iupac/parse/builders/parent_case_tables.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/ring_system_builders.h"
#include "system/iterator.h"
#include "name_test_support.h"

namespace {

using fragment_test::ConstitutionKey;
using fragment_test::ConstitutionKeyOfSmiles;
using fragment_test::WithoutZeroHydrogens;
using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;
namespace Tok = ZQIUPAC::Tok;
namespace table = ZQIUPAC::parent_table;

using name_test::NewMol;

// Collects the atoms in the order the molecule's iterator gives them. ParentDump relies on this
// order twice: for its "(k)" tags and for the list of atoms that are neither slot nor primed
// atoms.
std::vector<ZQAtomBase*> AtomsOf(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms()); atom.IsValid(); ++atom) atoms.push_back(&*atom);
  return atoms;
}

// --- the skeleton notation of the parent tables ------------------------------

std::string LocantText(LocantCode code) {
  if (code == 8) return "K8";
  // The code is split into kind, primes and number. A plain kind prints its number, an optional
  // letter and the primes. Every other kind prints its name from kNames, or "?" when the kind has
  // no entry, then the number when it is non-zero, then the primes. The check for code 8 comes
  // first, so that code never reaches this decoding.
  const unsigned kind = ZQIUPAC::LocantKindOf(code);
  const std::string primes(ZQIUPAC::LocantPrimesOf(code), '\'');
  const unsigned number = ZQIUPAC::LocantNumberOf(code);
  static const std::map<unsigned, const char*> kNames = {
      {0x01, "B"},  {0x02, "C"},  {0x03, "N"},  {0x04, "O"},     {0x05, "P"},     {0x06, "S"},     {0x07, "As"},     {0x08, "Se"},
      {0x0a, "Te"}, {0x0b, "o"},  {0x0c, "m"},  {0x0d, "p"},     {0x0e, "alpha"}, {0x0f, "beta"}, {0x10, "gamma"},
      {0x11, "delta"}, {0x12, "epsilon"}};
  if (kind == ZQIUPAC::kLocantKindPlain) {
    std::string text = std::to_string(number);
    // Letter 1 prints as 'a', letter 2 as 'b', and so on; letter 0 means the locant has no letter.
    // For example, a plain code with number 2, letter 1 and one prime prints as 2a'.
    if (ZQIUPAC::LocantLetterOf(code) != 0) text += static_cast<char>('a' + ZQIUPAC::LocantLetterOf(code) - 1);
    return text + primes;
  }
  const auto name = kNames.find(kind);
  std::string text = name == kNames.end() ? "?" : name->second;
  // A zero number is left out, so a bare ortho prefix prints as "o" and not "o0".
  if (number != 0) text += std::to_string(number);
  return text + primes;
}

// A fragment in the notation of the tables: slot atoms, " || " primed atoms,
// " | " the other atoms in creation order, "; " the bonds. An atom without a
// locant code of its own is tagged "(k)" in creation order. With `omit_omp`
// the o, m and p entries of the first benzene ring are left out.
std::string ParentDump(const ZQMolBase& mol, const ParseFragment& fragment, bool omit_omp) {
  // Everything below reads from this one snapshot, so tags, the list of other atoms and the bond
  // labels all agree on order.
  const std::vector<ZQAtomBase*> all = AtomsOf(mol);
  std::map<const ZQAtomBase*, int> tags;
  for (const ZQAtomBase* atom : all) {
    // Only atoms whose own locant code is 0 get a tag. Tags count up from 1 in snapshot order, so
    // the first two such atoms become (1) and (2).
    if (atom->GetIntType() == 0) tags.emplace(atom, static_cast<int>(tags.size()) + 1);
  }
  // The same label serves atoms and bond ends, so a bond line names its atoms exactly as the atom
  // list does.
  const auto label = [&](const ZQAtomBase* atom) {
    return atom->GetIntType() != 0 ? LocantText(static_cast<LocantCode>(atom->GetIntType()))
                                   : "(" + std::to_string(tags.at(atom)) + ")";
  };
  const auto text_of = [&](const ZQAtomBase* atom) -> std::string {
    if (atom == nullptr) return "_";
    // The hydrogen count is printed only when non-zero. For a charge, only its sign is written,
    // never its size.
    std::string text = ROVeza::ZQElementSymbolByNumber(atom->GetAtomicNumber()) + label(atom);
    if (atom->GetImplicitHCount() != 0) text += "H" + std::to_string(atom->GetImplicitHCount());
    if (atom->GetFormalCharge() != 0) text += atom->GetFormalCharge() > 0 ? "+" : "-";
    const auto own = static_cast<LocantCode>(atom->GetIntType());
    std::string entries;
    // Every map entry that points at this atom is listed in braces. An atom's own plain code is
    // skipped, since the label already shows it.
    for (const auto& [code, mapped] : fragment.locants) {
      if (mapped != atom) continue;
      if (code == own && ZQIUPAC::LocantKindOf(code) == ZQIUPAC::kLocantKindPlain) continue;
      const unsigned kind = ZQIUPAC::LocantKindOf(code);
      // With omit_omp, an unprimed ortho, meta or para entry is dropped only when its atom's own
      // code is plain 2, 3 or 4 in that order. So a meta entry on the atom coded 3 vanishes, but a
      // meta entry on the atom coded 5 is still printed.
      if (omit_omp && kind >= ZQIUPAC::kLocantKindOrtho && kind <= ZQIUPAC::kLocantKindPara &&
          ZQIUPAC::LocantPrimesOf(code) == 0 &&
          own == PlainLocant(kind - ZQIUPAC::kLocantKindOrtho + 2))
        continue;
      entries += (entries.empty() ? "" : ",") + LocantText(code);
    }
    if (!entries.empty()) text += "{" + entries + "}";
    // The markers follow the entries in a fixed order: N, N', X, X'. A single atom can carry more
    // than one of them.
    if (atom == fragment.nitrogenAtom) text += "[N]";
    if (atom == fragment.nitrogenAtom2) text += "[N']";
    if (atom == fragment.linkAtom) text += "[X]";
    if (atom == fragment.linkAtom2) text += "[X']";
    return text;
  };
  std::string text;
  std::set<const ZQAtomBase*> listed;
  // Slot atoms print in slot order, and an empty slot prints as "_". An atom held by two slots
  // prints twice. The listed set keeps slot and primed atoms out of the "others" part.
  for (const ZQAtomBase* atom : fragment.atoms) {
    text += (text.empty() ? "" : " ") + text_of(atom);
    listed.insert(atom);
  }
  // The " ||" section appears only when the fragment has primed atoms.
  if (!fragment.primedAtoms.empty()) {
    text += " ||";
    for (const ZQAtomBase* atom : fragment.primedAtoms) {
      text += " " + text_of(atom);
      listed.insert(atom);
    }
  }
  std::string others;
  for (const ZQAtomBase* atom : all) {
    if (!listed.count(atom)) others += " " + text_of(atom);
  }
  if (!others.empty()) text += " |" + others;
  std::string bonds;
  // Bonds print in the molecule's bond order. The aromatic flag is tested before the order, and
  // any order other than 2 or 3 prints as "-".
  for (ZQSystem::ZQIterHolder<ZQBondBase> bond(mol.IterBonds()); bond.IsValid(); ++bond) {
    const char* kind = bond->IsAromatic() ? ":" : bond->GetOrder() == 2 ? "=" : bond->GetOrder() == 3 ? "#" : "-";
    bonds += " " + label(bond->GetBeginAtom()) + kind + label(bond->GetEndAtom());
  }
  if (!bonds.empty()) text += ";" + bonds;
  return text;
}

// The table's skeleton with "ring" written out and without "H0", as the
// dump writes it.
std::string Expected(const table::ParentRowSpec& row) {
  // WithoutZeroHydrogens strips the H0 marks, which the dump never writes.
  std::string text = WithoutZeroHydrogens(row.skeleton);
  const std::string ring = "1:2 2:3 3:4 4:5 5:6 6:1";
  // Replacing from at+1 keeps the space or semicolon in front of "ring". So "...; 1-7 ring"
  // becomes "...; 1-7 1:2 2:3 3:4 4:5 5:6 6:1". The inserted text holds no " ring" of its own, so
  // the loop stops once every occurrence has been expanded.
  for (std::size_t at; (at = text.find(" ring")) != std::string::npos;) text.replace(at + 1, 4, ring);
  for (std::size_t at; (at = text.find(";ring")) != std::string::npos;) text.replace(at + 1, 4, ring);
  return text;
}

// A builder's compiled table and the builder itself.
struct Table {
  // Function pointers let the first builder's free functions and the third builder's table object
  // share one interface for CheckRow.
  std::size_t (*row_count)();
  const table::ParentRowSpec& (*row_at)(std::size_t);
  int (*row_of)(unsigned);
  std::size_t (*code_count)();
  unsigned (*code_at)(std::size_t);
  std::unique_ptr<ParseFragment> (*build)(ZQMolBase&, ZQIUPAC::TokenCode);
};

const Table kFirst = {table::ParentRowCount, table::ParentRowAt, table::ParentRowOf,
                      table::ParentCodeCount, table::ParentCodeAt, ZQIUPAC::BuildParentAToC};
// Captureless lambdas convert to these pointers, and each one asks table::IToR() again on every
// call.
const Table kThird = {[] { return table::IToR().RowCount(); },
                      [](std::size_t r) -> const table::ParentRowSpec& { return table::IToR().RowAt(r); },
                      [](unsigned token) { return table::IToR().RowOf(token); },
                      [] { return table::IToR().CodeCount(); },
                      [](std::size_t i) { return table::IToR().CodeAt(i); },
                      ZQIUPAC::BuildParentIToR};

// Codes of a row.
std::vector<unsigned> CodesOf(const Table& t, std::size_t row) {
  // This scans every code in the table, keeping the codes whose row is this one, in code_at order.
  // CheckRow uses the first code kept as its reference dump.
  std::vector<unsigned> codes;
  for (std::size_t i = 0; i < t.code_count(); ++i) {
    if (t.row_of(t.code_at(i)) == static_cast<int>(row)) codes.push_back(t.code_at(i));
  }
  return codes;
}

// Rows with a ring base are checked on their own in RingRowsAreTheirSkeletons.
bool NeedsRingDispatch(const table::ParentRowSpec& row) { return row.base == table::kRing; }
bool NeedsIsourea(const table::ParentRowSpec& row) {
  return row.base == table::kParent && row.base_token != Tok::BESYL && row.base_token != Tok::BROSYL;
}

// --- the isourea fragment of the third builder, for the isoureido cases ----

// The three-slot isourea fragment with chalcogen x at 2, as the third
// builder gives it; every other token goes to the dispatch's builders.
std::unique_ptr<ParseFragment> IsoureaStandIn(ZQMolBase& mol, ZQIUPAC::TokenCode token) {
  // The chalcogen is chosen by atomic number: 8, 16, 34 or 52 for the oxygen, sulfur, selenium and
  // tellurium forms. Zero marks every other token.
  unsigned x = 0;
  if (token == Tok::ISOUREA) x = 8;
  if (token == Tok::ISOTHIOUREA) x = 16;
  if (token == Tok::ISOSELENOUREA) x = 34;
  if (token == Tok::ISOTELLUROUREA) x = 52;
  // For any other token, the four builders are tried in order and the first non-null fragment
  // wins. This lets the derived rows keep their real bases whenever the base is not an isourea.
  if (x == 0) {
    if (auto fragment = ZQIUPAC::BuildParentAToC(mol, token)) return fragment;
    if (auto fragment = ZQIUPAC::BuildParentDToH(mol, token)) return fragment;
    if (auto fragment = ZQIUPAC::BuildParentIToR(mol, token)) return fragment;
    return ZQIUPAC::BuildParentSToZ(mol, token);
  }
  // The atoms are made in the order N1, chalcogen, N3, carbon. The three heteroatoms take plain
  // codes 1 to 3 and fill the three slots. The central carbon has no code of its own, so
  // ParentDump tags it.
  auto fragment = std::make_unique<ParseFragment>(3);
  ZQAtomBase* n1 = mol.NewAtom(7);
  ZQAtomBase* o2 = mol.NewAtom(x);
  ZQAtomBase* n3 = mol.NewAtom(7);
  ZQAtomBase* c = mol.NewAtom(6);
  n1->SetIntType(static_cast<int>(PlainLocant(1)));
  o2->SetIntType(static_cast<int>(PlainLocant(2)));
  n3->SetIntType(static_cast<int>(PlainLocant(3)));
  n1->SetImplicitHCount(2);
  o2->SetImplicitHCount(1);
  n3->SetImplicitHCount(1);
  mol.NewBond(o2, c, 1);
  mol.NewBond(n1, c, 1);
  // Only N3 is double-bonded to the carbon. That is why N1 keeps two hydrogens and N3 keeps one.
  mol.NewBond(n3, c, 2);
  fragment->atoms = {n1, o2, n3};
  fragment->nitrogenAtom = n1;
  // The chalcogen is also mapped under its element kind with number 0. So an isothiourea fragment
  // answers the locant S as well as 2.
  const unsigned kind = x == 8 ? ZQIUPAC::kLocantKindO : x == 16 ? ZQIUPAC::kLocantKindS
                        : x == 34 ? ZQIUPAC::kLocantKindSe : ZQIUPAC::kLocantKindTe;
  fragment->SetLocant(MakeLocant(kind, 0), o2);
  return fragment;
}

// While a StandIn lives, IsoureaStandIn is the installed parent builder. ScopedParentBuilder puts
// the previous builder back when the StandIn is destroyed.
struct StandIn : name_test::ScopedParentBuilder {
  StandIn() : ScopedParentBuilder(IsoureaStandIn) {}
};

// --- the tables --------------------------------------------------------------

void CheckRow(const Table& t, std::size_t r) {
  // Each code of the row is built in a fresh molecule. Every build must fill exactly its slots,
  // leave preferredAtom empty, and dump to the row's skeleton.
  const table::ParentRowSpec& row = t.row_at(r);
  const std::vector<unsigned> codes = CodesOf(t, r);
  // A row that no code reaches would otherwise pass without building anything.
  ASSERT_FALSE(codes.empty());
  std::string first;
  for (unsigned code : codes) {
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = t.build(*mol, static_cast<ZQIUPAC::TokenCode>(code));
    ASSERT_NE(fragment, nullptr) << code;
    EXPECT_EQ(fragment->atomCount, fragment->SlotCount()) << code;
    EXPECT_EQ(fragment->preferredAtom, nullptr) << code;
    EXPECT_EQ(ParentDump(*mol, *fragment, row.implied_omp), Expected(row)) << code;
    // Spellings that share a case give the same fragment, map entries and
    // all.
    const std::string whole = ParentDump(*mol, *fragment, false);
    if (first.empty()) first = whole;
    EXPECT_EQ(whole, first) << code;
    // For implied_omp rows, ortho, meta and para must lead to the atoms whose own codes are plain
    // 2, 3 and 4.
    if (row.implied_omp) {
      // The first ring's o, m and p, which the rows leave out, are there.
      for (unsigned k = 0; k < 3; ++k) {
        const ZQAtomBase* atom = fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindOrtho + k, 0));
        ASSERT_NE(atom, nullptr) << code;
        EXPECT_EQ(atom->GetIntType(), static_cast<int>(PlainLocant(k + 2))) << code;
      }
    }
  }
}

TEST(ParentAToC, EveryRowIsItsSkeleton) {
  for (std::size_t r = 0; r < table::ParentRowCount(); ++r) {
    const table::ParentRowSpec& row = table::ParentRowAt(r);
    // Ring rows and rows needing the isourea fragment are left to the two tests that follow.
    if (NeedsRingDispatch(row) || NeedsIsourea(row)) continue;
    SCOPED_TRACE(row.skeleton);
    CheckRow(kFirst, r);
  }
}

TEST(ParentAToC, IsoureidoRowsOnTheIsoureaFragment) {
  const StandIn stand_in;
  unsigned rows = 0;
  for (std::size_t r = 0; r < table::ParentRowCount(); ++r) {
    if (!NeedsIsourea(table::ParentRowAt(r))) continue;
    ++rows;
    SCOPED_TRACE(table::ParentRowAt(r).skeleton);
    CheckRow(kFirst, r);
  }
  EXPECT_EQ(rows, 12u);
  // The third special slot: N1, the chalcogen, N3 by the token's locant.
  auto mol = NewMol();
  // The token's locant chooses the link atom. L1 gives the nitrogen coded 1, L2 gives the
  // chalcogen (sulfur for the thio form), and L3 gives the nitrogen coded 3. All three builds
  // share one molecule.
  EXPECT_EQ(ZQIUPAC::BuildParentAToC(*mol, Tok::L1_ISOUREIDO)->linkAtom->GetIntType(), int(PlainLocant(1)));
  EXPECT_EQ(ZQIUPAC::BuildParentAToC(*mol, Tok::L2_ISOTHIOUREIDO)->linkAtom->GetAtomicNumber(), 16u);
  EXPECT_EQ(ZQIUPAC::BuildParentAToC(*mol, Tok::L3_ISOTELLUROUREIDO)->linkAtom->GetIntType(), int(PlainLocant(3)));
}

TEST(ParentAToC, RingRowsAreTheirSkeletons) {
  for (std::size_t r = 0; r < table::ParentRowCount(); ++r) {
    if (!NeedsRingDispatch(table::ParentRowAt(r))) continue;
    SCOPED_TRACE(table::ParentRowAt(r).skeleton);
    CheckRow(kFirst, r);
  }
}

// The third builder's table, every row against the fragment it builds.
TEST(ParentIToR, EveryRowIsItsSkeleton) {
  for (std::size_t r = 0; r < kThird.row_count(); ++r) {
    SCOPED_TRACE(kThird.row_at(r).skeleton);
    CheckRow(kThird, r);
  }
}

// Every code from 0 to 2633: the table's 489 codes answer (those whose base
// builder exists), every other code gives null and creates nothing; a case
// whose base builder answers nothing creates nothing either.
TEST(ParentAToC, TokenSweep) {
  unsigned known = 0, outside = 0;
  std::vector<std::string> missing_builders;
  // Known counts the codes that have a row. Outside counts the known codes that lie below 28 or
  // above 906. For example, code 27 with a row counts as outside, but code 906 does not.
  for (unsigned code = 0; code < 2634; ++code) {
    const int r = table::ParentRowOf(code);
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = ZQIUPAC::BuildParentAToC(*mol, static_cast<ZQIUPAC::TokenCode>(code));
    // A code with no row must give null and must leave the molecule empty.
    if (r < 0) {
      EXPECT_EQ(fragment, nullptr) << code;
      EXPECT_EQ(mol->AtomCount(), 0u) << code;
      continue;
    }
    ++known;
    if (code < 28 || code > 906) ++outside;
    EXPECT_NE(fragment, nullptr) << code;
  }
  EXPECT_EQ(known, 489u);
  EXPECT_EQ(outside, 48u);
  // The words of this stretch that other builders build.
  for (ZQIUPAC::TokenCode code : {Tok::ALCOHOL, Tok::ALANINE, Tok::AZO, Tok::CATECHOL, Tok::CARBAMIDE, Tok::AURIO})
    EXPECT_LT(table::ParentRowOf(code), 0) << code;
}

// --- the dispatch ------------------------------------------------------------

TEST(ParentDispatch, FirstBuilderThroughTheDispatch) {
  // For each token, a direct build and a build through BuildParentFragment are made in separate
  // molecules. They must dump alike and make the same number of atoms.
  for (ZQIUPAC::TokenCode token : {Tok::ACETONE, Tok::BENZIL, Tok::CARBONIC, Tok::AZIDE, Tok::COBALT}) {
    auto direct = NewMol(), dispatched = NewMol();
    std::unique_ptr<ParseFragment> a = ZQIUPAC::BuildParentAToC(*direct, token);
    std::unique_ptr<ParseFragment> b = ZQIUPAC::BuildParentFragment(*dispatched, token);
    ASSERT_NE(b, nullptr) << token;
    EXPECT_EQ(ParentDump(*dispatched, *b, false), ParentDump(*direct, *a, false)) << token;
    EXPECT_EQ(dispatched->AtomCount(), direct->AtomCount()) << token;
    // A second call builds a second, separate and identical set of atoms.
    const unsigned atoms = dispatched->AtomCount(), bonds = dispatched->BondCount();
    std::unique_ptr<ParseFragment> c = ZQIUPAC::BuildParentFragment(*dispatched, token);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(dispatched->AtomCount(), 2 * atoms);
    EXPECT_EQ(dispatched->BondCount(), 2 * bonds);
    // Empty slots are skipped, since two null pointers would compare equal.
    for (std::size_t i = 0; i < b->atoms.size(); ++i) {
      if (b->atoms[i] != nullptr) {
        EXPECT_NE(b->atoms[i], c->atoms[i]);
      }
    }
  }
}

TEST(ParentDispatch, UnknownTokensBuildNothing) {
  // Codes that name no parent of any builder: a number, a separator, the
  // prefix "CHLORO", the top code.
  for (ZQIUPAC::TokenCode token : {Tok::NUMBER, Tok::SEPARATOR, Tok::CHLORO, ZQIUPAC::TokenCode{2633}}) {
    auto mol = NewMol();
    EXPECT_EQ(ZQIUPAC::BuildParentFragment(*mol, token), nullptr) << token;
    EXPECT_EQ(mol->AtomCount(), 0u) << token;
  }
}

// A case that builds on another parent answers nothing, and makes nothing,
// when that parent is not known.
TEST(ParentDispatch, DerivedCasesCheckTheirBase) {
  // The lambda has no captures, so it converts to a ParentFragmentBuilder. Once it is installed,
  // no base can be found, so each derived case must give up before it creates any atom.
  auto none = [](ZQMolBase&, ZQIUPAC::TokenCode) -> std::unique_ptr<ParseFragment> { return nullptr; };
  const name_test::ScopedParentBuilder stand_in(none);
  for (ZQIUPAC::TokenCode token : {Tok::BESYLATE, Tok::BROSYLIC, Tok::L2_ISOUREIDO, Tok::L3_ISOSELENOUREIDO}) {
    auto mol = NewMol();
    EXPECT_EQ(ZQIUPAC::BuildParentAToC(*mol, token), nullptr) << token;
    EXPECT_EQ(mol->AtomCount(), 0u) << token;
  }
}

// The case runner on a row that names no special slot: the base's special
// slots stay (the later builders) or are emptied (the first builder).
TEST(ParentCaseRunner, UnnamedSpecialSlots) {
  // This is a hand-made row: one slot on a hydrazine base, with every special index set to -1, so
  // none is named.
  table::ParentRowSpec row{};
  row.base = table::kParent;
  row.base_token = Tok::HYDRAZINE;
  row.slot_count = 1;
  for (std::int8_t& special : row.special) special = -1;
  // The slot entry -1 leaves slot 0 empty, as the later check of atoms[0] shows. Every array other
  // than the slots is null.
  const std::int16_t slots[] = {-1};
  const ZQIUPAC::ParentCaseArrays arrays{nullptr, nullptr, slots, nullptr, nullptr};
  auto mol = NewMol();
  // kKeepBase leaves the base's two nitrogen pointers in place, while kClear empties them.
  std::unique_ptr<ParseFragment> kept = ZQIUPAC::RunParentCase(*mol, row, arrays, ZQIUPAC::UnnamedSpecials::kKeepBase);
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept->nitrogenAtom, nullptr);
  EXPECT_NE(kept->nitrogenAtom2, nullptr);
  EXPECT_EQ(kept->SlotCount(), 1u);
  EXPECT_EQ(kept->atoms[0], nullptr);
  std::unique_ptr<ParseFragment> cleared = ZQIUPAC::RunParentCase(*mol, row, arrays, ZQIUPAC::UnnamedSpecials::kClear);
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->nitrogenAtom, nullptr);
  EXPECT_EQ(cleared->nitrogenAtom2, nullptr);
  // Both runs went into one molecule, so this count covers the atoms of both bases.
  EXPECT_EQ(mol->AtomCount(), 4u);
}

// --- facts of single cases ---------------------------------------------------

using Built = name_test::BuiltBy<ZQIUPAC::BuildParentAToC>;

TEST(ParentAToC, AcyclicFacts) {
  {
    // The benzyl group attaches at its methyl carbon, which keeps two
    // hydrogens after an order-1 join.
    Built benzyl(Tok::BENZYL);
    // Before the join the methyl carbon has three hydrogens. BondAtoms with order 1 takes one
    // away, leaving two.
    ZQAtomBase* methyl = benzyl.At(1);
    ASSERT_NE(methyl, nullptr);
    EXPECT_EQ(methyl->GetAtomicNumber(), 6u);
    EXPECT_EQ(methyl->GetImplicitHCount(), 3u);
    // The chlorine atom is only a partner for the join.
    ZQAtomBase* other = benzyl.mol->NewAtom(17);
    ZQIUPAC::BondAtoms(*benzyl.mol, methyl, other, 1);
    EXPECT_EQ(methyl->GetImplicitHCount(), 2u);
  }
  {
    Built citric(Tok::CITRIC);
    EXPECT_EQ(citric.mol->AtomCount(), 13u);
    unsigned carboxy = 0;
    // A carbon bonded to two oxygens counts as a carboxy carbon, however those bonds are ordered.
    // Exactly three such carbons must exist, and each must carry no hydrogen.
    for (ZQAtomBase* atom : AtomsOf(*citric.mol)) {
      unsigned oxygens = 0;
      for (ZQSystem::ZQIterHolder<ZQBondBase> bond(atom->IterBonds()); bond.IsValid(); ++bond)
        oxygens += bond->OtherEnd(atom)->GetAtomicNumber() == 8;
      if (atom->GetAtomicNumber() == 6 && oxygens == 2) {
        ++carboxy;
        EXPECT_EQ(atom->GetImplicitHCount(), 0u);
      }
    }
    EXPECT_EQ(carboxy, 3u);
    EXPECT_EQ(citric.fragment->nitrogenAtom, nullptr);
    EXPECT_EQ(citric.fragment->nitrogenAtom2, nullptr);
    EXPECT_EQ(citric.fragment->linkAtom, nullptr);
    EXPECT_EQ(citric.fragment->linkAtom2, nullptr);
  }
  {
    // Anandamide: four cis double bonds 5=6, 8=9, 11=12, 14=15 against
    // their outer neighbours; every other chain bond single.
    Built anandamide(Tok::ANANDAMIDE);
    // This checks the chain bonds from 1-2 through 19-20. At(i-1) is read only for the double
    // bonds, so for i=5 the reference atoms are 4 and 7, and locant 0 is never requested.
    for (unsigned i = 1; i < 20; ++i) {
      ZQBondBase* bond = anandamide.At(i)->FindBond(anandamide.At(i + 1));
      ASSERT_NE(bond, nullptr);
      const bool double_bond = i == 5 || i == 8 || i == 11 || i == 14;
      EXPECT_EQ(bond->GetOrder(), double_bond ? 2u : 1u) << i;
      if (double_bond) {
        EXPECT_EQ(bond->GetStereo({anandamide.At(i - 1), anandamide.At(i + 2)}, ROVeza::ZQTagBondStereo), 3u) << i;
      }
    }
  }
  {
    // Choline: the hydroxy oxygen in slots 1 and 3 and under O.
    Built choline(Tok::CHOLINE);
    // Slot 2 is empty, while slots 1 and 3 hold the same oxygen.
    ASSERT_EQ(choline.fragment->SlotCount(), 3u);
    EXPECT_EQ(choline.At(2), nullptr);
    EXPECT_EQ(choline.At(1), choline.At(3));
    EXPECT_EQ(choline.At(1)->GetAtomicNumber(), 8u);
    EXPECT_EQ(choline.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindO, 0)), choline.At(1));
  }
}

TEST(ParentAToC, BenzeneFacts) {
  Built toluidino(Tok::L2_TOLUIDINO);
  // In the L2 toluidino fragment, slot 1 is the nitrogen. Slots 2 to 6 are carbons whose own code
  // equals their slot number.
  EXPECT_EQ(toluidino.At(1)->GetAtomicNumber(), 7u);
  for (unsigned n = 2; n <= 6; ++n) {
    EXPECT_EQ(toluidino.At(n)->GetAtomicNumber(), 6u);
    EXPECT_EQ(toluidino.At(n)->GetIntType(), int(PlainLocant(n)));
  }
  Built asaryl(Tok::ASARYL);
  // The slot-2 atom of asaryl has three hydrogens and no code of its own, while slot 3 carries
  // plain 3.
  EXPECT_EQ(asaryl.At(2)->GetImplicitHCount(), 3u);
  EXPECT_EQ(asaryl.At(2)->GetIntType(), 0);
  EXPECT_EQ(asaryl.At(3)->GetIntType(), int(PlainLocant(3)));
  // Each of these two-ring parents has six primed atoms, each coded as its plain code plus one.
  // Only AZOBENZENE and BENZHYDRYL also carry a primed ortho entry.
  for (ZQIUPAC::TokenCode token : {Tok::AZOBENZENE, Tok::BENZHYDRYL, Tok::BENZIL, Tok::BENZOIN, Tok::CHALCONE}) {
    Built two(token);
    ASSERT_EQ(two.fragment->PrimedCount(), 6u);
    for (unsigned i = 0; i < 6; ++i)
      EXPECT_EQ(two.fragment->primedAtoms[i]->GetIntType(), int(PlainLocant(i + 1) + 1)) << token;
    const bool primed_omp = token == Tok::AZOBENZENE || token == Tok::BENZHYDRYL;
    EXPECT_EQ(two.fragment->HasLocant(MakeLocant(ZQIUPAC::kLocantKindOrtho, 0) + 1), primed_omp) << token;
  }
  Built anilide(Tok::CARBOXANILIDE);
  EXPECT_EQ(anilide.fragment->SlotCount(), 1u);
  EXPECT_FALSE(anilide.fragment->HasLocant(MakeLocant(ZQIUPAC::kLocantKindOrtho, 0)));
  // The sulfonate oxygen takes the sulfur's slot.
  Built besylate(Tok::BESYLATE);
  EXPECT_EQ(besylate.At(1), besylate.fragment->linkAtom);
  EXPECT_EQ(besylate.At(1)->GetFormalCharge(), -1);
}

TEST(ParentAToC, TerpeneFacts) {
  auto mol = NewMol();
  // BuildCarvone called directly must dump exactly like the table's CARVONE case.
  std::unique_ptr<ParseFragment> carvone = ZQIUPAC::BuildCarvone(*mol);
  Built built(Tok::CARVONE);
  EXPECT_EQ(ParentDump(*built.mol, *built.fragment, false), ParentDump(*mol, *carvone, false));
  // Borneol: three configurations, C1 (2) and C4 (2) and C2 (3).
  Built borneol(Tok::BORNEOL);
  ZQAtomBase* oxygen = nullptr;
  for (ZQAtomBase* atom : AtomsOf(*borneol.mol)) {
    // The loop keeps the last oxygen it finds in iteration order.
    if (atom->GetAtomicNumber() == 8) oxygen = atom;
  }
  const auto at = [&](unsigned n) { return borneol.At(n); };
  // The neighbour lists fix the order in which each stereo value is read. The three asserted atoms
  // must be the only ones with atom stereo set.
  EXPECT_EQ(at(1)->GetStereo({at(2), at(6), at(7), at(10)}, ROVeza::ZQTagAtomStereo), 2u);
  EXPECT_EQ(at(2)->GetStereo({at(1), at(3), oxygen}, ROVeza::ZQTagAtomStereo), 3u);
  EXPECT_EQ(at(4)->GetStereo({at(3), at(5), at(7)}, ROVeza::ZQTagAtomStereo), 2u);
  unsigned centres = 0;
  for (ZQAtomBase* atom : AtomsOf(*borneol.mol)) centres += atom->HasStereoSpecified(ROVeza::ZQTagAtomStereo);
  EXPECT_EQ(centres, 3u);
}

TEST(ParentAToC, OneCarbonAndInorganicFacts) {
  Built carboxylic(Tok::CARBOXYLIC);
  // The carboxylic link is the atom under the O locant. Carboxylate has no link at all, while
  // carbonic links through both slots.
  EXPECT_EQ(carboxylic.At(1)->GetImplicitHCount(), 1u);
  EXPECT_EQ(carboxylic.fragment->linkAtom, carboxylic.fragment->FindAtom(MakeLocant(ZQIUPAC::kLocantKindO, 0)));
  Built carboxylate(Tok::CARBOXYLATE);
  EXPECT_EQ(carboxylate.fragment->linkAtom, nullptr);
  Built carbonic(Tok::CARBONIC);
  EXPECT_EQ(carbonic.fragment->linkAtom, carbonic.At(1));
  EXPECT_EQ(carbonic.fragment->linkAtom2, carbonic.At(2));
  Built carbonate(Tok::CARBONATE);
  EXPECT_EQ(carbonate.At(1)->GetFormalCharge(), -1);
  EXPECT_EQ(carbonate.At(2)->GetFormalCharge(), -1);
  EXPECT_EQ(carbonate.fragment->linkAtom, nullptr);
  // The peroxy acids: the terminal oxygens in slots 1 and 2, each bonded
  // to an oxygen.
  for (ZQIUPAC::TokenCode token : {Tok::CARBONODIPEROXOIC, Tok::CARBONODIPEROXOATE}) {
    Built peroxy(token);
    for (unsigned n = 1; n <= 2; ++n) {
      // Only the first bond of each slot atom is examined.
      ZQSystem::ZQIterHolder<ZQBondBase> bond(peroxy.At(n)->IterBonds());
      ASSERT_TRUE(bond.IsValid());
      EXPECT_EQ(bond->OtherEnd(peroxy.At(n))->GetAtomicNumber(), 8u) << token;
    }
  }
  Built peroxoic(Tok::CARBONOPEROXOIC);
  // For the single peroxy acid, the first bond of slot 1 leads to an oxygen and the first bond of
  // slot 2 leads to a carbon.
  ZQSystem::ZQIterHolder<ZQBondBase> first(peroxoic.At(1)->IterBonds()), second(peroxoic.At(2)->IterBonds());
  EXPECT_EQ(first->OtherEnd(peroxoic.At(1))->GetAtomicNumber(), 8u);
  EXPECT_EQ(second->OtherEnd(peroxoic.At(2))->GetAtomicNumber(), 6u);
  Built cyanide(Tok::CYANIDE);
  EXPECT_EQ(cyanide.fragment->SlotCount(), 1u);
  EXPECT_EQ(cyanide.At(1)->GetFormalCharge(), -1);
  EXPECT_EQ(cyanide.At(1)->GetImplicitHCount(), 0u);
  Built ammonium(Tok::AMMONIUM);
  EXPECT_EQ(ammonium.At(1), ammonium.fragment->nitrogenAtom);
  EXPECT_EQ(ammonium.At(1)->GetImplicitHCount(), 4u);
  // Astatide comes out neutral with one hydrogen, while bromide is an anion.
  Built astatide(Tok::ASTATIDE), bromide(Tok::BROMIDE);
  EXPECT_EQ(astatide.At(1)->GetFormalCharge(), 0);
  EXPECT_EQ(astatide.At(1)->GetImplicitHCount(), 1u);
  EXPECT_EQ(bromide.At(1)->GetFormalCharge(), -1);
  for (ZQIUPAC::TokenCode token : {Tok::ARSORATE, Tok::ARSORITE, Tok::BORATE})
    EXPECT_EQ(Built(token).fragment->SlotCount(), 3u) << token;
  for (ZQIUPAC::TokenCode token : {Tok::ARSORIC, Tok::ARSOROUS, Tok::BORIC})
    EXPECT_EQ(Built(token).fragment->SlotCount(), 1u) << token;
  // Both slot atoms of cacodylic carry three hydrogens, and its link atom is an oxygen.
  Built cacodylic(Tok::CACODYLIC);
  EXPECT_EQ(cacodylic.At(1)->GetImplicitHCount(), 3u);
  EXPECT_EQ(cacodylic.At(2)->GetImplicitHCount(), 3u);
  EXPECT_EQ(cacodylic.fragment->linkAtom->GetAtomicNumber(), 8u);
  // Element words: one atom, no bond, no hydrogens.
  for (ZQIUPAC::TokenCode token : {Tok::ACTINIUM, Tok::ALUMINIUM, Tok::BOHRIUM, Tok::UNNILSEPTIUM, Tok::CUPRIO}) {
    Built element(token);
    EXPECT_EQ(element.mol->AtomCount(), 1u) << token;
    EXPECT_EQ(element.mol->BondCount(), 0u) << token;
  }
}

// --- constitution, against SMILES of the named compounds ---------------------

struct KeyCase {
  unsigned code;
  const char* smiles;
};

#include "parent_builders_smiles.inc"

TEST(ParentAToC, ConstitutionMatchesTheNamedCompound) {
  std::set<int> rows_seen;
  // The kKeyCases come from the included SMILES file. Each case must name a code that has a row,
  // and the rows reached must cover the whole table, including the element rows.
  for (const KeyCase& c : kKeyCases) {
    const int r = table::ParentRowOf(c.code);
    ASSERT_GE(r, 0) << c.code;
    rows_seen.insert(r);
    const table::ParentRowSpec& row = table::ParentRowAt(static_cast<std::size_t>(r));
    const std::unique_ptr<StandIn> stand_in = NeedsIsourea(row) ? std::make_unique<StandIn>() : nullptr;
    auto mol = NewMol();
    std::unique_ptr<ParseFragment> fragment = ZQIUPAC::BuildParentAToC(*mol, static_cast<ZQIUPAC::TokenCode>(c.code));
    ASSERT_NE(fragment, nullptr) << c.code;
    // An empty key means the SMILES could not be read, so the case stops before any comparison.
    const std::string expected = ConstitutionKeyOfSmiles(c.smiles);
    ASSERT_FALSE(expected.empty()) << c.code << ": " << c.smiles;
    // The constitution key ignores bond orders, so this check stands apart from the skeleton
    // tables.
    EXPECT_EQ(ConstitutionKey(*mol), expected) << c.code << " " << table::ParentRowAt(r).skeleton;
  }
  // Every case has its compound.
  EXPECT_EQ(rows_seen.size(), table::ParentRowCount());
}

}  // namespace
