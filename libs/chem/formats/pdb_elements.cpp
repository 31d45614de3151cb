/*
 * Decides the element of one PDB atom line. The atom name in columns 13-16 is read first, and
 * residue-specific rules apply to names in known residue sets. The element columns 77-78 then
 * replace that reading, unless the residue is in the distrust set. Independently, the element
 * columns are scanned for letters that name no element, so the caller can report them. Each
 * residue set is built at compile time by packing every three-character name into an integer and
 * sorting the result, so each membership test is a binary search.
 */
#include "chem/formats/pdb_elements.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "chem/perceive/element_table.h"

namespace ROVeza {

namespace {

// Residue-name sets (exact three-character names).
constexpr const char* kAminoAcids[] = {
    "ACE", "ALA", "ARG", "ASN", "ASP", "ASX", "CSH", "CSS", "CYH", "CYS", "CYX", "DIL", "DLE",
    "DTH", "DVA", "GLN", "GLU", "GLX", "GLY", "HID", "HIE", "HIP", "HIS", "HYP", "ILE", "LEU",
    "LYS", "MET", "PCA", "PHE", "PRO", "PTR", "SER", "THR", "TRP", "TRY", "TYR", "UNK", "VAL"};
// Names are right-aligned in three columns, so one- and two-letter names carry leading blanks, and
// those blanks are part of the key.
constexpr const char* kNucleotides[] = {"  A", "  C", "  G", "  T", "  U", " DA", " DC", " DG",
                                        " DT", " DU", " YG", "1MA", "1MG", "2MG", "5MC", "5MU",
                                        "7MG", "H2U", "M2G", "OMC", "OMG", "PSU"};
constexpr const char* kHydrogenNames[] = {"ACO", "BAP", "BMY", "CBP", "CBR", "CEH", "HDM", "HEH",
                                          "MN6", "NBP", "NGR", "SAD", "SAE", "VAN", "VAX"};
constexpr const char* kColumn13[] = {
    " BC", "101", "12A", "13P", "1AR", "2AS", "2GL", "2MC", "3AA", "3AT", "3DR", "3HC", "3PO",
    "4CA", "4CO", "6FA", "6HA", "6HC", "6HG", "6HT", "A26", "A3D", "AA6", "ABD", "AC1", "ACR",
    "ADJ", "ADR", "AFC", "AFP", "AHG", "AHM", "AIR", "ALC", "ALO", "AMP", "AMU", "AMX", "ANP",
    "AP0", "AP5", "APC", "APG", "APH", "APU", "AXP", "B1P", "B2V", "B3X", "B4P", "B9A", "BBA",
    "BCA", "BDA", "BLB", "BLM", "BNA", "BNR", "BU1", "C90", "CAA", "CAO", "CBS", "CCG", "CCI",
    "CCQ", "CGP", "CGS", "CH4", "CHD", "CHF", "CIC", "CMC", "CMX", "CNA", "CND", "CO6", "CO8",
    "COA", "COF", "COK", "COS", "COZ", "CPA", "CPC", "CRO", "CS8", "CSP", "D1P", "DBI", "DBP",
    "DCA", "DCZ", "DGD", "DGN", "DIV", "DMP", "EPE", "EQP", "FA9", "FAA", "FAB", "FAD", "FAE",
    "FAG", "FAM", "FAS", "FBP", "FCG", "FCX", "FDA", "FMN", "FRE", "FSM", "G0B", "G25", "G5P",
    "G6D", "GAC", "GAP", "GCP", "GDP", "GNP", "GP3", "GPC", "GPG", "GTP", "GTT", "HAV", "HAX",
    "HDC", "IB2", "IGL", "IIL", "LOV", "MDE", "MRR", "MRS", "MVA", "NA7", "NAC", "NAD", "NAH",
    "NAI", "NAJ", "NAL", "NAP", "NAX", "NBD", "NCG", "NDA", "NDE", "NDO", "NDP", "NHD", "NIX",
    "NMX", "NMY", "NOE", "ODP", "P12", "P14", "PAD", "PAR", "PDI", "PMZ", "PTR", "RBF", "RFC",
    "RIM", "S2A", "SEP", "SFC", "SND", "SPF", "T5A", "TAD", "TAP", "THO", "TPO", "TRE", "TUX",
    "UP5", "UR2", "XR2", "YE1", "ZAF", "ZID"};
constexpr const char* kSpecialNames[] = {
    "0Z6", "176", "177", "178", "23S", "32S", "32T", "783", "785", "ACO", "AGF", "AIZ", "BAP",
    "BPS", "BPY", "CGU", "CNF", "COT", "D05", "EOV", "FVF", "GLI", "GM2", "HC4", "HEH", "IHN",
    "LCX", "MAL", "MFC", "MON", "NCS", "OBP", "P5P", "PII", "ROM", "SAD", "SAE", "TGF", "ZED"};
constexpr const char* kDistrustColumns[] = {
    "  A", "  C", "  G", "  U", " CA", " CL", " DA", " DC", " DG", " FE", " O ", " ZN", "123",
    "3AA", "5MU", "669", "A3D", "ALA", "APR", "ARG", "ARM", "ASN", "ASP", "ASX", "C8E", "CBP",
    "CMA", "CMO", "COA", "CRI", "CS8", "CSD", "CYS", "FAD", "FTT", "GLN", "GLU", "GLY", "HEM",
    "HIS", "HOH", "ILE", "IUM", "LEU", "LYS", "MET", "MMT", "MSE", "MVA", "NAD", "NAG", "NAH",
    "NAP", "NDP", "NHM", "NLN", "NMX", "PHE", "PRO", "PTR", "SER", "SNG", "SO4", "SSG", "TER",
    "THR", "TNK", "TRP", "TYR", "UD2", "UMP", "UMQ", "UNK", "UNX", "UQ6", "VAL"};

// Packs the three bytes into the low 24 bits, first byte highest. Comparing keys therefore orders
// them as the strings would. Every name passed in must have at least three characters.
constexpr uint32_t Key3(const char* s) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
         static_cast<unsigned char>(s[2]);
}

// The array is filled and sorted inside a constexpr function, which needs a constexpr std::sort
// (C++20).
template <size_t N>
constexpr std::array<uint32_t, N> SortedSet(const char* const (&names)[N]) {
  std::array<uint32_t, N> keys{};
  for (size_t i = 0; i < N; ++i) keys[i] = Key3(names[i]);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Each set is computed at compile time. A name listed twice only adds an equal key, which does not
// affect binary_search.
constexpr auto kAminoAcidSet = SortedSet(kAminoAcids);
constexpr auto kNucleotideSet = SortedSet(kNucleotides);
constexpr auto kHydrogenNameSet = SortedSet(kHydrogenNames);
constexpr auto kColumn13Set = SortedSet(kColumn13);
constexpr auto kSpecialNameSet = SortedSet(kSpecialNames);
constexpr auto kDistrustSet = SortedSet(kDistrustColumns);

template <size_t N>
bool In(const std::array<uint32_t, N>& set, uint32_t key) {
  return std::binary_search(set.begin(), set.end(), key);
}

// The lookup takes a terminated symbol, and a result of 0 means no element. Every caller uses that
// 0 as its test.
unsigned Symbol1(char c) {
  const char text[2] = {c, 0};
  return ZQAtomicNumberFromSymbol(text);
}

unsigned Symbol2(char a, char b) {
  const char text[3] = {a, b, 0};
  return ZQAtomicNumberFromSymbol(text);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsLower(c) || (c >= 'A' && c <= 'Z'); }

// Holds one line's name columns, both separately and as a terminated string, along with the
// residue name and its key. ZQPerceivePDBElement fills it once per line.
struct Fields {
  char c13, c14, c15, c16;
  char name[5];
  char residue[4];
  uint32_t residueKey;

  // Compares a fixed width (3 and 4 bytes) without the terminator, so each literal passed in must
  // be at least that long.
  bool Residue(const char* r) const { return std::memcmp(residue, r, 3) == 0; }
  bool Name(const char* n) const { return std::memcmp(name, n, 4) == 0; }
};

// Atom names whose first column is blank and whose third is not lower
// case, in residues where the usual reading goes wrong.
unsigned BlankColumnRule(const Fields& f) {
  // The rules are tried in order and the first match wins. Returning 0 tells FromName to go on
  // with its generic reading.
  if (f.Residue("T1A") && f.Name(" AS ")) return 33;
  if (f.Residue("UNL") && f.Name(" 01 ")) return 8;
  if (f.Residue("ZD6") && f.Name(" BR ")) return 35;
  if (f.Residue("SNG") && f.Name(" SE ")) return 34;
  // For NAD, a name with N in column 14 takes its element from column 15. For example, " NC1"
  // gives carbon.
  if (f.Residue("NAD") && f.c14 == 'N') {
    if (f.c15 == 'C') return 6;
    if (f.c15 == 'O') return 8;
    if (f.c15 == 'P') return 15;
  }
  if (f.Residue("FS4") && f.c14 == 'F' && f.c15 == 'E') return 26;
  if ((f.Residue("HEM") || f.Residue("FES") || f.Residue("DDH")) && f.Name(" FE ")) return 26;
  if ((f.Residue("EFZ") || f.Residue("CDY") || f.Residue(" CL")) && f.Name(" CL ")) return 17;
  if (f.Residue(" MG") && f.Name(" MG ")) return 12;
  if (f.Residue(" NI") && f.Name(" NI ")) return 28;
  if (f.Residue("3AA") && f.Name(" NP ")) return 15;
  if ((f.Residue("SN2") || f.Residue("6CP") || f.Residue("679")) && f.c14 == 'C' && f.c15 == 'L')
    return 17;
  return 0;
}

// Walks the terminated from string in step with to. For example, c 'N' with "CNO" and {6, 7, 8}
// gives 7. An unmatched character gives 0.
unsigned PickByCharacter(char c, const char* from, const unsigned* to) {
  for (; *from; ++from, ++to)
    if (c == *from) return *to;
  return 0;
}

// Names of the special-name residues, read on columns 13 and 14.
unsigned SpecialNameRule(const Fields& f) {
  // Only columns 13-14 are tested, so a name such as "CL12" or "SE1 " qualifies whatever follows.
  const bool cl = f.c13 == 'C' && f.c14 == 'L';
  const bool se = f.c13 == 'S' && f.c14 == 'E';
  // A 0 here sends FromName on to column 13, then column 14.
  if (f.Residue("176") || f.Residue("177") || f.Residue("ROM")) return cl ? 17 : 0;
  if (f.Residue("23S")) {
    if (se) return 34;
    static constexpr unsigned kZ[] = {6, 7, 8};
    return PickByCharacter(f.c13, "CNO", kZ);
  }
  if (f.Residue("32S")) return se ? 34 : 0;
  if (f.Residue("ACO")) {
    if (f.c13 == 'C' && f.c14 == 'O') return 27;
    static constexpr unsigned kZ[] = {6, 7, 8, 16};
    return f.c13 == 'P' ? PickByCharacter(f.c14, "CNOS", kZ) : 0;
  }
  // This reads as (cl || name) ? 17 : 0, because || binds tighter than ?:.
  if (f.Residue("AIZ")) return cl || f.Name("8CL2") ? 17 : 0;
  if (f.Residue("CNF")) {
    if (f.c13 == 'F' && f.c14 == 'E') return 26;
    return f.c13 == 'O' ? 8 : 0;
  }
  if (f.Residue("D05")) return cl || (f.c14 == 'C' && f.c15 == 'L') ? 17 : 0;
  if (f.Residue("MON")) return cl || f.Name("3CL3") ? 17 : 0;
  if (f.Residue("SAD") || f.Residue("SAE")) {
    if (f.Name("NSE1") || f.Name("SEN1") || f.Name("SE1N")) return 34;
    static constexpr unsigned kZ[] = {6, 8, 15};
    return f.c13 == 'N' ? PickByCharacter(f.c14, "COP", kZ) : 0;
  }
  return 0;
}

// The element columns: whether they name an element, and which.
bool ElementColumns(const char* line, size_t length, unsigned* z) {
  // Both element columns must be present. A shorter line leaves the decision to the atom name.
  if (length < 78) return false;
  const char c77 = line[76], c78 = line[77];
  const char c79 = length >= 79 ? line[78] : ' ';
  if (c77 == ' ') {
    // " X" succeeds with z = 0, so a trusted residue's atom becomes element 0.
    if (c78 == 'X') {
      *z = 0;
      return true;
    }
    // A two-letter symbol shifted one column right.
    if (c78 == 'C' && (c79 == 'L' || c79 == 'A')) return false;
    if ((c78 == 'S' || c78 == 'F') && c79 == 'E') return false;
    *z = Symbol1(c78);
    return *z != 0;
  }
  // A lone letter left-aligned in column 77 is not accepted as an element here, so the name's
  // reading stands.
  if (c78 == ' ') return false;
  *z = Symbol2(c77, c78);
  return *z != 0;
}

// The letters of the element columns when they are no element symbol:
// one or two, right- or left-aligned, or (a letter in column 78 only) a
// two-letter symbol shifted one column right. Digits and other text there
// (line numbers some files carry there) give no element and are no fault.
void UnknownElementColumns(const char* line, size_t length, char* symbol) {
  // Column 77 must exist. Columns 78 and 79 read as blanks when the line ends before them.
  if (length < 77) return;
  const char c77 = line[76], c78 = length >= 78 ? line[77] : ' ';
  const char c79 = length >= 79 ? line[78] : ' ';
  bool unknown = false;
  char first = c77, second = c78;
  if (IsLetter(c77) && IsLetter(c78)) {
    unknown = Symbol2(c77, c78) == 0;
  } else if (IsLetter(c77) && c78 == ' ') {
    // A lone "X" is the named unknown element, so it is not reported.
    unknown = c77 != 'X' && Symbol1(c77) == 0;
    second = 0;
  } else if (c77 == ' ' && IsLetter(c78) && IsLetter(c79)) {
    // The shifted pair is reported only when neither the pair from 78-79 nor the letter in 78 is
    // an element. A letter 'X' in 78 counts as no element for this test.
    unknown = Symbol2(c78, c79) == 0 && (c78 == 'X' || Symbol1(c78) == 0);
    first = c78, second = c79;
  } else if (c77 == ' ' && IsLetter(c78)) {
    unknown = c78 != 'X' && Symbol1(c78) == 0;
    first = c78, second = 0;
  }
  // Any other pattern, digits included, leaves symbol as the caller set it, and ZQPDBElement
  // starts it zeroed.
  if (!unknown) return;
  symbol[0] = first;
  symbol[1] = second;
}

// The element from the atom name; *from is set to the name character whose
// one-letter symbol gave it.
unsigned FromName(const Fields& f, char* from) {
  // The mass character starts at column 13, and each successful one-letter reading moves it to the
  // character that produced the element.
  const uint32_t key = f.residueKey;
  *from = f.c13;
  auto one = [from](char c) {
    const unsigned z = Symbol1(c);
    if (z) *from = c;
    return z;
  };
  if (f.c13 == ' ') {
    // A blank column 13 followed by "UNK" or "UNX" gives no element.
    if ((f.c14 == 'U' && f.c15 == 'N' && (f.c16 == 'K' || f.c16 == 'X'))) return 0;
    // Only column 16 is filled, so it is read as a one-letter symbol.
    if (f.c14 == ' ' && f.c15 == ' ') return one(f.c16);
    // A lower-case column 15 marks a mixed-case two-letter symbol such as " Fe ". If that pair is
    // no element the result is 0, with no fallback.
    if (IsLower(f.c15)) return Symbol2(f.c14, f.c15);
    if (const unsigned z = BlankColumnRule(f)) return z;
    if (const unsigned z = one(f.c14)) return z;
    // Column 14 gave no element, for example a digit, so column 15 is tried for a few letters
    // only. For " 1HB", 'H' gives 1 and moves the mass character to column 15.
    switch (f.c15) {
      case 'C':
        return 6;
      case 'H':
        *from = f.c15;
        return 1;
      case 'N':
        return 7;
      case 'O':
        return 8;
      case 'P':
        return 15;
      case 'S':
        return 16;
      default:
        return 0;
    }
  }
  if (f.Name("UNK ")) return 0;
  // Column 13 'H' means hydrogen in the listed residues and in names like "HO5'". Elsewhere a
  // two-letter symbol starting with H wins when one exists, and hydrogen is the fallback.
  if (f.c13 == 'H') {
    if ((f.c14 == 'O' && f.c15 >= '1' && f.c15 <= '9' && f.c16 == '\'') || In(kAminoAcidSet, key) ||
        In(kNucleotideSet, key) || In(kHydrogenNameSet, key) || In(kColumn13Set, key))
      return 1;
    const unsigned z = Symbol2('H', f.c14);
    return z ? z : 1;
  }
  // Column 13 'D' means hydrogen in amino acids and nucleotides. In DGD, 'C' or 'O' in column 14
  // decides the element. Otherwise a two-letter D symbol is used when one exists, else hydrogen.
  if (f.c13 == 'D') {
    if (In(kAminoAcidSet, key) || In(kNucleotideSet, key)) return 1;
    if (f.Residue("DGD")) {
      if (f.c14 == 'C') return 6;
      if (f.c14 == 'O') return 8;
    }
    const unsigned z = Symbol2('D', f.c14);
    return z ? z : 1;
  }
  // In these residues column 14 is tried before column 13.
  if (In(kColumn13Set, key)) {
    if (const unsigned z = one(f.c14)) return z;
    return one(f.c13);
  }
  if (In(kSpecialNameSet, key)) {
    if (const unsigned z = SpecialNameRule(f)) return z;
    if (const unsigned z = one(f.c13)) return z;
    return one(f.c14);
  }
  // A digit in column 13 or 14 means the other column holds the one-letter symbol. For example,
  // "1HG1" reads 'H'.
  if (IsDigit(f.c13)) return one(f.c14);
  if (IsDigit(f.c14)) return one(f.c13);
  // The last resort reads columns 13-14 as a pair, then column 14 alone. For example, "CL1 " gives
  // 17.
  unsigned z = Symbol2(f.c13, f.c14);
  if (!z) z = one(f.c14);
  // In amino-acid residues a two-letter reading of atomic number 60 is replaced by nitrogen (7).
  if (z == 60 && In(kAminoAcidSet, key)) z = 7;
  return z;
}

}  // namespace

ZQPDBElement ZQPerceivePDBElement(const char* line, size_t length, bool asLigand) {
  // A column past length reads as blank, so column 13 of a 12-character line gives ' '.
  auto at = [&](size_t column) { return column <= length ? line[column - 1] : ' '; };
  Fields f;
  f.c13 = at(13);
  f.c14 = at(14);
  f.c15 = at(15);
  f.c16 = at(16);
  f.name[0] = f.c13, f.name[1] = f.c14, f.name[2] = f.c15, f.name[3] = f.c16, f.name[4] = 0;
  f.residue[0] = at(18), f.residue[1] = at(19), f.residue[2] = at(20), f.residue[3] = 0;
  // A blank residue name is in no set and matches no special rule.
  if (asLigand) f.residue[0] = f.residue[1] = f.residue[2] = ' ';
  f.residueKey = Key3(f.residue);

  ZQPDBElement result;
  // The name reading always runs first. The element columns below may override it.
  result.atomicNumber = FromName(f, &result.massCharacter);
  unsigned z = 0;
  // The element columns of the distrusted residues are ignored, except
  // where they give the one-letter element of a name that starts in column
  // 13: such a name ("NE  " for " NE ") was read as a two-letter symbol or
  // as nothing, and the columns say how it is meant.
  const bool leftAlignedName = f.c13 != ' ' && result.atomicNumber != Symbol1(f.c13);
  // For example, in a distrusted residue the name "NE  " reads as neon (10), which differs from
  // Symbol1('N') = 7. Element columns " N" then give 7, which matches column 13, so the columns
  // win.
  if (ElementColumns(line, length, &z) &&
      (!In(kDistrustSet, f.residueKey) || (leftAlignedName && z != 0 && z == Symbol1(f.c13)))) {
    result.atomicNumber = z;
    // When the columns decide, column 78 becomes the mass character in place of the name's.
    result.massCharacter = line[77];
  }
  // This check runs whichever reading won, so unknown letters are reported even for distrusted
  // residues.
  UnknownElementColumns(line, length, result.unknownSymbol);
  return result;
}

}  // namespace ROVeza
