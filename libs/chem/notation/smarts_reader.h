#pragma once
// The SMARTS and SMIRKS reader: a pattern text becomes atoms, bonds and
// match expressions added to a query molecule (which is not cleared first).
// Atoms are made with atomic number 0 and bonds with order 0; what they must
// match lives in their expressions. Problems are reported as the warnings
// "Unable to parse SMARTS", the text and a caret line under the position.
// Also vector bindings ($label) and the expansion of named macros.

#include <string>
#include <utility>
#include <vector>

namespace ROVeza {

class ZQExprBase;
class ZQQMolBase;

// An ordered list of (label, atom expression) bindings; copies copy the
// expressions.
class ZQVectorBindingList {
 public:
  ZQVectorBindingList() = default;
  ZQVectorBindingList(const ZQVectorBindingList& other);
  ZQVectorBindingList& operator=(const ZQVectorBindingList& other);
  ~ZQVectorBindingList();

  // Binds the label to the expression of the one atom of a SMARTS text
  // (read with this list's own bindings); false when the text does not give
  // exactly one atom or the label is already bound ("attempt to redefine
  // vector binding label %s").
  bool AddBinding(const char* label, const char* smarts);
  // Appends a copy of the expression under the label (same redefinition
  // rule).
  bool AddExpr(const char* label, const ZQExprBase& expr);
  // The first binding whose label is a prefix of the text, or null; length
  // receives the label's length.
  const ZQExprBase* Find(const char* text, std::size_t& length) const;

 private:
  void Clear();
  std::vector<std::pair<std::string, ZQExprBase*>> m_bindings;
};

// The option word is accepted and ignored. A null or empty text succeeds
// and adds nothing.
bool ZQReadSmartsPattern(ZQQMolBase& mol, const char* text, unsigned options = 0);
bool ZQReadSmartsPatternWithBindings(ZQQMolBase& mol, const char* text, const ZQVectorBindingList& bindings,
                                     unsigned options = 0);
// Reads a reaction pattern and checks its maps.
bool ZQReadSmirksPattern(ZQQMolBase& mol, const char* text);
bool ZQReadSmirksPatternWithBindings(ZQQMolBase& mol, const char* text, const ZQVectorBindingList& bindings);
// Map numbers used twice on one side fail; default edges between atoms
// whose aromaticity is fixed to aliphatic become single-bond tests.
bool ZQCheckSmirksMaps(ZQQMolBase& mol);

// Replaces each "$name" of a macro by "$(value)", rescanning from the start
// after every substitution; true when the text contained '$'. Expansion
// stops (with one warning) after 1,000 substitutions or when the text passes
// 1 MB, leaving the text for the reader to reject.
bool ZQSubstituteSmartsMacros(std::string& text, const std::vector<std::pair<std::string, std::string>>& macros);

}  // namespace ROVeza
