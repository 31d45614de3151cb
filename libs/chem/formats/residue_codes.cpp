/*
 * Maps residue texts and four-character PDB atom names to small numeric codes, and maps codes back
 * to canonical names and one-letter letters. The readable tables are turned into sorted 24-bit or
 * 32-bit keys at compile time, and each lookup is a binary search over those keys. A static
 * initializer installs the name, one-letter and atom-name lookups, together with the PDB hydrogen
 * namer, into the perception seam, so other code reaches them without calling this file directly.
 */
#include "chem/formats/residue_codes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "chem/formats/pdb_atom_order.h"
#include "chem/perceive/explicit_hydrogens.h"
#include "chem/model/atom_base.h"

namespace ROVeza {

namespace {

// The text is compared by its first three characters only, through Key3. Codes start at 1, so Find
// can return 0 to mean that the text is not listed.
struct NameEntry {
  const char* text;  // three characters
  unsigned code;
};

// Every accepted residue text with its code: canonical names and synonyms.
constexpr NameEntry kResidueTexts[] = {
    {"ALA", 1},   {"ARG", 2},   {"ASN", 3},   {"ASP", 4},   {"CYS", 5},   {"CSS", 5},
    {"GLN", 6},   {"GLU", 7},   {"GLY", 8},   {"HIS", 9},   {"ILE", 10},  {"LEU", 11},
    {"LYS", 12},  {"MET", 13},  {"PHE", 14},  {"PRO", 15},  {"SER", 16},  {"THR", 17},
    {"TRP", 18},  {"TRY", 18},  {"TYR", 19},  {"VAL", 20},  {"UNK", 21},  {"ASX", 22},
    {"GLX", 23},  {"ASH", 24},  {"CYX", 25},  {"CSX", 25},  {"CYH", 26},  {"CSH", 26},
    {"CYM", 27},  {"GLH", 28},  {"HID", 29},  {"HIE", 30},  {"HIP", 31},  {"LYN", 32},
    {"TYM", 33},  {"  A", 35},  {"ADE", 35},  {"  C", 36},  {"CYT", 36},  {"  G", 37},
    {"GUA", 37},  {"  I", 38},  {"  T", 39},  {"THY", 39},  {"  U", 40},  {"URA", 40},
    {" DA", 41},  {" DC", 42},  {" DG", 43},  {" DI", 44},  {" DT", 45},  {" DU", 46},
    {"1MA", 50},  {"2MG", 51},  {"5MC", 52},  {"5MU", 53},  {"7MG", 54},  {"H2U", 55},
    {"M2G", 56},  {"OMC", 57},  {"OMG", 58},  {"PSU", 59},  {"YG ", 60},  {" YG", 60},
    {"ABA", 70},  {"ACE", 71},  {"CGU", 72},  {"CME", 73},  {"CSD", 74},  {"FOR", 75},
    {"HSE", 76},  {"HYP", 77},  {"HYL", 78},  {"LYZ", 79},  {"MEN", 80},  {"MLE", 81},
    {"MLY", 82},  {"MSE", 83},  {"ORN", 84},  {"PCA", 85},  {"PTR", 86},  {"SAR", 87},
    {"SEP", 88},  {"TAU", 89},  {"TPO", 90},  {"LIG", 95},  {"MOL", 96},  {"UNL", 97},
    {" BR", 100}, {" CL", 101}, {"ADP", 102}, {"AF3", 103}, {"ALF", 104}, {"ATP", 105},
    {"BME", 106}, {"DMS", 107}, {"EDO", 108}, {"EOH", 109}, {"FAD", 110}, {"GOL", 111},
    {"HEM", 112}, {"HOH", 113}, {"D2O", 113}, {"DIS", 113}, {"DOD", 113}, {"H2O", 113},
    {"OD2", 113}, {"OH2", 113}, {"SOL", 113}, {"TIP", 113}, {"WAT", 113}, {"IOD", 114},
    {"MOH", 115}, {"NAD", 116}, {"NAG", 117}, {"PEO", 118}, {"PER", 119}, {"PO2", 120},
    {"PO4", 121}, {"SO2", 122}, {"SO4", 123}, {"SUL", 123}, {" SX", 124},
};

// Codes whose first accepted text is not their canonical name: 28 ("GLH")
// and 118 ("PEO") have none.
bool HasCanonicalName(unsigned code) { return code != 28 && code != 118; }

// Indexed by code minus one over its 33 letters, so codes 1 to 33 have a letter and every other
// code gives 0. For example, OneLetter(1) returns 'A' and OneLetter(34) returns 0.
constexpr char kOneLetter[] = "ARNDCQEGHILKMFPSTWYVXBZDCCCEHHHKY";  // codes 1-33, 34 none

struct AtomEntry {
  const char* text;  // four characters
  unsigned code;
};

// Codes 45 to 49 are not used, so ZQPDBAtomCodeName returns null for them. The residue perception
// code relies on these exact numbers for its backbone roles, for example 2 for " CA " and 50 for "
// P  ".
constexpr AtomEntry kAtomNames[] = {
    {" N  ", 1},  {" CA ", 2},  {" C  ", 3},  {" O  ", 4},  {" CB ", 5},  {" CG ", 6},
    {" OG ", 7},  {" SG ", 8},  {" CG1", 9},  {" OG1", 10}, {" CG2", 11}, {" CD ", 12},
    {" OD ", 13}, {" SD ", 14}, {" CD1", 15}, {" ND1", 16}, {" OD1", 17}, {" CD2", 18},
    {" ND2", 19}, {" OD2", 20}, {"SE  ", 21}, {" CE ", 22}, {" NE ", 23}, {" OE ", 24},
    {" CE1", 25}, {" NE1", 26}, {" OE1", 27}, {" CE2", 28}, {" NE2", 29}, {" OE2", 30},
    {" CE3", 31}, {" OE3", 32}, {" OE4", 33}, {" CZ ", 34}, {" NZ ", 35}, {" CZ2", 36},
    {" CZ3", 37}, {" OH ", 38}, {" CH1", 39}, {" NH1", 40}, {" CH2", 41}, {" NH2", 42},
    {" CH3", 43}, {" OXT", 44}, {" P  ", 50}, {" O1P", 51}, {" O2P", 52}, {" O5'", 53},
    {" C5'", 54}, {" C4'", 55}, {" O4'", 56}, {" C3'", 57}, {" O3'", 58}, {" C2'", 59},
    {" O2'", 60}, {" C2A", 61}, {" C1'", 62}, {" N9 ", 63}, {" C8 ", 64}, {" N7 ", 65},
    {" C5 ", 66}, {" C6 ", 67}, {" O6 ", 68}, {" N6 ", 69}, {" N1 ", 70}, {" C2 ", 71},
    {" O2 ", 72}, {" N2 ", 73}, {" CM5", 74}, {" N3 ", 75}, {" C3 ", 76}, {" C4 ", 77},
    {" O4 ", 78}, {" N4 ", 79}, {" CM7", 80}, {" C5M", 81}, {" O3P", 82}, {" CM1", 83},
    {" CM2", 84}, {" C10", 85}, {" C11", 86}, {" C12", 87}, {" C13", 88}, {" C14", 89},
    {" C15", 90}, {" C16", 91}, {" O17", 92}, {" O18", 93}, {" C19", 94}, {" N20", 95},
    {" C21", 96}, {" O22", 97}, {" O23", 98}, {" C24", 99},
};

// Packs three bytes big-endian into the low 24 bits, so two keys are equal exactly when the three
// characters are equal. Blanks count as characters: "  A" and " DA" give different keys.
constexpr uint32_t Key3(const char* s) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
         static_cast<unsigned char>(s[2]);
}
// Extends Key3 by an eighth-bit shift with the fourth byte, which gives a full 32-bit key for
// four-character atom names.
constexpr uint32_t Key4(const char* s) { return Key3(s) << 8 | static_cast<unsigned char>(s[3]); }

struct KeyCode {
  uint32_t key;
  unsigned code;
  constexpr bool operator<(const KeyCode& o) const { return key < o.key; }
};

// Builds a key/code array sorted by key, evaluated at compile time for both tables. Entries with
// equal keys would end up adjacent.
template <size_t N, class Entry, class KeyFn>
constexpr std::array<KeyCode, N> SortedKeys(const Entry (&entries)[N], KeyFn key) {
  std::array<KeyCode, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = {key(entries[i].text), entries[i].code};
  std::sort(out.begin(), out.end());
  return out;
}

constexpr auto kResidueKeys = SortedKeys(kResidueTexts, Key3);
constexpr auto kAtomKeys = SortedKeys(kAtomNames, Key4);

// Binary search with lower_bound. It returns the code of the first entry whose key equals the
// searched key, or 0 when no entry has that key.
template <size_t N>
unsigned Find(const std::array<KeyCode, N>& keys, uint32_t key) {
  const auto it = std::lower_bound(keys.begin(), keys.end(), KeyCode{key, 0});
  return it != keys.end() && it->key == key ? it->code : 0;
}

// A longer text is matched by its first three characters alone, so "ALAX" with length 4 gives 1,
// the same as "ALA". Anything shorter than three characters gives 0.
unsigned NameCode(const char* name, size_t length) {
  return length < 3 ? 0 : Find(kResidueKeys, Key3(name));
}

char OneLetter(unsigned code) { return code >= 1 && code <= 33 ? kOneLetter[code - 1] : 0; }

unsigned AtomNameCode(const ZQAtomBase& atom) { return ZQPDBAtomCode(atom.GetName()); }

// Runs during this translation unit's static initialization, so the seam is filled as soon as the
// file is linked in.
[[maybe_unused]] const bool g_installed = (ZQInstallResidueCodes(), true);

}  // namespace

// A code that is listed under several texts returns its first text. For example, 113 gives "HOH"
// rather than "WAT".
const char* ZQResidueCodeName(unsigned code) {
  if (!HasCanonicalName(code)) return nullptr;
  // The first text listed for a code is its canonical name.
  for (const NameEntry& e : kResidueTexts)
    if (e.code == code) return e.text;
  return nullptr;
}

unsigned ZQPDBAtomCode(const char* name) {
  // Only the first four characters take part in the lookup; any characters after them are ignored.
  if (!name || std::strlen(name) < 4) return 0;
  char text[4];
  std::memcpy(text, name, 4);
  // The ribose atoms may carry an asterisk in place of the apostrophe.
  if (text[3] == '*') {
    text[3] = '\'';
    const unsigned code = Find(kAtomKeys, Key4(text));
    return (code >= 53 && code <= 60) || code == 62 ? code : 0;
  }
  return Find(kAtomKeys, Key4(text));
}

const char* ZQPDBAtomCodeName(unsigned code) {
  for (const AtomEntry& e : kAtomNames)
    if (e.code == code) return e.text;
  return nullptr;
}

// For example, "CA" becomes "CA  ", and a null text becomes four blanks.
void ZQPadAtomName(const char* text, char buffer[4]) {
  size_t i = 0;
  if (text)
    for (; i < 4 && text[i]; ++i) buffer[i] = text[i];
  for (; i < 4; ++i) buffer[i] = ' ';
}

// Also replaces any services installed earlier, because ZQSetResidueServices receives a complete
// new set.
void ZQInstallResidueCodes() {
  ZQResidueServices services;
  services.residueNameCode = &NameCode;
  services.oneLetterCode = &OneLetter;
  services.pdbAtomNameCode = &AtomNameCode;
  ZQSetResidueServices(services);
  ZQSetPDBHydrogenNamer(&ZQNamePDBHydrogens);
}

}  // namespace ROVeza
