// A retained acid stem after a replacement prefix ("THIOACETIC ACID",
// "PEROXYBENZOIC ACID", "HYDRAZONOACETAMIDE"): the prefix belongs to the
// acid's characteristic group, which the retained-acid builder makes with
// the suffix word that follows the stem. "PEROXY" before a stem without an
// acid suffix is handed back to be read as a linking prefix.

#include <initializer_list>

#include "iupac/parse/name_parser.h"
#include "iupac/parse/parent_words.h"
#include "iupac/parse/token_classes.h"

namespace ZQIUPAC {

namespace {

bool Among(TokenCode token, std::initializer_list<TokenCode> words) {
  for (TokenCode word : words)
    if (word == token) return true;
  return false;
}

class PrefixedAcidStem {
 public:
  PrefixedAcidStem(NameParser& parser, TokenCode prefix) : p(parser), lexer(parser.lexer), prefix_(prefix) {}

  bool Run(bool& given_back);

 private:
  bool ParentStates(std::initializer_list<std::int32_t> states) const {
    if (p.scope->parent != nullptr) return false;
    for (std::int32_t s : states)
      if (s == p.state) return true;
    return false;
  }
  // The acid of the stem with the group of `suffix` becomes the parent of
  // the waiting substituents; a stem the builder does not know fails.
  bool Build(TokenCode suffix, TokenCode replacement) {
    return p.AdoptFragment(p.BuildAcidStem(stem_, suffix, replacement)) &&
           p.ApplyScope(*p.molecule, p.fragment.get(), nullptr, 1);
  }
  bool Peroxy(bool& given_back);
  bool Chalcogen();
  bool ChalcogenAcidWord();

  NameParser& p;
  NameLexer& lexer;
  TokenCode prefix_;
  TokenCode stem_ = 0;
  const char* atStem_ = nullptr;
};

bool PrefixedAcidStem::Peroxy(bool& given_back) {
  const TokenCode v = lexer.PeekToken();
  if (v == Tok::OIC || v == Tok::IC) {
    if (!ParentStates({0, 3})) return lexer.ShowPosition();
    lexer.NextToken();
    if (!lexer.ExpectToken(Tok::BLANK) || !lexer.ExpectToken(Tok::ACID)) return false;
    if (!Build(Tok::PEROXOIC, 0)) return false;
    return CompleteOrOpenEsterScope(p);
  }
  if (v == Tok::OATE || v == Tok::ATE) {
    if (!ParentStates({0, 3, 5})) return lexer.ShowPosition();
    if (!Build(Tok::PEROXOATE, 0)) return false;
    lexer.NextToken();
    return CompleteNamePart(p);
  }
  lexer.SetCursor(atStem_);
  given_back = true;
  return true;
}

// "-IC" or "-OIC" after a chalcogen-prefixed stem and the class word after
// its blank.
bool PrefixedAcidStem::ChalcogenAcidWord() {
  if (!ParentStates({0, 3})) return lexer.ShowPosition();
  lexer.NextToken();
  if (!lexer.ExpectToken(Tok::BLANK)) return false;
  const TokenCode matching = prefix_ == Tok::THIO ? Tok::S_ACID : prefix_ == Tok::SELENO ? Tok::SE_ACID : Tok::TE_ACID;
  TokenCode w = lexer.PeekToken();
  if (w == Tok::ACID) {
    lexer.NextToken();
    const char* afterAcid = lexer.GetCursor();
    if (lexer.NextToken() == Tok::BLANK &&
        Among(lexer.PeekToken(), {Tok::ANION, Tok::ALDEHYDE, Tok::AMIDE, Tok::HYDRAZIDE}))
      w = lexer.NextToken();
    else
      lexer.SetCursor(afterAcid);
  } else if (IsHalideWord(w) || Among(w, {Tok::HYDRAZIDE, Tok::ALDEHYDE, Tok::AMIDE, Tok::AZIDE, matching,
                                          Tok::O_ACID})) {
    lexer.NextToken();
  } else {
    return lexer.ShowPosition();
  }
  if (!Build(w, prefix_)) return false;
  return w == Tok::ACID ? CompleteOrOpenEsterScope(p) : CompleteNamePart(p);
}

bool PrefixedAcidStem::Chalcogen() {
  TokenCode v = lexer.PeekToken();
  if (v == Tok::ALDEHYDE) {
    if (!ParentStates({0, 3})) return lexer.ShowPosition();
    lexer.NextToken();
    const char* after = lexer.GetCursor();
    if (lexer.NextToken() == Tok::BLANK && lexer.PeekToken() == Tok::OXIME)
      v = lexer.NextToken();
    else
      lexer.SetCursor(after);
    if (!Build(v, prefix_)) return false;
    return CompleteNamePart(p);
  }
  if (v == Tok::IC || v == Tok::OIC) return ChalcogenAcidWord();
  if (Among(v, {Tok::ALDOXIME, Tok::AMIDE, Tok::AMIDIUM, Tok::AMIDO, Tok::AMIDOXIME, Tok::AMINE, Tok::AMINO,
                Tok::ANILIDE, Tok::ATE, Tok::OANILIDE, Tok::OATE, Tok::OHYDRAZIDE, Tok::OHYDRAZIDO,
                Tok::OHYDRAZONATE, Tok::OHYDRAZONIC, Tok::OPHENONE, Tok::IMIDATE, Tok::IMIDIC, Tok::OYL, Tok::YL}))
    return p.ParseAcidSuffix(stem_, prefix_);
  return lexer.ShowPosition();
}

bool PrefixedAcidStem::Run(bool& given_back) {
  given_back = false;
  atStem_ = lexer.GetCursor();
  stem_ = lexer.NextToken();
  switch (prefix_) {
    case Tok::HYDRAZONO:
    case Tok::IMIDO:
      if (!Among(lexer.PeekToken(), {Tok::AMIDE, Tok::AMIDIUM, Tok::AMIDO, Tok::AMINE, Tok::AMINO, Tok::ANILIDE,
                                     Tok::ATE, Tok::IC, Tok::OANILIDE, Tok::OATE, Tok::OHYDRAZIDE, Tok::OHYDRAZIDO,
                                     Tok::OIC, Tok::OPHENONE, Tok::OYL, Tok::YL}))
        return lexer.ShowPosition();
      return p.ParseAcidSuffix(stem_, prefix_);
    case Tok::PEROXY:
      return Peroxy(given_back);
    case Tok::SELENO:
    case Tok::TELLURO:
    case Tok::THIO:
      return Chalcogen();
    default:
      return lexer.ShowPosition();
  }
}

}  // namespace

bool NameParser::ParsePrefixedAcidStem(TokenCode prefix, bool& given_back) {
  return PrefixedAcidStem(*this, prefix).Run(given_back);
}

}  // namespace ZQIUPAC
