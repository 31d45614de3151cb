/*
 * Reads a parameter file line by line into an interface: the first word of a line names a
 * parameter, found without regard to case, and the words after it become its values. Each word is
 * checked with IsLegal, added with AddValue and loaded at once. Every problem is reported at the
 * given message level and makes the result false, but reading goes on.
 */
#include "system/interface/parameter_file.h"

#include <string>
#include <vector>

#include "platform/string_utils.h"
#include "system/error_handler.h"
#include "system/interface/command_line.h"

namespace ZQSystem {

namespace {

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// The words of a line: quoted words run to their closing quote and lose the
// first and last characters when both are quote characters.
std::vector<std::string> FileWords(const std::string& line) {
  std::vector<std::string> words;
  ZQPlatform::ZQSplitStringQuoted(words, line, " \t\n", "'\"");
  for (std::string& word : words) {
    // Both ends only need to be quote characters, not the same one: 'abc" becomes abc, and a lone
    // quote stays as it is.
    if (word.size() >= 2 && IsQuote(word.front()) && IsQuote(word.back())) word = word.substr(1, word.size() - 2);
  }
  return words;
}

}  // namespace

bool ZQReadParameterFile(ZQInterface& itf, ZQPlatform::zqistream& in, bool override, int level) {
  const unsigned message_level = static_cast<unsigned>(level);
  bool ok = true;
  std::string line;
  while (in.ReadLine(line, 65536)) {
    const std::vector<std::string> words = FileWords(line);
    // Blank lines and lines whose first word starts with '#' are skipped; the empty-word test
    // keeps words[0][0] within the word.
    if (words.empty() || (!words[0].empty() && words[0][0] == '#')) continue;
    const std::string& key = words[0];

    ZQParameter* parameter = ZQFindParameterNoCase(itf, key);
    if (parameter == nullptr) {
      ZQGlobalErrorHandler.Msg(message_level, "Unknown parameter %s in parameter file (begin comment lines with #)",
                               key.c_str());
      ok = false;
      continue;
    }
    if (words.size() < 2) {
      ZQGlobalErrorHandler.Msg(message_level, "In parameter file key %s is not followed by a value", key.c_str());
      ok = false;
      continue;
    }
    // HasValue tests loaded values, and each accepted word below is loaded at once, so this test
    // also sees earlier lines of the file.
    if (parameter->HasValue(0)) {
      // A value from the command line, or from an earlier line, stays.
      if (!override) continue;
      parameter->ClearValues();
    }

    for (size_t k = 1; k < words.size(); ++k) {
      const std::string& word = words[k];
      // A second word for a non-list parameter ends the line, but the first word has already been
      // added and loaded.
      if (k >= 2 && !parameter->IsList()) {
        ZQGlobalErrorHandler.Msg(message_level, "Problem in parameter file with key %s.  Key is followed by multiple values.",
                                 key.c_str());
        ok = false;
        break;
      }
      if (!parameter->IsLegal(word)) {
        ZQGlobalErrorHandler.Msg(message_level, "%s is not a legal setting for parameter %s (specified in parameter file)%s",
                                 word.c_str(), key.c_str(), ZQLegalSettingsHint(*parameter).c_str());
        ok = false;
        // An illegal word is skipped, and the later words on the line are still tried.
        continue;
      }
      if (!parameter->AddValue(word) || !parameter->Load()) {
        ZQGlobalErrorHandler.Msg(message_level,
                                 "Unable to load parameter %s listed in parameter file, check that %s is a valid setting",
                                 key.c_str(), word.c_str());
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace ZQSystem
