// Turns the name dictionary data files of the naming library into the
// compiled tables that libs/iupac/name_dictionary.cpp and
// libs/iupac/ring_tables.cpp include.
//
// Usage: name_dictionary_gen <component_names.tsv> <fungrp_names.tsv>
//                            <output.inc> <part_names file>...
//        name_dictionary_gen --rings <ring_names.tsv> <output.inc>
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
//
// The ring-name file holds the four ring-name tables and the numbering
// table, one record a line, the table's name first:
//   SimpleRingName, SimpleParentName, ComplexRingName, ComplexParentName:
//     table <TAB> name <TAB> ending <TAB> alternative stem <TAB> condition
//     <TAB> alternative-stem condition <TAB> fusion mark (0 or 1) <TAB>
//     SMILES of the ring system <TAB> numbering template
//   NumberingTable: table <TAB> key <TAB> fusion flag (0 or 1) <TAB> template
// An empty ending, alternative stem or template is none. The key of a ring
// name is computed as the naming computes it at run time: the ring system
// is prepared as a copy of a ring-system zone is (PrepareRingSystemCopy)
// and written with the ring-key options, for the parent tables after
// SaturateRingSkeleton. The key of a numbering record is written from the
// bare skeleton of its template and must equal the key given. Monocycle
// records have no template; polycycle records need one.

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
#include "iupac/ring_keys/ring_skeleton.h"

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

// Calls handle with the tab-separated fields of every record line of the
// file, skipping '#' lines and empty lines; g_file and g_line name the line.
template <typename Handle>
void ForEachRecordLine(const std::string& path, Handle handle) {
  std::ifstream in(path, std::ios::binary);
  g_file = path;
  g_line = 0;
  if (!in) Fail("cannot open");
  std::string line;
  while (std::getline(in, line)) {
    ++g_line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    handle(SplitTabs(line));
  }
}

std::vector<Record> ReadTable(const std::string& path, bool funGrp) {
  std::vector<Record> records;
  ForEachRecordLine(path, [&](const std::vector<std::string>& fields) {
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
  });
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
  std::fprintf(out,
               "    {{0, 0, 0, 0}, 0, nullptr, nullptr}};\nconst unsigned FunGrpNameCount = %zu;\n",
               records.size());
}

// ---- Ring-name tables ----

struct RingRecord {
  std::string key;
  std::string name;
  std::string ending;
  std::string alternativeStem;
  int condition = 0;
  int alternativeCondition = 0;
  int mark = 0;
  std::string templ;
};

struct RingTables {
  std::vector<RingRecord> simpleRing, simpleParent, complexRing, complexParent;
  std::vector<RingRecord> numbering;  // key, templ and mark (the fusion flag)
};

// The ring system of a record, read and prepared as a copy of a ring-system
// zone is before it is named.
void ReadRingSystem(ZQDefaultMol& mol, const std::string& smiles) {
  if (!ZQReadSmilesString(mol, smiles)) Fail("SMILES cannot be read: \"" + smiles + "\"");
  if (ZQMolHasAtomStereo(mol) || ZQMolHasBondStereo(mol)) Fail("stereo in \"" + smiles + "\"");
  ZQIUPAC::PrepareRingSystemCopy(mol);
}

int ParseBit(const std::string& text, const char* what) {
  if (text != "0" && text != "1") Fail(std::string(what) + " must be 0 or 1: \"" + text + "\"");
  return text[0] - '0';
}

void CheckTemplate(const std::string& templ) {
  ZQDefaultMol mol;
  if (!ZQReadSmilesString(mol, templ)) Fail("template cannot be read: \"" + templ + "\"");
}

RingTables ReadRingTables(const std::string& path) {
  RingTables tables;
  ForEachRecordLine(path, [&](const std::vector<std::string>& fields) {
    const std::string& table = fields[0];
    RingRecord record;
    if (table == "NumberingTable") {
      if (fields.size() != 4) Fail("expected 4 tab-separated fields");
      record.mark = ParseBit(fields[2], "the fusion flag");
      record.templ = fields[3];
      ZQDefaultMol mol;
      if (!ZQReadSmilesString(mol, record.templ))
        Fail("template cannot be read: \"" + record.templ + "\"");
      ZQPerceiveRingMembership(mol);
      record.key = ZQIUPAC::BareRingKey(mol);
      if (record.key != fields[1])
        Fail("the template's skeleton is \"" + record.key + "\", not \"" + fields[1] + "\"");
      tables.numbering.push_back(record);
      return;
    }
    std::vector<RingRecord>* target = nullptr;
    bool parent = false;
    bool polycycle = false;
    if (table == "SimpleRingName") {
      target = &tables.simpleRing;
    } else if (table == "SimpleParentName") {
      target = &tables.simpleParent;
      parent = true;
    } else if (table == "ComplexRingName") {
      target = &tables.complexRing;
      polycycle = true;
    } else if (table == "ComplexParentName") {
      target = &tables.complexParent;
      parent = polycycle = true;
    } else {
      Fail("unknown table \"" + table + "\"");
    }
    if (fields.size() != 9) Fail("expected 9 tab-separated fields");
    record.name = fields[1];
    const size_t stem =
        record.name.empty() || record.name[0] == '-' || record.name[0] == '+' ? 1 : 0;
    if (record.name.size() <= stem) Fail("empty name");
    record.ending = fields[2];
    record.alternativeStem = fields[3];
    record.condition = ParseCondition(fields[4]);
    record.alternativeCondition = ParseCondition(fields[5]);
    record.mark = ParseBit(fields[6], "the fusion-component mark");
    record.templ = fields[8];
    if (polycycle && record.templ.empty()) Fail("a polycycle record needs a numbering template");
    if (!polycycle && !record.templ.empty()) Fail("a monocycle record has no template");
    if (!record.templ.empty()) CheckTemplate(record.templ);
    ZQDefaultMol mol;
    ReadRingSystem(mol, fields[7]);
    record.key = parent ? ZQIUPAC::SaturatedRingKey(mol) : ZQIUPAC::RingKey(mol);
    if (record.key.empty()) Fail("SMILES cannot be written: \"" + fields[7] + "\"");
    target->push_back(record);
  });
  return tables;
}

void SortRingsByKey(std::vector<RingRecord>& records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const RingRecord& a, const RingRecord& b) { return a.key < b.key; });
}

// A literal, or nullptr for an empty text.
std::string OptionalLiteral(const std::string& text) {
  return text.empty() ? std::string("nullptr") : Literal(text);
}

void WriteRingTable(std::FILE* out, const char* table, const std::vector<RingRecord>& records) {
  std::fprintf(out, "const RingNameRecord %s[] = {\n", table);
  for (const RingRecord& r : records)
    std::fprintf(out, "    {%s, %s, %s, %s, %d, %d, %d, %s},\n", Literal(r.key).c_str(),
                 Literal(r.name).c_str(), OptionalLiteral(r.ending).c_str(),
                 OptionalLiteral(r.alternativeStem).c_str(), r.condition, r.alternativeCondition,
                 r.mark, OptionalLiteral(r.templ).c_str());
  std::fprintf(out,
               "    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr}};\n"
               "const unsigned %sCount = %zu;\n\n",
               table, records.size());
}

void WriteNumberingTable(std::FILE* out, const std::vector<RingRecord>& records) {
  std::fprintf(out, "const NumberingRecord NumberingTable[] = {\n");
  for (const RingRecord& r : records)
    std::fprintf(out, "    {%s, %d, %s},\n", Literal(r.key).c_str(), r.mark,
                 Literal(r.templ).c_str());
  std::fprintf(out, "    {nullptr, 0, nullptr}};\nconst unsigned NumberingTableCount = %zu;\n",
               records.size());
}

// Writes through a temporary file renamed into place, so that a failed run
// leaves no half-written output behind.
template <typename Body>
int WriteOutput(const std::string& outPath, const char* what, Body body) {
  const std::string tempPath = outPath + ".tmp";
  std::FILE* out = std::fopen(tempPath.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "%s: cannot write\n", tempPath.c_str());
    return 1;
  }
  std::fprintf(out, "// Generated by name_dictionary_gen from the %s data files.\n\n", what);
  std::fprintf(out, "namespace ZQIUPAC {\n\n");
  body(out);
  std::fprintf(out, "\n}  // namespace ZQIUPAC\n");
  const bool written = std::ferror(out) == 0;
  if (std::fclose(out) != 0 || !written || std::rename(tempPath.c_str(), outPath.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot write\n", outPath.c_str());
    std::remove(tempPath.c_str());
    return 1;
  }
  return 0;
}

int GenerateRingTables(const std::string& dataPath, const std::string& outPath) {
  RingTables tables = ReadRingTables(dataPath);
  SortRingsByKey(tables.simpleRing);
  SortRingsByKey(tables.simpleParent);
  SortRingsByKey(tables.complexRing);
  SortRingsByKey(tables.complexParent);
  SortRingsByKey(tables.numbering);
  return WriteOutput(outPath, "ring-name", [&tables](std::FILE* out) {
    WriteRingTable(out, "SimpleRingName", tables.simpleRing);
    WriteRingTable(out, "SimpleParentName", tables.simpleParent);
    WriteRingTable(out, "ComplexRingName", tables.complexRing);
    WriteRingTable(out, "ComplexParentName", tables.complexParent);
    WriteNumberingTable(out, tables.numbering);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--rings") return GenerateRingTables(argv[2], argv[3]);
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: %s <component_names.tsv> <fungrp_names.tsv> <output.inc> "
                 "<part_names file>...\n       %s --rings <ring_names.tsv> <output.inc>\n",
                 argv[0], argv[0]);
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

  return WriteOutput(argv[3], "name dictionary", [&](std::FILE* out) {
    WritePartTable(out, "PartName", parts);
    WritePartTable(out, "ComponentName", components);
    WriteFunGrpTable(out, groups);
  });
}
