/*
 * Renders what the IUPAC fragment builders produce as text, and computes a key that compares
 * molecules by connectivity alone. Dump prints the fragment's slot atoms, then its primed atoms,
 * then every other atom of the molecule, then every bond. Atom labels come from OwnLocant, and
 * LocantText turns a locant code into text. ConstitutionKey copies each atom's element, hydrogens,
 * charge and mass into a new molecule, joins the copies with single bonds only and writes
 * canonical SMILES. ConstitutionKeyOfSmiles reads a SMILES string first, so tests can compare a
 * built molecule with an expected SMILES by string equality.
 */
#include "fragment_support.h"

#include <map>
#include <memory>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_factory.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/locants.h"
#include "system/iterator.h"

namespace fragment_test {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::LocantCode;

namespace {

// The text of a locant as the tables write it: "3a", "1'", "N1", "alpha", "o".
std::string LocantText(LocantCode code) {
  // The Greek and ortho/meta/para kinds ignore the locant's number, so every code of one such kind
  // prints the same word.
  switch (ZQIUPAC::LocantKindOf(code)) {
    case ZQIUPAC::kLocantKindAlpha: return "alpha";
    case ZQIUPAC::kLocantKindBeta: return "beta";
    case ZQIUPAC::kLocantKindGamma: return "gamma";
    case ZQIUPAC::kLocantKindDelta: return "delta";
    case ZQIUPAC::kLocantKindEpsilon: return "epsilon";
    case ZQIUPAC::kLocantKindOrtho: return "o";
    case ZQIUPAC::kLocantKindMeta: return "m";
    case ZQIUPAC::kLocantKindPara: return "p";
    // The text is built as number, then primes, then letter, with letter 1 mapped to 'a'. For
    // example, number 3 with letter 1 gives "3a", and number 1 with one prime gives "1'".
    case ZQIUPAC::kLocantKindPlain: {
      std::string text = std::to_string(ZQIUPAC::LocantNumberOf(code));
      text.append(ZQIUPAC::LocantPrimesOf(code), '\'');
      if (ZQIUPAC::LocantLetterOf(code) != 0) text += static_cast<char>('a' + ZQIUPAC::LocantLetterOf(code) - 1);
      return text;
    }
    default: {
      // Element locants: symbol and number ("N1", "S").
      static const std::map<unsigned, const char*> kSymbols = {
          {ZQIUPAC::kLocantKindC, "C"}, {ZQIUPAC::kLocantKindN, "N"}, {ZQIUPAC::kLocantKindO, "O"},
          {ZQIUPAC::kLocantKindS, "S"}, {ZQIUPAC::kLocantKindSe, "Se"}, {ZQIUPAC::kLocantKindTe, "Te"}};
      // An element kind missing from the table prints "?". A number of 0 leaves the bare symbol,
      // as in "S".
      const auto symbol = kSymbols.find(ZQIUPAC::LocantKindOf(code));
      std::string text = symbol == kSymbols.end() ? "?" : symbol->second;
      if (ZQIUPAC::LocantNumberOf(code) != 0) text += std::to_string(ZQIUPAC::LocantNumberOf(code));
      return text;
    }
  }
}

// An atom's own locant: its locant code, else a plain-kind map entry.
LocantCode OwnLocant(const ZQAtomBase* atom, const ZQIUPAC::ParseFragment& fragment) {
  // A nonzero integer type on the atom is taken as its locant code and wins over the map.
  // Otherwise the first plain-kind map entry for the atom is used, and 0 means no locant.
  if (atom->GetIntType() != 0) return static_cast<LocantCode>(atom->GetIntType());
  for (const auto& [code, mapped] : fragment.locants) {
    if (mapped == atom && ZQIUPAC::LocantKindOf(code) == ZQIUPAC::kLocantKindPlain) return code;
  }
  return 0;
}

// Used for bond endpoints, so two unlabelled carbons both print as "C".
std::string Label(const ZQAtomBase* atom, const ZQIUPAC::ParseFragment& fragment) {
  const LocantCode own = OwnLocant(atom, fragment);
  return own != 0 ? LocantText(own) : ROVeza::ZQElementSymbolByNumber(atom->GetAtomicNumber());
}

// A null slot prints "_". The charge shows only its sign, so +2 and +1 both give "+". A carbon
// with locant 1 and one hydrogen gives "C1H1".
std::string AtomText(const ZQAtomBase* atom, const ZQIUPAC::ParseFragment& fragment) {
  if (atom == nullptr) return "_";
  std::string text = ROVeza::ZQElementSymbolByNumber(atom->GetAtomicNumber());
  const LocantCode own = OwnLocant(atom, fragment);
  if (own != 0) text += LocantText(own);
  if (atom->GetImplicitHCount() != 0) text += "H" + std::to_string(atom->GetImplicitHCount());
  const int charge = atom->GetFormalCharge();
  if (charge != 0) text += charge > 0 ? "+" : "-";
  for (const auto& [code, mapped] : fragment.locants) {
    // The atom's own locant is skipped here because it is already written after the element
    // symbol.
    if (mapped == atom && code != own) text += "{" + LocantText(code) + "}";
  }
  if (atom == fragment.nitrogenAtom) text += "[N]";
  if (atom == fragment.nitrogenAtom2) text += "[N']";
  return text;
}

}  // namespace

std::string Dump(const ZQMolBase& mol, const ZQIUPAC::ParseFragment& fragment) {
  std::string text;
  // Tracks the atoms already printed so that the third section lists only the rest. Null slots are
  // pushed too, but they never match an iterated atom.
  std::vector<const ZQAtomBase*> listed;
  for (const ZQAtomBase* atom : fragment.atoms) {
    if (!text.empty()) text += ' ';
    text += AtomText(atom, fragment);
    listed.push_back(atom);
  }
  // The " ||" section appears only when primed atoms exist.
  if (!fragment.primedAtoms.empty()) {
    text += " ||";
    for (const ZQAtomBase* atom : fragment.primedAtoms) {
      text += ' ' + AtomText(atom, fragment);
      listed.push_back(atom);
    }
  }
  std::vector<const ZQAtomBase*> others;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms()); atom.IsValid(); ++atom) {
    bool in = false;
    // A linear scan over the atoms already printed.
    for (const ZQAtomBase* seen : listed) in = in || seen == &*atom;
    if (!in) others.push_back(&*atom);
  }
  if (!others.empty()) {
    text += " |";
    for (const ZQAtomBase* atom : others) text += ' ' + AtomText(atom, fragment);
  }
  // The ';' is always written, even when the molecule has no bonds.
  text += ';';
  for (ZQSystem::ZQIterHolder<ZQBondBase> bond(mol.IterBonds()); bond.IsValid(); ++bond) {
    // The aromatic flag is tested first, so an aromatic bond prints ":" whatever its order. Any
    // order other than 2 or 3 prints "-".
    const char* kind = bond->IsAromatic() ? ":" : bond->GetOrder() == 2 ? "=" : bond->GetOrder() == 3 ? "#" : "-";
    text += ' ' + Label(bond->GetBeginAtom(), fragment) + kind + Label(bond->GetEndAtom(), fragment);
  }
  return text;
}

// Drops "H" and its "0" only when no further digit follows. So "C1H0 C2H1" becomes "C1 C2H1",
// while "H05" is kept.
std::string WithoutZeroHydrogens(const std::string& skeleton) {
  std::string out;
  for (std::size_t i = 0; i < skeleton.size(); ++i) {
    const bool zero = skeleton[i] == 'H' && i + 1 < skeleton.size() && skeleton[i + 1] == '0' &&
                      (i + 2 == skeleton.size() || (skeleton[i + 2] < '0' || skeleton[i + 2] > '9'));
    // Skipping the '0' here and the 'H' through continue removes both characters.
    if (zero) {
      ++i;
      continue;
    }
    out += skeleton[i];
  }
  return out;
}

std::string ConstitutionKey(const ZQMolBase& mol) {
  std::unique_ptr<ZQMolBase> copy(ROVeza::ZQNewMol());
  // Maps each original atom to its copy so the bonds can be rebuilt between the copies.
  std::map<const ZQAtomBase*, ZQAtomBase*> made;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> atom(mol.IterAtoms()); atom.IsValid(); ++atom) {
    ZQAtomBase* twin = copy->NewAtom(atom->GetAtomicNumber());
    twin->SetImplicitHCount(atom->GetImplicitHCount());
    twin->SetFormalCharge(atom->GetFormalCharge());
    twin->SetMass(atom->GetMass());
    made[&*atom] = twin;
  }
  // Each bond is rebuilt with order 1, so differences in bond order or aromaticity never change
  // the key.
  for (ZQSystem::ZQIterHolder<ZQBondBase> bond(mol.IterBonds()); bond.IsValid(); ++bond)
    copy->NewBond(made[bond->GetBeginAtom()], made[bond->GetEndAtom()], 1);
  // Ring membership is perceived only after every bond exists on the copy.
  ROVeza::ZQPerceiveRingMembership(*copy);
  std::string text;
  // Canonical output makes equal constitutions give equal strings whatever order the atoms were
  // created in, and the hydrogen and isotope flags keep counts and masses in the text.
  ROVeza::ZQWriteSmilesString(text, *copy,
                              ROVeza::ZQSmilesCanonical | ROVeza::ZQSmilesBracketH | ROVeza::ZQSmilesIsotopes);
  return text;
}

std::string ConstitutionKeyOfSmiles(const std::string& smiles) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  // A SMILES string that does not read gives "" without building any key.
  if (!ROVeza::ZQReadSmilesString(*mol, smiles)) return "";
  return ConstitutionKey(*mol);
}

}  // namespace fragment_test
