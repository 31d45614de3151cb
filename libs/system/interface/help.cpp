/*
 * Answers the help-style command lines of a program from its interface and returns whether it did,
 * so the caller knows whether to skip its normal parse. ZQHandleHelpArguments picks the case from
 * argc and the first argument. The cases are a bare call, a definition dump, a LaTeX entry, the
 * menu, a parameter list at a visibility level, or help on defaults, an HTML file or one
 * parameter. Lists walk the category tree, keep only branches holding a parameter at or below the
 * level, and wrap briefs to a width taken from an argument, from COLUMNS or 80. Definition and
 * LaTeX output go to standard output; everything else goes to the help stream.
 */
#include "system/interface/help.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "platform/standard_streams.h"
#include "platform/string_utils.h"
#include "system/interface/category_walk.h"
#include "system/interface/command_line.h"
#include "system/interface/interface_writer.h"
#include "system/interface/latex_html_help.h"
#include "system/interface/parameter_text.h"
#include "system/iterator.h"

namespace ZQSystem {

namespace {

using ZQPlatform::ZQEndLine;
using ZQPlatform::zqostream;

constexpr uint32_t kDefaultWidth = 80;

// The menu lines, each written after two blanks and the program name.
const char* const kMenu[] = {
    " --help simple      : Get a list of simple parameters",
    " --help all         : Get a complete list of parameters",
    " --help defaults    : List the defaults for all parameters",
    " --help <parameter> : Get detailed help on a parameter",
    " --help html        : Create an html help file for this program",
};

// A list word of "--help": its level and its headings with three and with
// four arguments.
struct ListWord {
  const char* word;
  // Compared with each parameter's visibility (0 simple, 1 normal, 2 hidden), so a level lists its
  // own visibility and every lower one: "all" shows simple and normal parameters, while "hidden"
  // and "poweruser" show all of them.
  uint32_t level;
  const char* heading;
  const char* headingWithWidth;
};

const ListWord kListWords[] = {
    {"simple", 0, "Simple parameter list", "Simple parameter list"},
    {"all", 1, "Complete parameter list", "Parameter list"},
    {"hidden", 2, "Power user parameter list", "Power user parameter list"},
    {"poweruser", 2, "Power user parameter list", "Power user parameter list"},
};

const ListWord* FindListWord(const std::string& word) {
  for (const ListWord& entry : kListWords)
    if (word == entry.word) return &entry;
  return nullptr;
}

// The text as an unsigned decimal number; 0 when it is not one.
uint32_t WidthOf(const std::string& text) {
  uint32_t width = 0;
  if (!ZQPlatform::ZQStringToUInt(text, width, 10)) width = 0;
  return width;
}

uint32_t WidthFromEnvironment() {
  const char* columns = std::getenv("COLUMNS");
  // A COLUMNS value that is not a number yields 0, and at width 0 every brief word goes on a line
  // of its own.
  return columns == nullptr ? kDefaultWidth : WidthOf(columns);
}

void WriteBareCall(const ZQInterface& itf, const std::string& program, zqostream& help) {
  help << "No argument specified on the command line" << ZQEndLine;
  std::vector<const ZQParameter*> required;
  {
    // The required parameters are gathered first so that the heading is written only when at least
    // one exists.
    ZQIterHolder<const ZQParameter> all(itf.GetParameters(true));
    for (; all.IsValid(); ++all)
      if (all->IsRequired()) required.push_back(&*all);
  }
  if (!required.empty()) {
    help << "Required parameters:" << ZQEndLine;
    for (const ZQParameter* parameter : required) {
      help << "    " << parameter->GetName();
      const std::string brief = parameter->GetBrief();
      if (!brief.empty()) help << " : " << brief;
      help << ZQEndLine;
    }
  }
  help << "For more help type:" << ZQEndLine;
  help << "  " << program << " --help" << ZQEndLine;
}

void WriteMenu(const std::string& program, zqostream& help) {
  help << "Help functions:" << ZQEndLine;
  for (const char* line : kMenu) help << "  " << program << line << ZQEndLine;
  help << ZQEndLine;
}

// "--itf": the definition text between its two marker lines.
void WriteDefinition(const ZQInterface& itf) {
  zqostream& out = ZQPlatform::zqstdout;
  out << "#BeginInterface#" << ZQEndLine;
  ZQWriteInterfaceDefinition(itf, out);
  out << "#EndInterface#" << ZQEndLine;
}

// "--latex <word>": the parameter named by the word exactly, else by "-" and
// the word. A word that names no parameter gets no answer at all.
void WriteLatex(const ZQInterface& itf, const std::string& word) {
  const ZQParameter* parameter = itf.FindParameter(word);
  if (parameter == nullptr) parameter = itf.FindParameter("-" + word);
  if (parameter != nullptr) ZQWriteLatexHelp(*parameter, ZQPlatform::zqstdout);
}

// "--help html": the page goes to "<program>_help.html", created or
// truncated under exactly that name.
void WriteHtmlFile(const ZQInterface& itf, const std::string& program, zqostream& help) {
  const std::string file_name = program + "_help.html";
  ZQPlatform::zqofstream file(file_name);
  // A descriptor of -1 means the file could not be created; the user is told and no page is
  // written.
  if (file.Descriptor() != -1) {
    help << "Creating '" << file_name << "'" << ZQEndLine;
    ZQWriteHtmlHelp(itf, file, program, "");
  } else {
    help << "Unable to create file '" << file_name << "'" << ZQEndLine;
  }
  file.Close();
}

// "--help <word>" for a word that is no list word.
void WriteWordHelp(const ZQInterface& itf, const std::string& program, const std::string& word, zqostream& help) {
  // "defaults" and "html" are checked before any parameter lookup, so these words never reach help
  // on a parameter of that name.
  if (word == "defaults") {
    ZQWriteDefaultSettings(itf, help);
    return;
  }
  if (word == "html") {
    WriteHtmlFile(itf, program, help);
    return;
  }
  // Unlike --latex, this lookup folds case, and the retry with a dash lets "--help in" find a
  // parameter named -in.
  const ZQParameter* parameter = ZQFindParameterNoCase(itf, word);
  if (parameter == nullptr) parameter = ZQFindParameterNoCase(itf, "-" + word);
  if (parameter != nullptr)
    ZQWriteParameterHelp(parameter, help);
  else
    help << "Unable to find help for '" << word << "'" << ZQEndLine;
}

void WriteListLine(const ZQParameter& parameter, const std::string& indent, uint32_t width, zqostream& out) {
  const std::string name = parameter.GetName();
  out << indent << name;
  const std::string brief = parameter.GetBrief();
  if (!brief.empty()) {
    out << " :";
    std::vector<std::string> words;
    ZQPlatform::ZQSplitString(words, brief, " \t\n");
    // hang covers the indent, the name and " :", so words on continuation lines start in the same
    // column as the brief's first word.
    const uint32_t hang = static_cast<uint32_t>(indent.size() + name.size() + 2);
    uint32_t column = hang;
    for (const std::string& word : words) {
      const uint32_t step = static_cast<uint32_t>(word.size()) + 1;
      column += step;
      // With an indent of 4 blanks and the name -in, hang is 9. At width 20, "read" (5) and "the"
      // (4) bring the column to 18; "input" (6) would make 24, so it starts a new line at 15, and
      // "file" (5) reaches exactly 20 and stays.
      if (column > width) {
        out << ZQEndLine << std::string(hang, ' ');
        column = hang + step;
      }
      out << " " << word;
    }
  }
  out << ZQEndLine;
}

}  // namespace

bool ZQWriteParameterList(const ZQInterface& category, zqostream& out, std::string indent, uint32_t level,
                          uint32_t width) {
  auto up_to_level = [level](const ZQParameter& parameter) {
    return static_cast<uint32_t>(parameter.GetVisibility()) <= level;
  };
  // The walk enters only categories in this set, so a branch with nothing to list writes no
  // heading.
  const auto holding = ZQCategoriesHolding(category, up_to_level);
  auto keep = [&holding](const ZQInterface& child) { return holding.count(&child) != 0; };
  // Each level of categories lists two blanks further in; a category's
  // heading stands at its parent's indent.
  auto indent_at = [&indent](unsigned depth) { return indent + std::string(2 * static_cast<size_t>(depth), ' '); };
  // With an indent of four blanks, a category two levels down has its heading at six blanks and
  // its parameters at eight; the root has no heading and lists at the given indent.
  auto enter = [&](const ZQInterface& current, unsigned depth) {
    if (depth != 0) {
      out << indent_at(depth - 1) << current.GetName();
      const std::string brief = current.GetBrief();
      if (!brief.empty()) out << " : " << brief;
      out << ZQEndLine;
    }
    const std::string own_indent = indent_at(depth);
    bool any = false;
    ZQIterHolder<const ZQParameter> own(current.GetParameters(false));
    for (; own.IsValid(); ++own) {
      if (!up_to_level(*own)) continue;
      WriteListLine(*own, own_indent, width, out);
      any = true;
    }
    if (any) out << ZQEndLine;
  };
  auto leave = [&out](const ZQInterface&, unsigned, std::size_t children) {
    if (children != 0) out << ZQEndLine;
  };
  ZQWalkCategoryTree(category, keep, enter, leave);
  return true;
}

bool ZQWriteParameterList(const ZQInterface& category, zqostream& out, uint32_t level, uint32_t width) {
  return ZQWriteParameterList(category, out, std::string(), level, width);
}

bool ZQHandleHelpArguments(const ZQInterface& itf, int argc, char** argv, bool answerBareCall, zqostream& help) {
  // Without a program name nothing is answered, and false lets the caller go on.
  if (argc < 1 || argv == nullptr || argv[0] == nullptr) return false;
  const std::string program = argv[0];
  if (argc == 1) {
    if (!answerBareCall) return false;
    WriteBareCall(itf, program, help);
    return true;
  }
  const std::string first = argv[1];
  // Each special form matches only at its exact argument count, so "--itf" followed by another
  // word reaches the later checks and is not answered.
  if (argc == 2 && first == "--itf") {
    WriteDefinition(itf);
    return true;
  }
  if (argc == 3 && first == "--latex") {
    WriteLatex(itf, argv[2]);
    // Counted as handled even when the word names no parameter and nothing is written.
    return true;
  }
  if (argc == 2 && first == "--help") {
    WriteMenu(program, help);
    return true;
  }
  // Past this point only --help followed by one or two words is answered; every other call returns
  // false for the caller's own parsing.
  if ((argc != 3 && argc != 4) || first != "--help") return false;

  uint32_t width = WidthFromEnvironment();
  const std::string word = argv[2];
  const ListWord* list = FindListWord(word);
  // A width argument is accepted only after a list word, so "--help -in 40" is not answered; a
  // width that is not a number becomes 0.
  if (argc == 4) {
    if (list == nullptr) return false;
    width = WidthOf(argv[3]);
    help << list->headingWithWidth << ZQEndLine;
    ZQWriteParameterList(itf, help, "    ", list->level, width);
    return true;
  }
  if (list != nullptr) {
    help << list->heading << ZQEndLine;
    ZQWriteParameterList(itf, help, "    ", list->level, width);
    return true;
  }
  // Any other word gets an answer, at least a message that no help was found, and the call counts
  // as handled.
  WriteWordHelp(itf, program, word, help);
  return true;
}

}  // namespace ZQSystem
