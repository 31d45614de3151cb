#pragma once
// The token stream of the name parser. The constructor normalises a copy of
// the name (blank runs to one blank, upper case except the o- and s- markers,
// one pair of enclosing quotes removed); the parser then reads it as 16-bit
// token codes (token_codes.h): read, peek, expect, scan ahead, match a whole
// dictionary word, save and restore the cursor, and show a refused position
// with a caret line through the process-wide error handler.

#include <cstdint>
#include <memory>

#include "iupac/parse/token_codes.h"

namespace ZQIUPAC {

class NameLexer {
 public:
  // `name` is a zero-terminated byte string; bytes of 0x80 and above pass
  // through unchanged.
  explicit NameLexer(const char* name);
  ~NameLexer();
  NameLexer(const NameLexer&) = delete;
  NameLexer& operator=(const NameLexer&) = delete;

  // Reads one token at the cursor and moves the cursor behind it. Returns 0
  // with the cursor unchanged when nothing is recognised there, and 7 (again
  // and again) at the end of the name.
  TokenCode NextToken();
  // The code NextToken would return; the cursor is put back, but the number
  // value and the end flag keep what the read did to them.
  TokenCode PeekToken();
  // Consumes the next token when it has the expected code; otherwise warns,
  // shows the position, leaves the cursor and returns false.
  bool ExpectToken(TokenCode expected);
  // True when `code` comes before the next 0, 7 or 21 (the code itself is
  // compared first, so 7 and 21 can be found); the cursor is put back.
  bool ScanAhead(TokenCode code);
  // 0 when the text at the cursor is `word` followed by the end, a blank or
  // ";" (the cursor then stands on that byte); otherwise the order of the text
  // against the word: negative before, positive after. A blank of the word
  // matches a run of blanks of the text.
  int MatchWord(const char* word);
  // Warns with the normalised text and a caret line under the cursor (nothing
  // for a text over 2048 bytes); always false, so that a refusing rule can
  // return it.
  bool ShowPosition() const;

  // The value of the last number token (11), 0 after "0" (26) and at first.
  std::int32_t GetNumber() const { return m_number; }
  // The cursor: the first byte not yet read, inside the normalised text.
  const char* GetCursor() const { return m_cursor; }
  // Moves the cursor to a position of the text (one from GetCursor, or one
  // moved forward over bytes the caller has read); returns it.
  const char* SetCursor(const char* position) {
    m_cursor = position;
    return m_cursor;
  }
  // Set once NextToken has returned the end token 7; never cleared.
  bool EndReached() const { return m_end; }
  // The normalised text.
  const char* GetText() const { return m_text.get(); }

  // The word reader of an initial letter (A B C D E F H I M N O P S T): the
  // cursor stands on the byte after the letter. Returns the longest word of
  // that initial the context rules allow, with the cursor right behind it, or
  // the bare-letter code behind the letter, or (F, I, T) 0 with the cursor back
  // on the letter.
  TokenCode ReadLetterWord(unsigned char letter);

  // True when the bytes at `p` are "ANE", or "ANYL " or "YL " followed by
  // ACETATE, BROMIDE, CHLORIDE, ESTER, ETHER, FLUORIDE, FORMATE, IODIDE or
  // MERCAPTAN: what must follow the stem of an n- form.
  static bool HasAlkaneEnding(const char* p);

  // With the cursor behind a Greek letter: its hyphenated compound word
  // ("-TOLYL" after alpha gives 31), the cursor moved behind it; otherwise the
  // letter's own code and the cursor unchanged.
  TokenCode ReadAlphaCompound();
  TokenCode ReadBetaCompound();
  TokenCode ReadGammaCompound();

 private:
  TokenCode ReadBlank();
  TokenCode ReadNumber();
  TokenCode ReadWord(const char* start);
  TokenCode MatchFrom(unsigned node, const char* p, const char* start);
  bool ContextAllows(TokenCode code, const char* after, const char* start);
  TokenCode ReadCompound(TokenCode letter, const char* const* words, const TokenCode* codes, int count);

  std::int32_t m_number = 0;
  std::unique_ptr<char[]> m_text;
  const char* m_cursor = nullptr;
  bool m_end = false;
};

}  // namespace ZQIUPAC
