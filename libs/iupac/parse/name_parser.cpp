#include "iupac/parse/name_parser.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/kekule.h"
#include "chem/perceive/neighbour_queries.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/cip.h"
#include "system/error_handler.h"
#include "system/iterator.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

namespace {

NameParseStep g_parseStep = nullptr;

// Bond type 5: aromatic, order still to be assigned.
constexpr int kUndecided = 5;

void FreeRecords(AttachmentRecord* record) {
  while (record != nullptr) {
    AttachmentRecord* next = record->next;
    delete record;
    record = next;
  }
}

void FreeLocants(LocantQueue& queue) {
  for (LocantNode* node = queue.first; node != nullptr;) {
    LocantNode* next = node->next;
    delete node;
    node = next;
  }
  queue = LocantQueue{};
}

// Sum of bond orders, an aromatic-marked bond counting as the 1 it was
// built with.
unsigned BondOrderSum(const ZQAtomBase* atom) {
  unsigned sum = 0;
  for (BondIter bond(atom->IterBonds()); bond; ++bond) sum += bond->IsAromatic() ? 1 : bond->GetOrder();
  return sum;
}

bool IsBareDivalentCarbon(const ZQAtomBase* atom) {
  return atom->GetAtomicNumber() == 6 && atom->GetDegree() == 2 && atom->GetImplicitHCount() == 0 &&
         atom->GetFormalCharge() == 0;
}

// The hydrogens of the partner of a bond that became single.
void AdjustPartnerHydrogens(ZQAtomBase* atom) {
  if (atom->GetFormalCharge() != 0 || HasAromaticBond(atom)) return;
  const unsigned element = atom->GetAtomicNumber();
  if (element == 7) {
    if (atom->GetDegree() == 2 && atom->GetImplicitHCount() == 0) atom->SetImplicitHCount(1);
    return;
  }
  if (element == 6) {
    const unsigned orders = BondOrderSum(atom);
    if (orders + atom->GetImplicitHCount() < 4) atom->SetImplicitHCount(4 - orders);
  }
}

bool IsChalcogen(unsigned element) {
  return element == 8 || element == 16 || element == 34 || element == 52;
}

// An aromatic-marked atom outside rings: each double bond to a non-terminal
// atom moves onto a single-bonded terminal chalcogen, if there is one; the
// mark goes.
void MoveDoubleBondToTerminalChalcogen(ZQAtomBase* atom) {
  for (BondIter bond(atom->IterBonds()); bond; ++bond) {
    if (bond->GetOrder() != 2 || bond->OtherEnd(atom)->GetDegree() <= 1) continue;
    for (BondIter single(atom->IterBonds()); single; ++single) {
      ZQAtomBase* other = single->OtherEnd(atom);
      if (single->GetOrder() != 1 || other->GetDegree() != 1 || !IsChalcogen(other->GetAtomicNumber()))
        continue;
      other->SetImplicitHCount(0);
      other->SetFormalCharge(0);
      single->SetIntType(2);
      single->SetOrder(2);
      bond->SetIntType(1);
      bond->SetOrder(1);
      break;
    }
  }
  atom->SetAromatic(false);
}

// The largest sum of bond orders and hydrogens that an atom of a non-metal
// may have at its formal charge; 0 for the elements and charges whose
// bonding no name bounds (metals, noble gases, doubly charged atoms). A
// neutral nitrogen may have five: the parser draws a nitro group and an
// N-oxide with double bonds to oxygen. Fluorine is bounded as the other
// halogens: the lexicon keeps the fluorine members of the halogen oxoacid
// families.
unsigned LargestValence(unsigned element, int charge) {
  if (charge < -1 || charge > 1) return 0;
  switch (element) {
    case 1: return charge == 0 ? 1 : 0;
    case 5: return 4;
    case 6: return charge == 0 ? 4 : 3;
    case 7: return charge == 0 ? 5 : (charge == 1 ? 4 : 2);
    case 8: return static_cast<unsigned>(2 + charge);
    case 14: case 32: case 50: case 82: return 6;
    case 15: case 33: case 51: case 83: return charge == 0 ? 5 : 6;
    case 16: case 34: case 52: return 6;
    case 9: case 17: case 35: case 53: return 7;
    default: return 0;
  }
}

// The first atom whose bond orders and hydrogens exceed what its element
// allows at its charge, or null; the atoms of `given` have the bonding
// number that the name gives them.
const ZQAtomBase* OvervalentAtom(ROVeza::ZQMolBase& mol, const std::vector<ZQAtomBase*>& given) {
  for (AtomIter atom(mol.IterAtoms()); atom; ++atom) {
    const unsigned largest = LargestValence(atom->GetAtomicNumber(), atom->GetFormalCharge());
    if (largest == 0 || std::find(given.begin(), given.end(), &*atom) != given.end()) continue;
    unsigned valence = atom->GetImplicitHCount();
    for (BondIter bond(atom->IterBonds()); bond; ++bond) valence += bond->GetOrder();
    if (valence > largest) return &*atom;
  }
  return nullptr;
}

// Whether the atom is a tetrahedral centre that can carry a configuration:
// at most one hydrogen, no aromatic bond, and four single-bonded ligands on a
// carbon-group atom, an ammonium nitrogen or a borate boron; a phosphine,
// phosphonium or phosphine oxide phosphorus (and its heavier homologues); a
// sulfoxide, sulfonium or sulfoximine sulfur (and selenium, tellurium).
bool IsTetrahedralCentre(const ZQAtomBase* atom) {
  if (atom == nullptr || atom->IsAromatic() || HasAromaticBond(atom)) return false;
  const unsigned hydrogens = atom->GetImplicitHCount();
  if (hydrogens > 1) return false;
  const unsigned ligands = atom->GetDegree() + hydrogens;
  const int multiple = ROVeza::ZQCountMultipleBonds(atom);
  const int charge = atom->GetFormalCharge();
  switch (atom->GetAtomicNumber()) {
    case 6: case 14: case 32: case 50:
      return ligands == 4 && multiple == 0;
    case 5:
      return charge == -1 && ligands == 4 && multiple == 0;
    case 7:
      return charge == 1 && ligands == 4 && multiple == 0;
    case 15: case 33: case 51:
      if (ligands == 4) return multiple == 0 ? charge == 1 : multiple == 1 && charge == 0;
      return ligands == 3 && multiple == 0 && charge == 0;
    case 16: case 34: case 52:
      if (ligands == 3) return multiple == 0 ? charge == 1 : multiple == 1 && charge == 0;
      return ligands == 4 && charge == 0;
    default:
      return false;
  }
}

// A tetrahedral centre whose ligands the CIP rules rank apart. counter: the
// budget counter of the survey the ranking belongs to.
bool IsStereocentre(const ROVeza::ZQMolBase& mol, const ZQAtomBase* atom, std::uint32_t& counter) {
  if (!IsTetrahedralCentre(atom)) return false;
  std::vector<ZQAtomBase*> ranked;
  return CIPRankNeighbours(mol, atom, ranked, counter);
}

}  // namespace

NameParseStep SetNameParseStep(NameParseStep step) {
  NameParseStep previous = g_parseStep;
  g_parseStep = step;
  return previous;
}

NameParser::NameParser(ROVeza::ZQMolBase& target, const char* name)
    : molecule(&target), lexer(name), scope(new ParseScope) {}

NameParser::~NameParser() {
  while (scope != nullptr) PopScope();
}

bool NameParser::Parse() { return g_parseStep != nullptr ? g_parseStep(*this) : RunDriver(); }

void NameParser::Reset() {
  while (scope != nullptr) PopScope();
  fragment.reset();
  assemblyFragment.reset();
  scope = new ParseScope;
  ionic = false;
  state = 0;
}

void NameParser::PopScope() {
  ParseScope* closing = scope;
  if (closing == nullptr) return;
  FreeRecords(closing->committed);
  FreeRecords(closing->pending);
  delete closing->outerFragment;
  FreeLocants(closing->locants);
  scope = closing->parent;
  delete closing;
}

bool NameParser::ApplyStereoDescriptors() {
  bool sound = true;
  for (const auto& [letter, atom] : atomStereo) {
    if (letter == 'R' || letter == 'S') {
      if (!IsTetrahedralCentre(atom)) {
        ZQSystem::ZQGlobalErrorHandler.Warning("Stereodescriptor %c given for an atom that is no stereocentre!\n",
                                               static_cast<char>(letter));
        sound = false;
        continue;
      }
      SetAtomStereoFromCIP(*molecule, atom, static_cast<char>(letter));
    } else if (letter == 'E' || letter == 'Z') {
      if (ZQBondBase* bond = ROVeza::ZQFirstDoubleBond(atom))
        SetBondStereoFromCIP(*molecule, ROVeza::ZQCumulatedStereoBond(bond), static_cast<char>(letter));
    }
  }
  // The stereocentres, found once for all descriptors without a locant:
  // the ranking reads the constitution alone, which setting configurations
  // leaves as it is. The rankings of the survey share one budget, so that a
  // structure of many atoms that each tie round a cage gives up once, not
  // after a full ranking budget for every atom; a survey cut short leaves
  // the descriptors without a locant unplaced.
  std::vector<ZQAtomBase*> stereocentres;
  std::uint32_t counter = 0;
  bool surveyed = true;
  if (!unplacedStereo.empty())
    for (AtomIter atom(molecule->IterAtoms()); atom; ++atom) {
      if (counter >= kCIPBudgetLimit) {
        surveyed = false;
        break;
      }
      if (IsStereocentre(*molecule, &*atom, counter)) stereocentres.push_back(&*atom);
    }
  for (const UnplacedStereo& unplaced : unplacedStereo) {
    if (!surveyed) {
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Stereodescriptor without a locant where the stereocentres could not be ranked!\n");
      sound = false;
      continue;
    }
    // A descriptor without a locant names the one stereocentre of its part
    // or, when the part has none, of the structure; with several it names
    // nothing. The part's atoms are only compared, never read: some may
    // have gone since.
    ZQAtomBase* centre = nullptr;
    unsigned inPart = 0;
    unsigned inWhole = 0;
    ZQAtomBase* wholeCentre = nullptr;
    for (ZQAtomBase* atom : stereocentres) {
      wholeCentre = atom;
      ++inWhole;
      if (std::find(unplaced.part.begin(), unplaced.part.end(), atom) == unplaced.part.end()) continue;
      centre = atom;
      ++inPart;
    }
    if (inPart == 0 && inWhole == 1) centre = wholeCentre;
    if ((inPart == 1 || (inPart == 0 && inWhole == 1)) && centre != nullptr) {
      SetAtomStereoFromCIP(*molecule, centre, static_cast<char>(unplaced.letter));
    } else {
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Stereodescriptor without a locant where %u stereocentres are!\n", inPart != 0 ? inPart : inWhole);
      sound = false;
    }
  }
  // The descriptor of a cumulated chain, cited at its first double bond,
  // is held by the chain's middle bond.
  for (const auto& [letter, bond] : bondStereo)
    SetBondStereoFromCIP(*molecule, ROVeza::ZQCumulatedStereoBond(bond), static_cast<char>(letter));
  return sound;
}

bool CannotTakeDoubleBond(const ZQAtomBase* atom) {
  const unsigned hydrogens = atom->GetImplicitHCount();
  const unsigned connectivity = atom->GetDegree() + hydrogens;
  const unsigned valence = BondOrderSum(atom) + hydrogens;
  const int charge = atom->GetFormalCharge();
  const unsigned element = atom->GetAtomicNumber();
  if (connectivity >= 4) return !(element == 15 && connectivity == 4 && charge == 0 && valence == 4);
  switch (element) {
    case 5: case 13: case 31: case 49: case 81:
      return charge != 0 || valence >= 3;
    case 6: case 14: case 32: case 50: case 82:
      if (charge == 0) return ROVeza::ZQHasMultipleBond(atom);
      if (charge == 1 || charge == -1) return valence >= 3;
      return true;
    case 7: case 15: case 33: case 51: case 83:
      if (charge == 0) return valence == 3;
      if (charge == 1) return ROVeza::ZQHasMultipleBond(atom);
      return true;
    case 8: case 16: case 34: case 52: case 84:
      return charge != 1 || valence == 3;
    default:
      return true;
  }
}

bool FinishParsedStructure(NameParser& parser, bool parsed) {
  ROVeza::ZQMolBase& mol = *parser.molecule;
  bool result = parsed;
  bool kekuleNeeded = false;
  for (BondIter bond(mol.IterBonds()); bond; ++bond) {
    if (!bond->IsAromatic()) {
      bond->SetIntType(static_cast<int>(bond->GetOrder()));
      continue;
    }
    ZQAtomBase* a = bond->GetBeginAtom();
    ZQAtomBase* b = bond->GetEndAtom();
    int type = kUndecided;
    if (CannotTakeDoubleBond(a)) {
      bond->SetAromatic(false);
      AdjustPartnerHydrogens(b);
      type = 1;
    }
    if (CannotTakeDoubleBond(b)) {
      bond->SetAromatic(false);
      AdjustPartnerHydrogens(a);
      type = 1;
    }
    if (type == kUndecided) {
      if (IsBareDivalentCarbon(a) && IsBareDivalentCarbon(b)) {
        bond->SetAromatic(false);
        // The order is given now, not only by the Kekulé step: the two
        // carbons are then full, so a later bond of either end that turns
        // single gives it no hydrogens (an alkyne carbon beside a ketone
        // in a dehydro ring would otherwise get two).
        bond->SetOrder(3);
        type = 3;
      } else {
        kekuleNeeded = true;
      }
    }
    bond->SetIntType(type);
  }

  ROVeza::ZQPerceiveRingMembership(mol);
  for (AtomIter atom(mol.IterAtoms()); atom; ++atom)
    if (atom->IsAromatic() && !atom->IsInRing()) MoveDoubleBondToTerminalChalcogen(&*atom);

  if (kekuleNeeded && !ROVeza::ZQAssignKekuleBondOrders(mol) && result) {
    ZQSystem::ZQGlobalErrorHandler.Warning("Failed to Kekulize structure!\n");
    result = false;
  }
  // A name whose structure gives an atom more bonds than its element takes
  // at its charge ("2-methylpropane-2,2-diol") describes no compound.
  if (result) {
    if (const ZQAtomBase* atom = OvervalentAtom(mol, parser.givenBondingAtoms)) {
      ZQSystem::ZQGlobalErrorHandler.Warning("Too many bonds at %s atom %u!\n",
                                             ROVeza::ZQElementSymbolByNumber(atom->GetAtomicNumber()),
                                             atom->GetIdx() + 1);
      result = false;
    }
  }
  ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
  if (!parser.ApplyStereoDescriptors()) result = false;
  return result;
}

bool ParseNameToStructure(ROVeza::ZQMolBase& molecule, const char* name) {
  NameParser parser(molecule, name);
  const bool parsed = parser.Parse();
  return FinishParsedStructure(parser, parsed);
}

bool HasAromaticBond(const ZQAtomBase* atom) {
  for (BondIter bond(atom->IterBonds()); bond; ++bond)
    if (bond->IsAromatic()) return true;
  return false;
}

}  // namespace ZQIUPAC
