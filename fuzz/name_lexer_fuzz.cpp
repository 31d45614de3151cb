// Fuzzes the name lexer: normalises arbitrary bytes and reads tokens up to
// the end token, stepping one byte over every unrecognised position. Checks
// that only codes the lexer can produce come out, that the cursor never
// passes the terminating zero, that every read moves the cursor unless it
// returns 0 or 7, and that peeking leaves the cursor where it was. At the
// start of the text and of every component after ';' it asks the whole-name
// lexicon with a fresh molecule: a hit leaves the cursor on the end of the
// text, a blank or ';', a miss leaves cursor and molecule unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "iupac/parse/name_lexer.h"
#include "iupac/parse/name_lexicon.h"
#include "system/error_handler.h"

namespace {

bool NeverProduced(unsigned code) {
  switch (code) {
    case 1: case 2: case 3: case 4: case 17:
    case 609: case 623: case 738: case 1017: case 1789: case 1958: case 2508:
      return true;
    default:
      return code >= static_cast<unsigned>(ZQIUPAC::kTokenCodeCount);
  }
}

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckLexicon(ZQIUPAC::NameLexer& lexer) {
  const char* start = lexer.GetCursor();
  ROVeza::ZQGraphMol mol;
  if (ZQIUPAC::LookupNameLexicon(lexer, *mol)) {
    const char stop = *lexer.GetCursor();
    Check(lexer.GetCursor() > start && (stop == '\0' || stop == ' ' || stop == ';'));
    Check(mol->AtomCount() > 0);
  } else {
    Check(lexer.GetCursor() == start && mol->AtomCount() == 0);
  }
  lexer.SetCursor(start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Warnings are counted, not printed.
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  const std::string name(reinterpret_cast<const char*>(data), size);
  ZQIUPAC::NameLexer lexer(name.c_str());
  const char* text = lexer.GetText();
  const char* end = text + std::strlen(text);
  // One scan ahead and one expected token, for the stream operations.
  if (size > 0) {
    const char* start = lexer.GetCursor();
    lexer.ScanAhead(static_cast<ZQIUPAC::TokenCode>(data[0] % 32));
    Check(lexer.GetCursor() == start);
    if (!lexer.ExpectToken(static_cast<ZQIUPAC::TokenCode>(data[size - 1] % 32))) Check(lexer.GetCursor() == start);
    lexer.SetCursor(start);
  }
  CheckLexicon(lexer);
  for (const char* p = text; p < end; ++p) {
    if (*p != ';') continue;
    lexer.SetCursor(p + 1);
    CheckLexicon(lexer);
  }
  lexer.SetCursor(text);
  for (;;) {
    const char* before = lexer.GetCursor();
    const unsigned peeked = lexer.PeekToken();
    Check(lexer.GetCursor() == before);
    const unsigned code = lexer.NextToken();
    Check(code == peeked);
    Check(!NeverProduced(code));
    Check(lexer.GetCursor() >= text && lexer.GetCursor() <= end);
    if (code == ZQIUPAC::Tok::END) {
      Check(lexer.EndReached());
      break;
    }
    if (code == ZQIUPAC::Tok::UNRECOGNISED) {
      Check(lexer.GetCursor() == before && before < end);
      lexer.SetCursor(before + 1);
      continue;
    }
    Check(lexer.GetCursor() > before);
  }
  return 0;
}
