#include "iupac/parse/parse_fragment.h"

#include <gtest/gtest.h>

#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"

namespace {

using ROVeza::ZQAtomBase;
using ZQIUPAC::LocantCode;
using ZQIUPAC::MakeLocant;
using ZQIUPAC::ParseFragment;
using ZQIUPAC::PlainLocant;

constexpr unsigned kPlain = ZQIUPAC::kLocantKindPlain;
// Locant n with a letter (1 = a).
LocantCode Lettered(unsigned number, unsigned letter) { return MakeLocant(kPlain, number, letter); }

// A molecule with n carbons and a fragment whose slots hold them in order.
struct Chain {
  explicit Chain(unsigned n) : fragment(n) {
    for (unsigned i = 0; i < n; ++i) fragment.atoms[i] = mol->NewAtom(6);
  }
  ZQAtomBase* At(unsigned locant) const { return fragment.atoms[locant - 1]; }
  void Bond(ZQAtomBase* a, ZQAtomBase* b) { mol->NewBond(a, b, 1); }
  ROVeza::ZQGraphMol mol;
  ParseFragment fragment;
};

TEST(ParseFragment, FindAtomSlotsThenMap) {
  Chain chain(6);
  EXPECT_EQ(chain.fragment.SlotCount(), 6u);
  EXPECT_EQ(chain.fragment.atomCount, 6u);
  EXPECT_EQ(chain.fragment.PrimedCount(), 0u);
  EXPECT_EQ(chain.fragment.FindAtom(PlainLocant(6)), chain.At(6));
  EXPECT_EQ(chain.fragment.FindAtom(PlainLocant(7)), nullptr);
  EXPECT_EQ(chain.fragment.FindAtom(PlainLocant(0)), nullptr);

  // Beyond the slots, plain 0, lettered, primed and element locants (also
  // kinds such as As, 0x07) come from the map.
  const LocantCode mapped[] = {PlainLocant(7), PlainLocant(0), Lettered(4, 1), MakeLocant(kPlain, 2, 0, 1),
                               MakeLocant(ZQIUPAC::kLocantKindN, 0), MakeLocant(0x07, 1)};
  for (const LocantCode code : mapped) {
    chain.fragment.SetLocant(code, chain.At(3));
    EXPECT_TRUE(chain.fragment.HasLocant(code)) << std::hex << code;
    EXPECT_EQ(chain.fragment.FindAtom(code), chain.At(3)) << std::hex << code;
  }
  // A null slot answers null even with a map entry for that very code, and
  // a plain number held only in a slot is not a map locant.
  chain.fragment.atoms[1] = nullptr;
  chain.fragment.SetLocant(PlainLocant(2), chain.At(3));
  EXPECT_EQ(chain.fragment.FindAtom(PlainLocant(2)), nullptr);
  EXPECT_FALSE(chain.fragment.HasLocant(PlainLocant(5)));

  // Replacing and erasing.
  chain.fragment.SetLocant(PlainLocant(7), chain.At(4));
  EXPECT_EQ(chain.fragment.FindAtom(PlainLocant(7)), chain.At(4));
  chain.fragment.SetLocant(PlainLocant(7), nullptr);
  EXPECT_FALSE(chain.fragment.HasLocant(PlainLocant(7)));
  EXPECT_EQ(chain.fragment.FindAtom(PlainLocant(7)), nullptr);
}

TEST(ParseFragment, EmptyFragment) {
  ParseFragment empty(0);
  EXPECT_EQ(empty.SlotCount(), 0u);
  EXPECT_TRUE(empty.atoms.empty());
  EXPECT_EQ(empty.FindAtom(PlainLocant(1)), nullptr);
  EXPECT_EQ(empty.FindLocantBond(PlainLocant(1), 0), nullptr);
}

TEST(ParseFragment, FindLocantBondPairsAndRingClosure) {
  Chain ring(6);
  for (unsigned i = 1; i < 6; ++i) ring.Bond(ring.At(i), ring.At(i + 1));
  ring.Bond(ring.At(6), ring.At(1));
  EXPECT_EQ(ring.fragment.FindLocantBond(PlainLocant(3), 0), ring.At(3)->FindBond(ring.At(4)));
  EXPECT_EQ(ring.fragment.FindLocantBond(PlainLocant(6), 0), ring.At(6)->FindBond(ring.At(1)));
  EXPECT_EQ(ring.fragment.FindLocantBond(PlainLocant(2), PlainLocant(1)), ring.At(1)->FindBond(ring.At(2)));
  EXPECT_EQ(ring.fragment.FindLocantBond(PlainLocant(2), PlainLocant(4)), nullptr);
  EXPECT_EQ(ring.fragment.FindLocantBond(PlainLocant(2), PlainLocant(9)), nullptr);
  EXPECT_EQ(ring.fragment.FindLocantBond(PlainLocant(9), 0), nullptr);

  // Locant 2 never falls back to the bond 2-1.
  Chain pair(2);
  pair.Bond(pair.At(1), pair.At(2));
  EXPECT_EQ(pair.fragment.FindLocantBond(PlainLocant(2), 0), nullptr);
  EXPECT_EQ(pair.fragment.FindLocantBond(PlainLocant(1), 0), pair.At(1)->FindBond(pair.At(2)));
}

TEST(ParseFragment, FindLocantBondLetteredOrder) {
  // "4a" names its bond to 5, else to "4b", else to 1; a candidate that is
  // present but not bonded is passed over.
  struct Case {
    bool to5, to4b, to1;
    int expected;  // 5, 40 for 4b, 1, or 0 for none
  };
  const Case cases[] = {{true, true, true, 5}, {false, true, true, 40}, {false, false, true, 1},
                        {false, false, false, 0}, {true, false, false, 5}};
  for (const Case& c : cases) {
    Chain fused(5);
    ZQAtomBase* a4a = fused.mol->NewAtom(6);
    ZQAtomBase* a4b = fused.mol->NewAtom(6);
    fused.fragment.SetLocant(Lettered(4, 1), a4a);
    fused.fragment.SetLocant(Lettered(4, 2), a4b);
    if (c.to5) fused.Bond(a4a, fused.At(5));
    if (c.to4b) fused.Bond(a4a, a4b);
    if (c.to1) fused.Bond(a4a, fused.At(1));
    ZQAtomBase* other = c.expected == 5 ? fused.At(5) : c.expected == 40 ? a4b : c.expected == 1 ? fused.At(1) : nullptr;
    const auto* expected = other == nullptr ? nullptr : a4a->FindBond(other);
    EXPECT_EQ(fused.fragment.FindLocantBond(Lettered(4, 1), 0), expected) << c.expected;
  }
  // Plain 4 names 4-4a when 5 is not bonded to it.
  Chain chain(5);
  ZQAtomBase* a4a = chain.mol->NewAtom(6);
  chain.fragment.SetLocant(Lettered(4, 1), a4a);
  chain.Bond(chain.At(4), a4a);
  EXPECT_EQ(chain.fragment.FindLocantBond(PlainLocant(4), 0), chain.At(4)->FindBond(a4a));
}

}  // namespace
