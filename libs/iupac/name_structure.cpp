#include "iupac/name_structure.h"

#include <algorithm>
#include <optional>
#include <cstdio>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_copy.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/notation/chirality.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/numerical_terms.h"
#include "iupac/prefixes.h"
#include "iupac/zones.h"
#include "system/error_handler.h"

namespace ZQIUPAC {

namespace {

// Element names by atomic number, American spelling; entry 0 names nothing.
constexpr const char* kElementNames[112] = {
    "BLAH",         "hydrogen",     "helium",        "lithium",     "beryllium",
    "boron",        "carbon",       "nitrogen",      "oxygen",      "fluorine",
    "neon",         "sodium",       "magnesium",     "aluminum",    "silicon",
    "phosphorus",   "sulfur",       "chlorine",      "argon",       "potassium",
    "calcium",      "scandium",     "titanium",      "vanadium",    "chromium",
    "manganese",    "iron",         "cobalt",        "nickel",      "copper",
    "zinc",         "gallium",      "germanium",     "arsenic",     "selenium",
    "bromine",      "krypton",      "rubidium",      "strontium",   "yttrium",
    "zirconium",    "niobium",      "molybdenum",    "technetium",  "ruthenium",
    "rhodium",      "palladium",    "silver",        "cadmium",     "indium",
    "tin",          "antimony",     "tellurium",     "iodine",      "xenon",
    "cesium",       "barium",       "lanthanum",     "cerium",      "praseodymium",
    "neodymium",    "promethium",   "samarium",      "europium",    "gadolinium",
    "terbium",      "dysprosium",   "holmium",       "erbium",      "thulium",
    "ytterbium",    "lutetium",     "hafnium",       "tantalum",    "tungsten",
    "rhenium",      "osmium",       "iridium",       "platinum",    "gold",
    "mercury",      "thallium",     "lead",          "bismuth",     "polonium",
    "astatine",     "radon",        "francium",      "radium",      "actinium",
    "thorium",      "protactinium", "uranium",       "neptunium",   "plutonium",
    "americium",    "curium",       "berkelium",     "californium", "einsteinium",
    "fermium",      "mendelevium",  "nobelium",      "lawrencium",  "rutherfordium",
    "dubnium",      "seaborgium",   "bohrium",       "hassium",     "meitnerium",
    "darmstadtium", "roentgenium",
};

// The units digit of a systematic element name in its form before "ium".
constexpr const char* kUnitsBeforeIum[10] = {"nil",  "un",  "b",    "tr",  "quad",
                                             "pent", "hex", "sept", "oct", "enn"};

// Parts in joining order: lower class first, then by name. An insertion
// sort up to 32 records keeps equal records in order of discovery.
void SortParts(std::vector<PartRecord>& parts) {
  if (parts.size() <= 32) {
    for (std::size_t i = 1; i < parts.size(); ++i) {
      PartRecord moving = std::move(parts[i]);
      std::size_t j = i;
      while (j > 0 && PartEntryLess(moving, parts[j - 1])) {
        parts[j] = std::move(parts[j - 1]);
        --j;
      }
      parts[j] = std::move(moving);
    }
    return;
  }
  std::sort(parts.begin(), parts.end(), PartEntryLess);
}

bool LettersOnly(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Whether an atom carries a negative charge on an oxygen.
bool IsChargedOxygen(const ROVeza::ZQAtomBase* atom) {
  return atom->GetAtomicNumber() == 8 && atom->GetFormalCharge() < 0;
}

// Whether atom has a neighbour that is a charged oxygen.
bool BearsChargedOxygen(ROVeza::ZQAtomBase* atom) {
  bool bears = false;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
    const ROVeza::ZQAtomBase* other = bond->OtherEnd(atom);
    if (other != nullptr && IsChargedOxygen(other)) bears = true;
  });
  return bears;
}

// Whether a heteroatom of an organic ion belongs to its charged groups: a
// cationic centre ("pyridinium"), an anionic oxygen ("phenolate"), the atom
// that bears one ("sulfonate") or an oxygen doubly bonded to such an atom
// ("carboxylate").
bool InChargedGroup(ROVeza::ZQAtomBase* atom) {
  if (atom->GetFormalCharge() > 0 || IsChargedOxygen(atom)) return true;
  if (atom->GetAtomicNumber() != 8) return BearsChargedOxygen(atom);
  bool inGroup = false;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
    ROVeza::ZQAtomBase* other = bond->OtherEnd(atom);
    if (other != nullptr && bond->GetOrder() == 2 && BearsChargedOxygen(other))
      inGroup = true;
  });
  return inGroup;
}

// Whether a part allows a glued "di", "tri" before its name as far as its
// atoms go: an ion of one bare atom ("dichloride", "disodium"), an ion of
// one atom and hydrogens ("diammonium", "dihydroxide") unless its name
// begins with the multiplying syllable "bi" ("bisulfide"), or an organic ion
// whose heteroatoms all belong to its charged groups ("dibutanoate",
// "dibenzoate"). The others have a "di" species of their own that the glued
// name would read as: the condensed oxoanions ("disulfate", "diphosphate",
// "dichromate"), the multiply replaced ions ("dithiocyanate",
// "dithioformate") and the ethers and esters of hydroxy acids
// ("diglycolate", "dilactate"). The catenated hydrides ("diazanium",
// "disulfanide") are told by the name (BeginsWithHydrideStem).
bool TakesGluedMultiplier(const ROVeza::ZQMolBase& part, const std::string& name) {
  int charge = 0;
  unsigned atoms = 0;
  bool hydrogens = false;
  bool organic = false;
  bool foreign = false;
  ROVeza::ZQForEachAtomOfMol(part, [&](ROVeza::ZQAtomBase* atom) {
    ++atoms;
    charge += atom->GetFormalCharge();
    if (atom->GetImplicitHCount() > 0) hydrogens = true;
    if (atom->GetAtomicNumber() != 6) {
      if (atom->GetAtomicNumber() != 1 && !InChargedGroup(atom)) foreign = true;
      return;
    }
    if (atom->GetImplicitHCount() > 0) organic = true;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
      const ROVeza::ZQAtomBase* other = bond->OtherEnd(atom);
      if (other != nullptr && (other->GetAtomicNumber() == 6 || other->GetAtomicNumber() == 1))
        organic = true;
    });
  });
  if (charge == 0) return false;
  if (atoms == 1) return !hydrogens || name.compare(0, 2, "bi") != 0;
  return organic && !foreign;
}

// Whether a name begins with the stem of a mononuclear parent hydride
// ("azan", "sulfan", "oxidan", "carban"): a glued "di" would make it the
// catenated hydride ("diazanium" reads as the hydrazinium ion).
bool BeginsWithHydrideStem(const std::string& name, const StylePreset& style) {
  for (unsigned z = 1; z <= 118; ++z) {
    for (unsigned bonds = 1; bonds <= 8; ++bonds) {
      bool lambda = false;
      const std::string hydride = ElementHydrideParentName(z, bonds, 0, style, lambda,
                                                           kHydrideParent);
      if (hydride.empty() || lambda) continue;
      const std::size_t stem = hydride.size() - 1;
      if (name.size() > stem && name.compare(0, stem, hydride, 0, stem) == 0) return true;
      break;
    }
  }
  return false;
}

// The name enclosed in the marks that its own marks leave free: "(", then
// "[", then "{".
std::string EnclosedPartName(const std::string& name) {
  if (name.find('(') == std::string::npos) return "(" + name + ")";
  if (name.find('[') == std::string::npos) return "[" + name + "]";
  return "{" + name + "}";
}

// A part's name with its count. Glued "di", "tri" before adducts
// ("dihydrate") and before ions whose atoms allow it, when the name is one
// word of letters without a substituent prefix that does not begin with a
// hydride stem: "dichloride", "diammonium", "dibutanoate". Otherwise "bis",
// "tris" with the name enclosed, so that the count cannot be read as part of
// the name ("bis(methylammonium)", "bis(sulfate)", "bis(glycolate)",
// "bis(azanium)", "bis(ethanol)").
std::string CountedPartName(const PartRecord& part, const StylePreset& style) {
  if (part.count <= 1) return part.name;
  const unsigned count = static_cast<unsigned>(part.count);
  if (part.partClass == kPartAdduct ||
      (part.simpleMultiplier && part.withoutPrefixes && LettersOnly(part.name) &&
       !BeginsWithHydrideStem(part.name, style)))
    return MultiplyingPrefix(count, style) + part.name;
  return ComplexMultiplyingPrefix(count, style) + EnclosedPartName(part.name);
}

// A chalcogen bonded only to the centre, without hydrogens: doubly bonded
// and neutral, or singly bonded with charge -1. Such atoms of one centre are
// mesomeric: the double bonds and the charges may be drawn on any of them.
bool IsMesomericTerminal(const ROVeza::ZQAtomBase* atom, const ROVeza::ZQBondBase* bond) {
  const unsigned z = atom->GetAtomicNumber();
  if ((z != 8 && z != 16 && z != 34 && z != 52) || atom->GetDegree() != 1 ||
      atom->GetImplicitHCount() != 0)
    return false;
  const unsigned order = bond->GetOrder();
  const int charge = atom->GetFormalCharge();
  return (order == 2 && charge == 0) || (order == 1 && charge == -1);
}

// Draws every anion of a carbon, phosphorus or sulfur atom whose terminal
// chalcogens are of more than one element in one way, so that all its
// drawings get one name: the double bonds go to the lightest chalcogens and
// the charges to the heavier ones (a phosphoryl with a sulfido, as a
// thiophosphate is named, not a sulfanylidene with an oxido). Only bond
// orders and charges move: the neighbours of the centre stay, and with them
// any configuration stored by neighbour order.
void PlaceMesomericCharges(ROVeza::ZQMolBase& mol) {
  std::vector<std::pair<ROVeza::ZQAtomBase*, ROVeza::ZQBondBase*>> terminals;
  ROVeza::ZQForEachAtomOfMol(mol, [&](ROVeza::ZQAtomBase* centre) {
    const unsigned z = centre->GetAtomicNumber();
    if (z != 6 && z != 15 && z != 16) return;
    terminals.clear();
    unsigned doubles = 0;
    bool charged = false;
    bool mixed = false;
    ROVeza::ZQForEachBondOfAtom(centre, [&](ROVeza::ZQBondBase* bond) {
      ROVeza::ZQAtomBase* other = bond->OtherEnd(centre);
      if (other == nullptr || !IsMesomericTerminal(other, bond)) return;
      if (!terminals.empty() && other->GetAtomicNumber() != terminals.front().first->GetAtomicNumber())
        mixed = true;
      if (bond->GetOrder() == 2)
        ++doubles;
      else
        charged = true;
      terminals.emplace_back(other, bond);
    });
    if (!mixed || doubles == 0 || !charged) return;
    // Lightest first; among atoms of one element those drawn double first,
    // so that no bond moves between atoms of one element.
    std::stable_sort(terminals.begin(), terminals.end(), [](const auto& x, const auto& y) {
      const unsigned xz = x.first->GetAtomicNumber(), yz = y.first->GetAtomicNumber();
      if (xz != yz) return xz < yz;
      return x.second->GetOrder() > y.second->GetOrder();
    });
    for (std::size_t i = 0; i < terminals.size(); ++i) {
      const bool isDouble = i < doubles;
      terminals[i].second->SetOrder(isDouble ? 2 : 1);
      terminals[i].first->SetFormalCharge(isDouble ? 0 : -1);
    }
  });
}

// The parts' names: cations, parts named from their structure or as
// neutral parts, anions, adducts, joined with blanks, or with "; " when more
// than one part is of the middle class; an ion named from its structure
// keeps that class and place ("ferric oxalate chloride", "2-hydroxy-2-oxo-
// acetate; methylammonium"). A part of that class without net charge beside
// ions of both signs comes first, set apart with "; " from the rest, which
// are joined in the same way among themselves: between a cation and an
// anion its name would read as part of a salt or ester name ("sodium acetic
// acid chloride" as sodium and acetyl chloride, "silver ethanol perchlorate"
// as ethyl perchlorate), so it is written "acetic acid; sodium chloride".
std::string JoinParts(const std::vector<PartRecord>& parts, const StylePreset& style) {
  unsigned count[kPartAdduct + 1] = {};
  unsigned uncharged = 0;
  for (const PartRecord& part : parts) {
    ++count[part.partClass];
    if (part.partClass == kPartNeutral && part.charge == 0) ++uncharged;
  }
  const bool neutralFirst = uncharged != 0 && count[kPartCation] != 0 && count[kPartAnion] != 0;
  const auto setApart = [neutralFirst](const PartRecord& part) {
    return neutralFirst && part.partClass == kPartNeutral && part.charge == 0;
  };
  const unsigned middle = count[kPartNeutral] - (neutralFirst ? uncharged : 0);
  const char* const separator = middle > 1 ? "; " : " ";
  std::string name;
  bool first = true;
  bool afterSetApart = false;
  const auto append = [&](const PartRecord& part) {
    if (!first) name += afterSetApart ? "; " : separator;
    first = false;
    afterSetApart = setApart(part);
    name += CountedPartName(part, style);
  };
  for (const PartRecord& part : parts)
    if (setApart(part)) append(part);
  for (int partClass = kPartCation; partClass <= kPartAdduct; ++partClass)
    for (const PartRecord& part : parts)
      if (part.partClass == partClass && !setApart(part)) append(part);
  return name;
}

}  // namespace

void WriteNamingKey(std::string& key, const ROVeza::ZQMolBase& mol, const StylePreset& style) {
  const unsigned saved = ZQSystem::ZQGlobalErrorHandler.GetLevel();
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  if (!ROVeza::ZQWriteSmilesString(key, mol, style.Flag(6) ? 0x59u : 0x41u)) key.clear();
  ZQSystem::ZQGlobalErrorHandler.SetLevel(saved);
}

const char* ElementDigitRoot(unsigned digit, unsigned next) {
  switch (digit) {
    case 0: return "nil";
    case 1: return "un";
    case 2: return next == 10 ? "b" : "bi";
    case 3: return next == 10 ? "tr" : "tri";
    case 4: return "quad";
    case 5: return "pent";
    case 6: return "hex";
    case 7: return "sept";
    case 8: return "oct";
    case 9: return next == 0 ? "en" : "enn";
    default: return "BLAH";
  }
}

std::string ElementNameOf(unsigned atomicNumber, unsigned mass) {
  if (atomicNumber == 0 || atomicNumber >= 1000) return "BLAH";
  if (atomicNumber == 1) {
    switch (mass) {
      case 1: return "protium";
      case 2: return "deuterium";
      case 3: return "tritium";
      default: return "hydrogen";
    }
  }
  char buffer[64];
  if (atomicNumber <= 111) {
    if (mass == 0) return kElementNames[atomicNumber];
    std::snprintf(buffer, sizeof buffer, "%s-%u", kElementNames[atomicNumber], mass);
    return buffer;
  }
  const unsigned hundreds = atomicNumber / 100;
  const unsigned tens = atomicNumber / 10 % 10;
  const unsigned units = atomicNumber % 10;
  if (mass == 0)
    std::snprintf(buffer, sizeof buffer, "%s%s%sium", ElementDigitRoot(hundreds, tens),
                  ElementDigitRoot(tens, units), kUnitsBeforeIum[units]);
  else
    std::snprintf(buffer, sizeof buffer, "%s%s%sium-%u", ElementDigitRoot(hundreds, tens),
                  ElementDigitRoot(tens, units), kUnitsBeforeIum[units], mass);
  return buffer;
}

std::string ElementName(const ROVeza::ZQAtomBase* atom) {
  return ElementNameOf(atom->GetAtomicNumber(), atom->GetMass());
}

std::string NameSingleAtom(const ROVeza::ZQAtomBase* atom, const StylePreset& style) {
  const unsigned z = atom->GetAtomicNumber();
  const unsigned h = atom->GetImplicitHCount();
  const int q = atom->GetFormalCharge();
  // A hydride name ("methane", "azane") cannot show an isotope mass, so a
  // labelled atom keeps the element-name form, which carries it
  // ("carbon-13 tetrahydride").
  if (h > 0 && atom->GetMass() == 0) {
    bool lambda = false;
    std::string hydride = ElementHydrideParentName(z, h, q, style, lambda, kHydrideParent);
    if (!hydride.empty()) return hydride;
  }
  std::string name = ElementName(atom);
  char charge[32];
  if (q > 0) {
    std::snprintf(charge, sizeof charge, "(%d+)", q);
    name += charge;
  } else if (q < 0) {
    std::snprintf(charge, sizeof charge, "(%d-)", -q);
    name += charge;
  }
  if (h > 0) {
    name += ' ';
    if (q == 0 && (z == 3 || z == 11 || z == 19) && h == 1)
      name += "hydride";
    else
      name += MultiplyingPrefix(h, style) + "hydride";
  }
  if (style.Flag(13)) {
    if (q > 0)
      name += " cation";
    else if (q < 0)
      name += " anion";
  }
  return name;
}

void NameConnectedPart(ROVeza::ZQMolBase& part, PartRecord& record, const StylePreset& style) {
  record.withoutPrefixes = true;
  if (LookupPartName(record, style)) return;
  if (NamingDebugLevel != 0) std::printf("Part: %s\n", record.key.c_str());
  record.partClass = kPartNeutral;
  if (part.AtomCount() == 1) {
    ROVeza::ZQAtomBase* atom = nullptr;
    ROVeza::ZQForEachAtomOfMol(part, [&atom](ROVeza::ZQAtomBase* a) {
      if (atom == nullptr) atom = a;
    });
    record.name = NameSingleAtom(atom, style);
    return;
  }
  record.name = NamePartByZones(part, style, &record.withoutPrefixes);
}

std::string NameStructure(const ROVeza::ZQMolBase& mol, const StylePreset* style) {
  if (mol.AtomCount() == 0) return std::string();
  const StylePreset plain{};
  const StylePreset& preset = style != nullptr ? *style : plain;

  ROVeza::ZQGraphMol copy(mol);
  ROVeza::ZQFoldExplicitHydrogens(*copy, false, false, true);
  PlaceMesomericCharges(*copy);
  // Bridgehead configurations that no cage can have are named as the rings
  // force them, whichever of the pair the input wrote the other way.
  ROVeza::ZQAlignCageBridgeheads(*copy);
  ROVeza::ZQSortAtomsCanonically(*copy, true);
  ROVeza::ZQSortBondsCanonically(*copy);
  if (copy->IsReaction()) {
    ROVeza::ZQForEachAtomOfMol(*copy, [](ROVeza::ZQAtomBase* atom) { atom->SetReactionPart(0); });
    copy->MarkReaction(false);
  }

  const unsigned limit = copy->AtomIdxLimit();
  std::vector<int> labels(limit, 0);
  const int components = ROVeza::ZQLabelConnectedComponents(*copy, labels.data());
  std::vector<std::uint32_t> partOfAtom(labels.begin(), labels.end());
  ZQPartPredT<ROVeza::ZQAtomBase> inPart(partOfAtom.data(), limit);

  // A part's key serves the look-ups in PartName and ComponentName, the
  // naming traces, and telling equal parts apart: it is written only where
  // one of these can use it, that is when a record of the tables or another
  // part has the part's summary.
  std::vector<KeyAtomSummary> summaries(static_cast<std::size_t>(components) + 1);
  ROVeza::ZQForEachAtomOfMol(*copy, [&](ROVeza::ZQAtomBase* atom) {
    summaries[static_cast<std::size_t>(labels[atom->GetIdx()])].Add(atom->GetAtomicNumber());
  });
  const auto keyNeeded = [&summaries](std::size_t i) {
    if (NamingDebugLevel != 0 || PartKeyMayMatch(summaries[i])) return true;
    for (std::size_t j = 1; j < summaries.size(); ++j)
      if (j != i && summaries[j] == summaries[i]) return true;
    return false;
  };

  std::vector<PartRecord> parts;
  std::vector<bool> keyed;
  for (int i = 1; i <= components; ++i) {
    // A molecule of one component is its own part: the copy serves, its
    // atoms and bonds numbered in their canonical order and its perception
    // started afresh, as on a new part molecule.
    std::optional<ROVeza::ZQGraphMol> subset;
    ROVeza::ZQMolBase* part = &*copy;
    if (components > 1) {
      subset.emplace(ROVeza::ZQMolTypeDefault);
      inPart.SetPart(static_cast<std::uint32_t>(i));
      ROVeza::ZQSubsetMol(**subset, *copy, inPart, true, false);
      part = &**subset;
    } else {
      copy->PurgeDeleted();
      copy->ClearFlags();
      ROVeza::ZQClearAromaticMarks(*copy);
    }
    ROVeza::ZQPerceiveRingMembership(*part);
    ROVeza::ZQMarkAromaticAtomsAndBonds(*part, ROVeza::ZQAromaticModelDefault, true, 6, false);
    std::string key;
    const bool withKey = keyNeeded(static_cast<std::size_t>(i));
    if (withKey) {
      WriteNamingKey(key, *part, preset);
      std::size_t same = 0;
      while (same < parts.size() && !(keyed[same] && parts[same].key == key)) ++same;
      if (same < parts.size()) {
        ++parts[same].count;
        continue;
      }
    }
    PartRecord record;
    record.key = std::move(key);
    NameConnectedPart(*part, record, preset);
    record.count = 1;
    record.simpleMultiplier = TakesGluedMultiplier(*part, record.name);
    ROVeza::ZQForEachAtomOfMol(*part, [&record](ROVeza::ZQAtomBase* atom) {
      record.charge += atom->GetFormalCharge();
    });
    if (part->AtomCount() == 1) {
      ROVeza::ZQForEachAtomOfMol(*part, [&record](ROVeza::ZQAtomBase* atom) {
        if (atom->GetFormalCharge() > 0 && atom->GetImplicitHCount() == 0)
          record.cationWord = ElementName(atom);
      });
    }
    parts.push_back(std::move(record));
    keyed.push_back(withKey);
  }

  if (parts.size() == 1) parts.front().count = 1;
  if (parts.size() >= 2) {
    for (PartRecord& record : parts)
      if (LookupComponentName(record, preset)) record.withoutPrefixes = true;
    // A lone cationic atom that the counter-ion words do not hold, present
    // more than once in a salt whose charges balance, is counted like those
    // that they hold ("dithallium sulfate" as "disodium sulfate"): the counts
    // then say what its charge would, while "dithallium(1+)" would read as
    // one ion of two atoms. Once, or beside several neutral parts, it keeps
    // its charge.
    int charge = 0;
    ROVeza::ZQForEachAtomOfMol(*copy, [&charge](ROVeza::ZQAtomBase* atom) {
      charge += atom->GetFormalCharge();
    });
    const auto neutral = std::count_if(parts.begin(), parts.end(), [](const PartRecord& record) {
      return record.partClass == kPartNeutral;
    });
    for (PartRecord& record : parts) {
      if (record.cationWord.empty() || record.partClass != kPartNeutral || record.count < 2 ||
          charge != 0 || neutral > 2)
        continue;
      record.partClass = kPartCation;
      record.name = record.cationWord;
    }
    SortParts(parts);
  }
  return JoinParts(parts, preset);
}

}  // namespace ZQIUPAC
