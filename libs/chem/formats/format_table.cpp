/*
 * Answers every per-format question from kFormats, indexed by format number, and turns a file name
 * into a format with ZQPathExtension followed by a prefix match against kExtensionWords. A flavor
 * word is checked in two parts: ZQIsValidAromaticityFlavor tests the model bits, and a per-format
 * switch tests the rest. The Check functions add the streams' warnings to these tests, and
 * ZQPerceiveByFlavor turns a flavor's high bits into ring and aromaticity perception.
 */
#include "chem/formats/format_table.h"

#include <cstring>

#include "chem/model/mol_base.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"

namespace ROVeza {

namespace {

// A row's position in kFormats is its format number, so the rows must follow the ZQMolFormat
// numbering.
struct FormatRow {
  const char* name;
  const char* extensions;
  bool readable;
  bool writable;
  // Returned by ZQDefaultInputFlavor and ZQDefaultOutputFlavor; a format that is not read, or not
  // written, has 0 in that direction.
  int inputFlavor;
  int outputFlavor;
  unsigned titleLine;  // bytes of the title line; 0: the whole title
};

constexpr FormatRow kFormats[ZQFormatCount] = {
    {"UNDEFINED", "", false, false, 0, 0, 0},
    {"SMILES", "smi", true, true, 0x4000, 0x4024, 0},
    {"MDL Mol", "mdl,mol,rxn", true, true, 0x4000, 0x17, 80},
    {"PDB", "ent,pdb", true, true, 0x4f86, 0x1344, 0},
    {"Tripos MOL2", "mol2,syb", true, true, 0x4000, 0x400f, 0},
    {"ZQBinary v1", "bin", true, false, 0x4000, 0, 0},
    {"Daylight TDT", "tdt", false, false, 0, 0, 0},
    {"Isomeric SMILES", "ism,isosmi", true, true, 0x4000, 0x407d, 0},
    {"MOL2 with H", "mol2h", true, true, 0x4001, 0x401f, 0},
    {"MDL SDF", "sd,sdf", true, true, 0x4000, 0x17, 80},
    {"Canonical SMILES", "can", true, true, 0x4000, 0x4064, 0},
    {"Molecular Formula", "mf", false, true, 0, 1, 0},
    {"XYZ", "xyz", true, true, 0x401f, 3, 0},
    {"FASTA", "fasta,seq", true, true, 0x4000, 0, 0},
    {"MOPAC", "mopac,pac", false, true, 0, 2, 0},
    {"ZQBinary v2", "zqb", true, true, 0x4000, 0, 0},
    {"Macromodel", "dat,mmd,mmod", true, true, 0x4000, 1, 70},
    {"Tripos SLN", "sln", false, true, 0, 0x4000, 0},
    {"MDL RDF", "rd,rdf", true, false, 0x4000, 0, 80},
    {"ChemDraw CDX", "cdx", true, true, 0x4000, 1, 0},
    {"MDL ISIS Sketch File", "skc", true, false, 0x4000, 0, 0},
};

// Matching is by prefix, so a word must come before any shorter word it begins with: "mol2h"
// precedes "mol2", which precedes "mol", or "mol2h" would select format 4 or 2.
struct ExtensionWord {
  const char* word;
  unsigned format;
};

// Tried in this order; the first word the extension begins with wins.
constexpr ExtensionWord kExtensionWords[] = {
    {"bin", 5},   {"can", 10},   {"cdx", 19},   {"dat", 16},  {"ent", 3},  {"fasta", 13},
    {"ism", 7},   {"isosmi", 7}, {"mdl", 2},    {"mf", 11},   {"mmd", 16}, {"mmod", 16},
    {"mol2h", 8}, {"mol2", 4},   {"mol", 2},    {"mopac", 14}, {"zqb", 15}, {"pac", 14},
    {"pdb", 3},   {"rd", 18},    {"rdf", 18},   {"rxn", 2},   {"seq", 13}, {"sd", 9},
    {"sdf", 9},   {"skc", 20},   {"sln", 17},   {"smi", 1},   {"syb", 4},  {"xyz", 12},
};

// Output refused by its extension: a reaction file's format is the
// molfile's, whose writer writes no reaction; the other rows are the formats
// that are not written. A row with a word matches that extension exactly
// (before a final ".gz"), one without it every extension of its format.
struct UnwrittenRow {
  const char* word;
  unsigned format;
  ZQUnwrittenFiles files;
};

// The "rxn" row matches by word because its format, the molfile's, is writable and must stay
// allowed for ".mol" and ".mdl".
constexpr UnwrittenRow kUnwritten[] = {
    {"rxn", 0, {"Reaction", ".mol or .sdf"}},
    {nullptr, ZQFormatBinaryV1, {"Version 1 binary", ".zqb"}},
    {"tdt", 0, {"TDT", ".smi"}},
    {nullptr, ZQFormatRDF, {"RD", ".sdf"}},
    {nullptr, ZQFormatSketch, {"ISIS Sketch", ".mol or .cdx"}},
};

// Each list holds exactly the formats marked readable (input) or writable (output) in kFormats, in
// number order, followed by the closing 0.
constexpr unsigned kInputOrder[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 15, 16, 18, 19, 20, 0};
constexpr unsigned kOutputOrder[] = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 0};

// Used only by the name and extension lookups, which warn; the other per-format getters check the
// bound silently and return 0 or false.
bool InRange(unsigned format) {
  if (format < ZQFormatCount) return true;
  ZQSystem::ZQGlobalErrorHandler.Warning(std::string("Stream format tag out of range"));
  return false;
}

bool EndsWithGz(const char* path, size_t len) {
  return len >= 3 && std::memcmp(path + len - 3, ".gz", 3) == 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ZQFormatName(unsigned format) { return InRange(format) ? kFormats[format].name : ""; }

std::string ZQFormatExtensions(unsigned format) {
  return InRange(format) ? kFormats[format].extensions : "";
}

const char* ZQPathExtension(const char* path) {
  if (!path) return nullptr;
  size_t len = std::strlen(path);
  // The '.' that begins a final ".gz" is not an extension separator.
  const size_t searchEnd = EndsWithGz(path, len) ? len - 3 : len;
  const char* dot = nullptr;
  // Scans backward from searchEnd, so for "a.tar.gz" the dot found is the one before "tar" and the
  // result is "tar.gz", with the ".gz" kept.
  for (size_t i = searchEnd; i-- > 0;) {
    if (path[i] == '.') {
      dot = path + i;
      break;
    }
  }
  if (!dot) return nullptr;
  // A dot held only by a directory name, as in "dir.v1/file", gives no extension.
  for (const char* p = dot + 1; *p; ++p)
    if (*p == '/' || *p == '\\') return nullptr;
  return dot + 1;
}

bool ZQIsGzipPath(const char* path) { return path && EndsWithGz(path, std::strlen(path)); }

bool ZQIsExtensionOnly(const char* path) {
  if (!path || std::strcmp(path, "-") == 0 || !*path) return false;
  const char* ext = ZQPathExtension(path);
  // The strings are equal only when the extension starts at path + 1, so ".sdf" and ".sdf.gz" pass
  // while "a.sdf" does not.
  return ext && std::strcmp(ext, path + 1) == 0;
}

unsigned ZQFormatFromExtension(const char* text) {
  if (!text) return 0;
  for (const ExtensionWord& w : kExtensionWords) {
    size_t i = 0;
    while (w.word[i] && text[i] && Lower(text[i]) == w.word[i]) ++i;
    if (!w.word[i]) return w.format;
  }
  return 0;
}

const ZQUnwrittenFiles* ZQUnwrittenOutput(const char* path) {
  const char* ext = ZQPathExtension(path);
  if (!ext) return nullptr;
  const unsigned format = ZQFormatFromExtension(ext);
  for (const UnwrittenRow& row : kUnwritten) {
    if (!row.word) {
      if (row.format == format) return &row.files;
      continue;
    }
    const size_t n = std::strlen(row.word);
    size_t i = 0;
    while (i < n && Lower(ext[i]) == row.word[i]) ++i;
    // The word must be the whole extension; a following '.' can only begin the kept ".gz". So
    // "rxn.gz" is refused like "rxn", but "rxnx" is not.
    if (i == n && (ext[n] == '\0' || ext[n] == '.')) return &row.files;
  }
  return nullptr;
}

bool ZQIsReadableFormat(unsigned format) { return format < ZQFormatCount && kFormats[format].readable; }
bool ZQIsWritableFormat(unsigned format) { return format < ZQFormatCount && kFormats[format].writable; }
unsigned ZQTitleLineLimit(unsigned format) { return format < ZQFormatCount ? kFormats[format].titleLine : 0; }
bool ZQIsBinaryFormat(unsigned format) {
  return format == 5 || format == 15 || format == 19 || format == 20;
}

int ZQDefaultInputFlavor(unsigned format) {
  return format < ZQFormatCount ? kFormats[format].inputFlavor : 0;
}
int ZQDefaultOutputFlavor(unsigned format) {
  return format < ZQFormatCount ? kFormats[format].outputFlavor : 0;
}
const unsigned* ZQDefaultInputFlavorOrder() { return kInputOrder; }
const unsigned* ZQDefaultOutputFlavorOrder() { return kOutputOrder; }

bool ZQIsValidAromaticityFlavor(int flavor) {
  if ((flavor & 0xfc000) == 0x4000) return true;
  // Accepts a model field of 0 or a single model bit, whatever the ring bit; bits above the field
  // are not examined, and 0x18000, with two models, is refused.
  switch (flavor & 0xf8000) {
    case 0:
    case 0x8000:
    case 0x10000:
    case 0x20000:
    case 0x40000:
    case 0x80000:
      return true;
    default:
      return false;
  }
}

bool ZQIsValidInputFlavor(unsigned format, int flavor) {
  if (!ZQIsValidAromaticityFlavor(flavor)) return false;
  // Only bits 0-13 are tested here. For example, PDB allows any value below 0x1000, XYZ any below
  // 0x20, and most formats only 0.
  const int low = flavor & 0x3fff;
  switch (format) {
    case 1:
      return low <= 2;
    case 3:
      return low < 0x1000;
    case 4:
    case 8:
      return low <= 1;
    case 12:
      return low < 0x20;
    case 16:
      return low == 0 || low == 0x80;
    case 2: case 5: case 6: case 7: case 9: case 10: case 13: case 14: case 15: case 17:
    case 18: case 19: case 20:
      return low == 0;
    default:  // 0, 11 and numbers above 20
      return false;
  }
}

bool ZQIsValidOutputFlavor(unsigned format, int flavor) {
  // For example, the SMILES default 0x4024 passes: its model field is 0, and 0x4024 & 0x3800 is 0.
  switch (format) {
    case 1:
    case 7:
    case 10:
      return ZQIsValidAromaticityFlavor(flavor) && !(flavor & 0x3800);
    case 2:
    case 9:
    case 18:
      // Any flavor with a bit of 0x70 set passes, whatever its other bits; the MDL default 0x17
      // has 0x10.
      return (flavor & 0x70) != 0;
    case 3:
      return static_cast<unsigned>(flavor) < 0x2000;
    case 4:
    case 8:
      return ZQIsValidAromaticityFlavor(flavor) && !(flavor & 0x3fc0);
    case 6:
      return true;
    case 11:
    case 16:
      return flavor == 0 || flavor == 1;
    case 12:
      return flavor == 3;
    case 13:
    case 15:
    case 20:
      return flavor == 0;
    case 14:
      return flavor >= 0 && flavor <= 3;
    case 17:
      return ZQIsValidAromaticityFlavor(flavor) && !(flavor & 0x3fff);
    case 19:
      return flavor == 1;
    default:  // 0, 5 and numbers above 20
      return false;
  }
}

bool ZQIsReadable(const std::string& name) {
  if (const char* ext = ZQPathExtension(name.c_str()))
    return ZQIsReadableFormat(ZQFormatFromExtension(ext));
  // A name without an extension must start with a format word and also occur in that format's
  // extension list: "sdf" is readable, while "sdfx" selects format 9 by prefix but is not in
  // "sd,sdf".
  const unsigned format = ZQFormatFromExtension(name.c_str());
  if (format == 0) return false;
  return std::string(kFormats[format].extensions).find(name) != std::string::npos &&
         ZQIsReadableFormat(format);
}

namespace {
unsigned FormatOfDottedName(const std::string& name) {
  // The added dot lets a bare word such as "sdf" count as an extension; a name that has one keeps
  // its own. No extension-list check follows, so "sdfx" still gives 9.
  const std::string dotted = "." + name;
  return ZQFormatFromExtension(ZQPathExtension(dotted.c_str()));
}
}  // namespace

bool ZQIsWriteable(const std::string& name) { return ZQIsWritableFormat(FormatOfDottedName(name)); }
bool ZQCheckInputFormat(unsigned format) {
  if (ZQIsReadableFormat(format)) return true;
  ZQSystem::ZQGlobalErrorHandler.Warning(std::string("Unknown file format set in input stream."));
  return false;
}

bool ZQCheckInputFlavor(unsigned format, int flavor) {
  if (!ZQIsReadableFormat(format)) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Unknown file format (%d) in set iflavor.", static_cast<int>(format));
    return false;
  }
  if (!ZQIsValidInputFlavor(format, flavor)) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Unknown flavor (%d) for format (%d) in set iflavor.", flavor,
                                 static_cast<int>(format));
    return false;
  }
  return true;
}

bool ZQCheckOutputFormat(unsigned format) {
  if (ZQIsWritableFormat(format)) return true;
  ZQSystem::ZQGlobalErrorHandler.Warning(std::string("Unknown file format set in output stream."));
  return false;
}

bool ZQCheckOutputFlavor(unsigned format, int flavor) {
  if (!ZQIsWritableFormat(format)) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Unknown file format (%s) in set oflavor.", ZQFormatName(format).c_str());
    return false;
  }
  if (!ZQIsValidOutputFlavor(format, flavor)) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Unknown flavor (%x) for format(%s) in set oflavor .",
                                 static_cast<unsigned>(flavor), ZQFormatName(format).c_str());
    return false;
  }
  return true;
}

bool ZQIsValidInputFlavorFor(const std::string& name, int flavor) {
  return ZQIsValidInputFlavor(FormatOfDottedName(name), flavor);
}
bool ZQIsValidOutputFlavorFor(const std::string& name, int flavor) {
  return ZQIsValidOutputFlavor(FormatOfDottedName(name), flavor);
}

const unsigned char* ZQAromaticModelForFlavor(int modelBits) {
  switch (modelBits) {
    case 0x8000:
      return ZQAromaticModelNOxide;
    case 0x10000:
      return ZQAromaticModelFiveSixRing;
    case 0x20000:
      return ZQAromaticModelCarbonNitrogen;
    case 0x40000:
      return ZQAromaticModelDefault;
    case 0x80000:
      return ZQAromaticModelAlternate;
    default:
      return nullptr;
  }
}

void ZQPerceiveByFlavor(int flavor, ZQMolBase& mol, const unsigned char* defaultModel, bool keep,
                        unsigned largestRing, bool repeat) {
  if (flavor & ZQFlavorRingPerception) ZQPerceiveRingMembership(mol);
  const int modelBits = flavor & ZQFlavorModelMask;
  // Only a single exact model bit selects a table; a flavor with no model bits, or several, uses
  // the caller's model, largest ring and repeat.
  if (const unsigned char* model = ZQAromaticModelForFlavor(modelBits)) {
    // The five-and-six-ring model looks at rings of up to six atoms and
    // repeats until stable; the others search every ring size once.
    const bool fiveSix = modelBits == ZQFlavorModel10000;
    ZQMarkAromaticAtomsAndBonds(mol, model, keep, fiveSix ? 6 : 0, fiveSix);
  } else {
    ZQMarkAromaticAtomsAndBonds(mol, defaultModel, keep, largestRing, repeat);
  }
}

}  // namespace ROVeza
