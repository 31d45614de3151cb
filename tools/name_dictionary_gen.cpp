// Turns the name dictionary data files of the naming library into the
// compiled tables that libs/iupac/name_dictionary.cpp includes.
//
// Usage: name_dictionary_gen <component_names.tsv> <fungrp_names.tsv>
//                            <output.inc> <part_names file>...
//
// The PartName records may be spread over several files, read in the order
// given, as if they were one.
//
// One record a line, fields separated by single tabs and taken as they are
// (names are bytes: no trimming):
//   PartName, ComponentName: name <TAB> SMILES <TAB> class <TAB> condition
//   FunGrpName:              name <TAB> SMILES <TAB> flags <TAB> condition
// where flags are the four bytes simpleMultiplier, noEnclosure, parentheses
// and encloseMultiplied written as four digits 0 or 1 ("1110"). Lines that
// begin with '#' and empty lines are skipped.
//
// Each SMILES is read with this project's reader, rings and aromaticity are
// perceived as the naming does it, and the canonical SMILES with isotopes and
// stereo (options 0x59) becomes the key. The records are then sorted by key
// in byte order, keeping the file order within a key. A SMILES that cannot be
// read or written, one with tetrahedral stereo, a FunGrpName structure
// without exactly one "*", or a malformed field stops the build with the file
// and line.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"

namespace {

using namespace ROVeza;

constexpr unsigned kKeyOptions = 0x59;

struct Record {
  std::string name;
  std::string key;
  std::string classOrFlags;
  int condition = 0;
};

std::string g_file;
int g_line = 0;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", g_file.c_str(), g_line, what.c_str());
  std::exit(1);
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    if (tab == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

int ParseCondition(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || text.size() - i > 2) Fail("bad condition \"" + text + "\"");
  int value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') Fail("bad condition \"" + text + "\"");
    value = value * 10 + (text[i] - '0');
  }
  if (value > 19) Fail("condition beyond the style flags: \"" + text + "\"");
  return negative ? -value : value;
}

// The key of a structure: read, perceived as for naming, written canonically.
std::string MakeKey(const std::string& smiles, bool attachment) {
  ZQDefaultMol mol;
  if (!ZQReadSmilesString(mol, smiles)) Fail("SMILES cannot be read: \"" + smiles + "\"");
  if (ZQMolHasAtomStereo(mol)) Fail("tetrahedral stereo in \"" + smiles + "\"");
  ZQPerceiveRingMembership(mol);
  ZQMarkAromaticAtomsAndBonds(mol, ZQAromaticModelDefault, true, 6, false);
  std::string key;
  if (!ZQWriteSmilesString(key, mol, kKeyOptions) || key.empty())
    Fail("SMILES cannot be written: \"" + smiles + "\"");
  const auto stars = std::count(key.begin(), key.end(), '*');
  if (attachment && stars != 1) Fail("a substituent needs exactly one \"*\": \"" + smiles + "\"");
  if (!attachment && stars != 0) Fail("a whole part has no \"*\": \"" + smiles + "\"");
  return key;
}

std::vector<Record> ReadTable(const std::string& path, bool funGrp) {
  std::ifstream in(path, std::ios::binary);
  g_file = path;
  g_line = 0;
  if (!in) Fail("cannot open");
  std::vector<Record> records;
  std::string line;
  while (std::getline(in, line)) {
    ++g_line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() != 4) Fail("expected 4 tab-separated fields");
    Record record;
    record.name = fields[0];
    if (record.name.empty()) Fail("empty name");
    record.key = MakeKey(fields[1], funGrp);
    record.classOrFlags = fields[2];
    if (funGrp) {
      if (fields[2].size() != 4 || fields[2].find_first_not_of("01") != std::string::npos)
        Fail("flags must be four digits 0 or 1: \"" + fields[2] + "\"");
    } else if (fields[2].size() != 1 || fields[2][0] < '0' || fields[2][0] > '3') {
      Fail("class must be 0 to 3: \"" + fields[2] + "\"");
    }
    record.condition = ParseCondition(fields[3]);
    records.push_back(record);
  }
  return records;
}

// Byte order of the keys; records of one key keep their file order.
void SortByKey(std::vector<Record>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& a, const Record& b) { return a.key < b.key; });
}

// A C string literal of the bytes of text.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126 || c == '?') {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void WritePartTable(std::FILE* out, const char* table, const std::vector<Record>& records) {
  std::fprintf(out, "const PartNameRecord %s[] = {\n", table);
  for (const Record& r : records)
    std::fprintf(out, "    {%s, %d, %s, %s},\n", r.classOrFlags.c_str(), r.condition,
                 Literal(r.key).c_str(), Literal(r.name).c_str());
  std::fprintf(out, "    {0, 0, nullptr, nullptr}};\nconst unsigned %sCount = %zu;\n\n", table,
               records.size());
}

void WriteFunGrpTable(std::FILE* out, const std::vector<Record>& records) {
  std::fprintf(out, "const FunGrpNameRecord FunGrpName[] = {\n");
  for (const Record& r : records) {
    const std::string& f = r.classOrFlags;
    std::fprintf(out, "    {{%c, %c, %c, %c}, %d, %s, %s},\n", f[0], f[1], f[2], f[3], r.condition,
                 Literal(r.key).c_str(), Literal(r.name).c_str());
  }
  std::fprintf(out, "    {{0, 0, 0, 0}, 0, nullptr, nullptr}};\nconst unsigned FunGrpNameCount = %zu;\n",
               records.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: %s <component_names.tsv> <fungrp_names.tsv> <output.inc> "
                 "<part_names file>...\n",
                 argv[0]);
    return 1;
  }
  std::vector<Record> components = ReadTable(argv[1], false);
  std::vector<Record> groups = ReadTable(argv[2], true);
  std::vector<Record> parts;
  for (int i = 4; i < argc; ++i) {
    const std::vector<Record> more = ReadTable(argv[i], false);
    parts.insert(parts.end(), more.begin(), more.end());
  }
  SortByKey(components);
  SortByKey(groups);
  SortByKey(parts);

  const std::string outPath = argv[3];
  const std::string tempPath = outPath + ".tmp";
  std::FILE* out = std::fopen(tempPath.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "%s: cannot write\n", tempPath.c_str());
    return 1;
  }
  std::fprintf(out, "// Generated by name_dictionary_gen from the name dictionary data files.\n\n");
  std::fprintf(out, "namespace ZQIUPAC {\n\n");
  WritePartTable(out, "PartName", parts);
  WritePartTable(out, "ComponentName", components);
  WriteFunGrpTable(out, groups);
  std::fprintf(out, "\n}  // namespace ZQIUPAC\n");
  const bool written = std::ferror(out) == 0;
  if (std::fclose(out) != 0 || !written || std::rename(tempPath.c_str(), outPath.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot write\n", outPath.c_str());
    std::remove(tempPath.c_str());
    return 1;
  }
  return 0;
}
