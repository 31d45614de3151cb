#pragma once
// Helpers of the name-parsing tests: canonical SMILES of built molecules and
// of hand-written SMILES, table checks of names that parse or are refused,
// the atoms and one-slot fragments that hand-built parents are made of, a
// parser run with its messages captured, a stand-in parent builder put in
// place for a scope, and checks of the parent builders: a builder's
// fragment of one token, the codes it answers and the compounds of its rows.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "fragment_support.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/parent_case_tables.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"
#include "system/interface/message_capture.h"

namespace name_test {

inline std::string Canonical(const ROVeza::ZQMolBase& mol) {
  std::string text;
  ROVeza::ZQWriteCanonicalIsomericSmiles(text, mol);
  return text;
}

inline std::string CanonicalOfSmiles(const char* smiles) {
  ROVeza::ZQGraphMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(*mol, smiles)) << smiles;
  return Canonical(*mol);
}

struct NameCase {
  const char* name;
  const char* smiles;
};

// Parses each name and compares the structure with the SMILES; no message
// may be printed for an accepted name.
inline void ExpectStructures(const std::vector<NameCase>& cases) {
  for (const NameCase& c : cases) {
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_TRUE(ZQIUPAC::ParseNameToStructure(*mol, c.name)) << c.name << "\n" << capture.Take();
    EXPECT_EQ(Canonical(*mol), CanonicalOfSmiles(c.smiles)) << c.name;
    EXPECT_EQ(capture.Take(), "") << c.name;
  }
}

// Each name is refused with the caret shown.
inline void ExpectRefused(const std::vector<const char*>& names) {
  for (const char* name : names) {
    ROVeza::ZQGraphMol mol;
    MessageCapture capture;
    EXPECT_FALSE(ZQIUPAC::ParseNameToStructure(*mol, name)) << name;
    EXPECT_NE(capture.Take().find('^'), std::string::npos) << name;
  }
}

// A new atom of the element with h implicit hydrogens.
inline ROVeza::ZQAtomBase* NewAtomWithH(ROVeza::ZQMolBase& mol, unsigned element, unsigned h) {
  ROVeza::ZQAtomBase* atom = mol.NewAtom(element);
  atom->SetImplicitHCount(h);
  return atom;
}

// A fragment whose one slot holds the atom.
inline std::unique_ptr<ZQIUPAC::ParseFragment> OneSlot(ROVeza::ZQAtomBase* atom) {
  auto fragment = std::make_unique<ZQIUPAC::ParseFragment>(1);
  fragment->atoms[0] = atom;
  return fragment;
}

inline std::unique_ptr<ROVeza::ZQMolBase> NewMol() { return std::unique_ptr<ROVeza::ZQMolBase>(ROVeza::ZQNewMol()); }

// What a parent builder makes of one token, in a new molecule.
template <std::unique_ptr<ZQIUPAC::ParseFragment> (*Build)(ROVeza::ZQMolBase&, ZQIUPAC::TokenCode)>
struct BuiltBy {
  std::unique_ptr<ROVeza::ZQMolBase> mol = NewMol();
  std::unique_ptr<ZQIUPAC::ParseFragment> fragment;
  explicit BuiltBy(ZQIUPAC::TokenCode token) : fragment(Build(*mol, token)) {}
  // The fragment's atom at the plain locant n.
  ROVeza::ZQAtomBase* At(unsigned n) const { return fragment->FindAtom(ZQIUPAC::PlainLocant(n)); }
  // The fragment in the builders' skeleton notation, "null" when none was built.
  std::string dump() const { return fragment ? fragment_test::Dump(*mol, *fragment) : "null"; }
};

// A parser on the text over a molecule of its own, with its messages
// captured; Keep records a step's answer and the messages it printed.
struct ParserRun {
  explicit ParserRun(const char* text) : parser(*mol, text) {}
  bool Keep(bool answer) {
    ok = answer;
    messages = capture.Take();
    return ok;
  }

  MessageCapture capture;
  ROVeza::ZQGraphMol mol;
  ZQIUPAC::NameParser parser;
  bool ok = false;
  std::string messages;
};

// Puts a parent fragment builder in place of the installed one for the
// life of the object.
class ScopedParentBuilder {
 public:
  explicit ScopedParentBuilder(ZQIUPAC::ParentFragmentBuilder builder)
      : previous_(ZQIUPAC::SetParentFragmentBuilder(builder)) {}
  ~ScopedParentBuilder() { ZQIUPAC::SetParentFragmentBuilder(previous_); }
  ScopedParentBuilder(const ScopedParentBuilder&) = delete;
  ScopedParentBuilder& operator=(const ScopedParentBuilder&) = delete;

 private:
  ZQIUPAC::ParentFragmentBuilder previous_;
};

// Tries the builder on every token code, each in a new molecule: each of
// `codes` builds a fragment, every other code builds nothing and makes no
// atom. Returns how many of `codes` lie outside first to last.
inline unsigned ExpectAnswersExactly(ZQIUPAC::ParentFragmentBuilder build, const std::set<unsigned>& codes, unsigned first,
                                     unsigned last) {
  unsigned outside = 0;
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
    auto mol = NewMol();
    std::unique_ptr<ZQIUPAC::ParseFragment> fragment = build(*mol, static_cast<ZQIUPAC::TokenCode>(code));
    if (codes.count(static_cast<unsigned>(code))) {
      EXPECT_NE(fragment, nullptr) << code;
      if (static_cast<unsigned>(code) < first || static_cast<unsigned>(code) > last) ++outside;
    } else {
      EXPECT_EQ(fragment, nullptr) << code;
      EXPECT_EQ(mol->AtomCount(), 0u) << code;
    }
  }
  return outside;
}

// A token code and a SMILES written from the compound it names.
struct CodeSmiles {
  unsigned code;
  const char* smiles;
};

// Each case's fragment has the constitution of its SMILES (bond orders do
// not count), and the cases reach every row of the table that is not an
// element word; a code built without a row counts for no row.
inline void ExpectRowsMatchTheirCompounds(ZQIUPAC::ParentFragmentBuilder build, const ZQIUPAC::ParentCaseTable& table,
                                          std::span<const CodeSmiles> cases) {
  std::set<int> rows;
  for (const CodeSmiles& c : cases) {
    auto mol = NewMol();
    std::unique_ptr<ZQIUPAC::ParseFragment> fragment = build(*mol, static_cast<ZQIUPAC::TokenCode>(c.code));
    ASSERT_NE(fragment, nullptr) << c.code;
    const std::string expected = fragment_test::ConstitutionKeyOfSmiles(c.smiles);
    ASSERT_FALSE(expected.empty()) << c.code << ": " << c.smiles;
    EXPECT_EQ(fragment_test::ConstitutionKey(*mol), expected) << c.code << " " << c.smiles;
    rows.insert(table.RowOf(c.code));
  }
  rows.erase(-1);
  std::size_t compound_rows = 0;
  for (std::size_t r = 0; r < table.RowCount(); ++r)
    compound_rows += table.RowAt(r).base != ZQIUPAC::parent_table::kAtom;
  EXPECT_EQ(rows.size(), compound_rows);
}

}  // namespace name_test
