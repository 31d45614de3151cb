// The named ring-system builders of the name parser: every builder, with
// position 0, and the parent dispatch over the first parent builder's
// codes, into one molecule that is replaced every 10,000 atoms.
// Reported as fragments per second and atoms per second.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench_main.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "iupac/parse/builders/ring_dispatch.h"
#include "iupac/parse/builders/benzene_derivatives.h"
#include "iupac/parse/builders/parent_a_to_c_table.h"
#include "iupac/parse/builders/parent_builders.h"
#include "iupac/parse/builders/parent_d_to_h_table.h"
#include "iupac/parse/builders/parent_i_to_r_table.h"
#include "iupac/parse/builders/ring_system_builders.h"
#include "iupac/parse/builders/substituent_prefixes.h"

namespace {

using ROVeza::ZQMolBase;
using ZQIUPAC::ParseFragment;

// The builders written by hand, with the arguments of their usual parents.
std::unique_ptr<ParseFragment> BuildHandMade(std::size_t which, ZQMolBase& mol) {
  switch (which) {
    case 0: return ZQIUPAC::BuildUracilSkeleton(mol, 8, 8);
    case 1: return ZQIUPAC::BuildPorphine(mol, 0);
    case 2: return ZQIUPAC::BuildCorrin(mol, 0);
    case 3: return ZQIUPAC::BuildPorphyrazine(mol, 0);
    case 4: return ZQIUPAC::BuildPenam(mol, false);
    case 5: return ZQIUPAC::BuildCepham(mol, false);
    case 6: return ZQIUPAC::BuildMetallocene(mol, 26);
    case 7: return ZQIUPAC::BuildPhenylChromane(mol, 0, 1);
    case 8: return ZQIUPAC::BuildCymene(mol, 3);
    case 9: return ZQIUPAC::BuildMenthane(mol, 3);
    case 10: return ZQIUPAC::BuildCarvone(mol);
    case 11: return ZQIUPAC::BuildFullerene60(mol, 0, false, false);
    case 12: return ZQIUPAC::BuildFullerene70(mol, 0, false, false);
    case 13: return ZQIUPAC::BuildOxazoleAnalogue(mol, 0, 16);
    default: return ZQIUPAC::BuildIsoxazoleAnalogue(mol, 0, 8);
  }
}
constexpr std::size_t kHandMade = 15;

void BM_RingSystemBuilders(benchmark::State& state) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  const std::size_t table = ZQIUPAC::RingSkeletonCount();
  std::int64_t fragments = 0, atoms = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < table + kHandMade; ++i) {
      const unsigned before = mol->AtomCount();
      std::unique_ptr<ParseFragment> fragment =
          i < table ? ZQIUPAC::BuildRingSkeletonAt(i, *mol, 0) : BuildHandMade(i - table, *mol);
      benchmark::DoNotOptimize(fragment.get());
      atoms += mol->AtomCount() - before;
      ++fragments;
      if (mol->AtomCount() >= 10000) mol.reset(ROVeza::ZQNewMol());
    }
  }
  state.counters["fragments_per_second"] = benchmark::Counter(static_cast<double>(fragments), benchmark::Counter::kIsRate);
  state.counters["atoms_per_second"] = benchmark::Counter(static_cast<double>(atoms), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RingSystemBuilders);

// The named ring-system dispatch: every token it answers (514 once the
// substituted benzenes are in), at position 0, into one molecule replaced
// every 10,000 atoms. The tokens are found once, outside the timing.
void BM_NamedRingSystemDispatch(benchmark::State& state) {
  std::vector<ZQIUPAC::TokenCode> tokens;
  {
    std::unique_ptr<ZQMolBase> probe(ROVeza::ZQNewMol());
    for (unsigned code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
      const auto token = static_cast<ZQIUPAC::TokenCode>(code);
      if (ZQIUPAC::BuildNamedRingSystem(*probe, token, 0) != nullptr) tokens.push_back(token);
      if (probe->AtomCount() >= 10000) probe.reset(ROVeza::ZQNewMol());
    }
  }
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  std::int64_t fragments = 0;
  for (auto _ : state) {
    for (ZQIUPAC::TokenCode token : tokens) {
      std::unique_ptr<ParseFragment> fragment = ZQIUPAC::BuildNamedRingSystem(*mol, token, 0);
      benchmark::DoNotOptimize(fragment.get());
      ++fragments;
      if (mol->AtomCount() >= 10000) mol.reset(ROVeza::ZQNewMol());
    }
  }
  state.counters["tokens"] = static_cast<double>(tokens.size());
  state.counters["fragments_per_second"] = benchmark::Counter(static_cast<double>(fragments), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NamedRingSystemDispatch);

// Every token code that gives a group, found once before timing.
void BM_SubstituentPrefixes(benchmark::State& state) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  std::vector<ZQIUPAC::TokenCode> tokens;
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
    if (ZQIUPAC::BuildSubstituentPrefix(*mol, static_cast<ZQIUPAC::TokenCode>(code)) != nullptr)
      tokens.push_back(static_cast<ZQIUPAC::TokenCode>(code));
  }
  mol.reset(ROVeza::ZQNewMol());
  std::int64_t groups = 0;
  for (auto _ : state) {
    for (ZQIUPAC::TokenCode token : tokens) {
      benchmark::DoNotOptimize(ZQIUPAC::BuildSubstituentPrefix(*mol, token));
      ++groups;
      if (mol->AtomCount() >= 10000) mol.reset(ROVeza::ZQNewMol());
    }
  }
  state.counters["groups_per_second"] = benchmark::Counter(static_cast<double>(groups), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SubstituentPrefixes);

// Every token of both builders at the ortho, meta and para positions.
void BM_BenzeneDerivatives(benchmark::State& state) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  struct Call {
    bool derivative;
    ZQIUPAC::TokenCode token;
    unsigned k;
  };
  std::vector<Call> calls;
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
    const auto token = static_cast<ZQIUPAC::TokenCode>(code);
    for (unsigned k = 2; k <= 4; ++k) {
      if (ZQIUPAC::BuildSubstitutedBenzene(*mol, token, k) != nullptr) calls.push_back({false, token, k});
      if (ZQIUPAC::BuildRingDerivative(*mol, token, k) != nullptr) calls.push_back({true, token, k});
    }
  }
  mol.reset(ROVeza::ZQNewMol());
  std::int64_t fragments = 0;
  for (auto _ : state) {
    for (const Call& call : calls) {
      std::unique_ptr<ParseFragment> fragment = call.derivative
                                                    ? ZQIUPAC::BuildRingDerivative(*mol, call.token, call.k)
                                                    : ZQIUPAC::BuildSubstitutedBenzene(*mol, call.token, call.k);
      benchmark::DoNotOptimize(fragment.get());
      ++fragments;
      if (mol->AtomCount() >= 10000) mol.reset(ROVeza::ZQNewMol());
    }
  }
  state.counters["fragments_per_second"] =
      benchmark::Counter(static_cast<double>(fragments), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BenzeneDerivatives);

// Every code the parent dispatch answers, each through BuildParentFragment;
// the count of codes is reported with the rate.
void BM_ParentDispatchAllCodes(benchmark::State& state) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  std::vector<ZQIUPAC::TokenCode> tokens;
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
    if (ZQIUPAC::BuildParentFragment(*mol, static_cast<ZQIUPAC::TokenCode>(code)) != nullptr)
      tokens.push_back(static_cast<ZQIUPAC::TokenCode>(code));
  }
  mol.reset(ROVeza::ZQNewMol());
  std::int64_t fragments = 0;
  for (auto _ : state) {
    for (ZQIUPAC::TokenCode token : tokens) {
      benchmark::DoNotOptimize(ZQIUPAC::BuildParentFragment(*mol, token).get());
      ++fragments;
      if (mol->AtomCount() >= 10000) mol.reset(ROVeza::ZQNewMol());
    }
  }
  state.counters["codes"] = static_cast<double>(tokens.size());
  state.counters["fragments_per_second"] =
      benchmark::Counter(static_cast<double>(fragments), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParentDispatchAllCodes);

// The parent dispatch over the 489 codes of the first parent builder (the
// codes whose base builder is not in yet answer nothing and count as none).
void BM_ParentFragments(benchmark::State& state) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  const std::size_t codes = ZQIUPAC::parent_table::ParentCodeCount();
  std::int64_t fragments = 0, atoms = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < codes; ++i) {
      const unsigned before = mol->AtomCount();
      const auto token = static_cast<ZQIUPAC::TokenCode>(ZQIUPAC::parent_table::ParentCodeAt(i));
      std::unique_ptr<ParseFragment> fragment = ZQIUPAC::BuildParentFragment(*mol, token);
      benchmark::DoNotOptimize(fragment.get());
      atoms += mol->AtomCount() - before;
      fragments += fragment != nullptr;
      if (mol->AtomCount() >= 10000) mol.reset(ROVeza::ZQNewMol());
    }
  }
  state.counters["fragments_per_second"] = benchmark::Counter(static_cast<double>(fragments), benchmark::Counter::kIsRate);
  state.counters["atoms_per_second"] = benchmark::Counter(static_cast<double>(atoms), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParentFragments);

// The parent dispatch over a builder's tokens (each tried by the builders
// before it first), into one molecule replaced every 10,000 atoms.
void RunParentTokens(benchmark::State& state, const std::vector<ZQIUPAC::TokenCode>& tokens) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  std::int64_t fragments = 0, atoms = 0;
  for (auto _ : state) {
    for (ZQIUPAC::TokenCode token : tokens) {
      const unsigned before = mol->AtomCount();
      std::unique_ptr<ParseFragment> fragment = ZQIUPAC::BuildParentFragment(*mol, token);
      benchmark::DoNotOptimize(fragment.get());
      atoms += mol->AtomCount() - before;
      fragments += fragment != nullptr;
      if (mol->AtomCount() >= 10000) mol.reset(ROVeza::ZQNewMol());
    }
  }
  state.counters["fragments_per_second"] = benchmark::Counter(static_cast<double>(fragments), benchmark::Counter::kIsRate);
  state.counters["atoms_per_second"] = benchmark::Counter(static_cast<double>(atoms), benchmark::Counter::kIsRate);
}

// The second parent builder: the codes of its table and "DESYL".
void BM_ParentFragmentsDToH(benchmark::State& state) {
  namespace table = ZQIUPAC::parent_table::d_to_h;
  std::vector<ZQIUPAC::TokenCode> tokens{ZQIUPAC::Tok::DESYL};
  for (std::size_t i = 0; i < table::CodeCount(); ++i) tokens.push_back(static_cast<ZQIUPAC::TokenCode>(table::CodeAt(i)));
  RunParentTokens(state, tokens);
}
BENCHMARK(BM_ParentFragmentsDToH);

// The third parent builder: the codes of its table.
void BM_ParentFragmentsIToR(benchmark::State& state) {
  namespace table = ZQIUPAC::parent_table::i_to_r;
  std::vector<ZQIUPAC::TokenCode> tokens;
  for (std::size_t i = 0; i < table::CodeCount(); ++i) tokens.push_back(static_cast<ZQIUPAC::TokenCode>(table::CodeAt(i)));
  RunParentTokens(state, tokens);
}
BENCHMARK(BM_ParentFragmentsIToR);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
