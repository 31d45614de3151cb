#pragma once
// Structure to name: the entry of name construction. A molecule is copied,
// its explicit hydrogens folded, put into canonical order and split into
// connected parts; identical parts (equal canonical SMILES) are named once;
// each distinct part takes its dictionary name, its single-atom name or its
// name from zones and parents; the parts are classed (cation, neutral,
// anion, adduct), ordered and joined with multiplying prefixes for repeated
// ions and adducts. Also here: names of one-atom parts and of elements, and
// the naming debug level.

#include <cstdint>
#include <string>

#include "iupac/name_dictionary.h"
#include "iupac/naming_core_seam.h"
#include "iupac/style_preset.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The process-wide naming debug level (0 quiet; 1 traces of parts, zones
// and groups; 2 and above also the substituent-cache traces), printed on
// standard output. One variable with the dictionaries' debug level.
inline std::uint8_t& NamingDebugLevel = ZQIUPACDebugLevel;

// One distinct connected part: canonical SMILES key, name, count and class.
using PartRecord = PartEntry;

// The whole name of the molecule in the internal name form; "" for a
// molecule without atoms. The molecule is not changed (naming works on a
// copy). A null style reads as a style with every flag off.
std::string NameStructure(const ROVeza::ZQMolBase& mol, const StylePreset* style);

// Names one part whose record already holds its canonical SMILES: from the
// PartName dictionary (class from the entry), else as a single atom or from
// its zones (class neutral). The part's map numbers may be overwritten.
void NameConnectedPart(ROVeza::ZQMolBase& part, PartRecord& record, const StylePreset& style);

// The canonical SMILES key of a part or substituent: isotopes, and under
// style flag 6 stereo; the writer's warnings are kept below the error
// handler's threshold for the call. Empty when it cannot be written.
void WriteNamingKey(std::string& key, const ROVeza::ZQMolBase& mol, const StylePreset& style);

// The name of a part made of this one atom: its element hydride name, else
// the element name with charge "(2+)", hydride words and, under style flag
// 13, " cation" or " anion".
std::string NameSingleAtom(const ROVeza::ZQAtomBase* atom, const StylePreset& style);

// The element name by atomic number and isotope mass ("carbon-13",
// "deuterium", "ununbium"); "BLAH" for 0 and for 1000 and above.
std::string ElementNameOf(unsigned atomicNumber, unsigned mass);

// The root of a digit of a systematic element name given the digit that
// follows it (10 for the final "ium"): "nil", "un", "bi"/"b", "tri"/"tr",
// "quad", "pent", "hex", "sept", "oct", "enn"/"en"; "BLAH" above 9.
const char* ElementDigitRoot(unsigned digit, unsigned next);

}  // namespace ZQIUPAC
