#include "iupac/ring_numbering.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/model/work_array.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/substructure_search.h"
#include "chem/notation/query_expressions.h"
#include "chem/perceive/bond_walk.h"
#include "system/error_handler.h"
#include "iupac/monocycle_names.h"
#include "iupac/name_dictionary.h"
#include "iupac/naming_core_seam.h"
#include "iupac/naming_seams.h"
#include "iupac/fusion_names.h"
#include "iupac/group_kinds.h"
#include "iupac/prefixes.h"
#include "iupac/principal_substituents.h"
#include "iupac/ring_keys/ring_skeleton.h"
#include "iupac/stereo_numbering.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

// The facts of one ring atom that the numbering criteria compare, gathered
// once per ring so that each of the 2n candidates reads arrays only.
struct RingAtomFacts {
  unsigned element = 0;
  int seniority = 0;
  unsigned attachment = 0;
  unsigned connectivity = 0;
  unsigned substituents = 0;
  LocantCode locant = 0;
  bool hydro = false;
  bool marked = false;
};

constexpr std::size_t kStackFacts = RingPath::kStackAtoms;

class MonocycleFacts {
 public:
  MonocycleFacts(NamingContext& context, const RingPath& path)
      : atoms_(path.count), orders_(path.count) {
    const StylePreset& style = *context.style;
    for (unsigned i = 0; i < path.count; ++i) {
      const ZQAtomBase& atom = *path.atoms[i];
      RingAtomFacts& f = atoms_[i];
      f.element = atom.GetAtomicNumber();
      f.seniority = RingAtomSeniority(f.element);
      f.attachment = AttachmentWeight(context, atom);
      f.connectivity = atom.GetConnectivity();
      f.substituents = SubstituentBondCount(atom);
      const AtomRecord& record = context.atoms[atom.GetIdx()];
      f.locant = record.locant;
      f.marked = record.mark != 0;
      f.hydro = IsHydroPosition(style, atom);
      orders_[i] = path.bonds[i]->GetOrder();
    }
  }
  const RingAtomFacts& Atom(unsigned n, int k, unsigned j) const {
    return atoms_[RingPathAtomIndex(n, k, j)];
  }
  unsigned Order(unsigned n, int k, unsigned j) const { return orders_[RingPathBondIndex(n, k, j)]; }
  // Every atom has the same facts, every bond the same order, and at most
  // one substituent is on the ring: then no criterion can tell two
  // numberings apart, whatever their start and direction.
  bool AllAlike(unsigned n) const {
    unsigned substituents = 0;
    for (unsigned i = 0; i < n; ++i) {
      const RingAtomFacts& x = atoms_[i];
      const RingAtomFacts& y = atoms_[0];
      if (x.element != y.element || x.seniority != y.seniority || x.attachment != y.attachment ||
          x.connectivity != y.connectivity || x.substituents != y.substituents || x.locant != y.locant ||
          x.hydro != y.hydro || x.marked != y.marked || orders_[i] != orders_[0])
        return false;
      substituents += x.substituents;
      if (substituents > 1) return false;
    }
    return true;
  }

  // The names of the substituents on the ring under numbering k, each with
  // the plain locant of its position, sorted by locant and then
  // alphanumerically. Each substituent is named once per ring, when the
  // first comparison comes down to the names.
  void NamesByLocant(NamingContext& context, const RingPath& path, int k,
                     std::vector<const std::string*>& out) const;

  // The locants of the prefixes on the ring's principal groups under
  // numbering k (N2, N4), ascending.
  void GroupPrefixLocants(NamingContext& context, const RingPath& path, int k,
                          LocantList& out) const;

  // The locants numbering k gives to the stereodescriptors the name cites:
  // those of the ring atoms, of the ring's double bonds and of double
  // bonds from ring atoms to atoms outside the ring's zone.
  void StereoOf(NamingContext& context, const RingPath& path, int k, StereoLocants& out) const;

 private:
  ROVeza::ZQWorkArray<RingAtomFacts, kStackFacts> atoms_;
  ROVeza::ZQWorkArray<unsigned, kStackFacts> orders_;
  // The substituents' names, those of path atom i at
  // [firstName_[i], firstName_[i + 1]) in the order of its bonds.
  mutable bool named_ = false;
  mutable std::vector<std::string> names_;
  mutable std::vector<std::size_t> firstName_;
  // Whether names_[e] is a prefix on a principal group of the ring atom
  // (cited at an N locant, "N2-ethyl"), and the kind and primes of its
  // locant.
  mutable std::vector<LocantCode> groupLocants_;
  mutable std::vector<std::pair<LocantCode, const std::string*>> byLocant_;
  // Names the substituents and the prefixes on principal groups, once.
  void NameSubstituents(NamingContext& context, const RingPath& path) const;
  // Fills byLocant_ for numbering k (the names known).
  void ListByLocant(unsigned n, int k) const;
};

// +1 when a's value is preferred, -1 when b's, 0 when equal, over the first
// position in [from, n) where the two values differ.
template <class Value>
int FirstDifference(unsigned from, unsigned n, Value value) {
  for (unsigned j = from; j < n; ++j) {
    const int c = value(j);
    if (c != 0) return c;
  }
  return 0;
}

int Higher(unsigned x, unsigned y) { return x > y ? 1 : (x < y ? -1 : 0); }
int HigherSigned(int x, int y) { return x > y ? 1 : (x < y ? -1 : 0); }

// Stored locants of the marked atoms of a: the lower wins.
int CompareStoredLocants(const MonocycleFacts& facts, unsigned n, int a, int b) {
  return FirstDifference(0, n, [&](unsigned j) {
    const RingAtomFacts& x = facts.Atom(n, a, j);
    if (!x.marked) return 0;
    const LocantCode y = facts.Atom(n, b, j).locant;
    return x.locant < y ? 1 : (x.locant > y ? -1 : 0);
  });
}

std::vector<ZQAtomBase*> PrincipalGroupsOn(NamingContext& context, ZQAtomBase* atom);

// The alkyl words of the ester groups on the ring under numbering k, at
// the locants of their ring atoms.
void RingEsterNames(NamingContext& context, const RingPath& path, int k,
                    std::vector<LocantedName>& out) {
  if (!SeniorKindIsEster(context)) return;
  const unsigned n = path.count;
  for (unsigned j = 0; j < n; ++j)
    for (ZQAtomBase* group : PrincipalGroupsOn(context, path.atoms[RingPathAtomIndex(n, k, j)]))
      EsterAlkylNames(context, group, PlainLocant(j + 1), out);
}

bool PreferredNumbering(NamingContext& context, const RingPath& path, const MonocycleFacts& facts,
                        int a, int b, bool hetero, bool hydro, int mode, unsigned namedDoubleBond,
                        bool bondLocants) {
  const unsigned n = path.count;
  auto A = [&](unsigned j) -> const RingAtomFacts& { return facts.Atom(n, a, j); };
  auto B = [&](unsigned j) -> const RingAtomFacts& { return facts.Atom(n, b, j); };
  int c = 0;
  if (hetero) {
    if (A(0).element != B(0).element && A(0).seniority != B(0).seniority)
      return A(0).seniority > B(0).seniority;
    c = FirstDifference(1, n, [&](unsigned j) {
      const bool x = A(j).element == 6, y = B(j).element == 6;
      return x == y ? 0 : (x ? -1 : 1);
    });
    if (c != 0) return c > 0;
    c = FirstDifference(1, n, [&](unsigned j) { return HigherSigned(A(j).seniority, B(j).seniority); });
    if (c != 0) return c > 0;
  }
  // A name such as "2-pyrazoline" says where its one double bond lies; of
  // the numberings the heteroatoms allow, only those that put it there
  // describe the ring the name stands for.
  if (namedDoubleBond >= 1 && namedDoubleBond <= n) {
    const bool x = facts.Order(n, a, namedDoubleBond - 1) == 2;
    const bool y = facts.Order(n, b, namedDoubleBond - 1) == 2;
    if (x != y) return x;
  }
  if (mode == kFusionPrefixMode) {
    c = FirstDifference(0, n, [&](unsigned j) {
      return A(j).marked == B(j).marked ? 0 : (A(j).marked ? 1 : -1);
    });
    if (c != 0) return c > 0;
    return CompareStoredLocants(facts, n, a, b) > 0;
  }
  if (mode == kFusionBaseMode) {
    for (unsigned j = n; j-- > 0;) {
      if (A(j).marked != B(j).marked) return !A(j).marked;
    }
    return CompareStoredLocants(facts, n, a, b) > 0;
  }
  if (!context.style->Flag(13) && hydro) {
    c = FirstDifference(0, n, [&](unsigned j) {
      return A(j).hydro == B(j).hydro ? 0 : (A(j).hydro ? 1 : -1);
    });
    if (c != 0) return c > 0;
  }
  c = FirstDifference(0, n, [&](unsigned j) { return Higher(A(j).attachment, B(j).attachment); });
  if (c != 0) return c > 0;
  if (hydro) {
    c = FirstDifference(0, n, [&](unsigned j) { return Higher(A(j).connectivity, B(j).connectivity); });
    if (c != 0) return c > 0;
  }
  if (!hetero || bondLocants) {
    c = FirstDifference(0, n, [&](unsigned j) {
      const bool x = facts.Order(n, a, j) > 1, y = facts.Order(n, b, j) > 1;
      return x == y ? 0 : (x ? 1 : -1);
    });
    if (c != 0) return c > 0;
    c = FirstDifference(0, n, [&](unsigned j) {
      const bool x = facts.Order(n, a, j) == 2, y = facts.Order(n, b, j) == 2;
      return x == y ? 0 : (x ? 1 : -1);
    });
    if (c != 0) return c > 0;
  }
  c = FirstDifference(0, n, [&](unsigned j) { return Higher(A(j).substituents, B(j).substituents); });
  if (c != 0) return c > 0;
  unsigned total = 0;
  for (unsigned j = 0; j < n; ++j) total += A(j).substituents;
  std::vector<const std::string*> xn, yn;
  if (total > 1) {
    LocantList xl, yl;
    facts.GroupPrefixLocants(context, path, a, xl);
    facts.GroupPrefixLocants(context, path, b, yl);
    c = CompareLocantSets(xl, yl);
    if (c != 0) return c < 0;
    facts.NamesByLocant(context, path, a, xn);
    facts.NamesByLocant(context, path, b, yn);
    c = CompareNameLists(xn, yn);
    if (c != 0) return c < 0;
  }
  c = FirstDifference(0, n, [&](unsigned j) { return Higher(A(j).connectivity, B(j).connectivity); });
  if (c != 0) return c > 0;
  if (hetero) {
    const bool x = facts.Order(n, a, 0) == 2, y = facts.Order(n, b, 0) == 2;
    if (x != y) return x;
  }
  if (!NamesCiteStereo(context)) return false;
  StereoLocants xs, ys;
  facts.StereoOf(context, path, a, xs);
  facts.StereoOf(context, path, b, ys);
  if ((c = CompareStereoLocants(xs, ys)) != 0) return c < 0;
  if ((c = CompareNameListDescriptors(xn, yn)) != 0) return c < 0;
  std::vector<LocantedName> xe, ye;
  RingEsterNames(context, path, a, xe);
  RingEsterNames(context, path, b, ye);
  return CompareEsterNameDescriptors(xe, ye) < 0;
}

// The part's atom of a ring-copy atom, through its map number.
ZQAtomBase* PartAtom(const NamingContext& context, const ZQAtomBase* copyAtom) {
  const unsigned idx = copyAtom->GetMapNumber();
  return idx < context.atomPointers.size() ? context.atomPointers[idx] : nullptr;
}

// Whether the atom lies outside the zone of ring.
bool OutsideZone(const NamingContext& context, const ZQAtomBase* ring, const ZQAtomBase* other) {
  const unsigned r = ring->GetIdx(), o = other->GetIdx();
  const int rz = r < context.zones.size() ? context.zones[r] : 0;
  const int oz = o < context.zones.size() ? context.zones[o] : 0;
  return rz != oz;
}

// Names the substituent on the bond from atom to other, atom marked while it
// is named so that the walk stays on the substituent's side.
std::string SubstituentName(NamingContext& context, ZQAtomBase* atom, ZQAtomBase* other) {
  std::uint8_t& mark = context.atoms[atom->GetIdx()].mark;
  const std::uint8_t saved = mark;
  mark = 1;
  GroupName group;
  CacheFunctionalGroup(context, atom, other, group);
  mark = saved;
  return std::move(group.name);
}

bool Marked(const NamingContext& context, const ZQAtomBase* atom) {
  const unsigned idx = atom->GetIdx();
  return idx < context.atoms.size() && context.atoms[idx].mark != 0;
}

// The principal-group atoms on a ring atom of the parent ring: marked
// neighbours outside the ring's zone of the senior kind, which the name
// expresses as suffixes.
std::vector<ZQAtomBase*> PrincipalGroupsOn(NamingContext& context, ZQAtomBase* atom) {
  std::vector<ZQAtomBase*> groups;
  const unsigned idx = atom->GetIdx();
  const int s = context.seniorKind;
  if (s == 0 || idx >= context.zones.size() ||
      context.zones[idx] != static_cast<int>(context.parentZone))
    return groups;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    ZQAtomBase* other = bond->OtherEnd(atom);
    if (OutsideZone(context, atom, other) && Marked(context, other) &&
        GroupKindOfAtomCode(context.atoms[other->GetIdx()].finalCode, *context.style) == s)
      groups.push_back(other);
  });
  return groups;
}

// The locant with its number replaced (kind, letter and primes kept).
LocantCode WithNumber(LocantCode locant, unsigned number) {
  return MakeLocant(LocantKindOf(locant), number, LocantLetterOf(locant), LocantPrimesOf(locant));
}

void MonocycleFacts::StereoOf(NamingContext& context, const RingPath& path, int k,
                              StereoLocants& out) const {
  const unsigned n = path.count;
  for (unsigned j = 0; j < n; ++j) {
    ZQAtomBase* atom = path.atoms[RingPathAtomIndex(n, k, j)];
    const LocantCode locant = PlainLocant(j + 1);
    out.AddAtom(context, atom, locant);
    // A ring bond, cited in rings of more than seven atoms, at the lower
    // locant of its ends.
    if (n > 7)
      out.AddBond(context, path.bonds[RingPathBondIndex(n, k, j)],
                  j + 1 < n ? locant : PlainLocant(1));
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      if (OutsideZone(context, atom, bond->OtherEnd(atom))) out.AddBond(context, bond, locant);
    });
  }
  out.Sort();
}

void MonocycleFacts::NameSubstituents(NamingContext& context, const RingPath& path) const {
  const unsigned n = path.count;
  if (!named_) {
    firstName_.assign(n + 1, 0);
    for (unsigned i = 0; i < n; ++i) {
      ZQAtomBase* atom = path.atoms[i];
      std::vector<ZQAtomBase*> others;
      ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
        ZQAtomBase* other = bond->OtherEnd(atom);
        if (OutsideZone(context, atom, other) && !Marked(context, other)) others.push_back(other);
      });
      for (ZQAtomBase* other : others) {
        names_.push_back(SubstituentName(context, atom, other));
        groupLocants_.push_back(0);
      }
      for (ZQAtomBase* group : PrincipalGroupsOn(context, atom)) {
        std::vector<LocantedName> onGroup;
        GroupAtomPrefixNames(context, group, false, false, PlainLocant(1), onGroup);
        for (LocantedName& entry : onGroup) {
          names_.push_back(std::move(entry.name));
          groupLocants_.push_back(entry.locant);
        }
      }
      firstName_[i + 1] = names_.size();
    }
    named_ = true;
  }
}

void MonocycleFacts::NamesByLocant(NamingContext& context, const RingPath& path, int k,
                                   std::vector<const std::string*>& out) const {
  NameSubstituents(context, path);
  ListByLocant(path.count, k);
  out.clear();
  for (const auto& entry : byLocant_) out.push_back(entry.second);
}

void MonocycleFacts::GroupPrefixLocants(NamingContext& context, const RingPath& path, int k,
                                        LocantList& out) const {
  NameSubstituents(context, path);
  ListByLocant(path.count, k);
  out.clear();
  for (const auto& entry : byLocant_)
    if (LocantKindOf(entry.first) != kLocantKindPlain) out.push_back(entry.first);
}

void MonocycleFacts::ListByLocant(unsigned n, int k) const {
  byLocant_.clear();
  for (unsigned j = 0; j < n; ++j) {
    const unsigned i = RingPathAtomIndex(n, k, j);
    for (std::size_t e = firstName_[i]; e < firstName_[i + 1]; ++e)
      byLocant_.emplace_back(groupLocants_[e] != 0 ? WithNumber(groupLocants_[e], j + 1)
                                                   : PlainLocant(j + 1),
                             &names_[e]);
  }
  std::stable_sort(byLocant_.begin(), byLocant_.end(), [](const auto& x, const auto& y) {
    if (x.first != y.first) return LocantCodeLess(x.first, y.first);
    return ComparePrefixNamesAlphanumerically(*x.second, *y.second) < 0;
  });
}

// Reads a template into a molecule whose atoms' isotope masses are labels;
// false when the text does not read.
bool ReadTemplate(ROVeza::ZQMolBase& mol, const char* templ) {
  return templ != nullptr && ROVeza::ZQReadSmilesString(mol, templ, false, false) &&
         mol.AtomCount() != 0;
}

std::vector<const std::string*> NamesOf(const std::vector<LocantedName>& list) {
  std::vector<const std::string*> names;
  names.reserve(list.size());
  for (const LocantedName& e : list) names.push_back(&e.name);
  return names;
}

// The substituents of a candidate numbering: each ring atom with its
// substituent atom and locant, named only when a comparison comes down to
// the names (naming substituents costs far more than listing locants).
struct LazyNames {
  std::vector<std::pair<ZQAtomBase*, ZQAtomBase*>> atoms;  // ring atom, substituent atom
  std::vector<LocantCode> locants;
  // The principal-group atoms on the ring, with their ring atoms' locants.
  std::vector<std::pair<ZQAtomBase*, LocantCode>> groups;
  std::vector<LocantedName> names;
  LocantList groupLocants;
  bool named = false;

  void Add(ZQAtomBase* part, ZQAtomBase* other, LocantCode locant) {
    atoms.emplace_back(part, other);
    locants.push_back(locant);
  }
  // Adds the principal groups on the part's ring atom (parent ring only).
  void AddGroups(NamingContext& context, ZQAtomBase* part, LocantCode locant) {
    for (ZQAtomBase* group : PrincipalGroupsOn(context, part)) groups.emplace_back(group, locant);
  }

  // The names in locant order, those of the prefixes on principal groups
  // at their element locants (N4a: the ring locant under the element's
  // kind).
  const std::vector<LocantedName>& Names(NamingContext& context) {
    if (!named) {
      for (std::size_t i = 0; i < atoms.size(); ++i)
        names.push_back({SubstituentName(context, atoms[i].first, atoms[i].second), locants[i]});
      std::vector<LocantedName> onGroup;
      for (const auto& [group, at] : groups) {
        onGroup.clear();
        GroupAtomPrefixNames(context, group, false, false, PlainLocant(1), onGroup);
        for (LocantedName& entry : onGroup) {
          const LocantCode locant = MakeLocant(LocantKindOf(entry.locant), LocantNumberOf(at),
                                               LocantLetterOf(at), LocantPrimesOf(entry.locant));
          groupLocants.push_back(locant);
          names.push_back({std::move(entry.name), locant});
        }
      }
      SortLocants(groupLocants);
      std::stable_sort(names.begin(), names.end(), LocantNameLess);
      named = true;
    }
    return names;
  }
};

// The locants of the prefixes on principal groups, then all the names.
int CompareLazyNames(NamingContext& context, LazyNames& x, LazyNames& y) {
  const std::vector<LocantedName>& xn = x.Names(context);
  const std::vector<LocantedName>& yn = y.Names(context);
  if (int c = CompareLocantSets(x.groupLocants, y.groupLocants)) return c;
  return CompareNameLists(NamesOf(xn), NamesOf(yn));
}

// The names' own stereodescriptors, then those of the alkyl words of the
// ester groups on the ring: the last choice, after the parent's.
int CompareLazyNameDescriptors(NamingContext& context, LazyNames& x, LazyNames& y) {
  if (int c = CompareNameListDescriptors(NamesOf(x.Names(context)), NamesOf(y.Names(context))))
    return c;
  if (!SeniorKindIsEster(context)) return 0;
  std::vector<LocantedName> xe, ye;
  for (const auto& [group, at] : x.groups) EsterAlkylNames(context, group, at, xe);
  for (const auto& [group, at] : y.groups) EsterAlkylNames(context, group, at, ye);
  return CompareEsterNameDescriptors(xe, ye);
}

// Whether the atom may carry a descriptor that the name cites at its
// locant: its own, or that of a double bond to an atom outside the ring.
bool MayCiteStereo(const ZQAtomBase& atom) {
  if (atom.HasStereoSpecified(ROVeza::ZQTagAnyStereo)) return true;
  bool found = false;
  ROVeza::ZQForEachBondOfAtom(const_cast<ZQAtomBase*>(&atom), [&](ZQBondBase* bond) {
    if (!bond->IsInRing() && bond->GetOrder() == 2 &&
        bond->HasStereoSpecified(ROVeza::ZQTagAnyStereo))
      found = true;
  });
  return found;
}

// The stereodescriptors of a candidate numbering: the part's ring atoms
// that may cite one, with their locants; the locants of each descriptor
// are found only when a comparison comes down to them.
struct LazyStereo {
  std::vector<std::pair<ZQAtomBase*, LocantCode>> atoms;
  StereoLocants locants;
  bool found = false;

  void Add(ZQAtomBase* part, LocantCode locant) {
    if (MayCiteStereo(*part)) atoms.emplace_back(part, locant);
  }
  const StereoLocants& Locants(NamingContext& context) {
    if (!found) {
      for (const auto& entry : atoms) {
        const LocantCode locant = entry.second;
        locants.AddAtom(context, entry.first, locant);
        ROVeza::ZQForEachBondOfAtom(entry.first, [&](ZQBondBase* bond) {
          if (!bond->IsInRing()) locants.AddBond(context, bond, locant);
        });
      }
      locants.Sort();
      found = true;
    }
    return locants;
  }
};

// The stereo criterion between two candidates, when names cite
// descriptors.
int CompareLazyStereo(NamingContext& context, LazyStereo& x, LazyStereo& y) {
  if (!NamesCiteStereo(context) || (x.atoms.empty() && y.atoms.empty())) return 0;
  return CompareStereoLocants(x.Locants(context), y.Locants(context));
}

// One match of a ring-name template as a candidate numbering.
struct TemplateCandidate {
  LocantList attachments;
  LocantList hydro;
  LocantList substituents;
  LazyNames names;
  LazyStereo stereo;
  std::vector<std::pair<unsigned, LocantCode>> locants;  // map number, locant
};

// -1 when x's locants are preferred, 1 when y's, 0 on a full tie: principal
// groups and free valences, hydro positions, substituents, then the
// substituents' names in locant order.
int CompareTemplateCandidates(NamingContext& context, TemplateCandidate& x, TemplateCandidate& y) {
  if (int c = CompareLocantSets(x.attachments, y.attachments)) return c;
  if (int c = CompareLocantSets(x.hydro, y.hydro)) return c;
  if (int c = CompareLocantSets(x.substituents, y.substituents)) return c;
  if (int c = CompareLazyNames(context, x.names, y.names)) return c;
  if (int c = CompareLazyStereo(context, x.stereo, y.stereo)) return c;
  return CompareLazyNameDescriptors(context, x.names, y.names);
}

void WriteLocants(NamingContext& context,
                  const std::vector<std::pair<unsigned, LocantCode>>& locants) {
  for (const auto& [index, locant] : locants)
    if (index < context.atoms.size()) context.atoms[index].locant = locant;
}

// Enters what the ring-copy atom target, numbered locant, contributes to a
// candidate's lists: its substituents and principal-group attachments, and
// its hydro position when hydro is set.
void AddPlacement(NamingContext& context, const ZQAtomBase* target, LocantCode locant, bool hydro,
                  TemplateCandidate& candidate) {
  ZQAtomBase* part = PartAtom(context, target);
  if (part == nullptr) return;
  const unsigned s = SubstituentBondCount(*part);
  if (part->GetDegree() > 2 && s > 0) {
    candidate.substituents.insert(candidate.substituents.end(), s, locant);
    candidate.attachments.insert(candidate.attachments.end(), AttachmentWeight(context, *part),
                                 locant);
    ROVeza::ZQForEachBondOfAtom(part, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(part);
      if (!bond->IsInRing() && !Marked(context, other)) candidate.names.Add(part, other, locant);
    });
    candidate.names.AddGroups(context, part, locant);
  }
  if (hydro && IsHydroPosition(*context.style, *part)) candidate.hydro.push_back(locant);
  candidate.stereo.Add(part, locant);
}

// Puts a candidate's lists in ascending locant order.
void SortPlacement(TemplateCandidate& candidate) {
  SortLocants(candidate.attachments);
  if (!candidate.substituents.empty()) SortLocants(candidate.substituents);
  if (!candidate.hydro.empty()) SortLocants(candidate.hydro);
}

// A fusion numbering: each ring-copy atom with its locant.
using FusionPlaces = std::vector<std::pair<const ZQAtomBase*, LocantCode>>;

// The placement lists of a fusion numbering, compared as a template match's
// when the fusion criteria tie (a symmetric system).
TemplateCandidate FusionPlacement(NamingContext& context, const FusionPlaces& places) {
  TemplateCandidate candidate;
  for (const auto& [atom, locant] : places) AddPlacement(context, atom, locant, true, candidate);
  SortPlacement(candidate);
  return candidate;
}

}  // namespace

bool CompareRingNumberings(NamingContext& context, const RingPath& path, int a, int b,
                           bool hetero, bool hydro, int mode, unsigned namedDoubleBond) {
  const MonocycleFacts facts(context, path);
  return PreferredNumbering(context, path, facts, a, b, hetero, hydro, mode, namedDoubleBond, false);
}

void NumberMonocycle(RingPath& path, NamingContext& context, bool hetero, bool hydro, int mode,
                     unsigned namedDoubleBond, bool bondLocants) {
  const unsigned n = path.count;
  if (n == 0) return;
  int best = 0;
  {
    const MonocycleFacts facts(context, path);
    auto better = [&](int a, int b) {
      return PreferredNumbering(context, path, facts, a, b, hetero, hydro, mode, namedDoubleBond,
                                bondLocants);
    };
    // A ring whose atoms and bonds are all alike keeps the numbering it
    // has: every candidate compares equal to it, so the search below would
    // only spend time in proportion to the square of the ring size.
    const bool alike = facts.AllAlike(n);
    best = alike ? 0 : (better(-1, 0) ? -1 : 0);
    for (unsigned i = 1; i < n && !alike; ++i) {
      const int forward = static_cast<int>(i);
      if (better(forward, best)) best = forward;
      const int backward = -static_cast<int>(i + 1);
      if (better(backward, best)) best = backward;
    }
  }
  RotateRingPath(path, best);
  path.uniform = IsUniformRing(path) ? 1 : 0;
  if (path.uniform != 0) return;
  for (unsigned j = 0; j < n; ++j) context.atoms[path.atoms[j]->GetIdx()].locant = PlainLocant(j + 1);
}

LocantCode TemplateLabelToLocant(unsigned label) {
  return MakeLocant(kLocantKindPlain, label % 100, (label % 1000) / 100, label >= 1000 ? 1 : 0);
}

namespace {

// One step of a search plan, resolved for matching numbering templates, and
// the query atoms placed at earlier steps that the step's new atom must be
// bonded to (checks[begin, end)).
struct TemplateStep {
  unsigned kind = 0;
  int atomA = 0;
  int atomB = 0;
  const ROVeza::ZQExprBase* atomExpr = nullptr;
  const ROVeza::ZQQueryExpr* atomTest = nullptr;
  const ROVeza::ZQExprBase* bondExpr = nullptr;
  const ROVeza::ZQQueryExpr* bondTest = nullptr;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// A template search's plan in the form the matcher below walks: its steps,
// the query atoms' indexes and labels (isotope masses) in the query's atom
// order, and the search's match limit. A plan that outlives its search owns
// copies of the expressions its steps test; it then holds no atom, bond or
// other object of the search, so it may be kept and shared by any thread.
struct TemplatePlan {
  std::vector<TemplateStep> steps;
  std::vector<int> checks;
  std::vector<unsigned> queryOrder;
  std::vector<unsigned> labels;
  unsigned queryLimit = 0;
  unsigned limit = 0;
  std::vector<std::unique_ptr<ROVeza::ZQExprBase>> owned;
  // The query carries tests that only the search itself applies; such a
  // plan has no steps.
  bool deferred = false;
};

// Whether the search's query carries a test the early checks do not
// reproduce (stereo, terminal atoms, cis/trans bonds); such a query, and a
// search with pinned atoms or bonds, is matched by the search itself.
bool HasDeferredTests(const ROVeza::ZQQMolBase& query) {
  for (ZQSystem::ZQIterHolder<ROVeza::ZQQAtomBase> a(query.IterQAtoms()); !a.AtEnd(); ++a)
    if (ROVeza::ZQExprHasStereo(a->GetExpr()) || ROVeza::ZQExprHasTerminalAtom(a->GetExpr()))
      return true;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQQBondBase> b(query.IterQBonds()); !b.AtEnd(); ++b)
    if (ROVeza::ZQExprHasCisTrans(b->GetExpr())) return true;
  return false;
}

bool HasPins(const ROVeza::ZQSubSearch& search) {
  for (const ROVeza::ZQSubSearchStep* s = search.SearchPlan(); s != nullptr; s = s->next)
    if (s->pinnedAtom != nullptr || s->pinnedBond != nullptr) return true;
  return false;
}

// The search's own enumeration, for queries with deferred tests; visit gets
// the images in the query's atom order.
template <class Visit>
unsigned MatchBySearch(const ROVeza::ZQSubSearch& search, const ROVeza::ZQMolBase& ring,
                       Visit&& visit) {
  std::unique_ptr<ZQSystem::ZQIterBase<ROVeza::ZQMatchBase>> matches(search.Match(ring, false));
  if (!matches) return 0;
  const ROVeza::ZQQMolBase& query = search.QueryMolecule();
  std::vector<unsigned> queryOrder;
  ROVeza::ZQForEachAtomOfMol(query, [&](ZQAtomBase* atom) { queryOrder.push_back(atom->GetIdx()); });
  std::vector<ZQAtomBase*> byIdx(query.AtomIdxLimit(), nullptr);
  std::vector<ZQAtomBase*> images(queryOrder.size(), nullptr);
  unsigned count = 0;
  bool visiting = true;
  for (; matches->IsValid(); ++*matches) {
    ++count;
    if (!visiting) continue;
    ZQSystem::ZQIterHolder<ROVeza::ZQMatchPair<ZQAtomBase>> pair((**matches).AtomPairs());
    for (; !pair.AtEnd(); ++pair) byIdx[pair->first->GetIdx()] = pair->second;
    for (std::size_t i = 0; i < queryOrder.size(); ++i) images[i] = byIdx[queryOrder[i]];
    visiting = visit(images.data(), static_cast<unsigned>(images.size()));
  }
  return count;
}

// The plan of a search without pins: its steps, each atom step with the
// query atoms placed before it that are bonded to its atom. copy: the plan
// owns copies of the expressions. A query with deferred tests gives a plan
// marked deferred.
void ResolveTemplatePlan(const ROVeza::ZQSubSearch& search, bool copy, TemplatePlan& plan) {
  const ROVeza::ZQQMolBase& query = search.QueryMolecule();
  plan.limit = search.MatchLimit();
  plan.queryLimit = query.AtomIdxLimit();
  std::vector<const ZQAtomBase*> queryByIdx(plan.queryLimit, nullptr);
  ROVeza::ZQForEachAtomOfMol(query, [&](ZQAtomBase* atom) {
    plan.queryOrder.push_back(atom->GetIdx());
    plan.labels.push_back(atom->GetMass());
    queryByIdx[atom->GetIdx()] = atom;
  });
  if (HasDeferredTests(query)) {
    plan.deferred = true;
    return;
  }
  auto own = [&](const ROVeza::ZQExprBase* expr) -> const ROVeza::ZQExprBase* {
    if (!copy || expr == nullptr) return expr;
    plan.owned.emplace_back(expr->CreateCopy());
    return plan.owned.back().get();
  };
  std::vector<unsigned char> placed(plan.queryLimit, 0);
  for (const ROVeza::ZQSubSearchStep* s = search.SearchPlan(); s != nullptr; s = s->next) {
    TemplateStep step;
    step.kind = s->kind;
    step.atomA = s->atomA;
    step.atomB = s->atomB;
    step.atomExpr = own(s->atomExpr);
    step.atomTest = copy ? ROVeza::ZQAsQueryExpr(step.atomExpr) : s->atomTest;
    step.bondExpr = own(s->bondExpr);
    step.bondTest = copy ? ROVeza::ZQAsQueryExpr(step.bondExpr) : s->bondTest;
    step.begin = plan.checks.size();
    int added = -1;
    if (s->kind == ROVeza::SeedAtom) added = s->atomA;
    if (s->kind == ROVeza::Extension) added = s->atomB;
    if (added >= 0 && static_cast<unsigned>(added) < plan.queryLimit &&
        queryByIdx[added] != nullptr) {
      ROVeza::ZQForEachBondOfAtom(const_cast<ZQAtomBase*>(queryByIdx[added]), [&](ZQBondBase* bond) {
        const int other = static_cast<int>(bond->OtherEnd(queryByIdx[added])->GetIdx());
        if (placed[other] != 0 && !(s->kind == ROVeza::Extension && other == s->atomA))
          plan.checks.push_back(other);
      });
      placed[added] = 1;
    }
    step.end = plan.checks.size();
    plan.steps.push_back(step);
  }
}

// Stack room of the matcher's work arrays: ring atoms, their bond ends,
// query atoms and steps of the common ring systems.
constexpr std::size_t kStackPlan = 2 * RingPath::kStackAtoms;

// The matches of a plan (not deferred) on the ring molecule, as
// MatchNumberingTemplate describes them; visit gets the images in the
// query's atom order and returns whether to go on.
template <class Visit>
unsigned MatchTemplatePlan(const TemplatePlan& plan, const ROVeza::ZQMolBase& ring,
                           Visit&& visit) {
  const std::vector<TemplateStep>& steps = plan.steps;
  const std::vector<int>& checks = plan.checks;
  const std::size_t queryCount = plan.queryOrder.size();

  // The ring's atoms in the order the search seeds them, and each atom's
  // bonds in the order it extends through them.
  ROVeza::ZQWorkArray<ZQAtomBase*, kStackPlan> targetAtoms(ring.AtomCount(), nullptr);
  {
    std::size_t i = 0;
    ROVeza::ZQForEachAtomOfMol(ring, [&](ZQAtomBase* atom) {
      if (i < targetAtoms.size()) targetAtoms[i++] = atom;
    });
  }
  const unsigned targetLimit = ring.AtomIdxLimit();
  // firstBond[i] .. firstBond[i + 1] are the bonds of the atom of index i.
  ROVeza::ZQWorkArray<std::size_t, kStackPlan> firstBond(targetLimit + 1, 0);
  for (std::size_t i = 0; i < targetAtoms.size(); ++i) {
    ZQAtomBase* atom = targetAtoms[i];
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase*) { ++firstBond[atom->GetIdx() + 1]; });
  }
  for (unsigned i = 0; i < targetLimit; ++i) firstBond[i + 1] += firstBond[i];
  ROVeza::ZQWorkArray<std::pair<ZQAtomBase*, ZQBondBase*>, 2 * kStackPlan> bonds(
      firstBond[targetLimit], {nullptr, nullptr});
  {
    ROVeza::ZQWorkArray<std::size_t, kStackPlan> next(targetLimit, 0);
    std::copy(firstBond.data(), firstBond.data() + targetLimit, next.data());
    for (std::size_t i = 0; i < targetAtoms.size(); ++i) {
      ZQAtomBase* atom = targetAtoms[i];
      ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
        bonds[next[atom->GetIdx()]++] = {bond->OtherEnd(atom), bond};
      });
    }
  }

  ROVeza::ZQWorkArray<ZQAtomBase*, kStackPlan> image(plan.queryLimit, nullptr);
  ROVeza::ZQWorkArray<unsigned char, kStackPlan> used(targetLimit, 0);
  ROVeza::ZQWorkArray<std::size_t, kStackPlan> cursor(steps.size() + 1, 0);
  ROVeza::ZQWorkArray<ZQAtomBase*, kStackPlan> images(queryCount, nullptr);
  const unsigned limit = plan.limit;
  unsigned count = 0;
  bool visiting = true;

  auto bondedToPlaced = [&](const TemplateStep& step, const ZQAtomBase* atom) {
    for (std::size_t k = step.begin; k < step.end; ++k)
      if (atom->FindBond(image[checks[k]]) == nullptr) return false;
    return true;
  };
  // Places the next candidate of step d; false when none is left.
  auto advance = [&](std::size_t d) -> bool {
    const TemplateStep& step = steps[d];
    std::size_t& at = cursor[d];
    switch (step.kind) {
      case ROVeza::SeedAtom:
        while (at < targetAtoms.size()) {
          ZQAtomBase* t = targetAtoms[at++];
          if (used[t->GetIdx()] != 0) continue;
          if (ROVeza::ZQEvalResolved(step.atomTest, step.atomExpr, t) == ROVeza::ZQTriFalse) continue;
          if (!bondedToPlaced(step, t)) continue;
          image[step.atomA] = t;
          used[t->GetIdx()] = 1;
          return true;
        }
        return false;
      case ROVeza::Extension: {
        const ZQAtomBase* near = image[step.atomA];
        if (near == nullptr) return false;
        const std::size_t first = firstBond[near->GetIdx()];
        const std::size_t last = firstBond[near->GetIdx() + 1];
        while (first + at < last) {
          const auto& [y, tb] = bonds[first + at++];
          if (used[y->GetIdx()] != 0) continue;
          if (ROVeza::ZQEvalResolved(step.atomTest, step.atomExpr, y) == ROVeza::ZQTriFalse) continue;
          if (ROVeza::ZQEvalResolved(step.bondTest, step.bondExpr, tb) == ROVeza::ZQTriFalse) continue;
          if (!bondedToPlaced(step, y)) continue;
          image[step.atomB] = y;
          used[y->GetIdx()] = 1;
          return true;
        }
        return false;
      }
      case ROVeza::ClosingBond: {
        if (at++ != 0) return false;
        const ZQAtomBase* a = image[step.atomA];
        const ZQAtomBase* b = image[step.atomB];
        if (a == nullptr || b == nullptr) return false;
        const ZQBondBase* tb = a->FindBond(b);
        return tb != nullptr &&
               ROVeza::ZQEvalResolved(step.bondTest, step.bondExpr, tb) != ROVeza::ZQTriFalse;
      }
      default:
        return false;
    }
  };
  auto unassign = [&](std::size_t d) {
    const TemplateStep& step = steps[d];
    const int atom = step.kind == ROVeza::SeedAtom    ? step.atomA
                     : step.kind == ROVeza::Extension ? step.atomB
                                                      : -1;
    if (atom < 0 || image[atom] == nullptr) return;
    used[image[atom]->GetIdx()] = 0;
    image[atom] = nullptr;
  };

  // Depth-first over the steps on explicit cursors, in the search's order.
  const std::size_t n = steps.size();
  std::size_t d = 0;
  cursor[0] = 0;
  while (limit == 0 || count < limit) {
    if (d == n) {
      ++count;
      if (visiting) {
        for (std::size_t i = 0; i < queryCount; ++i) images[i] = image[plan.queryOrder[i]];
        visiting = visit(images.data(), static_cast<unsigned>(queryCount));
      }
    } else if (advance(d)) {
      cursor[++d] = 0;
      continue;
    }
    // Back to the previous step with candidates left.
    if (d == 0) break;
    --d;
    unassign(d);
  }
  if (limit == 1024 && count == 1024)
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "%s", "default number of matches limit reached in substructure search");
  return count;
}

// A template's plan under given atom options, kept by template text and
// options.
struct CachedTemplatePlan {
  std::string templ;
  unsigned options = 0;
  bool valid = false;  // the template reads and its search is valid
  TemplatePlan plan;
  CachedTemplatePlan* next = nullptr;
};

// The template plans made so far, in buckets by hash. A bucket is a list
// that only grows at its head, by compare-and-swap, and an entry never
// changes once it is on a list, so that lookups take no lock. Entries live
// until the process ends.
constexpr std::size_t kTemplatePlanBuckets = 1024;
std::atomic<CachedTemplatePlan*> gTemplatePlans[kTemplatePlanBuckets];

// The plan of the search the numbering builds for a template (a molecule
// read from the template, its atom options, no bond options), made on the
// first call for the template text and options by any thread and shared
// from then on; null when the template does not read or gives no valid
// search.
const TemplatePlan* TemplatePlanOf(const char* templ, unsigned options) {
  if (templ == nullptr) return nullptr;
  const std::string_view text(templ);
  const std::size_t hash = std::hash<std::string_view>{}(text) ^ (options * 0x9E3779B97F4A7C15ull);
  std::atomic<CachedTemplatePlan*>& bucket = gTemplatePlans[hash % kTemplatePlanBuckets];
  auto find = [&](CachedTemplatePlan* entry) -> const CachedTemplatePlan* {
    for (; entry != nullptr; entry = entry->next)
      if (entry->options == options && entry->templ == text) return entry;
    return nullptr;
  };
  auto planOf = [](const CachedTemplatePlan* entry) { return entry->valid ? &entry->plan : nullptr; };
  CachedTemplatePlan* head = bucket.load(std::memory_order_acquire);
  if (const CachedTemplatePlan* entry = find(head)) return planOf(entry);

  // The search is made, resolved into an owning plan and dropped on this
  // thread, so that the plan keeps none of its pooled atoms and bonds.
  auto made = std::make_unique<CachedTemplatePlan>();
  made->templ.assign(text);
  made->options = options;
  {
    ROVeza::ZQDefaultMol pattern;
    if (ReadTemplate(pattern, templ)) {
      ROVeza::ZQSubSearch search(pattern, options, 0);
      if (search.IsValid()) {
        ResolveTemplatePlan(search, true, made->plan);
        made->valid = true;
      }
    }
  }
  made->next = head;
  while (!bucket.compare_exchange_weak(made->next, made.get(), std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
    // Another thread may have entered the same template meanwhile.
    if (const CachedTemplatePlan* entry = find(made->next)) return planOf(entry);
  }
  return planOf(made.release());
}

// The matches of the template under the atom options on the ring molecule:
// visit gets each query atom's label and image in the query's atom order.
template <class Visit>
void MatchTemplate(const char* templ, unsigned options, const ROVeza::ZQMolBase& ring,
                   Visit&& visit) {
  const TemplatePlan* plan = TemplatePlanOf(templ, options);
  if (plan == nullptr || ring.AtomCount() == 0) return;
  auto withLabels = [&](ZQAtomBase* const* images, unsigned count) {
    return visit(plan->labels.data(), images, count);
  };
  if (!plan->deferred) {
    MatchTemplatePlan(*plan, ring, withLabels);
    return;
  }
  ROVeza::ZQDefaultMol pattern;
  if (!ReadTemplate(pattern, templ)) return;
  ROVeza::ZQSubSearch search(pattern, options, 0);
  if (search.IsValid()) MatchBySearch(search, ring, withLabels);
}

}  // namespace

unsigned MatchNumberingTemplate(const ROVeza::ZQSubSearch& search, const ROVeza::ZQMolBase& ring,
                                const TemplateMatchVisitor& visit) {
  if (!search.IsValid() || ring.AtomCount() == 0) return 0;
  std::vector<const ZQAtomBase*> queryAtoms;
  ROVeza::ZQForEachAtomOfMol(search.QueryMolecule(),
                             [&](ZQAtomBase* atom) { queryAtoms.push_back(atom); });
  auto withQuery = [&](ZQAtomBase* const* images, unsigned count) {
    return visit(queryAtoms.data(), images, count);
  };
  if (HasPins(search)) return MatchBySearch(search, ring, withQuery);
  TemplatePlan plan;
  ResolveTemplatePlan(search, false, plan);
  if (plan.deferred) return MatchBySearch(search, ring, withQuery);
  return MatchTemplatePlan(plan, ring, withQuery);
}

void NumberRingFromTemplate(NamingContext& context, const ROVeza::ZQMolBase& ring,
                            const char* templ, bool exact) {
  unsigned options = ROVeza::ZQAtomOptAtomicNumber | ROVeza::ZQAtomOptExplicitDegree;
  if (exact) options |= ROVeza::ZQAtomOptAromaticity;

  TemplateCandidate best;
  bool first = true;
  MatchTemplate(templ, options, ring, [&](const unsigned* labels, ZQAtomBase* const* targets,
                                          unsigned count) {
    TemplateCandidate candidate;
    for (unsigned i = 0; i < count; ++i) {
      const ZQAtomBase* target = targets[i];
      const LocantCode locant = TemplateLabelToLocant(labels[i]);
      candidate.locants.emplace_back(target->GetMapNumber(), locant);
      AddPlacement(context, target, locant, !exact, candidate);
    }
    SortPlacement(candidate);

    if (first) {
      best = std::move(candidate);
      WriteLocants(context, best.locants);
      first = false;
      return !best.hydro.empty() || !best.substituents.empty() || !best.stereo.atoms.empty();
    }
    if (CompareTemplateCandidates(context, candidate, best) < 0) {
      best = std::move(candidate);
      WriteLocants(context, best.locants);
    }
    return true;
  });
}

std::vector<ExplicitNumbering> TemplateNumberings(const ROVeza::ZQMolBase& ring, const char* templ,
                                                  bool exact) {
  unsigned options = ROVeza::ZQAtomOptAtomicNumber | ROVeza::ZQAtomOptExplicitDegree;
  if (exact) options |= ROVeza::ZQAtomOptAromaticity;
  std::vector<ExplicitNumbering> numberings;
  MatchTemplate(templ, options, ring, [&](const unsigned* labels, ZQAtomBase* const* targets,
                                          unsigned count) {
    ExplicitNumbering numbering;
    numbering.reserve(count);
    for (unsigned i = 0; i < count; ++i)
      numbering.emplace_back(targets[i]->GetMapNumber(), TemplateLabelToLocant(labels[i]));
    numberings.push_back(std::move(numbering));
    return true;
  });
  return numberings;
}

namespace {

// The lists by which explicit numberings compete, in comparison order.
struct LowestLocantsCandidate {
  LocantList hetero;
  LocantList heteroBySeniority;
  LocantList attachments;
  LocantList multipleBonds;
  LocantList substituents;
  LazyNames names;
  LazyStereo stereo;
};

int CompareLocantLists(const LowestLocantsCandidate& x, const LowestLocantsCandidate& y) {
  if (int c = CompareLocantSets(x.hetero, y.hetero)) return c;
  if (int c = CompareLocantSets(x.heteroBySeniority, y.heteroBySeniority)) return c;
  if (int c = CompareLocantSets(x.attachments, y.attachments)) return c;
  if (int c = CompareLocantSets(x.multipleBonds, y.multipleBonds)) return c;
  return CompareLocantSets(x.substituents, y.substituents);
}

}  // namespace

std::size_t NumberByLowestLocants(NamingContext& context, const ROVeza::ZQMolBase& ring,
                                  const std::vector<ExplicitNumbering>& candidates,
                                  const std::vector<BondOrderForm>& forms) {
  if (candidates.empty()) return 0;
  const std::size_t limit = context.atoms.size();
  std::vector<LocantCode> locantOf(limit, 0);
  LowestLocantsCandidate best;
  std::size_t bestIndex = 0, bestForm = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const ExplicitNumbering& numbering = candidates[k];
    for (const auto& [index, locant] : numbering)
      if (index < limit) locantOf[index] = locant;
    LowestLocantsCandidate candidate;
    // Heteroatoms by seniority, then locant: the most senior element's
    // locants are compared first.
    std::vector<std::pair<int, LocantCode>> senior;
    for (const auto& [index, locant] : numbering) {
      ZQAtomBase* part = index < context.atomPointers.size() ? context.atomPointers[index] : nullptr;
      if (part == nullptr) continue;
      const unsigned element = part->GetAtomicNumber();
      if (element != 6) {
        candidate.hetero.push_back(locant);
        senior.emplace_back(HeteroatomSeniorityIndex(element), locant);
      }
      candidate.attachments.insert(candidate.attachments.end(), AttachmentWeight(context, *part),
                                   locant);
      std::vector<ZQAtomBase*> others;
      ROVeza::ZQForEachBondOfAtom(part, [&](ZQBondBase* bond) {
        ZQAtomBase* other = bond->OtherEnd(part);
        if (!bond->IsInRing() && !Marked(context, other)) others.push_back(other);
      });
      candidate.substituents.insert(candidate.substituents.end(), others.size(), locant);
      for (ZQAtomBase* other : others) candidate.names.Add(part, other, locant);
      candidate.names.AddGroups(context, part, locant);
      candidate.stereo.Add(part, locant);
    }
    std::sort(senior.begin(), senior.end());
    for (const auto& entry : senior) candidate.heteroBySeniority.push_back(entry.second);
    // The multiple bonds under each way of placing the double bonds, the
    // lowest kept.
    std::size_t form = 0;
    for (std::size_t f = 0; f < std::max<std::size_t>(forms.size(), 1); ++f) {
      std::vector<std::pair<LocantCode, LocantCode>> multiple;
      ROVeza::ZQForEachBondOfMol(ring, [&](ZQBondBase* bond) {
        const unsigned order = forms.empty() || bond->GetIdx() >= forms[f].size()
                                   ? bond->GetOrder()
                                   : forms[f][bond->GetIdx()];
        if (order < 2) return;
        const unsigned a = bond->GetBeginAtom()->GetMapNumber();
        const unsigned b = bond->GetEndAtom()->GetMapNumber();
        const LocantCode x = a < limit ? locantOf[a] : 0, y = b < limit ? locantOf[b] : 0;
        multiple.emplace_back(std::min(x, y), std::max(x, y));
      });
      std::sort(multiple.begin(), multiple.end());
      LocantList list;
      for (const auto& [low, high] : multiple) {
        list.push_back(low);
        list.push_back(high);
      }
      if (f == 0 || CompareLocantSets(list, candidate.multipleBonds) < 0) {
        candidate.multipleBonds = std::move(list);
        form = f;
      }
    }
    SortLocants(candidate.hetero);
    SortLocants(candidate.attachments);
    SortLocants(candidate.substituents);
    int c = k == 0 ? -1 : CompareLocantLists(candidate, best);
    if (c == 0) c = CompareLazyNames(context, candidate.names, best.names);
    if (c == 0) c = CompareLazyStereo(context, candidate.stereo, best.stereo);
    if (c == 0) c = CompareLazyNameDescriptors(context, candidate.names, best.names);
    if (c < 0) {
      best = std::move(candidate);
      bestIndex = k;
      bestForm = form;
    }
  }
  WriteLocants(context, candidates[bestIndex]);
  return bestForm;
}

int CompareLocantCriteria(const FusionNumberingCandidate& a, const FusionNumberingCandidate& b) {
  if (int c = CompareLocantSets(a.heteroLocants, b.heteroLocants)) return c;
  if (int c = CompareLocantSets(a.heteroSeniority, b.heteroSeniority)) return c;
  if (int c = CompareLocantSets(a.fusionCarbons, b.fusionCarbons)) return c;
  if (int c = CompareLocantSets(a.fusionHeteroatoms, b.fusionHeteroatoms)) return c;
  return CompareLocantSets(a.interior, b.interior);
}

void ApplyNumberingTemplates(NamingContext& context, const ROVeza::ZQMolBase& ring,
                             const NumberingRecord* first) {
  if (first == nullptr || first->key == nullptr) return;
  const unsigned n = ring.AtomCount();
  FusionNumberingCandidate best;
  bool taken = false;
  std::vector<std::pair<unsigned, LocantCode>> locants;
  // The orientation's atoms with their locants; the best one's placement
  // lists are made only when an orientation ties with it.
  FusionPlaces places, bestPlaces;
  TemplateCandidate bestPlacement;
  bool bestPlaced = false;
  ROVeza::ZQWorkArray<const ZQAtomBase*, RingPath::kStackAtoms> byLabel(n + 1, nullptr);
  for (const NumberingRecord* record = first;
       record->key != nullptr && std::strcmp(record->key, first->key) == 0; ++record) {
    MatchTemplate(record->templ, ROVeza::ZQAtomOptExplicitDegree, ring,
                  [&](const unsigned* labels, ZQAtomBase* const* targets, unsigned count) {
      byLabel.Fill(nullptr);
      for (unsigned i = 0; i < count; ++i) {
        const unsigned label = labels[i];
        if (label >= 1 && label <= n) byLabel[label] = targets[i];
      }
      FusionNumberingCandidate candidate;
      locants.clear();
      places.clear();
      unsigned number = 0, letter = 0;
      for (unsigned place = 1; place <= n; ++place) {
        const ZQAtomBase* atom = byLabel[place];
        if (atom == nullptr) continue;
        const unsigned element = atom->GetAtomicNumber();
        const unsigned degree = atom->GetDegree();
        if (degree == 2 || element != 6) {
          ++number;
          letter = 0;
        } else {
          ++letter;
        }
        const LocantCode locant = MakeLocant(kLocantKindPlain, number, letter);
        locants.emplace_back(atom->GetMapNumber(), locant);
        places.emplace_back(atom, locant);
        if (element != 6) {
          candidate.heteroLocants.push_back(locant);
          candidate.heteroSeniority.push_back(
              static_cast<LocantCode>(HeteroatomSeniorityIndex(element)));
          if (degree == 2) {
            candidate.interior.push_back(1);
          } else {
            candidate.interior.push_back(0);
            candidate.fusionHeteroatoms.push_back(locant);
          }
        } else if (degree != 2) {
          candidate.fusionCarbons.push_back(locant);
        }
      }
      int c = taken ? CompareLocantCriteria(candidate, best) : -1;
      TemplateCandidate placement;
      const bool placed = c == 0;
      if (placed) {
        if (!bestPlaced) {
          bestPlacement = FusionPlacement(context, bestPlaces);
          bestPlaced = true;
        }
        placement = FusionPlacement(context, places);
        c = CompareTemplateCandidates(context, placement, bestPlacement);
      }
      if (c < 0) {
        best = std::move(candidate);
        bestPlaces = places;
        bestPlacement = std::move(placement);
        bestPlaced = placed;
        WriteLocants(context, locants);
        taken = true;
      }
      return true;
    });
  }
}

bool NumberByNumberingTable(const ROVeza::ZQMolBase& ring, NamingContext& context,
                            NameFragment& fragment) {
  const std::string key = BareRingKey(ring);
  const NumberingRecord* record = LookupNumberingTemplate(key.c_str());
  if (ZQIUPACDebugLevel >= 1)
    std::printf("%s Template: %s\n", record != nullptr ? "Found" : "Missing", key.c_str());
  if (record == nullptr || record->fusion == 0) return false;
  ROVeza::ZQMolBase& mutableRing = const_cast<ROVeza::ZQMolBase&>(ring);
  if (!NameOrthoFusedPair(context, fragment, mutableRing) &&
      !NameTricyclicFusion(context, fragment, mutableRing))
    return false;
  ApplyNumberingTemplates(context, ring, record);
  HydroPrefixes(context, fragment, ring);
  RingIonSuffix(ring, context, fragment, true);
  return true;
}

}  // namespace ZQIUPAC
