// The numbering templates of the polycycle ring-name tables, each tried on
// its own record's ring system as the naming tries it: the template reads,
// its query (atomic number and degree, aromaticity for the tables of exact
// forms) matches the ring system fewer times than the search's limit, every
// ring atom but a metal gets a locant and no locant is given twice, and the
// heteroatom locants a name carries are those of the template.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/notation/query_expressions.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/locants.h"
#include "iupac/ring_numbering.h"
#include "iupac/ring_system.h"
#include "iupac/ring_tables.h"
#include "ring_support.h"

namespace {

using iupac_test::PerceivedPart;
using iupac_test::PrepareRingPart;

constexpr unsigned kMatchLimit = 1024;

bool IsMetal(unsigned element) {
  // The metallocene centres: no element of a ring name's numbered
  // positions is a transition metal.
  return (element >= 21 && element <= 30) || (element >= 39 && element <= 48) ||
         (element >= 72 && element <= 80);
}

std::string Where(const char* table, const ZQIUPAC::RingNameRecord& record) {
  return std::string(table) + " \"" + record.name + "\" (key " + record.key + ")";
}

// The search the numbering builds for a template: atomic number and degree,
// aromaticity for the tables of exact forms.
unsigned TemplateOptions(bool exact) {
  unsigned options = ROVeza::ZQAtomOptAtomicNumber | ROVeza::ZQAtomOptExplicitDegree;
  if (exact) options |= ROVeza::ZQAtomOptAromaticity;
  return options;
}

// The number of matches of the template's query on the ring, capped at the
// search's limit, as the numbering enumerates them.
unsigned CountMatches(const ROVeza::ZQMolBase& ring, const char* templ, bool exact) {
  ROVeza::ZQDefaultMol pattern;
  if (!ROVeza::ZQReadSmilesString(pattern, templ, false, false)) return 0;
  ROVeza::ZQSubSearch search(pattern, TemplateOptions(exact), 0);
  if (!search.IsValid()) return 0;
  return ZQIUPAC::MatchNumberingTemplate(search, ring, [](auto...) { return true; });
}

// Each match as the ring atoms' indexes in the query's atom order.
using MatchList = std::vector<std::vector<unsigned>>;

MatchList MatchesOfSearch(const ROVeza::ZQSubSearch& search, const ROVeza::ZQMolBase& ring) {
  MatchList out;
  std::unique_ptr<ZQSystem::ZQIterBase<ROVeza::ZQMatchBase>> matches(search.Match(ring, false));
  if (!matches) return out;
  std::vector<const ROVeza::ZQAtomBase*> order;
  ROVeza::ZQForEachAtomOfMol(search.QueryMolecule(),
                             [&](ROVeza::ZQAtomBase* atom) { order.push_back(atom); });
  for (; matches->IsValid(); ++*matches) {
    std::vector<unsigned> images(order.size(), ~0u);
    ZQSystem::ZQIterHolder<ROVeza::ZQMatchPair<ROVeza::ZQAtomBase>> pair((**matches).AtomPairs());
    for (; !pair.AtEnd(); ++pair)
      for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == pair->first) images[i] = pair->second->GetIdx();
    out.push_back(images);
  }
  return out;
}

MatchList MatchesOfTemplateMatcher(const ROVeza::ZQSubSearch& search,
                                   const ROVeza::ZQMolBase& ring, unsigned stopAfter = ~0u) {
  MatchList out;
  ZQIUPAC::MatchNumberingTemplate(
      search, ring,
      [&](const ROVeza::ZQAtomBase* const*, ROVeza::ZQAtomBase* const* targets, unsigned count) {
        std::vector<unsigned> images;
        for (unsigned i = 0; i < count; ++i) images.push_back(targets[i]->GetIdx());
        out.push_back(images);
        return out.size() < stopAfter;
      });
  return out;
}

// The heteroatom locants cited in a name: the last group of locants that
// stands before letters ("1,5" of "-1,5-naphthyridin", "1" of
// "-3,4-dihydro-2H-1-benzopyran", "1" of "[1]benzopyran"), or none.
std::vector<std::string> NameHeteroLocants(const std::string& name) {
  std::vector<std::string> last;
  for (std::size_t i = 0; i < name.size();) {
    if (!std::isdigit(static_cast<unsigned char>(name[i])) ||
        (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1])))) {
      ++i;
      continue;
    }
    std::vector<std::string> group;
    std::size_t j = i;
    while (true) {
      std::size_t k = j;
      while (k < name.size() && std::isdigit(static_cast<unsigned char>(name[k]))) ++k;
      group.push_back(name.substr(j, k - j));
      if (k < name.size() && name[k] == ',' && k + 1 < name.size() &&
          std::isdigit(static_cast<unsigned char>(name[k + 1]))) {
        j = k + 1;
        continue;
      }
      j = k;
      break;
    }
    std::size_t k = j;
    if (k < name.size() && (name[k] == ']' || name[k] == '-')) ++k;
    if (k < name.size() && (std::islower(static_cast<unsigned char>(name[k])) || name[k] == '['))
      last = group;
    i = j;
  }
  return last;
}

// The template's heteroatom locants in citation order: by heteroatom
// seniority (O before S before N ...), then by locant.
std::vector<std::string> TemplateHeteroLocants(const char* templ) {
  ROVeza::ZQDefaultMol mol;
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(mol, templ, false, false)) << templ;
  std::vector<std::pair<int, unsigned>> hetero;
  ROVeza::ZQForEachAtomOfMol(mol, [&](ROVeza::ZQAtomBase* atom) {
    const unsigned element = atom->GetAtomicNumber();
    if (element != 6 && !IsMetal(element))
      hetero.emplace_back(ZQIUPAC::HeteroatomSeniorityIndex(element), atom->GetMass());
  });
  std::sort(hetero.begin(), hetero.end());
  std::vector<std::string> out;
  for (const auto& h : hetero)
    out.push_back(ZQIUPAC::FormatLocant(ZQIUPAC::TemplateLabelToLocant(h.second), false));
  return out;
}

bool IsFullereneName(const std::string& name) {
  return name.find("fulleren") != std::string::npos || name.find("fulleran") != std::string::npos;
}

void CheckTemplates(const char* table, const ZQIUPAC::RingNameRecord* records, unsigned count,
                    bool exact) {
  for (unsigned i = 0; i < count; ++i) {
    const ZQIUPAC::RingNameRecord& record = records[i];
    const std::string where = Where(table, record);
    ASSERT_NE(record.templ, nullptr) << where;
    ROVeza::ZQDefaultMol pattern;
    ASSERT_TRUE(ROVeza::ZQReadSmilesString(pattern, record.templ, false, false))
        << where << ": the template does not read";

    PerceivedPart part = PrepareRingPart(record.key);
    ROVeza::ZQDefaultMol ring;
    iupac_test::CopyRingZone(part, 1, ring);
    if (!exact) ZQIUPAC::SaturateRingSkeleton(ring);
    ASSERT_EQ(ring.AtomCount(), part.mol->AtomCount()) << where << ": not one ring system";

    const unsigned matches = CountMatches(ring, record.templ, exact);
    EXPECT_GE(matches, 1u) << where << ": the template matches nowhere";
    EXPECT_LT(matches, kMatchLimit) << where << ": the template matches too often";

    ZQIUPAC::NumberRingFromTemplate(*part.context, ring, record.templ, exact);
    std::set<ZQIUPAC::LocantCode> seen;
    for (unsigned a = 0; a < part.mol->AtomCount(); ++a) {
      const ZQIUPAC::LocantCode locant = part.Record(a).locant;
      if (IsMetal(part.Atom(a)->GetAtomicNumber())) {
        EXPECT_TRUE(ZQIUPAC::IsUnspecifiedLocant(locant)) << where << ": the metal has a locant";
        continue;
      }
      if (ZQIUPAC::IsUnspecifiedLocant(locant)) {
        ADD_FAILURE() << where << ": atom " << a << " has no locant";
        continue;
      }
      EXPECT_TRUE(seen.insert(locant).second)
          << where << ": locant " << ZQIUPAC::FormatLocant(locant, false) << " given twice";
    }

    const std::string name = record.name;
    if (!IsFullereneName(name)) {
      const std::vector<std::string> cited = NameHeteroLocants(name);
      if (!cited.empty()) {
        EXPECT_EQ(cited, TemplateHeteroLocants(record.templ))
            << where << ": the name's heteroatom locants are not the template's";
      }
    }
  }
}

TEST(PolycycleTemplates, ExactFormsNumberTheirOwnRingSystems) {
  CheckTemplates("ComplexRingName", ZQIUPAC::ComplexRingName, ZQIUPAC::ComplexRingNameCount, true);
}

TEST(PolycycleTemplates, ParentSkeletonsNumberTheirOwnRingSystems) {
  CheckTemplates("ComplexParentName", ZQIUPAC::ComplexParentName, ZQIUPAC::ComplexParentNameCount,
                 false);
}

// The fullerene templates carry the continuous spiral numbering. C60 starts
// on a five-membered ring of a five-fold axis: 1 to 5 close that ring, 6 is
// the outward neighbour of 5, 1-9 is the bond between two six-membered rings
// that closes the first hexagon, and 56 to 60 close the opposite pentagon.
// The polar pentagon of C70 starts no continuous spiral; its numbering starts
// on an equatorial hexagon (1 to 6), and the polar pentagon 24-25-26-46-45
// is reached from 8 by the bond 8-25.
TEST(PolycycleTemplates, FullerenesAreNumberedByTheirSpiral) {
  const ZQIUPAC::RingNameRecord* tables[] = {ZQIUPAC::ComplexRingName, ZQIUPAC::ComplexParentName};
  unsigned seen60 = 0, seen70 = 0;
  for (const ZQIUPAC::RingNameRecord* table : tables) {
    for (const ZQIUPAC::RingNameRecord* record = table; record->key != nullptr; ++record) {
      if (!IsFullereneName(record->name)) continue;
      ROVeza::ZQDefaultMol mol;
      ASSERT_TRUE(ROVeza::ZQReadSmilesString(mol, record->templ, false, false)) << record->name;
      std::vector<ROVeza::ZQAtomBase*> byLabel(mol.AtomCount() + 1, nullptr);
      ROVeza::ZQForEachAtomOfMol(mol, [&](ROVeza::ZQAtomBase* atom) {
        ASSERT_LT(atom->GetMass(), byLabel.size()) << record->name;
        byLabel[atom->GetMass()] = atom;
      });
      auto bonded = [&](unsigned x, unsigned y) {
        return byLabel[x] != nullptr && byLabel[y] != nullptr &&
               byLabel[x]->FindBond(byLabel[y]) != nullptr;
      };
      std::vector<std::pair<unsigned, unsigned>> bonds;
      if (mol.AtomCount() == 60) {
        ++seen60;
        bonds = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {5, 6},  {6, 7},   {7, 8},
                 {8, 9}, {9, 1}, {56, 57}, {57, 58}, {58, 59}, {59, 60}, {60, 56}};
      } else {
        ASSERT_EQ(mol.AtomCount(), 70u) << record->name;
        ++seen70;
        bonds = {{1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 6},  {6, 1},
                 {24, 25}, {25, 26}, {26, 46}, {46, 45}, {45, 24}, {8, 25}};
      }
      for (const auto& [x, y] : bonds)
        EXPECT_TRUE(bonded(x, y)) << record->name << ": " << x << "-" << y;
      EXPECT_FALSE(bonded(1, 3)) << record->name;
    }
  }
  EXPECT_EQ(seen60, 6u);
  EXPECT_EQ(seen70, 6u);
}

TEST(PolycycleTemplates, NameLocantsAreReadAsCited) {
  using V = std::vector<std::string>;
  EXPECT_EQ(NameHeteroLocants("-1,5-naphthyridin"), (V{"1", "5"}));
  EXPECT_EQ(NameHeteroLocants("-[2,7]phenanthrolin"), (V{"2", "7"}));
  EXPECT_EQ(NameHeteroLocants("-3,4-dihydro-2H-1-benzopyran"), (V{"1"}));
  EXPECT_EQ(NameHeteroLocants("[1]benzopyran"), (V{"1"}));
  EXPECT_EQ(NameHeteroLocants("-2,1-benzoxazol"), (V{"2", "1"}));
  EXPECT_EQ(NameHeteroLocants("naphthalen"), V{});
  EXPECT_EQ(TemplateHeteroLocants("[1N]1[2O][3C]1"), (V{"2", "1"}));
}

}  // namespace

namespace {

// The template matcher lists the search's own matches in the search's order
// (the numbering keeps the first of equal candidates, so the order decides
// locants), for every template of the polycycle tables the plain search
// enumerates quickly (no metal, no cage of sixty atoms) and every fused
// skeleton of NumberingTable.
void ExpectSameMatches(const std::string& where, const char* templ, const ROVeza::ZQMolBase& ring,
                       unsigned options) {
  ROVeza::ZQDefaultMol pattern;
  ASSERT_TRUE(ROVeza::ZQReadSmilesString(pattern, templ, false, false)) << where;
  ROVeza::ZQSubSearch search(pattern, options, 0);
  ASSERT_TRUE(search.IsValid()) << where;
  const MatchList expected = MatchesOfSearch(search, ring);
  EXPECT_EQ(MatchesOfTemplateMatcher(search, ring), expected) << where;
  if (!expected.empty()) {
    EXPECT_EQ(MatchesOfTemplateMatcher(search, ring, 1), MatchList{expected.front()}) << where;
  }
}

void ExpectTableMatchesAsSearch(const char* table, const ZQIUPAC::RingNameRecord* records,
                                unsigned count, bool exact) {
  for (unsigned i = 0; i < count; ++i) {
    const ZQIUPAC::RingNameRecord& record = records[i];
    PerceivedPart part = PrepareRingPart(record.key);
    if (part.mol->AtomCount() > 40) continue;
    bool metal = false;
    for (unsigned a = 0; a < part.mol->AtomCount(); ++a)
      metal = metal || IsMetal(part.Atom(a)->GetAtomicNumber());
    if (metal) continue;
    ROVeza::ZQDefaultMol ring;
    iupac_test::CopyRingZone(part, 1, ring);
    if (!exact) ZQIUPAC::SaturateRingSkeleton(ring);
    ExpectSameMatches(Where(table, record), record.templ, ring, TemplateOptions(exact));
  }
}

TEST(TemplateMatcher, ListsTheSearchMatchesInTheSearchOrder) {
  ExpectTableMatchesAsSearch("ComplexRingName", ZQIUPAC::ComplexRingName,
                             ZQIUPAC::ComplexRingNameCount, true);
  ExpectTableMatchesAsSearch("ComplexParentName", ZQIUPAC::ComplexParentName,
                             ZQIUPAC::ComplexParentNameCount, false);
  for (unsigned i = 0; i < ZQIUPAC::NumberingTableCount; ++i) {
    const ZQIUPAC::NumberingRecord& record = ZQIUPAC::NumberingTable[i];
    ROVeza::ZQDefaultMol skeleton;
    ASSERT_TRUE(ROVeza::ZQReadSmilesString(skeleton, record.key)) << record.key;
    ExpectSameMatches(std::string("NumberingTable ") + record.key, record.templ, skeleton,
                      ROVeza::ZQAtomOptExplicitDegree);
  }
}

// A metallocene's template, whose metal the search seeds first and bonds to
// all ten ring carbons, has its matches: the two rings either way round,
// each in its ten orientations.
TEST(TemplateMatcher, MatchesAMetalloceneFully) {
  const ZQIUPAC::RingNameRecord* ferrocene = nullptr;
  for (unsigned i = 0; i < ZQIUPAC::ComplexRingNameCount; ++i)
    if (std::string(ZQIUPAC::ComplexRingName[i].name) == "ferrocen")
      ferrocene = &ZQIUPAC::ComplexRingName[i];
  ASSERT_NE(ferrocene, nullptr);
  PerceivedPart part = PrepareRingPart(ferrocene->key);
  ROVeza::ZQDefaultMol ring;
  iupac_test::CopyRingZone(part, 1, ring);
  EXPECT_EQ(CountMatches(ring, ferrocene->templ, true), 200u);
}

// The search's limit holds, with its warning: 90 separate rings of six give
// 1,080 mappings of a six-ring template, of which the first 1,024 are the
// search's.
TEST(TemplateMatcher, StopsAtTheSearchLimit) {
  std::string text = "C1CCCCC1";
  for (int i = 1; i < 90; ++i) text += ".C1CCCCC1";
  ROVeza::ZQDefaultMol rings;
  ASSERT_TRUE(ROVeza::ZQReadSmilesString(rings, text));
  ROVeza::ZQDefaultMol pattern;
  ASSERT_TRUE(ROVeza::ZQReadSmilesString(pattern, "[1C]1[2C][3C][4C][5C][6C]1"));
  ROVeza::ZQSubSearch search(pattern, TemplateOptions(false), 0);
  const MatchList expected = MatchesOfSearch(search, rings);
  ASSERT_EQ(expected.size(), 1024u);
  EXPECT_EQ(MatchesOfTemplateMatcher(search, rings), expected);
}

// A search with a pinned atom is enumerated by the search itself: the
// pinned match set stays the search's.
TEST(TemplateMatcher, LeavesPinnedSearchesToTheSearch) {
  ROVeza::ZQDefaultMol ring;
  ASSERT_TRUE(ROVeza::ZQReadSmilesString(ring, "C1CCC2CCCCC2C1"));
  ROVeza::ZQDefaultMol pattern;
  ASSERT_TRUE(ROVeza::ZQReadSmilesString(
      pattern, "[7C]1[6C][5C][104C]2[4C][3C][2C][1C][108C]2[8C]1", false, false));
  ROVeza::ZQSubSearch search(pattern, TemplateOptions(false), 0);
  ROVeza::ZQAtomBase* first = nullptr;
  ROVeza::ZQForEachAtomOfMol(search.QueryMolecule(), [&](ROVeza::ZQAtomBase* atom) {
    if (first == nullptr) first = atom;
  });
  ROVeza::ZQAtomBase* target = nullptr;
  ROVeza::ZQForEachAtomOfMol(ring, [&](ROVeza::ZQAtomBase* atom) {
    if (target == nullptr) target = atom;
  });
  ASSERT_TRUE(search.PinAtom({first, target}));
  const MatchList expected = MatchesOfSearch(search, ring);
  EXPECT_EQ(expected.size(), 1u);
  EXPECT_EQ(MatchesOfTemplateMatcher(search, ring), expected);
}

}  // namespace
