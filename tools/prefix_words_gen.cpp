// Turns the class table of the parse driver's prefix words
// (libs/iupac/parse/data/prefix_words.tsv) into the constant rows that the
// parse library compiles, so nothing is read at run time.
//
// Usage: prefix_words_gen [--driver] <words.tsv> <tokens.tsv> <words.inc>
//
// With --driver the table is that of the driver's parent, class and ion
// words (driver_words.tsv) and the classes are those of DriverRow.
//
// The table holds one word per line: the token code, a tab, a written form
// of that code as the word table (tokens.tsv) gives it, a tab and the class
// name. Lines starting with '#' are comments. The file is refused, with its
// line, when a code is not above the one before it (the rows are searched
// by code), when the word is not a written form of the code, or when the
// class is unknown. The output is a list of { code, PrefixClass::kClass }
// initialisers (or { code, DriverRow::kClass }), each with its word as a
// comment.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kClasses[] = {
    "MultiplyDi", "Mono",      "Half",          "Sesqui",   "Numeral",        "ChainStem",    "Cyclo",
    "Hydro",      "Dehydro",   "Simple",        "RingLink", "YlOrder",        "Ylidene",      "ElementYl",
    "Onio",       "YlideneOnio", "Nitrilio",    "Carbamoyl", "Divalent",      "DoubleBonded", "TripleBonded",
    "Amino",      "Methylene", "RingStem",      "IsoNeo",   "HydrazonoImido", "Bridge",       "Linking",
    "AcylLinking", "Sulfonyl", "Chalcogen",     "Peroxy",   "Phen",
};

// The word classes of the driver (DriverRow in parse_driver_rows.h).
const char* const kDriverClasses[] = {
    "TrivialParent", "KetoneParent", "KetoneClass", "FunctionalClass", "AcidWord", "EsterAcid", "AteWord",
    "Element",       "Amine",        "HydrideParent", "Cation",        "Onium",    "HydrideStem", "Positional",
    "AcidStem",      "Benz",         "DiacidStem",  "Metal",           "MetalIcOus", "SaltWord",  "Anion",
    "Hydrogen",      "Chalcogenide", "Peroxide",    "Ether",           "Closer",
};

int Fail(const char* file, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", file, line, message.c_str());
  return 1;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// The written forms of every code of the word table: the columns after the
// code, each a list of forms joined by '|'.
bool ReadForms(const char* path, std::map<long, std::set<std::string>>& forms) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] < '0' || line[0] > '9') continue;
    const std::vector<std::string> fields = SplitTabs(line);
    const long code = std::strtol(fields[0].c_str(), nullptr, 10);
    for (std::size_t i = 1; i < fields.size(); ++i) {
      std::stringstream alternatives(fields[i]);
      for (std::string form; std::getline(alternatives, form, '|');)
        if (!form.empty()) forms[code].insert(form);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool driver = argc == 5 && std::string(argv[1]) == "--driver";
  if (driver) ++argv;
  if (argc != (driver ? 5 : 4)) {
    std::fprintf(stderr, "usage: prefix_words_gen [--driver] <words.tsv> <tokens.tsv> <words.inc>\n");
    return 2;
  }
  std::map<long, std::set<std::string>> forms;
  if (!ReadForms(argv[2], forms)) return Fail(argv[2], 0, "cannot be read");
  const std::set<std::string> classes = driver
                                            ? std::set<std::string>(std::begin(kDriverClasses), std::end(kDriverClasses))
                                            : std::set<std::string>(std::begin(kClasses), std::end(kClasses));
  const std::string kind = driver ? "DriverRow::k" : "PrefixClass::k";
  std::ifstream in(argv[1]);
  if (!in) return Fail(argv[1], 0, "cannot be read");
  std::string out;
  long previous = -1;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() != 3) return Fail(argv[1], lineNumber, "expected code, word and class");
    char* end = nullptr;
    const long code = std::strtol(fields[0].c_str(), &end, 10);
    if (fields[0].empty() || *end != '\0' || code <= previous)
      return Fail(argv[1], lineNumber, "code " + fields[0] + " is not above the one before it");
    previous = code;
    const auto known = forms.find(code);
    if (known == forms.end() || known->second.count(fields[1]) == 0)
      return Fail(argv[1], lineNumber, "\"" + fields[1] + "\" is not a written form of code " + fields[0]);
    if (classes.count(fields[2]) == 0) return Fail(argv[1], lineNumber, "unknown class " + fields[2]);
    std::string word;
    for (const char c : fields[1]) word += (c == '*' || c == '/' || c == '\\') ? '_' : c;
    out += "    {" + fields[0] + ", " + kind + fields[2] + "},  // " + word + "\n";
  }
  std::ofstream file(argv[3]);
  file << "// Generated by tools/prefix_words_gen.cpp. Do not edit.\n" << out;
  return file ? 0 : 1;
}
