// Decodes the input into calls of the name parser's fragment builders on one
// molecule: joins of atoms already built (orders 1 to 3), chains, rings and
// benzene with arbitrary sizes (capped at 512) and positions, bridge and
// element hydrides with arbitrary tokens, and every named ring-system
// builder with arbitrary 32-bit positions and elements 1 to 111. The
// arguments that no name can reach stay within their contracts: a flavan's
// slot index is 1, 2 or 3, and a chain double bond lies inside the chain.
// Selector bytes from 248 up call the named ring-system dispatch with any
// 16-bit token (mostly one of the lexer's codes) and any 32-bit position.
// Substituted benzenes and ring derivatives take any token and any position,
// substituent prefixes any token.
// The parent dispatch takes any 16-bit token. Selector bytes 240 to 247
// build ion and salt words (either flag), functional-class groups and suffix
// groups.
// Every fragment is destroyed, and the molecule is replaced now and then.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "iupac/parse/builders/benzene_derivatives.h"
#include "iupac/parse/builders/chain_builders.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/builders/functional_builders.h"
#include "iupac/parse/builders/hydride_builders.h"
#include "iupac/parse/builders/ion_builders.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/ring_system_builders.h"
#include "iupac/parse/builders/substituent_prefixes.h"

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQMolBase;
using ZQIUPAC::ParseFragment;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint32_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t Word() { return Byte() | Byte() << 8; }
  std::uint32_t Long() { return Word() | Word() << 16; }
  // Small sizes mostly, anything up to 512 now and then.
  unsigned Size() {
    const std::uint32_t b = Byte();
    return b < 224 ? b % 24 : Word() % 513;
  }
  // A position: small numbers, lettered codes, or any 32-bit value.
  std::uint32_t Position() {
    switch (Byte() % 4) {
      case 0: return Byte() % 32;
      case 1: return 0x7F000000u | (Byte() % 32) << 8 | (Byte() % 4) << 4;
      case 2: return Long();
      default: return 0;
    }
  }
  unsigned Element() { return 1 + Byte() % 111; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void Keep(std::vector<ZQAtomBase*>& atoms, const std::unique_ptr<ParseFragment>& fragment) {
  if (!fragment) return;
  for (ZQAtomBase* atom : fragment->atoms) {
    if (atom != nullptr) atoms.push_back(atom);
  }
  for (ZQAtomBase* atom : fragment->primedAtoms) atoms.push_back(atom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  Input in(data, size);
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  std::vector<ZQAtomBase*> atoms;
  while (!in.Empty()) {
    if (mol->AtomCount() > 8192) {
      mol.reset(ROVeza::ZQNewMol());
      atoms.clear();
    }
    std::unique_ptr<ParseFragment> fragment;
    const std::uint32_t selector = in.Byte();
    if (selector >= 240 && selector < 248) {
      // Ion and salt words with either flag, functional-class groups with
      // any three tokens, and suffix groups on a built atom or none, with a
      // caller fragment or none.
      const auto token = static_cast<ZQIUPAC::TokenCode>(in.Word());
      if (selector < 243) {
        ZQIUPAC::BuildIonOrElement(*mol, token, static_cast<unsigned char>(in.Byte() & 1));
      } else if (selector < 245) {
        const auto first = static_cast<ZQIUPAC::TokenCode>(in.Word());
        ZQIUPAC::BuildFunctionalFragment(*mol, token, first, static_cast<ZQIUPAC::TokenCode>(in.Word()));
      } else {
        ZQAtomBase* parent = (!atoms.empty() && (in.Byte() & 1)) ? atoms[in.Word() % atoms.size()] : nullptr;
        ParseFragment record(1);
        ZQAtomBase* end = ZQIUPAC::AttachSuffixGroup(*mol, token, parent, (in.Byte() & 1) ? &record : nullptr);
        if (end != nullptr) atoms.push_back(end);
      }
      continue;
    }
    if (selector >= 248) {
      const std::uint32_t word = in.Word();
      const auto token = static_cast<ZQIUPAC::TokenCode>((selector & 1) ? word : word % 2700);
      fragment = ZQIUPAC::BuildNamedRingSystem(*mol, token, in.Position());
      Keep(atoms, fragment);
      continue;
    }
    switch (selector % 22) {
      case 0:
        if (!atoms.empty()) {
          ZQAtomBase* a = atoms[in.Word() % atoms.size()];
          ZQAtomBase* b = atoms[in.Word() % atoms.size()];
          ZQIUPAC::BondAtoms(*mol, a, b, 1 + in.Byte() % 3);
        }
        break;
      case 1: fragment = ZQIUPAC::BuildCarbonChain(*mol, in.Size(), in.Byte() & 1); break;
      case 2: fragment = ZQIUPAC::BuildCycloalkane(*mol, in.Size()); break;
      case 3: fragment = ZQIUPAC::BuildBenzeneRing(*mol, static_cast<int>(in.Long())); break;
      case 4: fragment = ZQIUPAC::BuildAromaticCarbocycle(*mol, in.Size()); break;
      case 5: fragment = ZQIUPAC::BuildAtomFragment(*mol, in.Element()); break;
      case 6: {
        ZQAtomBase *first = nullptr, *second = nullptr;
        ZQIUPAC::BuildHydrideFragment(*mol, static_cast<ZQIUPAC::TokenCode>(in.Word()), &first, &second);
        if (first != nullptr) atoms.push_back(first);
        if (second != nullptr && second != first) atoms.push_back(second);
        break;
      }
      case 7: {
        const auto stem = static_cast<ZQIUPAC::TokenCode>(in.Word());
        const auto suffix = static_cast<ZQIUPAC::TokenCode>(in.Word());
        fragment = ZQIUPAC::BuildElementChain(*mol, stem, suffix, in.Size(), in.Byte() % 8);
        break;
      }
      case 8:
        fragment = ZQIUPAC::BuildRingSkeletonAt(in.Word() % ZQIUPAC::RingSkeletonCount(), *mol, in.Position());
        break;
      case 9: fragment = ZQIUPAC::BuildUracilSkeleton(*mol, in.Element(), in.Element()); break;
      case 10: {
        const std::uint32_t which = in.Byte() % 3, position = in.Position();
        fragment = which == 0   ? ZQIUPAC::BuildPorphine(*mol, position)
                   : which == 1 ? ZQIUPAC::BuildCorrin(*mol, position)
                                : ZQIUPAC::BuildPorphyrazine(*mol, position);
        break;
      }
      case 11:
        fragment = (in.Byte() & 1) ? ZQIUPAC::BuildPenam(*mol, in.Byte() & 1) : ZQIUPAC::BuildCepham(*mol, in.Byte() & 1);
        break;
      case 12: fragment = ZQIUPAC::BuildMetallocene(*mol, in.Element()); break;
      case 13: fragment = ZQIUPAC::BuildPhenylChromane(*mol, in.Position(), 1 + in.Byte() % 3); break;
      case 14:
        fragment = (in.Byte() & 1) ? ZQIUPAC::BuildCymene(*mol, in.Long()) : ZQIUPAC::BuildMenthane(*mol, in.Long());
        break;
      case 15: fragment = ZQIUPAC::BuildCarvone(*mol); break;
      case 16: {
        const std::uint32_t position = in.Position();
        const bool numbering = in.Byte() & 1, hydrogenated = in.Byte() & 1;
        fragment = (in.Byte() & 1) ? ZQIUPAC::BuildFullerene60(*mol, position, numbering, hydrogenated)
                                   : ZQIUPAC::BuildFullerene70(*mol, position, numbering, hydrogenated);
        break;
      }
      case 17: {
        const std::uint32_t position = in.Position();
        const unsigned x = in.Element();
        fragment = (in.Byte() & 1) ? ZQIUPAC::BuildOxazoleAnalogue(*mol, position, x)
                                   : ZQIUPAC::BuildIsoxazoleAnalogue(*mol, position, x);
        break;
      }
      case 19: {
        const auto token = static_cast<ZQIUPAC::TokenCode>(in.Word());
        const std::uint32_t k = (in.Byte() & 1) ? in.Byte() % 8 : in.Long();
        fragment = (in.Byte() & 1) ? ZQIUPAC::BuildSubstitutedBenzene(*mol, token, k)
                                   : ZQIUPAC::BuildRingDerivative(*mol, token, k);
        break;
      }
      case 20:
        if (ZQAtomBase* atom = ZQIUPAC::BuildSubstituentPrefix(*mol, static_cast<ZQIUPAC::TokenCode>(in.Word())))
          atoms.push_back(atom);
        break;
      case 21: fragment = ZQIUPAC::BuildParentFragment(*mol, static_cast<ZQIUPAC::TokenCode>(in.Word())); break;
      default: {
        // A double bond inside a chain of at least four carbons.
        const unsigned n = 4 + in.Size();
        fragment = ZQIUPAC::BuildCarbonChain(*mol, n, false);
        const unsigned i = 2 + in.Word() % (n - 3);
        const unsigned stereo[] = {0, 3, 4};
        ZQIUPAC::SetChainDoubleBond(*fragment, i, stereo[in.Byte() % 3]);
        break;
      }
    }
    Keep(atoms, fragment);
  }
  return 0;
}
