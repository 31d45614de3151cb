// Turns the characteristic-group data files of the naming library into C++
// array definitions that libs/iupac/group_tables.cpp includes, so that the
// tables are compiled into the library and nothing is read at run time.
//
// Usage: iupac_tablegen <pass1.txt> <rules.txt> <kinds.txt> <members.txt>
//                       <kind_names.txt> <output.inc>
//
// Every file is checked while it is read (codes in range, no code given twice,
// every "style" code with exactly one style row, bracket balance of the rule
// lists); a problem stops the build with the file and line.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Codes read by the rules and kinds passes must lie below this limit, and kKindOfCode gets exactly
// this many entries, one per code.
constexpr int kCodeLimit = 1049;
// Kind numbers must lie below this limit; the member, name and kind arrays are sized by it.
constexpr int kKindLimit = 586;

// ReadLines and each parsing loop set these so that Fail can print the file and the line. g_line
// is 0 before the first line and for checks that span a whole file.
std::string g_file;
int g_line = 0;

// Fail exits at once. main writes the output file only after all five passes have finished, so any
// failure leaves no output file written.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", g_file.c_str(), g_line, what.c_str());
  std::exit(1);
}

// Data lines of a file (comments and empty lines dropped) with their numbers.
std::vector<std::pair<int, std::string>> ReadLines(const std::string& path) {
  std::ifstream in(path);
  g_file = path;
  g_line = 0;
  if (!in) Fail("cannot open");
  std::vector<std::pair<int, std::string>> lines;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Every physical line is counted, including skipped comment and blank lines, so reported
    // numbers match the file as edited.
    ++number;
    // Drops the carriage return of CRLF files. Leading blanks are stripped below, but trailing
    // blanks are kept.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    lines.emplace_back(number, line.substr(start));
  }
  return lines;
}

// Blanks and tabs are trimmed from each part. A trailing delimiter gives no empty last part, and
// empty text gives no parts: "1, 2," splits to {"1", "2"}, and "" splits to {}.
std::vector<std::string> Split(const std::string& text, char delimiter) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, delimiter)) {
    size_t a = part.find_first_not_of(" \t");
    size_t b = part.find_last_not_of(" \t");
    parts.push_back(a == std::string::npos ? std::string() : part.substr(a, b - a + 1));
  }
  return parts;
}

// The whole text must be one decimal number. strtol accepts a leading sign, so "-3" gives -3,
// while "12x" fails because end stops at 'x'.
long ToInt(const std::string& text) {
  if (text.empty()) Fail("missing number");
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') Fail("not a number: " + text);
  return value;
}

// "a" or "a-b" (or "a..b") into an inclusive range.
std::pair<long, long> ToRange(const std::string& text) {
  // The dash search starts at index 1, so the sign of a lone negative number is not read as a
  // range. "-3" gives {-3, -3}, "4-7" and "4..7" give {4, 7}, and ".." is tried first, so "-2..5"
  // gives {-2, 5}. Order is not checked here.
  size_t dots = text.find("..");
  size_t dash = text.find('-', 1);
  if (dots != std::string::npos)
    return {ToInt(text.substr(0, dots)), ToInt(text.substr(dots + 2))};
  if (dash != std::string::npos)
    return {ToInt(text.substr(0, dash)), ToInt(text.substr(dash + 1))};
  long v = ToInt(text);
  return {v, v};
}

// ---------------------------------------------------------------- pass 1

const std::map<std::string, int> kElements = {
    {"H", 1},   {"B", 5},   {"C", 6},   {"N", 7},   {"O", 8},   {"F", 9},   {"Al", 13},
    {"Si", 14}, {"P", 15},  {"S", 16},  {"Cl", 17}, {"Ga", 31}, {"Ge", 32}, {"As", 33},
    {"Se", 34}, {"Br", 35}, {"In", 49}, {"Sn", 50}, {"Sb", 51}, {"Te", 52}, {"I", 53},
    {"Tl", 81}, {"Pb", 82}, {"Bi", 83}, {"Po", 84}};

// The keys are the spellings accepted in the optional seventh field. The values are written
// verbatim after "Pass1Condition::".
const std::map<std::string, std::string> kConditions = {
    {"", "kNone"},
    {"dbl=1", "kOneDoubleBond"},
    {"dbl=2", "kTwoDoubleBonds"},
    {"dbl=3", "kThreeDoubleBonds"},
    {"triple", "kTripleBond"},
    {"dbnbr=C", "kDoubleNbrCarbon"},
    {"dbnbr!=C", "kDoubleNbrNotCarbon"},
    {"first=C", "kFirstNbrCarbon"},
    {"first!=C", "kFirstNbrNotCarbon"}};

// Each line holds the element symbol, code, charge, bond range or "any", valence, hydrogen counts
// or "any", and an optional condition. Several consecutive lines may share one code, each emitting
// its own entry.
void WritePass1(const std::string& path, std::ostream& out) {
  out << "constexpr Pass1Entry kPass1Entries[] = {\n";
  std::set<long> codes;
  long lastCode = 0;
  int count = 0;
  for (const auto& [number, line] : ReadLines(path)) {
    g_line = number;
    std::istringstream fields(line);
    std::vector<std::string> f;
    std::string field;
    while (fields >> field) f.push_back(field);
    if (f.size() != 6 && f.size() != 7) Fail("expected 6 or 7 fields");
    auto element = kElements.find(f[0]);
    if (element == kElements.end()) Fail("unknown element " + f[0]);
    long code = ToInt(f[1]);
    if (code < 1 || code > 320) Fail("pass-1 code out of range");
    // Codes may repeat only on adjacent lines. The sequence 5, 5, 6 passes, but 5, 6, 5 fails as
    // "code given twice", because 5 differs from lastCode 6 and is already in the set.
    if (code != lastCode && codes.count(code)) Fail("code given twice");
    if (code < lastCode) Fail("codes out of order");
    codes.insert(code);
    lastCode = code;
    long charge = ToInt(f[2]);
    // "any" widens the bond count to the full range 0..255.
    long minBonds = 0, maxBonds = 255;
    if (f[3] != "any") {
      auto r = ToRange(f[3]);
      minBonds = r.first;
      maxBonds = r.second;
    }
    long valence = ToInt(f[4]);
    // Bit n is set for each allowed hydrogen count n from 0 to 14, so "0,2" gives 0x5. "any" sets
    // bits 0..15.
    unsigned long mask = 0xffff;
    if (f[5] != "any") {
      mask = 0;
      for (const std::string& h : Split(f[5], ',')) {
        long n = ToInt(h);
        if (n < 0 || n > 14) Fail("hydrogen count out of range");
        mask |= 1ul << n;
      }
    }
    auto condition = kConditions.find(f.size() == 7 ? f[6] : std::string());
    if (condition == kConditions.end()) Fail("unknown condition " + f[6]);
    // std::dec is restored right after the mask, so the condition and code that follow are written
    // in decimal.
    out << "  {" << element->second << ", " << charge << ", " << minBonds << ", " << maxBonds
        << ", " << valence << ", 0x" << std::hex << mask << std::dec
        << ", Pass1Condition::" << condition->second << ", " << code << "},\n";
    ++count;
  }
  // Codes are limited to 1..320 on input, so 320 distinct codes means every code is present. At
  // this point g_line still names the last data line.
  if (codes.size() != 320 || *codes.begin() != 1 || *codes.rbegin() != 320)
    Fail("the pass-1 table must hold the codes 1..320");
  out << "};\n\n";
}

// ---------------------------------------------------------------- rules

struct RuleOut {
  // The RuleTestKind enumerator name, written verbatim.
  std::string kind;
  // The required sum for kCountSum; partner and dC tests set it to 0.
  int target;
  // The start of this rule's slice in operands; operandCount is the slice length.
  int firstOperand;
  int operandCount;
  int result;   // code, or -1 for a bracketed list
  // Set to 0 when result is a code.
  int subList;  // index of the bracketed list
};

// A run of ruleCount rules starting at firstRule, plus the code given after "else", or -1 if there
// is none.
struct ListOut {
  int firstRule = 0;
  int ruleCount = 0;
  int elseCode = -1;
};

// A recursive-descent parser over the text at p, which must point at a NUL-terminated line before
// any call. rules, lists and operands accumulate across all lines, so every index is global to the
// file.
struct RuleCompiler {
  std::vector<RuleOut> rules;
  std::vector<ListOut> lists;
  std::vector<int> operands;
  const char* p = nullptr;

  void Expect(char c) {
    // The message quotes at most 20 characters of the remaining text.
    if (*p != c) Fail(std::string("expected '") + c + "' at \"" + std::string(p).substr(0, 20) + "\"");
    ++p;
  }
  void SkipBlanks() {
    while (*p == ' ') ++p;
  }
  long Number() {
    // Takes unsigned digits only, so no sign is accepted and at least one digit is required.
    if (*p < '0' || *p > '9') Fail("expected a number at \"" + std::string(p).substr(0, 20) + "\"");
    long v = 0;
    while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
    return v;
  }
  long Code() {
    long c = Number();
    if (c < 0 || c >= kCodeLimit) Fail("code out of range");
    return c;
  }

  // One list up to the closing bracket or the end of the line; returns its
  // index. Bracketed sub-lists get their own indexes; the rules of one list
  // are stored together.
  int List() {
    std::vector<RuleOut> mine;
    int elseCode = -1;
    for (;;) {
      SkipBlanks();
      // Syntax is "rule; rule; else N". The "else " prefix must include its space, and only ';'
      // continues the list.
      if (std::string(p).rfind("else ", 0) == 0) {
        p += 5;
        elseCode = static_cast<int>(Code());
      } else {
        mine.push_back(Rule());
      }
      SkipBlanks();
      if (*p == ';') {
        // An else must end its list, so "else 5; 3:7" fails here.
        if (elseCode >= 0) Fail("rule after else");
        ++p;
        continue;
      }
      // The list stops at any character other than ';'. The caller then requires either ']' or the
      // end of the line.
      break;
    }
    ListOut list;
    // For "1:[2:7];3:8", the inner list completes first as lists[0] with rules[0]. The outer list
    // then becomes lists[1] with rules[1..2]. A sub-list's index is therefore always lower than
    // its parent's.
    list.firstRule = static_cast<int>(rules.size());
    list.ruleCount = static_cast<int>(mine.size());
    list.elseCode = elseCode;
    rules.insert(rules.end(), mine.begin(), mine.end());
    lists.push_back(list);
    return static_cast<int>(lists.size()) - 1;
  }

  // Parses one test, then ':', then either a result code or a bracketed list. Tests are "D" or "T"
  // with codes or ranges, "dC", "(a+b+...)=n", or a single code with an optional "=n" (default
  // target 1).
  RuleOut Rule() {
    RuleOut r{};
    r.firstOperand = static_cast<int>(operands.size());
    if (*p == 'D' || *p == 'T') {
      r.kind = *p == 'D' ? "kDoublePartner" : "kTriplePartner";
      ++p;
      for (;;) {
        long lo = Code(), hi = lo;
        if (p[0] == '.' && p[1] == '.') {
          p += 2;
          hi = Code();
        }
        if (hi < lo) Fail("empty range");
        // Each D/T range is stored as a lo, hi pair, so a single code 5 is stored as 5, 5 and
        // operandCount is twice the number of ranges.
        operands.push_back(static_cast<int>(lo));
        operands.push_back(static_cast<int>(hi));
        if (*p != ',') break;
        ++p;
      }
      r.target = 0;
    } else if (p[0] == 'd' && p[1] == 'C') {
      r.kind = "kDoubleBondToCarbon";
      p += 2;
      r.target = 0;
    } else if (*p == '(') {
      r.kind = "kCountSum";
      ++p;
      for (;;) {
        operands.push_back(static_cast<int>(Code()));
        if (*p != '+') break;
        ++p;
      }
      Expect(')');
      Expect('=');
      r.target = static_cast<int>(Number());
    } else {
      r.kind = "kCountSum";
      operands.push_back(static_cast<int>(Code()));
      r.target = 1;
      if (*p == '=') {
        ++p;
        r.target = static_cast<int>(Number());
      }
    }
    // This count is taken before the sub-list is parsed. Operands of nested rules are appended
    // after this rule's slice and must not be counted in it.
    r.operandCount = static_cast<int>(operands.size()) - r.firstOperand;
    Expect(':');
    if (*p == '[') {
      ++p;
      // The sub-list's rules are stored before the rules of the list that
      // holds it; every list records where its own rules start.
      r.subList = List();
      Expect(']');
      r.result = -1;
    } else {
      r.result = static_cast<int>(Code());
      r.subList = 0;
    }
    return r;
  }
};

// Each line reads "pass code: list", with pass 2..4 and each (pass, code) pair used once. Entries
// are written in file order and refer to list indexes from the compiler.
void WriteRules(const std::string& path, std::ostream& out) {
  RuleCompiler compiler;
  struct Entry {
    int pass;
    int code;
    int list;
  };
  std::vector<Entry> entries;
  std::set<std::pair<int, int>> seen;
  for (const auto& [number, line] : ReadLines(path)) {
    g_line = number;
    compiler.p = line.c_str();
    // No blanks are skipped before the pass, because ReadLines has already stripped leading
    // blanks.
    int pass = static_cast<int>(compiler.Number());
    if (pass < 2 || pass > 4) Fail("pass must be 2, 3 or 4");
    compiler.SkipBlanks();
    int code = static_cast<int>(compiler.Code());
    // The ':' must follow the code directly, without a space.
    compiler.Expect(':');
    if (!seen.insert({pass, code}).second) Fail("entry code given twice");
    int list = compiler.List();
    // The whole line must be consumed, so a stray ']' or trailing text fails here.
    if (*compiler.p != '\0') Fail("unexpected text at \"" + std::string(compiler.p) + "\"");
    entries.push_back({pass, code, list});
  }
  out << "constexpr GroupRuleEntry kRuleEntries[] = {\n";
  for (const Entry& e : entries)
    out << "  {" << e.pass << ", " << e.code << ", " << e.list << "},\n";
  out << "};\n\nconstexpr GroupRuleList kRuleLists[] = {\n";
  for (const ListOut& l : compiler.lists)
    out << "  {" << l.firstRule << ", " << l.ruleCount << ", " << l.elseCode << "},\n";
  out << "};\n\nconstexpr GroupRule kRules[] = {\n";
  for (const RuleOut& r : compiler.rules)
    out << "  {RuleTestKind::" << r.kind << ", " << r.target << ", " << r.firstOperand << ", "
        << r.operandCount << ", " << r.result << ", " << r.subList << "},\n";
  out << "};\n\nconstexpr std::uint16_t kRuleOperands[] = {\n";
  // Operands are written 16 per output line. With 17 operands, the second line holds one value and
  // still ends with a newline.
  for (size_t i = 0; i < compiler.operands.size(); ++i)
    out << (i % 16 == 0 ? "  " : " ") << compiler.operands[i] << ","
        << (i % 16 == 15 || i + 1 == compiler.operands.size() ? "\n" : "");
  out << "};\n\n";
}

// ---------------------------------------------------------------- kinds

void WriteKinds(const std::string& path, std::ostream& out) {
  // Each code has two kinds and a flag mask. Plain lines read "range kind" or "range style". A
  // style line reads "style codes | flags | kinds | other kinds" and must come after the plain
  // line that marked its codes as style. Unlisted codes are emitted as {0, 0, 0x0}.
  std::vector<int> plain(kCodeLimit, 0), whenSet(kCodeLimit, 0), mask(kCodeLimit, 0);
  std::vector<int> listed(kCodeLimit, 0);  // 1 plain, 2 style
  std::vector<int> styled(kCodeLimit, 0);
  int listEntries = 0, styleRows = 0;
  for (const auto& [number, line] : ReadLines(path)) {
    g_line = number;
    if (line.rfind("style ", 0) == 0) {
      std::vector<std::string> cells = Split(line.substr(6), '|');
      if (cells.size() != 4) Fail("a style row has four cells");
      std::vector<long> codes;
      for (const std::string& c : Split(cells[0], ',')) {
        auto r = ToRange(c);
        for (long v = r.first; v <= r.second; ++v) codes.push_back(v);
      }
      int flags = 0;
      for (const std::string& f : Split(cells[1], ',')) {
        long k = ToInt(f);
        if (k < 1 || k > 19) Fail("style flag out of range");
        // Flag k sets bit k for k in 1..19, so "1,3" gives 0xa and bit 0 is never set.
        flags |= 1 << k;
      }
      std::vector<std::string> set = Split(cells[2], ','), other = Split(cells[3], ',');
      // A single kind applies to every code. Otherwise kinds pair with codes in their expanded
      // order: codes "10-12" with kinds "40,41,42" map 10 to 40, 11 to 41 and 12 to 42.
      if ((set.size() != 1 && set.size() != codes.size()) ||
          (other.size() != 1 && other.size() != codes.size()))
        Fail("a style row needs one kind or one kind per code");
      for (size_t i = 0; i < codes.size(); ++i) {
        long c = codes[i];
        // Style-row codes are checked here because ToRange does not bound them.
        if (c < 0 || c >= kCodeLimit) Fail("code out of range");
        if (listed[c] != 2) Fail("style row for a code not marked style: " + std::to_string(c));
        if (styled[c]) Fail("code in two style rows");
        styled[c] = 1;
        long a = ToInt(set.size() == 1 ? set[0] : set[i]);
        long b = ToInt(other.size() == 1 ? other[0] : other[i]);
        if (a < 0 || a >= kKindLimit || b < 0 || b >= kKindLimit) Fail("kind out of range");
        // The third cell fills whenSet and the fourth fills plain. Style kinds may be 0, while
        // plain kinds start at 1.
        whenSet[c] = static_cast<int>(a);
        plain[c] = static_cast<int>(b);
        mask[c] = flags;
      }
      ++styleRows;
      continue;
    }
    std::istringstream fields(line);
    std::string range, kind, extra;
    // A plain line must hold exactly two whitespace-separated fields.
    if (!(fields >> range >> kind) || (fields >> extra)) Fail("expected code and kind");
    auto r = ToRange(range);
    if (r.first < 0 || r.second >= kCodeLimit || r.second < r.first) Fail("bad code range");
    for (long c = r.first; c <= r.second; ++c) {
      if (listed[c]) Fail("code listed twice: " + std::to_string(c));
      if (kind == "style") {
        listed[c] = 2;
      } else {
        long k = ToInt(kind);
        if (k < 1 || k >= kKindLimit) Fail("kind out of range");
        listed[c] = 1;
        // A plain code gets the same kind in both columns and keeps mask 0.
        plain[c] = whenSet[c] = static_cast<int>(k);
      }
    }
    ++listEntries;
  }
  int listedCodes = 0;
  for (int c = 0; c < kCodeLimit; ++c) {
    if (listed[c] == 2 && !styled[c]) {
      g_line = 0;
      Fail("code marked style without a style row: " + std::to_string(c));
    }
    if (listed[c]) ++listedCodes;
  }
  // listEntries counts plain lines, not codes; listedCodes counts codes.
  out << "constexpr int kKindListEntries = " << listEntries << ";\n";
  out << "constexpr int kKindListedCodes = " << listedCodes << ";\n";
  out << "constexpr int kKindStyleRows = " << styleRows << ";\n";
  out << "constexpr GroupKindEntry kKindOfCode[" << kCodeLimit << "] = {\n";
  for (int c = 0; c < kCodeLimit; ++c)
    out << "  {" << whenSet[c] << ", " << plain[c] << ", 0x" << std::hex << mask[c] << std::dec
        << "},\n";
  out << "};\n\n";
}

// ---------------------------------------------------------------- members

void WriteMembers(const std::string& path, std::ostream& out) {
  // Sets keep each kind's codes sorted and merge duplicates. Each line reads "kinds: codes" and
  // adds every code on the line to every kind on it.
  std::vector<std::set<int>> members(kKindLimit);
  std::vector<int> given(kKindLimit, 0);
  int rows = 0;
  for (const auto& [number, line] : ReadLines(path)) {
    g_line = number;
    size_t colon = line.find(':');
    if (colon == std::string::npos) Fail("expected kinds: codes");
    std::vector<int> kinds;
    for (const std::string& k : Split(line.substr(0, colon), ',')) {
      auto r = ToRange(k);
      for (long v = r.first; v <= r.second; ++v) {
        if (v < 4 || v > 547) Fail("member kind out of range");
        // The post-increment tests the old count, so a kind fails on its second mention, even
        // within the same line.
        if (given[v]++) Fail("kind listed twice: " + std::to_string(v));
        kinds.push_back(static_cast<int>(v));
      }
    }
    for (const std::string& c : Split(line.substr(colon + 1), ',')) {
      auto r = ToRange(c);
      for (long v = r.first; v <= r.second; ++v) {
        if (v < 1 || v > 323) Fail("member code is not a pass-1 code");
        for (int k : kinds) members[k].insert(static_cast<int>(v));
      }
    }
    ++rows;
  }
  out << "constexpr int kMemberRows = " << rows << ";\n";
  // There are kKindLimit + 1 offsets, and kind k's codes are kMemberCodes[start[k]] up to start[k
  // + 1]. If kind 4 has two codes and kind 5 has one, start[0..4] is 0, start[5] is 2, and every
  // later entry is 3.
  out << "constexpr std::uint16_t kMemberStart[" << kKindLimit + 1 << "] = {\n ";
  int offset = 0;
  for (int k = 0; k <= kKindLimit; ++k) {
    out << " " << offset << ",";
    if (k < kKindLimit) offset += static_cast<int>(members[k].size());
    // A new output line starts after every 16 offsets.
    if (k % 16 == 15) out << "\n ";
  }
  out << "\n};\n\nconstexpr std::uint16_t kMemberCodes[] = {\n ";
  int n = 0;
  for (int k = 0; k < kKindLimit; ++k)
    for (int c : members[k]) {
      out << " " << c << ",";
      if (++n % 16 == 0) out << "\n ";
    }
  out << "\n};\n\n";
}

// ---------------------------------------------------------------- names

std::string CString(const std::string& text) {
  std::string s = "\"";
  // Only '"' and '\\' are escaped; every other byte is copied as it is.
  for (char c : text) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + "\"";
}

void WriteNames(const std::string& path, std::ostream& out) {
  std::vector<std::string> names(kKindLimit);
  int rows = 0;
  for (const auto& [number, line] : ReadLines(path)) {
    g_line = number;
    // The kind range ends at the first space, so the quoted name may contain spaces.
    size_t space = line.find(' ');
    if (space == std::string::npos) Fail("expected kind and name");
    std::string name = line.substr(space + 1);
    if (name.size() < 2 || name.front() != '"' || name.back() != '"') Fail("name must be quoted");
    name = name.substr(1, name.size() - 2);
    auto r = ToRange(line.substr(0, space));
    for (long k = r.first; k <= r.second; ++k) {
      // Kinds must lie in 0..585, and each kind may be named only once.
      if (k < 0 || k >= kKindLimit) Fail("kind out of range");
      if (!names[k].empty()) Fail("kind named twice");
      names[k] = name;
    }
    ++rows;
  }
  int named = 0;
  out << "constexpr const char* kKindNames[" << kKindLimit << "] = {\n";
  for (int k = 0; k < kKindLimit; ++k) {
    // Kinds without a name are written as nullptr; kNamedKinds counts the rest.
    out << "  " << (names[k].empty() ? std::string("nullptr") : CString(names[k])) << ",\n";
    if (!names[k].empty()) ++named;
  }
  out << "};\nconstexpr int kNamedKinds = " << named << ";\n\n";
}

}  // namespace

// The five passes run in a fixed order into one in-memory stream. A failure exits before the
// output file is opened, so an earlier output is left untouched.
int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: iupac_tablegen <pass1> <rules> <kinds> <members> <names> <output>\n");
    return 1;
  }
  std::ostringstream out;
  out << "// Generated by iupac_tablegen from the data files of libs/iupac/data.\n\n";
  WritePass1(argv[1], out);
  WriteRules(argv[2], out);
  WriteKinds(argv[3], out);
  WriteMembers(argv[4], out);
  WriteNames(argv[5], out);
  // Binary mode writes each "\n" without newline translation.
  std::ofstream file(argv[6], std::ios::binary);
  file << out.str();
  // A failed open also sets the stream state, so both open and write failures are reported here.
  if (!file) {
    std::fprintf(stderr, "%s: cannot write\n", argv[6]);
    return 1;
  }
  return 0;
}
