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
#include "iupac/parse/builders/parent_case_tables.h"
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

// What a timed loop made: the fragments (or groups) built and the atoms they
// added.
struct BuildCounts {
  std::int64_t built = 0;
  std::int64_t atoms = 0;
};

// Times `build(i, mol)` for every case i below `count`, into one molecule
// that is replaced every 10,000 atoms; a null answer is not counted as built.
template <typename Build>
BuildCounts TimeBuilds(benchmark::State& state, std::size_t count, Build build) {
  std::unique_ptr<ZQMolBase> mol(ROVeza::ZQNewMol());
  BuildCounts counts;
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned before = mol->AtomCount();
      auto result = build(i, *mol);
      benchmark::DoNotOptimize(result);
      counts.atoms += mol->AtomCount() - before;
      counts.built += result != nullptr;
      if (mol->AtomCount() >= 10000) mol.reset(ROVeza::ZQNewMol());
    }
  }
  return counts;
}

void ReportRate(benchmark::State& state, const char* counter, std::int64_t count) {
  state.counters[counter] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
}

// The token codes that `build(mol, token)` answers, found once before timing.
template <typename Build>
std::vector<ZQIUPAC::TokenCode> AnsweredTokens(Build build) {
  std::vector<ZQIUPAC::TokenCode> tokens;
  std::unique_ptr<ZQMolBase> probe(ROVeza::ZQNewMol());
  for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
    const auto token = static_cast<ZQIUPAC::TokenCode>(code);
    if (build(*probe, token) != nullptr) tokens.push_back(token);
    if (probe->AtomCount() >= 10000) probe.reset(ROVeza::ZQNewMol());
  }
  return tokens;
}

void BM_RingSystemBuilders(benchmark::State& state) {
  const std::size_t table = ZQIUPAC::RingSkeletonCount();
  const BuildCounts counts = TimeBuilds(state, table + kHandMade, [table](std::size_t i, ZQMolBase& mol) {
    return i < table ? ZQIUPAC::BuildRingSkeletonAt(i, mol, 0) : BuildHandMade(i - table, mol);
  });
  ReportRate(state, "fragments_per_second", counts.built);
  ReportRate(state, "atoms_per_second", counts.atoms);
}
BENCHMARK(BM_RingSystemBuilders);

// The named ring-system dispatch: every token it answers (514 once the
// substituted benzenes are in), at position 0, into one molecule replaced
// every 10,000 atoms. The tokens are found once, outside the timing.
void BM_NamedRingSystemDispatch(benchmark::State& state) {
  const std::vector<ZQIUPAC::TokenCode> tokens = AnsweredTokens(
      [](ZQMolBase& mol, ZQIUPAC::TokenCode token) { return ZQIUPAC::BuildNamedRingSystem(mol, token, 0); });
  const BuildCounts counts = TimeBuilds(state, tokens.size(), [&tokens](std::size_t i, ZQMolBase& mol) {
    return ZQIUPAC::BuildNamedRingSystem(mol, tokens[i], 0);
  });
  state.counters["tokens"] = static_cast<double>(tokens.size());
  ReportRate(state, "fragments_per_second", counts.built);
}
BENCHMARK(BM_NamedRingSystemDispatch);

// Every token code that gives a group, found once before timing.
void BM_SubstituentPrefixes(benchmark::State& state) {
  const std::vector<ZQIUPAC::TokenCode> tokens = AnsweredTokens(ZQIUPAC::BuildSubstituentPrefix);
  const BuildCounts counts = TimeBuilds(state, tokens.size(), [&tokens](std::size_t i, ZQMolBase& mol) {
    return ZQIUPAC::BuildSubstituentPrefix(mol, tokens[i]);
  });
  ReportRate(state, "groups_per_second", counts.built);
}
BENCHMARK(BM_SubstituentPrefixes);

// Every token of both builders at the ortho, meta and para positions.
void BM_BenzeneDerivatives(benchmark::State& state) {
  struct Call {
    bool derivative;
    ZQIUPAC::TokenCode token;
    unsigned k;
  };
  std::vector<Call> calls;
  {
    std::unique_ptr<ZQMolBase> probe(ROVeza::ZQNewMol());
    for (int code = 0; code < ZQIUPAC::kTokenCodeCount; ++code) {
      const auto token = static_cast<ZQIUPAC::TokenCode>(code);
      for (unsigned k = 2; k <= 4; ++k) {
        if (ZQIUPAC::BuildSubstitutedBenzene(*probe, token, k) != nullptr) calls.push_back({false, token, k});
        if (ZQIUPAC::BuildRingDerivative(*probe, token, k) != nullptr) calls.push_back({true, token, k});
      }
    }
  }
  const BuildCounts counts = TimeBuilds(state, calls.size(), [&calls](std::size_t i, ZQMolBase& mol) {
    const Call& call = calls[i];
    return call.derivative ? ZQIUPAC::BuildRingDerivative(mol, call.token, call.k)
                           : ZQIUPAC::BuildSubstitutedBenzene(mol, call.token, call.k);
  });
  ReportRate(state, "fragments_per_second", counts.built);
}
BENCHMARK(BM_BenzeneDerivatives);

// The parent dispatch over a list of tokens, into one molecule replaced
// every 10,000 atoms.
BuildCounts TimeParentTokens(benchmark::State& state, const std::vector<ZQIUPAC::TokenCode>& tokens) {
  return TimeBuilds(state, tokens.size(), [&tokens](std::size_t i, ZQMolBase& mol) {
    return ZQIUPAC::BuildParentFragment(mol, tokens[i]);
  });
}

// Every code the parent dispatch answers, each through BuildParentFragment;
// the count of codes is reported with the rate.
void BM_ParentDispatchAllCodes(benchmark::State& state) {
  const std::vector<ZQIUPAC::TokenCode> tokens = AnsweredTokens(ZQIUPAC::BuildParentFragment);
  const BuildCounts counts = TimeParentTokens(state, tokens);
  state.counters["codes"] = static_cast<double>(tokens.size());
  ReportRate(state, "fragments_per_second", counts.built);
}
BENCHMARK(BM_ParentDispatchAllCodes);

// The parent dispatch over a builder's tokens (each tried by the builders
// before it first); codes whose base builder answers nothing count as none.
void RunParentTokens(benchmark::State& state, const std::vector<ZQIUPAC::TokenCode>& tokens) {
  const BuildCounts counts = TimeParentTokens(state, tokens);
  ReportRate(state, "fragments_per_second", counts.built);
  ReportRate(state, "atoms_per_second", counts.atoms);
}

// The parent dispatch over the 489 codes of the first parent builder.
void BM_ParentFragments(benchmark::State& state) {
  std::vector<ZQIUPAC::TokenCode> tokens;
  for (std::size_t i = 0; i < ZQIUPAC::parent_table::ParentCodeCount(); ++i)
    tokens.push_back(static_cast<ZQIUPAC::TokenCode>(ZQIUPAC::parent_table::ParentCodeAt(i)));
  RunParentTokens(state, tokens);
}
BENCHMARK(BM_ParentFragments);

// The codes of a parent builder's table, in row order.
std::vector<ZQIUPAC::TokenCode> TableCodes(const ZQIUPAC::ParentCaseTable& table) {
  return std::vector<ZQIUPAC::TokenCode>(table.codes.begin(), table.codes.end());
}

// The second parent builder: the codes of its table and "DESYL".
void BM_ParentFragmentsDToH(benchmark::State& state) {
  std::vector<ZQIUPAC::TokenCode> tokens{ZQIUPAC::Tok::DESYL};
  for (ZQIUPAC::TokenCode code : TableCodes(ZQIUPAC::parent_table::DToH())) tokens.push_back(code);
  RunParentTokens(state, tokens);
}
BENCHMARK(BM_ParentFragmentsDToH);

// The third parent builder: the codes of its table.
void BM_ParentFragmentsIToR(benchmark::State& state) {
  RunParentTokens(state, TableCodes(ZQIUPAC::parent_table::IToR()));
}
BENCHMARK(BM_ParentFragmentsIToR);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
