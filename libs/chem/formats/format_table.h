#pragma once
// The numbered molecule file formats: display names, extensions, choice of a
// format from a file name, which formats can be read and written, the
// default flavor word of each format in both directions, the flavor checks,
// and the perception step that a flavor's high bits ask for.
//
// Flavor word: bits 0-13 format-specific, 0x4000 ring perception, 0xf8000
// the aromaticity model (0 or exactly one of 0x8000, 0x10000, 0x20000,
// 0x40000, 0x80000).

#include <string>

namespace ROVeza {

class ZQMolBase;

enum ZQMolFormat : unsigned {
  ZQFormatUndefined = 0,
  ZQFormatSmiles = 1,
  ZQFormatMDLMol = 2,
  ZQFormatPDB = 3,
  ZQFormatMOL2 = 4,
  ZQFormatBinaryV1 = 5,
  ZQFormatTDT = 6,
  ZQFormatIsoSmiles = 7,
  ZQFormatMOL2H = 8,
  ZQFormatSDF = 9,
  ZQFormatCanSmiles = 10,
  ZQFormatMolFormula = 11,
  ZQFormatXYZ = 12,
  ZQFormatFASTA = 13,
  ZQFormatMOPAC = 14,
  ZQFormatBinaryV2 = 15,
  ZQFormatMacroModel = 16,
  ZQFormatSLN = 17,
  ZQFormatRDF = 18,
  ZQFormatCDX = 19,
  ZQFormatSketch = 20,
};

inline constexpr unsigned ZQFormatCount = 21;

inline constexpr int ZQFlavorRingPerception = 0x4000;
inline constexpr int ZQFlavorModelMask = 0xf8000;
inline constexpr int ZQFlavorModel8000 = 0x8000;
inline constexpr int ZQFlavorModel10000 = 0x10000;
inline constexpr int ZQFlavorModel20000 = 0x20000;
inline constexpr int ZQFlavorModel40000 = 0x40000;
inline constexpr int ZQFlavorModel80000 = 0x80000;

// Display name; above 20 the warning "Stream format tag out of range" and "".
std::string ZQFormatName(unsigned format);
// Comma-separated extension list; above 20 as ZQFormatName.
std::string ZQFormatExtensions(unsigned format);

// Pointer just after the last '.' of the path, where the '.' of a final
// ".gz" (lower case) does not count; null when a '/' or '\' follows that
// '.', when there is none, and for null.
const char* ZQPathExtension(const char* path);
// Ends in ".gz" (exactly, lower case).
bool ZQIsGzipPath(const char* path);
// A '.' followed by an extension (".sdf", ".sdf.gz"); false for null and "-".
bool ZQIsExtensionOnly(const char* path);
// Prefix match of the lower-cased text against the 30 extension words, in
// table order; 0 for null and for no match.
unsigned ZQFormatFromExtension(const char* text);

// Files whose extension the table knows but which are never written: what
// they are and what to write instead, for the error that refuses them as
// output before anything is written.
struct ZQUnwrittenFiles {
  const char* kind;     // "Reaction", "RD", ...
  const char* instead;  // the extensions to write instead, ".mol or .sdf"
};
// For a path whose extension names files that are read but not written
// (reactions, RD files, ISIS Sketch drawings, version 1 binary records) or
// neither (TDT), what they are; null for an extension of a writable format
// and for one of no format at all (such output is SMILES, with a warning).
const ZQUnwrittenFiles* ZQUnwrittenOutput(const char* path);

bool ZQIsReadableFormat(unsigned format);
bool ZQIsWritableFormat(unsigned format);
// The bytes that the title line of a format holds, to which its writer
// cuts a longer title: 80 for MDL molfiles (also in SD and RD files), 70
// for MacroModel. 0 for a format that writes the whole title.
unsigned ZQTitleLineLimit(unsigned format);
// Formats 5, 15, 19 and 20.
bool ZQIsBinaryFormat(unsigned format);

int ZQDefaultInputFlavor(unsigned format);
int ZQDefaultOutputFlavor(unsigned format);
// The formats whose defaults a stream sets, in the order it sets them;
// each list ends with 0.
const unsigned* ZQDefaultInputFlavorOrder();
const unsigned* ZQDefaultOutputFlavorOrder();

bool ZQIsValidAromaticityFlavor(int flavor);
bool ZQIsValidInputFlavor(unsigned format, int flavor);
bool ZQIsValidOutputFlavor(unsigned format, int flavor);

// The checks of the molecule streams' SetFormat and SetFlavor: true when the
// format (and flavor) may be set, else false after the streams' warning.
bool ZQCheckInputFormat(unsigned format);
bool ZQCheckInputFlavor(unsigned format, int flavor);
bool ZQCheckOutputFormat(unsigned format);
bool ZQCheckOutputFlavor(unsigned format, int flavor);

// Name-based forms.
bool ZQIsReadable(const std::string& name);
bool ZQIsWriteable(const std::string& name);
bool ZQIsValidInputFlavorFor(const std::string& name, int flavor);
bool ZQIsValidOutputFlavorFor(const std::string& name, int flavor);

// The aromaticity model table that a model bit selects (0x8000 ... 0x80000);
// null for anything else.
const unsigned char* ZQAromaticModelForFlavor(int modelBits);

// Ring perception when the flavor has 0x4000; then aromaticity perception
// with the model the flavor selects (with its own largest ring and repeat),
// or with the caller's model and arguments when it selects none.
void ZQPerceiveByFlavor(int flavor, ZQMolBase& mol, const unsigned char* defaultModel, bool keep,
                        unsigned largestRing, bool repeat);

}  // namespace ROVeza
