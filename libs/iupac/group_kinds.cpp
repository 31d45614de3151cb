/*
 * Maps perception codes to group kinds, where a code's kind may switch on style flags. It also
 * makes two naming choices for a part's senior kind: functional-class naming, and whether a carbon
 * bonded only to N, O or S beyond its reaching bond stays out of a chain. The carbon test reads
 * only the carbon's own bonds and, under flag 13, the per-kind lists of permitted (double, single)
 * partner pairs.
 */
#include "iupac/group_kinds.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/group_tables.h"

namespace ZQIUPAC {

namespace {

// Bit k of the mask is flag k, for k from 1 to kFlagCount; bit 0 is never read.
bool AnyFlag(const StylePreset& style, std::uint32_t mask) {
  for (unsigned k = 1; k <= StylePreset::kFlagCount; ++k)
    if ((mask & (1u << k)) && style.Flag(k)) return true;
  return false;
}

// Kind ranges named as functional classes (amine and imine follow flag 8).
struct KindRange {
  int first;
  int last;
};

constexpr KindRange kFunctionalClassKinds[] = {
    {1, 3},     {37, 78},   {83, 96},   {103, 115}, {153, 250}, {276, 357}, {457, 480},
    {482, 488}, {490, 496}, {498, 504}, {506, 512}, {516, 517}, {524, 526}, {549, 550},
    {552, 553}, {555, 556}, {558, 559}, {562, 584}};

// Partner elements of a group carbon: the element across its one double
// bond and across its one single bond (besides the bond it was reached by).
enum Partner : std::uint8_t { kNoPartner = 0, kN = 7, kO = 8, kS = 16 };

struct PartnerPair {
  std::uint8_t doublePartner;
  std::uint8_t singlePartner;
};

// Kinds whose group carbon, under flag 13, may join the chain when its
// (double, single) partners are one of the listed pairs.
// Kinds and pairs end at the first 0.
struct CarbonPairRow {
  int kinds[12];
  PartnerPair pairs[4];
};

// Kind lists stop at the first 0 and pair lists at the first pair without a double partner, so the
// slots the initializers leave zero end each list.
constexpr CarbonPairRow kCarbonPairRows[] = {
    {{4, 5, 117, 118, 251, 252}, {{kO, kO}}},
    {{6}, {{kO, kS}, {kS, kO}}},
    {{9, 125, 259}, {{kS, kS}}},
    {{12, 13, 17, 18, 128, 129, 133, 134, 262, 266, 514}, {{kN, kO}}},
    {{14, 19, 130, 135, 263}, {{kN, kS}}},
    {{97, 560}, {{kN, kN}, {kO, kN}, {kS, kN}}},
    {{98, 543, 544, 561}, {{kN, kN}, {kN, kO}, {kN, kS}}},
    {{119, 253}, {{kS, kO}}},
    {{120, 254}, {{kO, kS}}},
    {{362, 364, 365, 366, 367, 368, 481, 513, 527}, {{kO, kN}}},
    {{373, 375, 376, 377, 378, 379, 489, 528}, {{kS, kN}}},
    {{406, 408, 409, 410, 411, 412, 515, 516}, {{kN, kN}}},
    {{542}, {{kO, kN}, {kO, kO}, {kO, kS}}},
    {{545}, {{kS, kN}, {kS, kO}, {kS, kS}}},
    {{548}, {{kN, kO}, {kO, kO}, {kS, kO}}},
    {{551}, {{kN, kS}, {kO, kS}, {kS, kS}}},
};

// Every row listing the kind is tried, and a pair matches only in (double, single) order: for kind
// 6, double O with single S is listed, but double O with single O is not.
bool PairListedForKind(int kind, std::uint8_t doublePartner, std::uint8_t singlePartner) {
  for (const CarbonPairRow& row : kCarbonPairRows) {
    bool listed = false;
    for (int k : row.kinds) {
      if (k == 0) break;
      listed = listed || k == kind;
    }
    if (!listed) continue;
    for (const PartnerPair& pair : row.pairs) {
      if (pair.doublePartner == kNoPartner) break;
      if (pair.doublePartner == doublePartner && pair.singlePartner == singlePartner) return true;
    }
  }
  return false;
}

}  // namespace

int GroupKindOfAtomCode(int code, const StylePreset& style) {
  if (code < 0 || code >= kGroupCodeLimit) return 0;
  const GroupKindEntry& entry = group_tables::KindOfCode(code);
  if (entry.flagMask != 0 && AnyFlag(style, entry.flagMask)) return entry.kindWhenSet;
  return entry.kindOtherwise;
}

const char* GroupKindName(int kind) {
  if (kind < 0 || kind >= kGroupKindLimit) return "unknown";
  const char* name = group_tables::KindNameOf(kind);
  return name != nullptr ? name : "unknown";
}

// Only kinds 4 to 547 are looked up, and the binary search relies on the member codes being
// ascending.
bool IsGroupMemberCode(int kind, int pass1Code) {
  if (kind < 4 || kind > 547) return false;
  const std::span<const std::uint16_t> codes = group_tables::MemberCodesOf(kind);
  return std::binary_search(codes.begin(), codes.end(), pass1Code);
}

bool IsFunctionalClassKind(int kind, const StylePreset& style) {
  // Kinds 560 and 561 follow flag 8 alone.
  if (kind == 560 || kind == 561) return style.Flag(8);
  for (const KindRange& range : kFunctionalClassKinds)
    if (kind >= range.first && kind <= range.last) return true;
  return false;
}

bool IsCarbonKeptOutOfChain(const ROVeza::ZQAtomBase* carbon, const ROVeza::ZQBondBase* bond,
                            const StylePreset& style, int seniorKind) {
  if (carbon->GetValence() != 4) return false;
  std::uint8_t singlePartner = kNoPartner;
  std::uint8_t doublePartner = kNoPartner;
  // 0: still visiting, 1: the answer is false, 2: the answer is true.
  int decided = 0;
  ROVeza::ZQForEachBondOfAtom(carbon, [&](ROVeza::ZQBondBase* b) {
    // Once the answer is decided, later bonds are skipped; the bond the carbon was reached by is
    // never a partner.
    if (decided != 0 || b == bond) return;
    const ROVeza::ZQAtomBase* other = b->OtherEnd(carbon);
    const unsigned z = other != nullptr ? other->GetAtomicNumber() : 0;
    // A partner that is missing, in a ring, or not N, O or S lets the carbon join the chain.
    if (other == nullptr || other->IsInRing() || (z != 7 && z != 8 && z != 16)) {
      decided = 1;
      return;
    }
    switch (b->GetOrder()) {
      case 1:
        // A second single (or second double) partner decides false. Partner values are atomic
        // numbers, so z is stored directly.
        if (singlePartner != kNoPartner) decided = 1;
        singlePartner = static_cast<std::uint8_t>(z);
        break;
      case 2:
        if (doublePartner != kNoPartner) decided = 1;
        doublePartner = static_cast<std::uint8_t>(z);
        break;
      // A triple bond to nitrogen keeps the carbon out unless the senior kind is 100, 534 or 535;
      // a triple bond to any other element lets it join.
      case 3:
        if (z != 7 || seniorKind == 100 || seniorKind == 534 || seniorKind == 535)
          decided = 1;
        else
          decided = 2;
        break;
      default:
        decided = 1;
        break;
    }
  });
  if (decided != 0) return decided == 2;
  // Example: besides the reaching bond, the carbon has =O and -O, under flag 13. For senior kind
  // 4, whose row lists (O, O), the pair is found and the carbon may join; kind 6 lacks it, so the
  // carbon stays out. Without flag 13, or with only one partner, the carbon may join.
  if (singlePartner != kNoPartner && doublePartner != kNoPartner && style.Flag(13))
    return !PairListedForKind(seniorKind, doublePartner, singlePartner);
  return false;
}

}  // namespace ZQIUPAC
