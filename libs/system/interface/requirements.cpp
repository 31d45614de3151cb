/*
 * Checks the interface's required parameters, then reads an optional requirement text one line at
 * a time. Each "!REQUIREMENT" block, up to its "!END", is met when at least one of its "!OPTION"
 * lines holds, and EvaluateOption decides each such line against the interface's parameters.
 * "!ERROR_MSG" gathers the lines below it into the message reported when a block is not met. Blank
 * lines and lines whose first word begins with '#' are passed over everywhere. A broken option
 * line ends the whole check at once, while an unmet block only turns the result false.
 */
#include "system/interface/requirements.h"

#include <string>
#include <vector>

#include "platform/string_utils.h"
#include "system/error_handler.h"
#include "system/interface/command_line.h"

namespace ZQSystem {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  ZQPlatform::ZQSplitString(words, line, " \t\n");
  return words;
}

bool Skipped(const std::vector<std::string>& words) { return words.empty() || words[0][0] == '#'; }

// A word after a key is read as the value to test unless it begins with '-' or '!', in which case
// it is the next key.
bool StartsValueWord(const std::string& word) { return word[0] != '-' && word[0] != '!'; }

enum class OptionResult { kHolds, kFails, kBroken };

// The conditions of one "!OPTION" line, all evaluated.
OptionResult EvaluateOption(ZQInterface& itf, const std::vector<std::string>& words, const std::string& line) {
  bool holds = true;
  for (size_t k = 1; k < words.size(); ++k) {
    const std::string& word = words[k];
    if (word.size() < 2) {
      ZQGlobalErrorHandler.Error("HasRequired.  Problem parsing !OPTION\n line : %s", line.c_str());
      return OptionResult::kBroken;
    }
    // "!-dots" is negated and looked up as "-dots"; a word like "!x" is neither negated nor a key,
    // so the next line ignores it.
    const bool negated = word[0] == '!' && word[1] == '-';
    if (word[0] != '-' && !negated) continue;  // any other word is ignored

    const ZQParameter* parameter = ZQFindParameterNoCase(itf, negated ? word.substr(1) : word);
    if (parameter == nullptr) {
      ZQGlobalErrorHandler.Error("HasRequired.  Unknown key %s in !OPTION\n line : %s", word.c_str(), line.c_str());
      return OptionResult::kBroken;
    }
    bool condition;
    // For "!OPTION -style cas", "-style" is followed by "cas", so the test is HasSetting("cas")
    // and k skips the value. For "-in -out", "-in" is followed by a key, so it holds when it has a
    // value or a default.
    if (k + 1 < words.size() && StartsValueWord(words[k + 1])) {
      condition = parameter->HasSetting(words[k + 1]);
      ++k;
    } else {
      condition = parameter->HasValue(0) || parameter->HasDefault(0);
    }
    if (negated) condition = !condition;
    // Every condition is still evaluated after one fails, so an unknown key later on the line
    // still breaks the check.
    if (!condition) holds = false;
  }
  return holds ? OptionResult::kHolds : OptionResult::kFails;
}

}  // namespace

bool HasRequired(ZQInterface& itf, const char* requirements, int level) {
  // The result starts from the required-parameter check, and requirement blocks can only turn it
  // false.
  bool result = ZQCheckRequiredParameters(itf, level);
  if (requirements == nullptr) return result;

  std::vector<std::string> lines;
  ZQPlatform::ZQSplitString(lines, requirements, "\n");
  size_t i = 0;
  while (i < lines.size()) {
    const std::vector<std::string> words = Words(lines[i]);
    if (Skipped(words)) {
      ++i;
      continue;
    }
    // A stray line outside a block is reported and skipped without changing the result.
    if (words[0] != "!REQUIREMENT") {
      ZQGlobalErrorHandler.Error("HasRequired, Problem parsing requirement\n line %s", lines[i].c_str());
      ++i;
      continue;
    }

    bool met = false;
    std::string message;
    ++i;
    while (i < lines.size()) {
      const std::vector<std::string> inner = Words(lines[i]);
      if (Skipped(inner)) {
        ++i;
        continue;
      }
      if (inner[0] == "!END") {
        ++i;
        break;
      }
      if (inner[0] == "!OPTION") {
        const OptionResult option = EvaluateOption(itf, inner, lines[i]);
        // A broken option ends the check with false, and the remaining blocks are not read.
        if (option == OptionResult::kBroken) return false;
        if (option == OptionResult::kHolds) met = true;
      } else if (inner[0] == "!ERROR_MSG") {
        // The message runs to the next line that begins with "!", which the
        // block then reads as usual.
        while (i + 1 < lines.size()) {
          const std::vector<std::string> text = Words(lines[i + 1]);
          // The "!" line is not consumed here, so the block's loop reads it next.
          if (!text.empty() && text[0][0] == '!') break;
          ++i;
          // A blank line keeps its line end in the message, and '#' lines are dropped.
          if (text.empty())
            message += '\n';
          else if (text[0][0] != '#')
            message += lines[i] + '\n';
        }
      }
      // After a message, i stands on its last text line, so this step lands on the "!" line that
      // ended it. A block without "!END" runs to the end of the text.
      ++i;
    }

    // A block with no option line is never met, and its message may be empty.
    if (!met) {
      ZQGlobalErrorHandler.Msg(static_cast<unsigned>(level), "Missing requirements:\n%s", message.c_str());
      result = false;
    }
  }
  return result;
}

}  // namespace ZQSystem
