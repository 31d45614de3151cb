/*
 * Answers residue questions through three replaceable function pointers, stored atomically so that
 * a swap by ZQSetResidueServices does not race with lookups on other threads. Each lookup loads
 * the current pointer and calls it. All the name-code overloads reduce to a call with a pointer
 * and a length, and ZQResidueCodeOfAtom goes through ZQResidueOfAtom first. Until services are
 * installed, the defaults give codes only for a short built-in list of names, and 0 for every
 * one-letter and atom-name query.
 */
#include "chem/perceive/residue_seam.h"

#include <atomic>
#include <cstring>

#include "chem/model/atom_base.h"
#include "chem/model/property_tags.h"

namespace ROVeza {

namespace {

unsigned DefaultNameCode(const char* name, size_t length) {
  struct Entry {
    const char* name;
    unsigned code;
  };
  static const Entry kCodes[] = {
      {" BR", 100}, {" CL", 101}, {"EOH", 109}, {"D2O", 113}, {"DIS", 113},
      {"DOD", 113}, {"H2O", 113}, {"HOH", 113}, {"OD2", 113}, {"OH2", 113},
      {"SOL", 113}, {"TIP", 113}, {"WAT", 113}, {"IOD", 114}, {"MOH", 115},
      {"PER", 119}, {"PO4", 121}, {"SO4", 123}, {"SUL", 123},
  };
  // Only the first three bytes are compared, so "HOHX" matches "HOH". A name of 0 to 2 bytes
  // returns 0 before any byte is read.
  if (length < 3) return 0;
  for (const Entry& e : kCodes)
    if (std::memcmp(name, e.name, 3) == 0) return e.code;
  return 0;
}

char DefaultOneLetterCode(unsigned) { return 0; }
unsigned DefaultAtomNameCode(const ZQAtomBase&) { return 0; }

std::atomic<unsigned (*)(const char*, size_t)> g_nameCode{DefaultNameCode};
std::atomic<char (*)(unsigned)> g_oneLetter{DefaultOneLetterCode};
std::atomic<unsigned (*)(const ZQAtomBase&)> g_atomNameCode{DefaultAtomNameCode};

}  // namespace

void ZQSetResidueServices(const ZQResidueServices& s) {
  g_nameCode.store(s.residueNameCode ? s.residueNameCode : DefaultNameCode);
  g_oneLetter.store(s.oneLetterCode ? s.oneLetterCode : DefaultOneLetterCode);
  g_atomNameCode.store(s.pdbAtomNameCode ? s.pdbAtomNameCode : DefaultAtomNameCode);
}

bool ZQAtomCarriesResidue(const ZQAtomBase* atom) { return atom->HasData(ZQTagResidue); }

unsigned ZQResidueNameCode(const ZQResidue& residue) { return ZQResidueNameCode(residue.name); }

unsigned ZQResidueNameCode(const std::string& name) {
  return g_nameCode.load()(name.data(), name.size());
}

unsigned ZQResidueNameCode(const char* name) {
  // A null C string gives 0 without calling the installed service.
  return name ? g_nameCode.load()(name, std::strlen(name)) : 0;
}

unsigned ZQResidueCodeOfAtom(const ZQAtomBase* atom) {
  return ZQResidueNameCode(ZQResidueOfAtom(*atom));
}

char ZQResidueOneLetterCode(unsigned residueCode) { return g_oneLetter.load()(residueCode); }

unsigned ZQPDBAtomNameCode(const ZQAtomBase* atom) { return g_atomNameCode.load()(*atom); }

bool ZQResiduesMatch(const ZQResidue& a, const ZQResidue& b) {
  return a.modelNumber == b.modelNumber && a.chain == b.chain &&
         a.fragmentNumber == b.fragmentNumber && a.residueNumber == b.residueNumber &&
         a.insertionCode == b.insertionCode && a.name == b.name;
}

}  // namespace ROVeza
