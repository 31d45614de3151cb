// The side-chain and base matching programs of residue perception: a static
// check of both programs, the match order of every accepting instruction,
// every outcome reached on real structures with its atoms named as a PDB
// file names them, the saved alternatives of unlisted side chains, base name
// fixing, FASTA peptides and protein files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/residue_codes.h"
#include "chem/formats/residue_perception.h"
#include "chem/formats/residue_templates.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "chem/notation/smiles_reader.h"
#include "support/test_data.h"
#include "system/iterator.h"

using namespace ROVeza;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;

std::vector<ZQAtomBase*> Atoms(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(&*a);
  return atoms;
}

std::string NameOfProgramArg(std::int32_t arg) {
  return {static_cast<char>(arg & 0xff), static_cast<char>((arg >> 8) & 0xff),
          static_cast<char>((arg >> 16) & 0xff)};
}

std::string Trimmed(const char* name) {
  std::string s = name ? name : "";
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The atom names an accepting instruction gives, in match order.
std::string AcceptNames(const ZQResidueProgram& p, const ZQResidueInstruction& ins) {
  std::string out;
  for (std::int32_t i = 0; i < ins.onTrue; ++i) {
    if (i) out += ' ';
    out += Trimmed(ZQPDBAtomCodeName(static_cast<unsigned char>(p.codes[ins.onFalse + i])));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Static check: a symbolic walk of the program from instruction 0 along both
// continuations of every test, tracking the size of the matched list, the
// stack size before the last expansion and which sizes the last expansion
// is known not to have.

struct StaticReport {
  unsigned accepts = 0;
  std::vector<std::int32_t> savePoints;  // op-2 tests that can save an alternative
  std::vector<std::string> faults;
};

StaticReport CheckProgram(const ZQResidueProgram& p) {
  StaticReport report;
  struct State {
    std::int32_t at;
    std::size_t matched;
    std::size_t stackBefore;  // stack size before the last expansion
    std::size_t stack;        // when the last expansion size is known
    bool sizeKnown;
    std::set<std::int32_t> notSizes;
  };
  const auto n = static_cast<std::int32_t>(p.count);
  std::vector<int> reached(p.count, 0);
  auto fault = [&](std::int32_t at, const std::string& what) {
    report.faults.push_back(std::to_string(at) + ": " + what);
  };
  std::vector<State> work{{0, 1, 0, 0, true, {}}};
  for (std::int32_t i = 0; i < n; ++i) {
    const ZQResidueInstruction& ins = p.instructions[i];
    for (std::int32_t next : {ins.onTrue, ins.onFalse})
      if (ins.op != 6 && (next < -1 || next >= n)) fault(i, "continuation outside the program");
    if (ins.op == 6 && (ins.onTrue < 1 || ins.onFalse < 0 ||
                        static_cast<std::size_t>(ins.onFalse + ins.onTrue) > p.codeLength))
      fault(i, "accept names codes outside the code text");
  }
  while (!work.empty()) {
    State s = work.back();
    work.pop_back();
    if (s.at == -1) continue;  // the saved alternative, or failure
    if (s.at < 0 || s.at >= n) continue;
    // Each instruction lies on one path only: no loops, and the tracked
    // sizes are exact.
    if (reached[static_cast<std::size_t>(s.at)]++) {
      fault(s.at, "reached along two paths");
      continue;
    }
    const ZQResidueInstruction& ins = p.instructions[s.at];
    switch (ins.op) {
      case 1: {
        State t = s;
        t.at = ins.onTrue;
        t.stackBefore = s.stack;
        t.sizeKnown = false;
        t.notSizes.clear();
        work.push_back(t);
        break;
      }
      case 2: {
        if (s.sizeKnown) {
          fault(s.at, "count after the size is known");
          break;
        }
        if (ins.arg == 0 && !s.notSizes.count(1) && s.stackBefore == 0)
          report.savePoints.push_back(s.at);
        State yes = s;
        yes.at = ins.onTrue;
        yes.sizeKnown = true;
        yes.stack = s.stackBefore + static_cast<std::size_t>(ins.arg);
        State no = s;
        no.at = ins.onFalse;
        no.notSizes.insert(ins.arg);
        work.push_back(no);
        work.push_back(yes);
        break;
      }
      case 3:
      case 4:
      case 5: {
        if (!s.sizeKnown) fault(s.at, "candidate test before the expansion size is known");
        if (ins.op == 4 && static_cast<std::size_t>(ins.arg) >= s.matched)
          fault(s.at, "ring closure beyond the matched list");
        if (s.stack == 0) fault(s.at, "candidate test on an empty stack");
        State yes = s;
        yes.at = ins.onTrue;
        yes.stack = s.stack - 1;
        if (ins.op == 3) yes.matched = s.matched + 1;
        State no = s;
        no.at = ins.onFalse;
        work.push_back(no);
        work.push_back(yes);
        break;
      }
      case 6:
        ++report.accepts;
        if (static_cast<std::size_t>(ins.onTrue) != s.matched)
          fault(s.at, "accept names " + std::to_string(ins.onTrue) + " of " +
                          std::to_string(s.matched) + " matched atoms");
        if (s.stack != 0) fault(s.at, "accept with candidates left");
        break;
      default:
        fault(s.at, "unknown operation");
    }
  }
  for (std::int32_t i = 0; i < n; ++i)
    if (!reached[static_cast<std::size_t>(i)]) fault(i, "unreachable");
  return report;
}

TEST(ResiduePrograms, StaticCheck) {
  const ZQResidueProgram& side = ZQSideChainProgram();
  const StaticReport s = CheckProgram(side);
  EXPECT_TRUE(s.faults.empty()) << ::testing::PrintToString(s.faults);
  EXPECT_EQ(s.accepts, 35u);
  // The three saved alternatives of the program's first instructions, and
  // no others: "GLY" at the anchor's expansion, "ALA" at CB's, "CYS" at SG's.
  ASSERT_EQ(s.savePoints.size(), 3u);
  std::set<std::string> saved;
  for (std::int32_t at : s.savePoints) {
    const ZQResidueInstruction& target = side.instructions[side.instructions[at].onTrue];
    ASSERT_EQ(target.op, 6);
    saved.insert(NameOfProgramArg(target.arg));
  }
  EXPECT_EQ(saved, (std::set<std::string>{"ALA", "CYS", "GLY"}));
  // The side-chain code text starts with the codes shared by ALA and ASN.
  ASSERT_GE(side.codeLength, 5u);
  EXPECT_EQ(std::string(side.codes, 5), std::string({2, 5, 6, 19, 17}));

  const StaticReport b = CheckProgram(ZQBaseProgram());
  EXPECT_TRUE(b.faults.empty()) << ::testing::PrintToString(b.faults);
  EXPECT_EQ(b.accepts, 26u);
  EXPECT_TRUE(b.savePoints.empty()) << ::testing::PrintToString(b.savePoints);
}

// Every accepting instruction names its atoms in the listed match order.
TEST(ResiduePrograms, MatchOrders) {
  const std::multiset<std::string> sideChains = {
      "ALA: CA CB",
      "ASN: CA CB CG ND2 OD1",
      "ASP: CA CB CG OD1 OD2",
      "ARG: CA CB CG CD NE CZ NH1 NH2",
      "CYS: CA CB SG",
      "GLN: CA CB CG CD NE2 OE1",
      "GLU: CA CB CG CD OE1 OE2",
      "GLY: CA",
      "HIS: CA CB CG CD2 NE2 CE1 ND1",
      "ILE: CA CB CG2 CG1 CD1",
      "LEU: CA CB CG CD1 CD2",
      "LYS: CA CB CG CD CE NZ",
      "MET: CA CB CG SD CE",
      "PHE: CA CB CG CD1 CE1 CZ CE2 CD2",
      "PRO: CA CB CG CD",
      "SER: CA CB OG",
      "THR: CA CB CG2 OG1",
      "TRP: CA CB CG CD1 NE1 CE2 CZ2 CH2 CZ3 CE3 CD2",
      "TRP: CA CB CG CD1 NE1 CE2 CZ2 CH2 CZ3 CE3 CD2",
      "TYR: CA CB CG CD1 CE1 CZ CE2 CD2 OH",
      "VAL: CA CB CG1 CG2",
      "ABA: CA CB CG",
      "CGU: CA CB CG CD1 OE1 OE2 CD2 OE3 OE4",
      "CME: CA CB SG SD CE CZ OH",
      "CSD: CA CB SG OD1 OD2",
      "HYP: CA CB CG CD OD",
      "LYZ: CA CB CG CD CE NZ OH",
      "MEN: CA CB CG ND2 CE2 OD1",
      "MLY: CA CB CG CD CE NZ CH1 CH2",
      "MSE: CA CB CG SE CE",
      "ORN: CA CB CG CD NE",
      "PCA: CA CB CG CD OE",
      "PTR: CA CB CG CD2 CE2 CZ CE1 CD1 OH P O3P O2P O1P",
      "SEP: CA CB OG P O3P O2P O1P",
      "TPO: CA CB CG2 OG1 P O3P O2P O1P",
  };
  // Bases with listed orders, and for the others the atoms and the number
  // of walk orders.
  const std::multiset<std::string> bases = {
      "  A: C1' N9 C8 N7 C5 C6 N6 N1 C2 N3 C4",
      "  A: C1' N9 C8 N7 C5 C4 N3 C2 N1 C6 N6",
      "  C: C1' N1 C6 C5 C4 N4 N3 C2 O2",
      "  G: C1' N9 C8 N7 C5 C6 N1 C2 N2 N3 C4 O6",
      "  G: C1' N9 C8 N7 C5 C4 N3 C2 N2 N1 C6 O6",
      "  T: C1' N1 C6 C5 C5M C4 N3 C2 O2 O4",
      "  U: C1' N1 C6 C5 C4 N3 C2 O2 O4",
      "5MC: C1' N1 C6 C5 CM5 C4 N4 N3 C2 O2",
      "PSU: C1' C5 C6 N1 C2 N3 C4 O4 O2",
  };
  const std::map<std::string, std::pair<unsigned, std::set<std::string>>> unordered = {
      {"1MA", {2, {"C1'", "N9", "C8", "N7", "C5", "C6", "N6", "N1", "CM1", "C2", "N3", "C4"}}},
      {"2MG", {4, {"C1'", "N9", "C8", "N7", "C5", "C6", "O6", "N1", "C2", "N2", "CM2", "N3", "C4"}}},
      {"7MG", {2, {"C1'", "N9", "C8", "N7", "CM7", "C5", "C6", "O6", "N1", "C2", "N2", "N3", "C4"}}},
      {"M2G",
       {2, {"C1'", "N9", "C8", "N7", "C5", "C6", "O6", "N1", "C2", "N2", "CM1", "CM2", "N3", "C4"}}},
      {" YG", {7, {"C1'", "N9", "C8", "N7", "C5", "C6", "N1", "C2", "N2", "N3", "C3", "C4", "O6",
                   "C10", "C11", "C12", "C13", "C14", "C15", "C16", "O17", "O18", "C19", "N20",
                   "C21", "O22", "O23", "C24"}}},
  };

  std::multiset<std::string> got;
  const ZQResidueProgram& side = ZQSideChainProgram();
  for (std::size_t i = 0; i < side.count; ++i)
    if (side.instructions[i].op == 6)
      got.insert(NameOfProgramArg(side.instructions[i].arg) + ": " +
                 AcceptNames(side, side.instructions[i]));
  EXPECT_EQ(got, sideChains);

  got.clear();
  std::map<std::string, unsigned> walks;
  const ZQResidueProgram& base = ZQBaseProgram();
  for (std::size_t i = 0; i < base.count; ++i) {
    const ZQResidueInstruction& ins = base.instructions[i];
    if (ins.op != 6) continue;
    const std::string name = NameOfProgramArg(ins.arg);
    const std::string names = AcceptNames(base, ins);
    const auto u = unordered.find(name);
    if (u == unordered.end()) {
      got.insert(name + ": " + names);
      continue;
    }
    ++walks[name];
    std::vector<std::string> list;
    for (std::size_t pos = 0; pos < names.size();) {
      const std::size_t space = std::min(names.find(' ', pos), names.size());
      list.push_back(names.substr(pos, space - pos));
      pos = space + 1;
    }
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()), u->second.second) << name;
    EXPECT_EQ(list.size(), u->second.second.size()) << name << ": " << names;
    EXPECT_EQ(list.front(), "C1'") << name;
  }
  EXPECT_EQ(got, bases);
  for (const auto& [name, u] : unordered) EXPECT_EQ(walks[name], u.first) << name;
}

// ---------------------------------------------------------------------------
// Outcomes reached on structures. Every heavy atom of the residue under test
// carries its PDB atom code as map number; atoms of symmetric branches may
// swap names within their group.

struct ResidueCase {
  const char* residue;
  const char* smiles;
  std::vector<std::set<unsigned>> symmetric;
};

// The side chain X inside Gly-X-Gly; PRO, HYP and PCA bring their own N.
std::string Tripeptide(const std::string& sideChain) {
  return "NCC(=O)NC(" + sideChain + ")C(=O)NCC(=O)O";
}

const std::vector<ResidueCase>& SideChainCases() {
  static const std::vector<ResidueCase> cases = {
      {"GLY", "NCC(=O)N[CH2:2]C(=O)NCC(=O)O", {}},
      {"ALA", "[CH3:5]", {}},
      {"ASN", "[CH2:5][C:6](=[O:17])[NH2:19]", {}},
      {"ASP", "[CH2:5][C:6](=[O:17])[OH:20]", {{17, 20}}},
      {"ARG", "[CH2:5][CH2:6][CH2:12][NH:23][C:34](=[NH:40])[NH2:42]", {{40, 42}}},
      {"CYS", "[CH2:5][SH:8]", {}},
      {"GLN", "[CH2:5][CH2:6][C:12](=[O:27])[NH2:29]", {}},
      {"GLU", "[CH2:5][CH2:6][C:12](=[O:27])[OH:30]", {{27, 30}}},
      {"HIS", "[CH2:5][c:6]1[nH:16][cH:25][n:29][cH:18]1", {}},
      {"ILE", "[CH:5]([CH3:11])[CH2:9][CH3:15]", {}},
      {"LEU", "[CH2:5][CH:6]([CH3:15])[CH3:18]", {{15, 18}}},
      {"LYS", "[CH2:5][CH2:6][CH2:12][CH2:22][NH2:35]", {}},
      {"MET", "[CH2:5][CH2:6][S:14][CH3:22]", {}},
      {"PHE", "[CH2:5][c:6]1[cH:15][cH:25][cH:34][cH:28][cH:18]1", {{15, 18}, {25, 28}}},
      {"PRO", "NCC(=O)N1[CH2:12][CH2:6][CH2:5][CH:2]1C(=O)NCC(=O)O", {}},
      {"SER", "[CH2:5][OH:7]", {}},
      {"THR", "[CH:5]([OH:10])[CH3:11]", {}},
      {"TRP", "[CH2:5][c:6]1[cH:15][nH:26][c:28]2[cH:36][cH:41][cH:37][cH:31][c:18]12", {}},
      {"TYR", "[CH2:5][c:6]1[cH:15][cH:25][c:34]([OH:38])[cH:28][cH:18]1", {{15, 18}, {25, 28}}},
      {"VAL", "[CH:5]([CH3:9])[CH3:11]", {{9, 11}}},
      {"ABA", "[CH2:5][CH3:6]", {}},
      {"CGU", "[CH2:5][CH:6]([C:15](=[O:27])[OH:30])[C:18](=[O:32])[OH:33]",
       {{15, 18}, {27, 30, 32, 33}}},
      {"CME", "[CH2:5][S:8][S:14][CH2:22][CH2:34][OH:38]", {}},
      {"CSD", "[CH2:5][S:8](=[O:17])[OH:20]", {{17, 20}}},
      {"HYP", "NCC(=O)N1[CH2:12][CH:6]([OH:13])[CH2:5][CH:2]1C(=O)NCC(=O)O", {}},
      {"LYZ", "[CH2:5][CH2:6][CH:12]([OH:38])[CH2:22][NH2:35]", {}},
      {"MEN", "[CH2:5][C:6](=[O:17])[NH:19][CH3:28]", {}},
      {"MLY", "[CH2:5][CH2:6][CH2:12][CH2:22][N:35]([CH3:39])[CH3:41]", {{39, 41}}},
      {"MSE", "[CH2:5][CH2:6][Se:21][CH3:22]", {}},
      {"ORN", "[CH2:5][CH2:6][CH2:12][NH2:23]", {}},
      {"PCA", "[O:24]=[C:12]1[CH2:6][CH2:5][CH:2](N1)C(=O)NCC(=O)NCC(=O)O", {}},
      {"PTR", "[CH2:5][c:6]1[cH:15][cH:25][c:34]([O:38][P:50](=[O:51])([OH:52])[OH:82])[cH:28][cH:18]1",
       {{15, 18}, {25, 28}, {51, 52, 82}}},
      {"SEP", "[CH2:5][O:7][P:50](=[O:51])([OH:52])[OH:82]", {{51, 52, 82}}},
      {"TPO", "[CH:5]([CH3:11])[O:10][P:50](=[O:51])([OH:52])[OH:82]", {{51, 52, 82}}},
  };
  return cases;
}

// Bases (the atom bonded to C1' first) with their names on deoxyribose and
// on ribose (none: not tested on deoxyribose).
struct BaseCase {
  const char* dna;
  const char* rna;
  const char* smiles;
  std::vector<std::set<unsigned>> symmetric;
};

const std::vector<BaseCase>& BaseCases() {
  static const std::vector<BaseCase> cases = {
      {" DA", "  A", "[n:63]1[cH:64][n:65][c:66]2[c:67]([NH2:69])[n:70][cH:71][n:75][c:77]12", {}},
      {" DC", "  C", "[N:70]1[CH:67]=[CH:66][C:77]([NH2:79])=[N:75][C:71]1=[O:72]", {}},
      {" DG", "  G",
       "[n:63]1[cH:64][n:65][c:66]2[c:67](=[O:68])[nH:70][c:71]([NH2:73])[n:75][c:77]12", {}},
      {"  T", "5MU", "[N:70]1[CH:67]=[C:66]([CH3:81])[C:77](=[O:78])[NH:75][C:71]1=[O:72]", {}},
      {" DU", "  U", "[N:70]1[CH:67]=[CH:66][C:77](=[O:78])[NH:75][C:71]1=[O:72]", {}},
      {"1MA", "1MA",
       "[N:63]1[CH:64]=[N:65][C:66]2=[C:77]1[N:75]=[CH:71][N:70]([CH3:83])[C:67]2=[NH:69]", {}},
      {"2MG", "2MG",
       "[N:63]1[CH:64]=[N:65][C:66]2=[C:77]1[N:75]=[C:71]([NH:73][CH3:84])[NH:70][C:67]2=[O:68]",
       {}},
      {"5MC", "5MC", "[N:70]1[CH:67]=[C:66]([CH3:74])[C:77]([NH2:79])=[N:75][C:71]1=[O:72]", {}},
      {"7MG", "7MG",
       "[N:63]1[CH:64]=[N+:65]([CH3:80])[C:66]2=[C:77]1[N:75]=[C:71]([NH2:73])[NH:70][C:67]2=[O:68]",
       {}},
      {"M2G", "M2G",
       "[N:63]1[CH:64]=[N:65][C:66]2=[C:77]1[N:75]=[C:71]([N:73]([CH3:83])[CH3:84])[NH:70][C:67]2=[O:68]",
       {{83, 84}}},
      // Pseudouridine is an RNA residue: the refinement keeps a deoxyribose
      // C2' only next to a C1' on a base nitrogen.
      {nullptr, "PSU", "[C:66]1=[CH:67][NH:70][C:71](=[O:72])[NH:75][C:77]1=[O:78]", {}},
      {" YG", " YG",
       "[N:63]1[CH:64]=[N:65][C:66]2=[C:77]1[N:75]([CH3:76])[C:71]3=[N:73][C:86]([CH3:85])="
       "[C:87]([CH2:88][CH2:89][CH:90]([C:91](=[O:92])[O:93][CH3:94])[NH:95][C:96](=[O:97])[O:98]"
       "[CH3:99])[N:70]3[C:67]2=[O:68]",
       {}},
  };
  return cases;
}

std::string Nucleotide(const std::string& base, bool rna) {
  return std::string("OP(=O)(O)O[CH2:54][CH:55]%10[O:56][CH:62](") + base + ")" +
         (rna ? "[CH:59]([OH:60])" : "[CH2:59]") + "[CH:57]%10[OH:58]";
}

std::string Dinucleotide(const std::string& base, bool rna) {
  const std::string sugar2 = rna ? "C(O)" : "C";
  return std::string("OCC%11OC(") + base + ")" + sugar2 + "C%11OP(=O)(O)OCC%10OC(" + base + ")" +
         sugar2 + "C%10O";
}

// A copy of the program in which every accepting instruction gives its own
// residue name ("~" and two letters), so that a run tells which one accepted.
struct TaggedProgram {
  std::vector<ZQResidueInstruction> instructions;
  std::map<std::string, std::pair<std::size_t, std::string>> tags;  // tag: instruction, residue
  ZQResidueProgram program;
  explicit TaggedProgram(const ZQResidueProgram& p)
      : instructions(p.instructions, p.instructions + p.count) {
    for (std::size_t i = 0; i < instructions.size(); ++i) {
      if (instructions[i].op != 6) continue;
      const char tag[4] = {'~', static_cast<char>('A' + i / 26 % 26), static_cast<char>('A' + i % 26),
                           0};
      tags[tag] = {i, NameOfProgramArg(instructions[i].arg)};
      instructions[i].arg = ZQResidueProgramName(tag);
    }
    program = {instructions.data(), instructions.size(), p.codes, p.codeLength};
  }
};

// Gives the atoms of the molecule a random permutation of their indices.
void PermuteIndices(ZQMolBase& mol, std::mt19937& random) {
  std::vector<ZQAtomBase*> atoms = Atoms(mol);
  std::vector<unsigned> indices;
  for (const ZQAtomBase* a : atoms) indices.push_back(a->GetIdx());
  std::shuffle(indices.begin(), indices.end(), random);
  for (std::size_t i = 0; i < atoms.size(); ++i) atoms[i]->SetIdx(indices[i]);
}

// Checks the names of the mapped atoms after a run and returns the residue
// name they carry (empty when they do not agree).
std::string CheckMappedAtoms(const ZQMolBase& mol, const std::vector<std::set<unsigned>>& symmetric,
                             const std::string& context) {
  std::set<std::string> residues;
  std::map<std::pair<char, int>, std::set<std::string>> namesByResidue;
  for (const ZQAtomBase* a : Atoms(mol)) {
    const unsigned map = a->GetMapNumber();
    if (map == 0) continue;
    const ZQResidue& r = ZQResidueOfAtom(*a);
    residues.insert(r.name);
    const unsigned code = ZQPDBAtomCode(a->GetName());
    bool ok = code == map;
    for (const std::set<unsigned>& group : symmetric)
      ok = ok || (group.count(code) && group.count(map));
    EXPECT_TRUE(ok) << context << ": atom mapped " << ZQPDBAtomCodeName(map) << " named '"
                    << a->GetName() << "'";
    const bool fresh = namesByResidue[{r.chain, r.residueNumber}].insert(a->GetName()).second;
    EXPECT_TRUE(fresh)
        << context << ": name '" << a->GetName() << "' twice in one residue";
  }
  return residues.size() == 1 ? *residues.begin() : std::string();
}

// Runs the tagged program over random index orders of the structure until
// every accepting instruction of the residue has been reached, checking the
// names after each run.
void ReachEveryOutcome(const std::string& smiles, const std::string& residue,
                       const std::vector<std::set<unsigned>>& symmetric, bool sideChain,
                       unsigned tries) {
  static const TaggedProgram taggedSide(ZQSideChainProgram());
  static const TaggedProgram taggedBase(ZQBaseProgram());
  const TaggedProgram& tagged = sideChain ? taggedSide : taggedBase;
  std::set<std::size_t> expected, reached;
  for (const auto& [tag, accept] : tagged.tags)
    if (accept.second == residue) expected.insert(accept.first);
  ASSERT_FALSE(expected.empty()) << residue;
  std::mt19937 random(7);
  for (unsigned t = 0; t < tries && reached != expected; ++t) {
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
    if (t > 0) PermuteIndices(mol, random);
    ZQAssignResiduesWithPrograms(mol, 0, sideChain ? tagged.program : ZQSideChainProgram(),
                                 sideChain ? ZQBaseProgram() : tagged.program);
    const std::string tag = CheckMappedAtoms(mol, symmetric, residue + " " + smiles);
    const auto it = tagged.tags.find(tag);
    ASSERT_NE(it, tagged.tags.end()) << residue << " " << smiles << ": residue '" << tag << "'";
    EXPECT_EQ(it->second.second, residue) << smiles;
    reached.insert(it->second.first);
  }
  EXPECT_EQ(reached, expected) << residue << ": not every walk reached";
}

TEST(ResiduePrograms, EverySideChainOutcomeNamesItsAtoms) {
  for (const ResidueCase& c : SideChainCases()) {
    // Whole peptides end in their carboxyl group; side chains do not.
    const std::string given = c.smiles;
    const bool whole = given.size() > 6 && given.compare(given.size() - 6, 6, "C(=O)O") == 0;
    const std::string smiles = whole ? given : Tripeptide(given);
    ReachEveryOutcome(smiles, c.residue, c.symmetric, true, 24);
    // With the production program the residue takes its name.
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, smiles));
    ZQAssignResiduesByTemplate(mol, 0);
    EXPECT_EQ(CheckMappedAtoms(mol, c.symmetric, smiles), c.residue) << smiles;
  }
}

TEST(ResiduePrograms, EveryBaseOutcomeNamesItsAtoms) {
  for (const BaseCase& c : BaseCases()) {
    const std::string program = std::string(c.rna) == "5MU" ? "  T" : c.rna;
    ReachEveryOutcome(Nucleotide(c.smiles, true), program, c.symmetric, false,
                      program == " YG" ? 160 : 24);
    for (bool rna : {false, true}) {
      const char* expected = rna ? c.rna : c.dna;
      if (!expected) continue;
      for (const std::string& smiles : {Nucleotide(c.smiles, rna), Dinucleotide(c.smiles, rna)}) {
        ZQDefaultMol mol;
        ASSERT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
        ZQAssignResiduesByTemplate(mol, 0);
        EXPECT_EQ(CheckMappedAtoms(mol, c.symmetric, smiles), expected) << smiles;
      }
    }
  }
}

// Orders that follow from the expansion rule and the atom index.
TEST(ResiduePrograms, IndexDecidesBetweenEqualCandidates) {
  std::mt19937 random(11);
  for (int t = 0; t < 12; ++t) {
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, Tripeptide("[CH:5]([CH3:9])[CH3:11]")));
    if (t) PermuteIndices(mol, random);
    ZQAssignResiduesByTemplate(mol, 0);
    unsigned cg1 = 0, cg2 = 0;
    for (const ZQAtomBase* a : Atoms(mol)) {
      if (std::string(a->GetName()) == " CG1") cg1 = a->GetIdx() + 1;
      if (std::string(a->GetName()) == " CG2") cg2 = a->GetIdx() + 1;
    }
    ASSERT_TRUE(cg1 && cg2);
    EXPECT_LT(cg1, cg2) << "the smaller index becomes CG1";
  }
}

// Residue names and atom names as "residue name" by map number.
std::map<unsigned, std::string> MappedRows(const ZQMolBase& mol) {
  std::map<unsigned, std::string> rows;
  for (const ZQAtomBase* a : Atoms(mol))
    if (a->GetMapNumber())
      rows[a->GetMapNumber()] = ZQResidueOfAtom(*a).name + " " + std::to_string(ZQResidueOfAtom(*a).residueNumber) +
                                " " + a->GetName();
  return rows;
}

// Unlisted side chains end only in the saved alternatives; unlisted
// bases get no base name.
TEST(ResiduePrograms, UnlistedResidues) {
  {
    // Norvaline: CA and CB as "ALA"; CG and CD flooded "UNL" from the named
    // CB, never a longer prefix such as "ABA".
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, Tripeptide("[CH2:1][CH2:2][CH3:3]")));
    ZQAssignResiduesByTemplate(mol, 0);
    const auto rows = MappedRows(mol);
    EXPECT_EQ(rows.at(1), "ALA 2  CB ");
    EXPECT_EQ(rows.at(2).substr(0, 6), "UNL 2 ");
    EXPECT_EQ(rows.at(3).substr(0, 6), "UNL 2 ");
  }
  {
    // 3,3-Dichloroalanine: CA as "GLY", CB and its chlorines flooded "UNK"
    // from the CA.
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, Tripeptide("[CH:1]([Cl:2])[Cl:3]")));
    ZQAssignResiduesByTemplate(mol, 0);
    const auto rows = MappedRows(mol);
    for (unsigned m : {1u, 2u, 3u}) EXPECT_EQ(rows.at(m).substr(0, 6), "UNK 2 ") << rows.at(m);
    for (const ZQAtomBase* a : Atoms(mol))
      if (std::string(a->GetName()) == " CA " && ZQResidueOfAtom(*a).residueNumber == 2) {
        EXPECT_EQ(ZQResidueOfAtom(*a).name, "GLY");
      }
  }
  {
    // Valine with a chlorine on CG1 (CB has two further atoms): "GLY".
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, Tripeptide("[CH:1]([CH2:2]Cl)[CH3:3]")));
    ZQAssignResiduesByTemplate(mol, 0);
    EXPECT_EQ(MappedRows(mol).at(1).substr(0, 6), "UNK 2 ");
  }
  {
    // A disulfide: the extra neighbour of SG matches nothing further, and
    // both halves end in the "CYS" saved at SG, their sulfurs named SG.
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, "NC([CH2:1][S:2][S:3][CH2:4]C(N)C(=O)O)C(=O)O"));
    ZQAssignResiduesByTemplate(mol, 0);
    const auto rows = MappedRows(mol);
    for (unsigned m : {1u, 2u, 3u, 4u}) EXPECT_EQ(rows.at(m).substr(0, 4), "CYS ") << rows.at(m);
  }
  for (bool rna : {false, true}) {
    // A pyridin-2-one on C1': the base program saves nothing and fails.
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, Nucleotide("[N:1]1C=CC=CC1=O", rna)));
    ZQAssignResiduesByTemplate(mol, 0);
    const auto rows = MappedRows(mol);
    EXPECT_EQ(rows.at(62).substr(0, 4), "UNK ") << rows.at(62);
    EXPECT_EQ(rows.at(1).substr(0, 4), "UNK ") << rows.at(1);
  }
}

TEST(ResiduePrograms, BaseNameFixing) {
  struct Case {
    const char* smiles;
    const char* name;
  };
  const char* cytosine = "[N:70]1C=CC(N)=NC1=O";
  const char* guanine = "[N:70]1C=NC2=C1N=C(N)NC2=O";
  const std::string omc = std::string("OP(=O)(O)OCC%10OC(") + cytosine + ")C(OC)C%10O";
  const std::string omg = std::string("OP(=O)(O)OCC%10OC(") + guanine + ")C(OC)C%10O";
  for (const auto& [smiles, name] : {std::pair<std::string, const char*>{omc, "OMC"}, {omg, "OMG"}}) {
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQReadSmilesString(mol, smiles)) << smiles;
    ZQAssignResiduesByTemplate(mol, 0);
    EXPECT_EQ(MappedRows(mol).at(70).substr(0, 4), std::string(name) + " ") << smiles;
  }
}

// Tri-alanine with the production programs.
TEST(ResiduePrograms, TriAlanine) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "N[C@@H](C)C(=O)N[C@@H](C)C(=O)N[C@@H](C)C(=O)O"));
  ZQAssignResiduesByTemplate(mol, 255);
  std::vector<std::string> rows;
  int serial = 0;
  for (const ZQAtomBase* a : Atoms(mol)) {
    const ZQResidue& r = ZQResidueOfAtom(*a);
    EXPECT_EQ(r.serialNumber, ++serial);
    EXPECT_FALSE(r.hetAtom);
    if (a->GetAtomicNumber() != 1)
      rows.push_back(r.name + " " + std::to_string(r.residueNumber) + " " + r.chain + " " + a->GetName());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "ALA 1 A  N  ", "ALA 1 A  CA ", "ALA 1 A  C  ", "ALA 1 A  O  ",
                      "ALA 1 A  CB ", "ALA 2 A  N  ", "ALA 2 A  CA ", "ALA 2 A  C  ",
                      "ALA 2 A  O  ", "ALA 2 A  CB ", "ALA 3 A  N  ", "ALA 3 A  CA ",
                      "ALA 3 A  C  ", "ALA 3 A  O  ", "ALA 3 A  CB ", "ALA 3 A  OXT"}));
}

// A FASTA sequence of the 20 standard letters, its residue data cleared and
// perceived again, gets the reader's template names back; placeholder atoms
// match no element, so X becomes GLY and B and Z become ALA.
TEST(ResiduePrograms, FastaPeptidesGetTheirTemplateNames) {
  const std::string sequence = "ARNDCQEGHILKMFPSTWYVXBZ";
  zqmolistream in;
  ASSERT_TRUE(in.openstring(">p\n" + sequence + "\n"));
  in.SetFormat(ZQFormatFASTA);
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  std::map<const ZQAtomBase*, std::pair<std::string, std::string>> was;
  for (const ZQAtomBase* a : Atoms(mol))
    if (a->GetAtomicNumber() != 1) was[a] = {ZQResidueOfAtom(*a).name, a->GetName()};
  ZQClearResidueData(mol);
  ZQAssignResiduesByTemplate(mol, 0);
  std::map<int, std::string> residueNames;
  unsigned checked = 0;
  for (const ZQAtomBase* a : Atoms(mol)) {
    if (a->GetAtomicNumber() == 1) continue;
    const ZQResidue& r = ZQResidueOfAtom(*a);
    const auto& [residue, name] = was.at(a);
    EXPECT_EQ(r.chain, 'A');
    if (residue == "UNK" || residue == "ASX" || residue == "GLX") {
      const std::string expected = residue == "UNK" ? "GLY" : "ALA";
      if (name == " CA " || name == " N  " || name == " C  " || name == " O  " ||
          (name == " CB " && residue != "UNK")) {
        EXPECT_EQ(r.name, expected) << residue << name;
      }
      continue;
    }
    EXPECT_EQ(r.name, residue) << residue << r.residueNumber << name;
    EXPECT_EQ(std::string(a->GetName()), name) << residue << r.residueNumber;
    residueNames[r.residueNumber] = r.name;
    ++checked;
  }
  EXPECT_EQ(residueNames.size(), 20u);
  EXPECT_GT(checked, 150u);
}

}  // namespace

namespace {

// Protein files read with the default flavor (bonds from coordinates), their
// residue data cleared and perceived again. Every amino-acid residue whose
// heavy atoms are all present gets the file's residue name (HID, HIE and HIP
// are HIS) and every heavy atom the file's atom name, unless one of these
// rules explains it:
// - alternate conformers: the residue has atoms with an alternate location,
//   so the file holds two copies of some atoms;
// - chain end: the residue's N or C has no peptide bond to another residue
//   (first and last residues, gaps in the crystal structure);
// - joined: bonds from coordinates join one of its side-chain atoms (or its
//   CA) to an atom of another residue, a ligand or water, so its walk meets
//   an extra heavy neighbour;
// - lost backbone: the chain goes on, over peptide bonds and no serine, to an
//   incomplete residue or to the N-methyl cap "NME". The carbonyl C before
//   such an end keeps no class, and the refinement takes the classes of the
//   backbone before it away, residue by residue, until a serine, whose CB
//   (a carbon of heavy degree 2 next to an oxygen) keeps the class of a
//   C-terminal carbonyl: there the backbone walk turns into the side chain.
struct FileAtom {
  std::string name, residue;
  int number;
  char chain, insertion, altloc;
};

using ResidueKey = std::tuple<char, int, char>;

struct ProteinResult {
  unsigned complete = 0, named = 0, incomplete = 0;
  std::map<std::string, std::vector<std::string>> explained;
  std::vector<std::string> unexplained;
};

std::string CanonicalResidue(const std::string& name) {
  if (name == "HID" || name == "HIE" || name == "HIP") return "HIS";
  return name;
}

ProteinResult CheckProteinFile(const char* file) {
  ProteinResult result;
  zqmolistream in(vk_test_support::TestDataPath(file));
  EXPECT_TRUE(in.IsValid()) << file;
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQStreamReadMol(in, mol)) << file;
  std::map<const ZQAtomBase*, FileAtom> was;
  std::map<ResidueKey, std::vector<const ZQAtomBase*>> residues;
  for (const ZQAtomBase* a : Atoms(mol)) {
    const ZQResidue& r = ZQResidueOfAtom(*a);
    was[a] = {a->GetName(), r.name, r.residueNumber, r.chain, r.insertionCode, r.alternateLocation};
    if (a->GetAtomicNumber() != 1) residues[{r.chain, r.residueNumber, r.insertionCode}].push_back(a);
  }
  auto keyOf = [&](const ZQAtomBase* a) {
    const FileAtom& f = was.at(a);
    return ResidueKey{f.chain, f.number, f.insertion};
  };
  auto heavyNbrs = [](const ZQAtomBase* a) {
    std::vector<const ZQAtomBase*> out;
    for (AtomIter n(a->IterNbrs()); !n.AtEnd(); ++n)
      if (n->GetAtomicNumber() != 1) out.push_back(&*n);
    return out;
  };
  // Completeness against the peptide templates.
  auto templateOf = [](const std::string& name) -> const ZQPeptideTemplate* {
    for (unsigned k = 0; k < ZQPeptideTemplateCount; ++k)
      if (ZQPeptideTemplateOf(k)->residue == name) return ZQPeptideTemplateOf(k);
    return nullptr;
  };
  std::map<ResidueKey, bool> complete;
  for (const auto& [key, atoms] : residues) {
    const std::string name = CanonicalResidue(was.at(atoms.front()).residue);
    const ZQPeptideTemplate* t = templateOf(name);
    if (!t || name == "UNK") continue;
    std::set<std::string> names;
    for (const ZQAtomBase* a : atoms) names.insert(was.at(a).name);
    bool all = true;
    for (unsigned i = 0; i < t->atomCount; ++i) all = all && names.count(t->atoms[i].name);
    complete[key] = all;
  }
  // The residue bonded to this one's C by its N, if any.
  auto nextResidue = [&](const ResidueKey& key, ResidueKey& next) {
    for (const ZQAtomBase* a : residues.at(key)) {
      if (was.at(a).name != " C  ") continue;
      for (const ZQAtomBase* b : heavyNbrs(a))
        if (keyOf(b) != key && was.at(b).name == " N  ") {
          next = keyOf(b);
          return true;
        }
    }
    return false;
  };
  auto lostBackbone = [&](const ResidueKey& key) {
    ResidueKey at = key;
    for (std::size_t steps = 0; steps < residues.size(); ++steps) {
      const std::string name = was.at(residues.at(at).front()).residue;
      if (name == "NME" || (complete.count(at) && !complete.at(at))) return true;
      if (at != key && name == "SER") return false;
      if (!nextResidue(at, at)) return false;
    }
    return false;
  };

  ZQClearResidueData(mol);
  ZQAssignResiduesByTemplate(mol, 0);

  for (const auto& [key, atoms] : residues) {
    if (!complete.count(key)) continue;
    if (!complete.at(key)) {
      ++result.incomplete;
      continue;
    }
    ++result.complete;
    const std::string expected = CanonicalResidue(was.at(atoms.front()).residue);
    std::string fault;
    for (const ZQAtomBase* a : atoms) {
      if (ZQResidueOfAtom(*a).name != expected)
        fault = "residue " + ZQResidueOfAtom(*a).name;
      else if (std::string(a->GetName()) != was.at(a).name)
        fault = "atom " + was.at(a).name + " named " + a->GetName();
      if (!fault.empty()) break;
    }
    if (fault.empty()) {
      ++result.named;
      continue;
    }
    const std::string id = expected + std::to_string(std::get<1>(key)) + std::get<0>(key) + " (" + fault + ")";
    // The rules, first match.
    bool alt = false, joined = false, startBond = false, endBond = false;
    for (const ZQAtomBase* a : atoms) {
      const std::string n = was.at(a).name;
      alt = alt || was.at(a).altloc != ' ';
      for (const ZQAtomBase* b : heavyNbrs(a)) {
        if (keyOf(b) == key) continue;
        if (n == " N  " && was.at(b).name == " C  ") startBond = true;
        if (n == " C  " && was.at(b).name == " N  ") endBond = true;
        if (n != " N  " && n != " C  " && n != " O  " && n != " OXT") joined = true;
      }
    }
    const char* rule = alt                      ? "alternate conformers"
                       : !startBond || !endBond ? "chain end"
                       : joined                 ? "joined to another residue"
                       : lostBackbone(key)      ? "lost backbone"
                                                : nullptr;
    if (rule)
      result.explained[rule].push_back(id);
    else
      result.unexplained.push_back(id);
  }
  return result;
}

TEST(ResiduePrograms, ProteinFilesGetTheirResidueAndAtomNames) {
  for (const char* file : {"other-formats/5dpv.pdb", "other-formats/5dt0.pdb", "other-formats/6c83.pdb",
                           "other-formats/aurka_protein_2c6e.pdb"}) {
    const ProteinResult r = CheckProteinFile(file);
    std::string summary = std::string(file) + ": " + std::to_string(r.named) + " of " +
                          std::to_string(r.complete) + " complete residues named (" +
                          std::to_string(r.incomplete) + " incomplete)";
    for (const auto& [rule, ids] : r.explained)
      summary += "; " + rule + ": " + std::to_string(ids.size()) + " " + ::testing::PrintToString(ids);
    std::printf("%s\n", summary.c_str());
    EXPECT_TRUE(r.unexplained.empty()) << file << ": " << ::testing::PrintToString(r.unexplained);
    EXPECT_GE(r.named * 100, r.complete * 95) << summary;
  }
}

}  // namespace
