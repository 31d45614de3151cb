#include "iupac/parse/name_lexicon.h"

#include <cstdio>
#include <cstring>

#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_copy.h"
#include "chem/perceive/aromaticity.h"
#include "chem/notation/smiles_reader.h"
#include "iupac/name_table_check.h"
#include "iupac/parse/name_lexer.h"

namespace ZQIUPAC {

const NameLexiconEntry NameLexicon[] = {
#include "iupac/parse/name_lexicon.inc"
};
const std::size_t NameLexiconCount = sizeof NameLexicon / sizeof NameLexicon[0];

namespace {

// The naming library's table self-check ends with this table's check; it
// cannot include this library, so the check is installed when it is linked.
const bool g_checkInstalled = [] {
  SetNameLexiconCheck([] { SelfCheckNameLexicon(); });
  return true;
}();

}  // namespace

long SearchNameLexicon(NameLexer& lexer, const NameLexiconEntry* table, std::size_t count) {
  std::size_t lo = 0;
  std::size_t hi = count;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    const int order = lexer.MatchWord(table[mid].name);
    if (order == 0) return static_cast<long>(mid);
    if (order < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return -1;
}

bool LookupNameLexicon(NameLexer& lexer, ROVeza::ZQMolBase& molecule, const NameLexiconEntry* table,
                       std::size_t count) {
  const char* start = lexer.GetCursor();
  const long hit = SearchNameLexicon(lexer, table, count);
  if (hit < 0) return false;
  // An entry without a readable structure would turn a name into an empty or
  // partial molecule reported as understood: it counts as no hit.
  const char* smiles = table[hit].smiles;
  if (smiles == nullptr || smiles[0] == '\0') {
    lexer.SetCursor(start);
    return false;
  }
  ROVeza::ZQGraphMol temporary(1);
  if (!ROVeza::ZQReadSmilesString(*temporary, smiles, false, false)) {
    lexer.SetCursor(start);
    return false;
  }
  ROVeza::ZQClearAromaticMarks(*temporary);
  ROVeza::ZQAppendMolCore(molecule, *temporary, nullptr, nullptr, nullptr);
  return true;
}

bool LookupNameLexicon(NameLexer& lexer, ROVeza::ZQMolBase& molecule) {
  (void)g_checkInstalled;
  return LookupNameLexicon(lexer, molecule, NameLexicon, NameLexiconCount);
}

void SelfCheckNameLexicon(const NameLexiconEntry* table, std::size_t count) {
  std::printf("%u Dictionary entries\n", static_cast<unsigned>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = table[i].name;
    const char* rest = name;
    if (*rest == 'm' || *rest == 'o' || *rest == 'p') ++rest;
    for (; *rest != '\0'; ++rest) {
      if (*rest >= 'a' && *rest <= 'z') {
        std::printf("Invalid Dictionary Character: %s\n", name);
        break;
      }
    }
    if (std::strchr(table[i].smiles, ' ') != nullptr) std::printf("Invalid Dictionary SMILES: %s\n", name);
  }
  for (std::size_t i = 1; i < count; ++i) {
    // strcmp orders as unsigned bytes.
    if (std::strcmp(table[i - 1].name, table[i].name) >= 0)
      std::printf("Dictionary: %s >= %s\n", table[i - 1].name, table[i].name);
  }
}

void SelfCheckNameLexicon() { SelfCheckNameLexicon(NameLexicon, NameLexiconCount); }

}  // namespace ZQIUPAC
