#include "system/interface/definition_language.h"

#include <cstring>
#include <vector>

#include "platform/memory_stream.h"
#include "platform/string_utils.h"
#include "system/error_handler.h"

namespace ZQSystem {

namespace {

constexpr unsigned kMaxLineBytes = 65536;
const char* const kWordDelimiters = " \t\n";

// The keywords of a parameter block; one of them at the start of a line ends
// a parameter's detail text.
const char* const kBlockKeywords[] = {
    "!END",    "!TYPE",   "!LIST",       "!ALIAS",       "!BRIEF",       "!DETAIL",
    "!DEFAULT", "!REQUIRED", "!SIMPLE",  "!VISIBILITY",  "!KEYLESS",     "!LEGAL_VALUE",
    "!LEGAL_RANGE", "!ILLEGAL_VALUE", "!ILLEGAL_RANGE", "!COMMAND", "!ELEMENT",
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  ZQPlatform::ZQSplitString(words, line, kWordDelimiters);
  return words;
}

bool IsComment(const std::vector<std::string>& words) { return !words.empty() && words[0][0] == '#'; }

bool IsBlockKeyword(const std::string& word) {
  for (const char* keyword : kBlockKeywords)
    if (word == keyword) return true;
  return false;
}

// Every word after the first, each followed by one blank.
std::string BriefText(const std::vector<std::string>& words) {
  std::string brief;
  for (size_t i = 1; i < words.size(); ++i) {
    brief += words[i];
    brief += ' ';
  }
  return brief;
}

// Reads the next raw line; false when the stream has nothing more.
bool NextLine(ZQPlatform::zqistream& in, std::string& line) { return in.ReadLine(line, kMaxLineBytes); }

// Number of leading blanks (tabs do not count).
size_t LeadingBlanks(const std::string& line) {
  size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

// Name, and order from a third word, of a "!CATEGORY" line: a name in
// double quotes may hold blanks.
void CategoryWords(const std::string& line, std::vector<std::string>& words) {
  size_t quotes = 0;
  for (char c : line)
    if (c == '"') ++quotes;
  if (quotes != 0 && quotes != 2)
    ZQGlobalErrorHandler.Error("Error parsing line\n%s\n%s", line.c_str(), "Invalid number of double quotes");

  std::vector<std::string> pieces;
  ZQPlatform::ZQSplitString(pieces, line, "\"");
  if (pieces.size() == 2) {
    words[1] = pieces[1];
    words.resize(2);
  } else if (pieces.size() == 3) {
    words[1] = pieces[1];
    const std::vector<std::string> after = Words(pieces[2]);
    if (after.empty()) {
      words.resize(2);
    } else if (after.size() == 1) {
      words.resize(3);
      words[2] = after[0];
    } else {
      ZQGlobalErrorHandler.Error("Error parsing line\n%s\n%s", line.c_str(),
                                 "a single word does not follow the quoted category name");
    }
  } else if (pieces.size() >= 4) {
    ZQGlobalErrorHandler.Error("Error parsing line\n%s\n%s", line.c_str(), "too many quotes");
  }
}

// The order number of a "!CATEGORY" or "!PARAMETER" line: its third word
// when it has exactly three and it converts, else 0.
int OrderOf(const std::vector<std::string>& words) {
  int32_t order = 0;
  if (words.size() != 3 || !ZQPlatform::ZQStringToInt(words[2], order, 10)) return 0;
  return order;
}

// Adds the detail text that starts at block line `first` to the parameter,
// with the common indentation removed; returns the index of the line that
// ended it (or the block's size).
size_t AddParameterDetail(ZQParameter& parameter, const std::vector<std::string>& block, size_t first) {
  size_t end = first;
  while (end < block.size()) {
    const std::vector<std::string> words = Words(block[end]);
    if (!words.empty() && IsBlockKeyword(words[0])) break;
    ++end;
  }
  size_t indent = 1000000;
  for (size_t i = first; i < end; ++i) {
    if (Words(block[i]).empty()) continue;
    const size_t blanks = LeadingBlanks(block[i]);
    if (blanks < indent) indent = blanks;
  }
  for (size_t i = first; i < end; ++i) {
    const std::string& line = block[i];
    parameter.AddDetailLine(line.size() >= indent ? line.substr(indent) : line);
  }
  return end;
}

// One line of pass 3 that is not the start of a detail text; true when a
// keyword took it.
bool ApplyBlockLine(ZQParameter& parameter, const std::vector<std::string>& words, const std::string& line) {
  const std::string& keyword = words[0];
  const size_t count = words.size();
  bool flag = false;
  if (keyword == "!ALIAS" && count == 2 && parameter.AddAlias(words[1])) return true;
  if (keyword == "!DEFAULT" && count == 2 && !parameter.IsList() && parameter.SetDefault(words[1]) &&
      parameter.LoadDefault())
    return true;
  if (keyword == "!DEFAULT" && count == 2 && parameter.IsList() && parameter.AddDefault(words[1]) &&
      parameter.LoadDefault())
    return true;
  if (keyword == "!REQUIRED" && count == 2 && ZQPlatform::ZQStringToBool(words[1], flag) &&
      parameter.SetRequired(flag))
    return true;
  if (keyword == "!SIMPLE" && count == 2 && ZQPlatform::ZQStringToBool(words[1], flag)) {
    parameter.SetVisibility(flag ? 0 : 1);
    return true;
  }
  if (keyword == "!VISIBILITY" && count == 2) {
    const std::string level = ZQPlatform::ZQToLower(words[1]);
    if (level == "simple")
      parameter.SetVisibility(0);
    else if (level == "normal")
      parameter.SetVisibility(1);
    else if (level == "hidden")
      parameter.SetVisibility(2);
    else
      ZQGlobalErrorHandler.Error("Unknown keyword, %s, passed to !VISIBILITY", level.c_str());
    return true;
  }
  uint32_t keyless = 0;
  if (keyword == "!KEYLESS" && count == 2 && ZQPlatform::ZQStringToUInt(words[1], keyless, 10) &&
      parameter.SetKeyless(keyless))
    return true;
  if (keyword == "!LEGAL_VALUE" && count == 2 && parameter.AddLegalValue(words[1])) return true;
  if (keyword == "!LEGAL_RANGE" && count == 3 && parameter.AddLegalRange(words[1], words[2])) return true;
  if (keyword == "!ILLEGAL_VALUE" && count == 2 && parameter.AddIllegalValue(words[1])) return true;
  if (keyword == "!ILLEGAL_RANGE" && count == 3 && parameter.AddIllegalRange(words[1], words[2])) return true;
  std::string rest;
  if (keyword == "!ELEMENT" && ZQRestOfLine(rest, line) && parameter.SetElement(rest)) return true;
  if (keyword == "!COMMAND" && ZQRestOfLine(rest, line) && parameter.SetCommand(rest)) return true;
  if (keyword == "!BRIEF") {
    parameter.SetBrief(BriefText(words));
    return true;
  }
  return false;
}

// A "!PARAMETER" block: collects its lines up to "!END", then reads the
// list flag, creates the parameter from its type and applies the rest.
bool ConfigureParameter(ZQInterface& itf, const std::vector<std::string>& header, ZQPlatform::zqistream& in) {
  const std::string& name = header[1];
  const int order = OrderOf(header);

  std::vector<std::string> block;
  bool terminated = false;
  while (in.IsGood()) {
    block.push_back(ZQReadLineString(in, kMaxLineBytes));
    const std::vector<std::string> words = Words(block.back());
    if (!words.empty() && words[0] == "!END") {
      terminated = true;
      break;
    }
  }
  if (!terminated) {
    ZQGlobalErrorHandler.Error("Configure.  !PARAMETER %s is unterminated (by !END)", name.c_str());
    return false;
  }

  // The list flag first, so that a default read later knows it.
  bool list = false;
  for (const std::string& line : block) {
    const std::vector<std::string> words = Words(line);
    if (words.size() != 2 || words[0] != "!LIST") continue;
    if (!ZQPlatform::ZQStringToBool(words[1], list)) {
      ZQGlobalErrorHandler.Error("configuring parameter %s : !LIST must be followed by true or false", name.c_str());
      return false;
    }
  }

  // The first "!TYPE" line decides.
  ZQParameter* parameter = nullptr;
  for (const std::string& line : block) {
    const std::vector<std::string> words = Words(line);
    if (words.size() == 2 && words[0] == "!TYPE") {
      parameter = itf.AddParameter(words[1]);
      break;
    }
  }
  if (parameter == nullptr) {
    ZQGlobalErrorHandler.Error("Unknown or unspecified type for parameter %s", name.c_str());
    return false;
  }
  parameter->SetName(name);
  parameter->SetOrder(order);
  parameter->SetList(list);

  size_t i = 0;
  while (i < block.size()) {
    const std::string& line = block[i];
    const std::vector<std::string> words = Words(line);
    if (words.empty() || IsComment(words) || words[0] == "!END" || words[0] == "!TYPE" || words[0] == "!LIST") {
      ++i;
      continue;
    }
    if (words[0] == "!DETAIL") {
      i = AddParameterDetail(*parameter, block, i + 1);
      continue;
    }
    if (!ApplyBlockLine(*parameter, words, line))
      ZQGlobalErrorHandler.Error("Problem parsing interface configuration file or parameter %s\n  line : %s",
                                 name.c_str(), line.c_str());
    ++i;
  }
  return true;
}

}  // namespace

bool Configure(ZQInterface& itf, ZQPlatform::zqistream& in) {
  // The categories being configured, innermost last. A nested category is
  // read from the same stream up to its own "!END"; a walk of its own keeps
  // deep nesting off the call stack.
  std::vector<ZQInterface*> open{&itf};
  // A line that ended a category's detail text, to be taken next.
  std::string held;
  bool has_held = false;
  std::string line;

  while (!open.empty()) {
    ZQInterface& category = *open.back();
    bool done = false;
    bool result = true;

    if (has_held && in.IsGood()) {
      line = held;
    } else if (!in.IsGood() || !NextLine(in, line)) {
      // The end of the text closes every open category.
      done = true;
    }
    has_held = false;

    if (!done) {
      std::vector<std::string> words = Words(line);
      if (words.empty() || IsComment(words)) continue;
      const std::string keyword = words[0];
      if (keyword == "!END") {
        done = true;
      } else if (keyword == "!BRIEF") {
        category.SetBrief(BriefText(words));
      } else if (keyword == "!DETAIL") {
        std::string detail;
        while (in.IsGood() && NextLine(in, detail)) {
          const std::vector<std::string> detail_words = Words(detail);
          if (!detail_words.empty() && detail_words[0][0] == '!') {
            held = detail;
            has_held = true;
            break;
          }
          category.AddDetailLine(detail);
        }
      } else if (keyword == "!CATEGORY" && words.size() >= 2) {
        CategoryWords(line, words);
        ZQInterface* child = category.FindCategory(words[1]);
        if (child == nullptr) child = category.AddCategory();
        child->SetName(words[1]);
        child->SetOrder(OrderOf(words));
        open.push_back(child);
      } else if (keyword == "!PARAMETER" && words.size() >= 2) {
        if (!ConfigureParameter(category, words, in)) {
          done = true;
          result = false;
        }
      } else if (keyword[0] == '!') {
        ZQGlobalErrorHandler.Error("Probable invalid keyword in interface configuration file\n  line : %s",
                                   line.c_str());
        done = true;
        result = false;
      } else {
        ZQGlobalErrorHandler.Error("Configuring interface.  Unable to parse line\n  line : %s", line.c_str());
        done = true;
        result = false;
      }
    }

    if (done) {
      open.pop_back();
      if (open.empty()) return result;
      // A failed subcategory is reported by its parent, which reads on.
      if (!result) ZQGlobalErrorHandler.Error("Problem configuring subcategory");
    }
  }
  return true;
}

bool ZQConfigureFromText(ZQInterface& itf, const char* text) {
  ZQPlatform::zqisstream in;
  if (text != nullptr) in.OpenBuffer(text, static_cast<uint32_t>(std::strlen(text)), false);
  return Configure(itf, in);
}

bool ZQConfigureFromText(ZQInterface& itf, const std::string& text) { return ZQConfigureFromText(itf, text.c_str()); }

bool ZQRestOfLine(std::string& out, const std::string& line) {
  size_t i = 0;
  const size_t n = line.size();
  while (i < n && line[i] == ' ') ++i;  // before the first word
  while (i < n && line[i] != ' ') ++i;  // the first word
  while (i < n && line[i] == ' ') ++i;  // blanks after it
  if (i == n) return false;
  size_t last = n;
  while (last > i && line[last - 1] == ' ') --last;
  out = line.substr(i, last - i);
  return true;
}

std::string ZQQuoteIfBlank(const std::string& text) {
  if (text.find_first_of(" \t") == std::string::npos) return text;
  return "\"" + text + "\"";
}

std::string ZQReadLineString(ZQPlatform::zqistream& in, unsigned max_bytes) {
  std::string line;
  if (!in.ReadLine(line, max_bytes)) line.clear();
  return line;
}

}  // namespace ZQSystem
