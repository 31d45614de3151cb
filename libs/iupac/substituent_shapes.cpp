/*
 * Gives each non-ring bond direction parent-first a shape number, and two directions get the same
 * number only when the serialized descriptions of their substituents are equal. ShapeBuilder
 * stores its results in the context's per-direction table and number map, so any shape already
 * computed is reused on later calls. Shape works outward with an explicit stack. Describe gathers
 * each direction's first atom, or its whole single-cycle ring, and the directions one bond further
 * out. The direction waits as kInProgress until all of those have values, and then Number turns it
 * into words. A failed description, or an outer direction without a shape, stores kNoShape.
 */
#include "iupac/substituent_shapes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/substituent_cache.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

// Values of the per-direction table besides shape numbers.
constexpr std::uint32_t kNotComputed = 0;
// Stored for a direction that gets no shape. Shape reports it as 0, and every direction that leads
// to it gets it too.
constexpr std::uint32_t kNoShape = 1;
constexpr std::uint32_t kInProgress = 2;  // waiting for the shapes further out
// Shape numbers count up from here so they never equal a marker: the first pattern met gets 3, the
// next gets 4.
constexpr std::uint32_t kFirstShape = 3;

struct Direction {
  ZQAtomBase* parent;
  ZQAtomBase* first;
};

// Atoms of atomic number 1 or less, and atoms with any stereo mark, are not described, so their
// substituents get no shape.
bool DescribedAtom(const ZQAtomBase* atom) {
  return atom->GetAtomicNumber() > 1 && !atom->HasStereoSpecified(ROVeza::ZQTagAnyStereo);
}

void AppendAtom(std::vector<std::uint32_t>& words, const ZQAtomBase* atom) {
  words.push_back(atom->GetAtomicNumber());
  words.push_back(atom->GetMass());
  words.push_back(static_cast<std::uint32_t>(atom->GetFormalCharge()));
  words.push_back(atom->IsAromatic() ? 1u : 0u);
  words.push_back(atom->GetImplicitHCount());
  words.push_back(atom->GetValence());
}

std::uint32_t BondWord(const ZQBondBase* bond) {
  // Aromaticity sets bit 8, so an aromatic order-2 bond gives 0x102 where a plain one gives 2.
  return bond->GetOrder() | (bond->IsAromatic() ? 0x100u : 0u);
}

class ShapeBuilder {
 public:
  explicit ShapeBuilder(NamingContext& context) : context_(context) {
    // The table is filled once per context, with two entries per bond index limit, and then kept,
    // so later builders reuse the stored values.
    if (context_.substituentShapes.empty())
      context_.substituentShapes.assign(2 * static_cast<std::size_t>(context_.bondIdxLimit),
                                        kNotComputed);
  }

  std::uint32_t Shape(ZQAtomBase* parent, ZQAtomBase* first) {
    const int top = SubstituentSlotIndex(context_, parent, first);
    if (top < 0) return 0;
    std::vector<Direction> stack{{parent, first}};
    while (!stack.empty()) {
      const Direction d = stack.back();
      std::uint32_t& value = Value(d);
      // A direction in kInProgress is not skipped. It is described again once the outer directions
      // pushed above it have been finished.
      if (value != kNotComputed && value != kInProgress) {
        stack.pop_back();
        continue;
      }
      if (!Describe(d)) {
        value = kNoShape;
        stack.pop_back();
        continue;
      }
      // Every direction one bond further out needs its shape first.
      bool none = false;
      std::size_t pending = 0;
      for (const Direction& c : outward_) {
        // A direction met again while the shapes further out are made would
        // be a cycle through bonds said to be in no ring.
        const std::uint32_t s = Value(c);
        if (s == kNoShape || s == kInProgress) none = true;
        if (s == kNotComputed) ++pending;
      }
      if (none) {
        value = kNoShape;
        stack.pop_back();
        continue;
      }
      // The pushed directions sit above this one on the stack, so they are finished before it is
      // revisited.
      if (pending != 0) {
        value = kInProgress;
        for (const Direction& c : outward_)
          if (Value(c) == kNotComputed) stack.push_back(c);
        continue;
      }
      value = Number(d);
      stack.pop_back();
    }
    // The top direction's value is read from the table because an earlier call may already have
    // finished it.
    const std::uint32_t s = context_.substituentShapes[static_cast<std::size_t>(top)];
    return s >= kFirstShape ? s : 0;
  }

 private:
  std::uint32_t& Value(const Direction& d) {
    const int slot = SubstituentSlotIndex(context_, d.parent, d.first);
    return context_.substituentShapes[static_cast<std::size_t>(slot)];
  }

  int RingZone(const ZQAtomBase* atom) const {
    const unsigned idx = atom->GetIdx();
    const int z = idx < context_.zones.size() ? context_.zones[idx] : 0;
    return z >= 1 && static_cast<unsigned>(z) <= context_.ringSystemCount ? z : 0;
  }

  // Fills cycle with first alone, or with the atoms of first's ring in one
  // direction from first, and outward_ with the directions one bond further
  // out, position by position (starts_ marks where each position's begin).
  // False when the substituent gets no shape.
  bool Describe(const Direction& d) {
    cycle_.clear();
    outward_.clear();
    starts_.clear();
    const ZQBondBase* in = d.parent->FindBond(d.first);
    // Only a non-ring bond without stereo marks starts a substituent.
    if (in == nullptr || in->IsInRing() || in->HasStereoSpecified(ROVeza::ZQTagAnyStereo))
      return false;
    const int zone = RingZone(d.first);
    if (zone == 0) {
      if (d.first->IsInRing()) return false;
      cycle_.push_back(d.first);
    } else {
      if (RingZone(d.parent) == zone) return false;
      ZQAtomBase* previous = nullptr;
      ZQAtomBase* atom = d.first;
      do {
        // Rings larger than kLargestShapedRing are refused during the walk.
        if (cycle_.size() >= kLargestShapedRing) return false;
        cycle_.push_back(atom);
        ZQAtomBase* next = nullptr;
        unsigned inRing = 0;
        bool fault = false;
        ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
          ZQAtomBase* other = bond->OtherEnd(atom);
          if (RingZone(other) != zone) return;
          if (!bond->IsInRing()) fault = true;
          ++inRing;
          if (other != previous && next == nullptr) next = other;
        });
        // A single cycle: two ring neighbours each (a first step from the
        // first atom takes either).
        if (fault || inRing != 2 || next == nullptr) return false;
        previous = atom;
        atom = next;
      } while (atom != d.first);
    }
    for (ZQAtomBase* atom : cycle_) {
      if (!DescribedAtom(atom)) return false;
      // starts_[i] marks where atom i's outer directions begin in outward_. The final push after
      // the loop makes starts_[i + 1] valid for the last atom too.
      starts_.push_back(outward_.size());
      bool fault = false;
      ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
        ZQAtomBase* other = bond->OtherEnd(atom);
        if (zone != 0 && RingZone(other) == zone) {
          if (bond->HasStereoSpecified(ROVeza::ZQTagAnyStereo)) fault = true;
          return;
        }
        // The incoming bond is already part of Number's head words.
        if (atom == d.first && other == d.parent) return;
        outward_.push_back({atom, other});
      });
      if (fault) return false;
    }
    starts_.push_back(outward_.size());
    return true;
  }

  // The words of the positions of cycle_ from index start in direction
  // step (+1 or -1), after Describe and with every outward shape known.
  void AppendPositions(std::vector<std::uint32_t>& words, bool reverse) {
    const std::size_t n = cycle_.size();
    std::vector<std::uint32_t> shapes;
    for (std::size_t k = 0; k < n; ++k) {
      // With reverse, the walk visits the first atom and then goes backwards round the ring: for n
      // = 6 the order is 0, 5, 4, 3, 2, 1.
      const std::size_t i = reverse ? (n - k) % n : k;
      AppendAtom(words, cycle_[i]);
      shapes.clear();
      for (std::size_t j = starts_[i]; j < starts_[i + 1]; ++j) shapes.push_back(Value(outward_[j]));
      // Sorting makes the words independent of the order in which an atom's bonds are visited.
      std::sort(shapes.begin(), shapes.end());
      words.push_back(static_cast<std::uint32_t>(shapes.size()));
      words.insert(words.end(), shapes.begin(), shapes.end());
      if (n > 1) {
        const std::size_t next = reverse ? (i + n - 1) % n : (i + 1) % n;
        // This is the bond to the next position in walk order. For the last position it is the
        // bond that closes the ring back to the first atom.
        words.push_back(BondWord(cycle_[i]->FindBond(cycle_[next])));
      }
    }
  }

  std::uint32_t Number(const Direction& d) {
    std::vector<std::uint32_t> words{static_cast<std::uint32_t>(cycle_.size()),
                                     BondWord(d.parent->FindBond(d.first))};
    const std::size_t head = words.size();
    AppendPositions(words, false);
    if (cycle_.size() > 1) {
      std::vector<std::uint32_t> other(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(head));
      AppendPositions(other, true);
      // Keeping the lexicographically smaller of the two walks gives a ring the same shape
      // whichever way Describe went round it.
      if (other < words) words.swap(other);
    }
    std::string text(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(std::uint32_t));
    // emplace keeps an existing entry, so an equal description gets its earlier number, while a
    // new one gets the map's size plus kFirstShape.
    const auto [it, added] = context_.shapeNumbers.emplace(
        std::move(text), static_cast<std::uint32_t>(context_.shapeNumbers.size()) + kFirstShape);
    return it->second;
  }

  NamingContext& context_;
  std::vector<ZQAtomBase*> cycle_;
  std::vector<Direction> outward_;
  std::vector<std::size_t> starts_;
};

}  // namespace

std::uint32_t SubstituentShape(NamingContext& context, ROVeza::ZQAtomBase* parent,
                               ROVeza::ZQAtomBase* first) {
  return ShapeBuilder(context).Shape(parent, first);
}

}  // namespace ZQIUPAC
