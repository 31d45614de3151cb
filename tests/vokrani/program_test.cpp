// End-to-end tests of the vokrani program: the built executable runs as a
// child process on files and standard input, and what it writes to standard
// output, standard error and its output files, and its exit code, are
// checked.
//
// Where a test is about the program's plumbing rather than about naming, it
// compares the program's output with the library functions the program is
// meant to apply (translation, capitalisation, encoders) to the names of a
// plain run, so that it holds whatever the naming engine names.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chem/binary/binary_v1_encoder.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/graph_handles.h"
#include "chem/model/tag_data.h"
#include "support/run_tool.h"
#include "support/test_data.h"
#include "vokrani/name_encoders.h"
#include "vokrani/name_postprocess.h"

namespace {

using vk_test_support::RunTool;
using vk_test_support::ToolOptions;
using vk_test_support::ToolResult;

const char* const kBanner =
    "vokrani - Structure to Name Conversion\n"
    "Veltrane Scientific Software\n"
    "   Version: 2.0.1\n"
    "     Built: 20100330\n"
    "  Platform: microsoft-win32-msvc9-MT-x86\n"
    "\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string Gunzip(const std::string& path) {
  std::string text;
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return text;
  char buffer[4096];
  for (int n; (n = gzread(file, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  gzclose(file);
  return text;
}

// An SD text with the second line of every record, which holds the time it
// was written, left out: two runs a minute apart write the same records.
std::string WithoutWriteTimes(const std::string& sd) {
  std::string out;
  bool at_record_start = true;
  for (size_t start = 0; start < sd.size();) {
    size_t end = sd.find('\n', start);
    end = end == std::string::npos ? sd.size() : end + 1;
    const std::string line = sd.substr(start, end - start);
    if (at_record_start) {
      out += line;  // the title
      const size_t next = sd.find('\n', end);
      start = next == std::string::npos ? sd.size() : next + 1;  // skip the program line
      at_record_start = false;
      continue;
    }
    out += line;
    at_record_start = line == "$$$$\n";
    start = end;
  }
  return out;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vokrani_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }

  std::string WriteGzip(const std::string& name, const std::string& text) const {
    gzFile file = gzopen(Path(name).c_str(), "wb");
    gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
    gzclose(file);
    return Path(name);
  }

  // Runs vokrani in the test's folder with standard input from stdinPath.
  ToolResult Run(const std::vector<std::string>& args, const std::string& stdinPath = "/dev/null") const {
    ToolOptions options;
    options.workDir = dir_;
    options.stdinPath = stdinPath;
    return RunTool(VK_VOKRANI_PROGRAM, args, options);
  }

  // Runs vokrani -nobanner with the options on the input file.
  ToolResult RunOn(const std::vector<std::string>& options, const std::string& input) const {
    std::vector<std::string> args{"-nobanner"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(input);
    return Run(args);
  }

  // Runs a shell command line in the test's folder; $VOKRANI is the program.
  ToolResult Shell(const std::string& command) const {
    ToolOptions options;
    options.workDir = dir_;
    return RunTool("/bin/bash", {"-c", "VOKRANI='" + std::string(VK_VOKRANI_PROGRAM) + "'; " + command}, options);
  }

  // The names of a plain run over the file, which must succeed silently.
  std::vector<std::string> Names(const std::string& path) const {
    const ToolResult r = Run({"-nobanner", path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    return Lines(r.out);
  }

  std::string dir_;
};

// A few molecules of each kind, titled and untitled.
const char* const kSmiles =
    "CCO ethanol\n"
    "c1ccccc1 benzene\n"
    "CC(=O)O\n"
    "OC(=O)CCl chloroacetic acid\n"
    "CS(=O)(=O)O\n"
    "[Al+3].[Cl-].[Cl-].[Cl-]\n"
    "C1CCCCC1\n"
    "Oc1ccccc1\n";
constexpr size_t kSmilesCount = 8;

TEST_F(Program, NoArgumentPrintsBannerAndRequiredParameters) {
  const ToolResult r = Run({});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  ASSERT_EQ(r.err.rfind(kBanner, 0), 0u) << r.err;
  EXPECT_NE(r.err.find("-in : Input filename"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("For more help type:"), std::string::npos) << r.err;
}

TEST_F(Program, HelpFollowsTheBanner) {
  const ToolResult r = Run({"--help", "all"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  ASSERT_EQ(r.err.rfind(kBanner, 0), 0u) << r.err;
  EXPECT_NE(r.err.find("-language : Language for output names."), std::string::npos) << r.err;
  // The hidden switches stay out of the help.
  EXPECT_EQ(r.err.find("-konsole"), std::string::npos);
  EXPECT_EQ(r.err.find("-debug"), std::string::npos);
}

TEST_F(Program, NamesOneLinePerMoleculeInInputOrderFromFilesAndStandardInput) {
  const std::string smi = Write("in.smi", kSmiles);
  const std::vector<std::string> names = Names(smi);
  ASSERT_EQ(names.size(), kSmilesCount);
  for (const std::string& name : names) EXPECT_FALSE(name.empty());

  // Each molecule on its own gives the line it got in the whole run.
  const std::vector<std::string> smiles = Lines(kSmiles);
  for (size_t i = 0; i < smiles.size(); ++i) {
    const std::vector<std::string> one = Names(Write("one.smi", smiles[i] + "\n"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], names[i]) << smiles[i];
  }

  // Standard input: "-", the keyed form, and a bare extension.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-nobanner", "-in", "-"}, {"-nobanner", "-"}, {"-nobanner", "-i", ".smi"}}) {
    const ToolResult r = Run(args, smi);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Lines(r.out), names);
  }

  // gzip input.
  EXPECT_EQ(Names(WriteGzip("in.smi.gz", kSmiles)), names);

  // Without -nobanner the banner goes to standard error only.
  const ToolResult banner = Run({smi});
  EXPECT_EQ(banner.exitCode, 0);
  EXPECT_EQ(banner.err, kBanner);
  EXPECT_EQ(Lines(banner.out), names);
}

TEST_F(Program, MonocyclicCompoundsUnderThreeStyles) {
  // Ring parents of one ring: retained and table names, hydro prefixes,
  // ions, Hantzsch-Widman and replacement names, suffixes and prefixes.
  const std::string smi = Write("rings.smi",
                                "OC(=O)c1ccccn1 picolinic acid\n"
                                "Oc1ccccn1\n"
                                "OC1CCCCC1 cyclohexanol\n"
                                "C1CC=COC1\n"
                                "c1cc[nH+]cc1\n"
                                "C1OCCO1\n"
                                "CCC1CO1\n"
                                "OC(=O)c1ccccc1Cl\n"
                                "Brc1ccccc1Cl\n"
                                "CC1CCCCC1=O\n"
                                "C1CCCCCOCCCCC1\n"
                                "O=Cc1cccs1\n");
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{},
       {"pyridine-2-carboxylic acid", "pyridin-2-ol", "cyclohexanol", "3,4-dihydro-2H-pyran",
        "pyridin-1-ium", "1,3-dioxolane", "2-ethyloxirane", "2-chlorobenzoic acid",
        "1-bromo-2-chloro-benzene", "2-methylcyclohexanone", "oxacyclododecane",
        "thiophene-2-carbaldehyde"}},
      {{"-style", "iupac"},
       {"pyridine-2-carboxylic acid", "pyridin-2-ol", "cyclohexanol", "3,4-dihydro-2H-pyran",
        "pyridin-1-ium", "1,3-dioxolane", "2-ethyloxirane", "2-chlorobenzoic acid",
        "1-bromo-2-chlorobenzene", "2-methylcyclohexan-1-one", "oxacyclododecane",
        "thiophene-2-carbaldehyde"}},
      {{"-style", "cas"},
       {"2-pyridinecarboxylic acid", "2-pyridinol", "cyclohexanol", "3,4-dihydro-2H-pyran",
        "pyridin-1-ium", "1,3-dioxolane", "2-ethyloxirane", "2-chlorobenzoic acid",
        "1-bromo-2-chlorobenzene", "2-methyl-1-cyclohexanone", "oxacyclododecane",
        "2-thiophenecarboxaldehyde"}},
  };
  for (const Case& c : cases) {
    const ToolResult r = RunOn(c.options, smi);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Lines(r.out), c.names) << (c.options.empty() ? "default" : c.options[1]);
  }
}

TEST_F(Program, RingAcylAndHeteroatomSubstituentsUnderThreeStyles) {
  // Substituents the dictionary does not list: a ring ether, an acyl group
  // on a ring, an azo link, a phosphoryl amide and a diselanyl bridge.
  const std::string smi = Write("substituents.smi",
                                "CC(C)(Oc1ccc(Cl)cc1)C(=O)O clofibric acid\n"
                                "CC(=O)Nc1ccc(cc1)C(=O)c1ccccn1\n"
                                "COc1cc(ccc1N)N=Nc2ccccc2OC\n"
                                "CCOP(=O)(Nc1cccc(Cl)c1)OCC\n"
                                "C1CN([Se][Se]N2CCOCC2)CCO1\n");
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{},
       {"2-(4-chlorophenoxy)-2-methyl-propanoic acid", "N-[4-(pyridine-2-carbonyl)phenyl]acetamide",
        "2-methoxy-4-[(2-methoxyphenyl)azo]aniline", "3-chloro-N-(diethoxyphosphoryl)aniline",
        "4-(4-morpholinyldiselanyl)morpholine"}},
      {{"-style", "iupac"},
       {"2-(4-chlorophenoxy)-2-methylpropanoic acid", "N-[4-(pyridine-2-carbonyl)phenyl]acetamide",
        "2-methoxy-4-[(2-methoxyphenyl)diazenyl]aniline", "3-chloro-N-(diethoxyphosphoryl)aniline",
        "4-(morpholin-4-yldiselanyl)morpholine"}},
      {{"-style", "cas"},
       {"2-(4-chlorophenoxy)-2-methylpropanoic acid",
        "N-[4-[oxo(pyridin-2-yl)methyl]phenyl]acetamide",
        "2-methoxy-4-[(2-methoxyphenyl)azo]aniline", "3-chloro-N-(diethoxyphosphoryl)aniline",
        "4-(morpholin-4-yldiselanyl)morpholine"}},
  };
  for (const Case& c : cases) {
    const ToolResult r = RunOn(c.options, smi);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Lines(r.out), c.names) << (c.options.empty() ? "default" : c.options[1]);
  }
}

TEST_F(Program, SpiroBridgedAndFusedCompounds) {
  // Polycycles: spiro and von Baeyer names, benzo-fused heterorings and
  // fusion names, with hydro prefixes and a suffix.
  const std::string smi = Write("polycycles.smi",
                                "C1CCC2(CC1)CCCC2\n"
                                "C1CCC2(C1)CCC1(CCCC1)CC2\n"
                                "C1CN2CCC1CC2\n"
                                "C1CC2CCC(C1)C2\n"
                                "c1ccc2OCCOc2c1\n"
                                "o1ccc2ncccc12\n"
                                "C1Cc2cccnc2C1\n");
  const ToolResult r = RunOn({"-style", "iupac"}, smi);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{"spiro[4.5]decane", "dispiro[4.2.4^{8}.2^{5}]tetradecane",
                                      "1-azabicyclo[2.2.2]octane", "bicyclo[3.2.1]octane",
                                      "2,3-dihydro-1,4-benzodioxine", "furo[3,2-b]pyridine",
                                      "6,7-dihydro-5H-cyclopenta[b]pyridine"}));
}

TEST_F(Program, FusionNamedHeterocycles) {
  // Fused heterocycles named by fusion rules and numbered from their
  // skeleton's orientations, and a fused bicycle with a four-membered ring
  // left to von Baeyer names.
  const std::string smi = Write("fused.smi",
                                "Cc1cn2ccccc2n1\n"
                                "c1ncc2ccc(C)nc2n1\n"
                                "c1cc2sccc2s1\n"
                                "c1ccc2c(c1)[nH]c1ncccc12\n"
                                "Cc1ccc2ccc3ccccc3c2n1\n"
                                "C1CC2CCC12\n");
  const ToolResult r = RunOn({}, smi);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{"2-methylimidazo[1,2-a]pyridine",
                                      "7-methylpyrido[2,3-d]pyrimidine", "thieno[3,2-b]thiophene",
                                      "9H-pyrido[2,3-b]indole", "2-methylbenzo[h]quinoline",
                                      "bicyclo[2.2.0]hexane"}));
}

TEST_F(Program, RetainedPolycyclesUnderTwoStyles) {
  // Polycycles of the ring-name tables, numbered from their templates: the
  // default style keeps the retained hydro and cage names, the iupac style
  // spells them out and cites the heteroatom locants.
  const std::string smi =
      Write("retained.smi",
            "Cc1ccc2ccccc2c1\n"
            "c1ccc2c(c1)CCC2\n"
            "c1ccc2occc2c1\n"
            "c1cc2ncccc2nc1\n"
            "[CH]12[CH]3[CH]4[CH]5[C]1(C)[Fe]23456789[CH]1[CH]6[CH]7[C]8([CH3])[CH]91\n"
            "Cc1cc2ccc3ccc4ccc5ccc6ccc1c7c2c3c4c5c67\n"
            "Cc1ccc2cc3c4ccccc4ccc3c3CCc1c23\n"
            "c1ccc2c(c1)ccc1c2ccc2c3ccccc3ccc12\n"
            "C1CC2CCC1C2\n"
            "C1CN2CCC1CC2\n");
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{},
       {"2-methylnaphthalene", "indane", "benzofuran", "1,5-naphthyridine",
        "1,1'-dimethylferrocene", "1-methylcoronene", "3-methyl-1,2-dihydrobenzo[j]aceanthrylene",
        "picene", "norbornane", "quinuclidine"}},
      {{"-style", "iupac"},
       {"2-methylnaphthalene", "2,3-dihydro-1H-indene", "1-benzofuran", "1,5-naphthyridine",
        "1,1'-dimethylferrocene", "1-methylcoronene", "3-methyl-1,2-dihydrobenzo[j]aceanthrylene",
        "picene", "bicyclo[2.2.1]heptane", "1-azabicyclo[2.2.2]octane"}},
  };
  for (const Case& c : cases) {
    const ToolResult r = RunOn(c.options, smi);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Lines(r.out), c.names) << (c.options.empty() ? "default" : c.options[1]);
  }
}

TEST_F(Program, ThreeLinesOnStandardInput) {
  const ToolResult r = Run({"-nobanner", "-in", "-"}, Write("three", "C\nCC\nCCC\n"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines, (std::vector<std::string>{Names(Write("a.smi", "C\n"))[0], Names(Write("b.smi", "CC\n"))[0],
                                             Names(Write("c.smi", "CCC\n"))[0]}));
}

// A version-1 binary record of a chain of atoms (elements, bonds of the
// given orders between neighbours) with `sets` coordinate sets along x.
std::string V1Chain(const std::string& title, const std::vector<unsigned char>& elements,
                    const std::vector<unsigned char>& orders, unsigned sets) {
  binary_v1::Record r;
  r.title = title;
  r.elements = elements;
  for (std::size_t i = 0; i < orders.size(); ++i)
    r.bonds.push_back({static_cast<unsigned char>(i + 1), static_cast<unsigned char>((i + 1) % elements.size() + 1),
                       orders[i]});
  r.scale[0] = r.scale[1] = r.scale[2] = 8000000;
  for (unsigned s = 0; s < sets; ++s) {
    std::vector<uint32_t> words;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const float xyz[3] = {1.4f * static_cast<float>(std::cos(i * 1.047)), 1.4f * static_cast<float>(std::sin(i * 1.047)) + 2,
                            0.1f * static_cast<float>(s + i % 2)};
      words.push_back(binary_v1::Pack(xyz, r));
    }
    r.sets.push_back(words);
  }
  return binary_v1::Encode(r);
}

// The R and S descriptors of a name: a locant, then R or S, in "(...)"
// between "(" or "," and "," or ")".
size_t CountRSDescriptors(const std::string& name) {
  size_t count = 0;
  for (size_t i = 1; i + 1 < name.size(); ++i) {
    if ((name[i] != 'R' && name[i] != 'S') || (name[i + 1] != ',' && name[i + 1] != ')')) continue;
    size_t j = i;
    while (j > 0 && std::isdigit(static_cast<unsigned char>(name[j - 1]))) --j;
    if (j < i && j > 0 && (name[j - 1] == '(' || name[j - 1] == ',')) ++count;
  }
  return count;
}

TEST_F(Program, LongPeptideAndProteinAreNamedWhole) {
  // A peptide of 240 residues nests its substituents some 480 levels deep,
  // over 2,000 atoms in the outermost; the protein (4,334 atoms with its
  // hydrogens, one chain of 263 residues) likewise. Every level is named and
  // every centre keeps its descriptor: 21 in each 20 residues of the
  // peptide; in the protein the alpha carbon of each of its 248 residues
  // that are not glycine and the beta carbon of its 13 isoleucines and 12
  // threonines.
  const std::string data = VK_TEST_DATA_DIR;
  const struct {
    const char* file;
    size_t descriptors;
  } cases[] = {{"/peptide-240.smi", 252}, {"/other-formats/aurka_protein_2c6e.pdb", 273}};
  for (const auto& c : cases) {
    const std::vector<std::string> names = Names(data + c.file);
    ASSERT_EQ(names.size(), 1u) << c.file;
    EXPECT_EQ(names[0].find("BLAH"), std::string::npos) << c.file;
    EXPECT_EQ(CountRSDescriptors(names[0]), c.descriptors) << c.file;
  }
  EXPECT_EQ(CountRSDescriptors("(2S,3R)-2-amino-3-[(1S)-1-hydroxyethyl]-S-methyl"), 3u);
}

TEST_F(Program, BinaryVersionOneNamesEveryConformer) {
  const std::string bin = V1Chain("ethanol", {6, 6, 8}, {1, 1}, 2) +
                          V1Chain("benzene", {6, 6, 6, 6, 6, 6}, {2, 1, 2, 1, 2, 1}, 1) +
                          V1Chain("propane", {6, 6, 6}, {1, 1}, 3);
  const ToolResult r = Run({"-nobanner", Write("fixtures.bin", bin)});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Lines(r.out), Names(Write("same.smi", "CCO\nCCO\nc1ccccc1\nCCC\nCCC\nCCC\n")));
}

TEST_F(Program, EmptyInputAndUnreadableRecords) {
  const ToolResult empty = Run({"-nobanner", Write("empty.smi", "")});
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(empty.out, "");

  // A record that cannot be read is reported and leaves no line.
  const ToolResult r = Run({"-nobanner", Write("bad.smi", "CCO first\nC1CC bad\nCC last\n")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Lines(r.out).size(), 2u);
  EXPECT_NE(r.err.find("Warning: "), std::string::npos);
  EXPECT_NE(r.err.find("bad"), std::string::npos) << r.err;
}

// Every record of the input gives a name or a warning that names its
// record: none is lost without a word, also in files with a byte order mark,
// CR LF line ends, V3000 records between V2000 records, counts lines that do
// not match their tables and records without atoms.
TEST_F(Program, EveryRecordIsNamedOrReported) {
  const std::string atom = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n";
  const std::string counts = "  0  0  0     0  0  0  0  0  0999 V2000\n";
  const auto record = [&](const std::string& title, const std::string& table) {
    return title + "\n  -prog-\n\n" + table + "M  END\n> <id>\n" + title + "\n\n$$$$\n";
  };
  std::string sd = "\xEF\xBB\xBF" + record("one", "  1  0" + counts.substr(6) + atom);
  sd += "v3\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  V30 COUNTS 1 0 0 0 0\n"
        "M  V30 BEGIN ATOM\nM  V30 1 C 0 0 0 0\nM  V30 END ATOM\nM  V30 END CTAB\nM  END\n\n\n$$$$\n";
  sd += record("two", "  1  0" + counts.substr(6) + atom);
  sd += record("empty", counts);
  sd += record("short", "  2  0" + counts.substr(6) + atom + atom + "  1  2  1  0\n");
  sd += record("three", "  2  1" + counts.substr(6) + atom + atom + "  1  2  1  0\n");
  std::string crlf;
  for (char c : sd) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& text : {sd, crlf}) {
    const std::string path = Write("mixed.sdf", text);
    const ToolResult r = RunOn({"-delim", "|", "-out", "-"}, path);
    EXPECT_EQ(r.exitCode, 0);
    // SMILES lines: the SMILES, a blank, the input title, "|" and the name.
    std::vector<std::string> titles;
    for (const std::string& line : Lines(r.out)) {
      const size_t blank = line.find(' ');
      titles.push_back(line.substr(blank + 1, line.find('|') - blank - 1));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"one", "two", "three"})) << r.out;
    EXPECT_EQ(r.err,
              "Warning: Molecule \"v3\" has a V3000 connection table, which is not read.\n"
              "Warning: Molecule \"empty\" in MDL SDF format has no atoms and is skipped.\n"
              "Warning: Error reading molecule \"short\" in MDL SDF format.\n");
  }
}

// SMILES lines may be indented with blanks or tabs; a line of blanks alone
// is no record.
TEST_F(Program, IndentedSmilesLinesAreRead) {
  const std::vector<std::string> plain = Names(Write("plain.smi", "CCO a\nCCN b\nCCC c\n"));
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(Names(Write("indented.smi", "CCO a\n  CCN b\n\tCCC c\n \t\n")), plain);
}

// A gzip stream cut inside its data ends with a line that may be any part of
// what was written: every name printed is that of a whole line, whatever
// the cut, and the cut line is reported.
TEST_F(Program, LinesCutByDamagedGzipAreNeverNamed) {
  const std::string text = "CCO a\nCCSC(=N)N b\nCCCCCCCCCC c\n";
  const std::vector<std::string> names = Names(Write("whole.smi", text));
  ASSERT_EQ(names.size(), 3u);
  // Stored (level 0) data: the bytes after the 10-byte header and the 5-byte
  // block header are the text itself.
  gzFile file = gzopen(Path("stored.smi.gz").c_str(), "wb0");
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  gzclose(file);
  const std::string stored = ReadFile(Path("stored.smi.gz"));
  ASSERT_EQ(stored.size(), 10 + 5 + text.size() + 8);
  int cutWarnings = 0;
  for (size_t kept = 1; kept < text.size(); ++kept) {
    Write("cut.smi.gz", stored.substr(0, 15 + kept));
    const ToolResult r = RunOn({}, "cut.smi.gz");
    EXPECT_EQ(r.exitCode, 1);
    const std::string prefix = text.substr(0, kept);
    const size_t whole = static_cast<size_t>(std::count(prefix.begin(), prefix.end(), '\n'));
    EXPECT_EQ(Lines(r.out), std::vector<std::string>(names.begin(), names.begin() + whole)) << kept;
    // The cut line is refused: by the parser when what is left does not
    // parse, else for the damage; either way it is named by its number (its
    // title may be cut too), the first record not named.
    if (prefix.back() != '\n') {
      const std::string number = std::to_string(whole + 1);
      const bool unparsed =
          r.err.find("Warning: Error reading molecule " + number + " in SMILES format.\n") != std::string::npos;
      const bool cut = r.err.find("Warning: Molecule " + number +
                                  " in SMILES format is cut short by damaged input and is not read.\n") !=
                       std::string::npos;
      EXPECT_TRUE(unparsed != cut) << kept << "\n" << r.err;
      if (cut) ++cutWarnings;
    }
  }
  EXPECT_GT(cutWarnings, 0);
}

// The program's own gzip output cut at any compressed byte, in formats of
// text and of bytes: the names printed are those of whole records before
// the cut, and the run fails, also when the cut came before a whole record
// (or a whole file header) was decompressed.
TEST_F(Program, GzipOutputCutAnywhereFailsTheRun) {
  const std::string smi = Write("in.smi", "OC(=O)c1ccccc1OC(C)=O aspirin\nCCO ethanol\n");
  const std::vector<std::string> names = Names(smi);
  ASSERT_EQ(names.size(), 2u);
  for (const std::string ext : {".cdx.gz", ".sdf.gz", ".zqb.gz"}) {
    ASSERT_EQ(RunOn({"-out", "y" + ext}, smi).exitCode, 0) << ext;
    const std::string bytes = ReadFile(Path("y" + ext));
    ASSERT_EQ(Names(Path("y" + ext)), names) << ext;
    // From two bytes on: a lone first byte is no gzip magic number and is
    // passed through as data.
    for (size_t kept = 2; kept < bytes.size(); ++kept) {
      Write("cut" + ext, bytes.substr(0, kept));
      const ToolResult r = RunOn({}, "cut" + ext);
      EXPECT_EQ(r.exitCode, 1) << ext << " " << kept << "\n" << r.err;
      const std::vector<std::string> read = Lines(r.out);
      ASSERT_LE(read.size(), names.size()) << ext << " " << kept;
      EXPECT_EQ(read, std::vector<std::string>(names.begin(), names.begin() + read.size())) << ext << " " << kept;
    }
  }
}

// A file of the program's own binary output cut at any byte: the names
// printed are those of the whole records before the cut, the record cut is
// reported by its number, and a cut file from which nothing was read fails
// the run.
TEST_F(Program, BinaryFilesCutAnywhereNameOnlyWholeRecords) {
  const std::vector<std::string> names = Names(Write("x.smi", "CCO ethanol\nc1ccccc1 benzene\n"));
  ASSERT_EQ(names.size(), 2u);
  ASSERT_EQ(RunOn({"-out", "y.zqb"}, Path("x.smi")).exitCode, 0);
  const std::string bytes = ReadFile(Path("y.zqb"));
  const std::vector<std::string> whole = Names(Path("y.zqb"));
  ASSERT_EQ(whole.size(), 2u);
  // The first record's length: a tag byte and a one-byte size.
  ASSERT_LT(static_cast<unsigned char>(bytes[1]) & 0x7f, bytes.size());
  const size_t first = 2 + (static_cast<unsigned char>(bytes[1]) & 0x7f);
  for (size_t kept = 1; kept < bytes.size(); ++kept) {
    Write("cut.zqb", bytes.substr(0, kept));
    const ToolResult r = RunOn({}, "cut.zqb");
    const size_t read = kept < first ? 0 : 1;
    EXPECT_EQ(Lines(r.out), std::vector<std::string>(whole.begin(), whole.begin() + read)) << kept;
    EXPECT_EQ(r.exitCode, read == 0 ? 1 : 0) << kept << "\n" << r.err;
    if (kept == first) {
      EXPECT_EQ(r.err, "") << kept;
      continue;
    }
    EXPECT_NE(r.err.find("Warning: Error reading molecule " + std::to_string(read + 1) + " in ZQBinary v2 format.\n"),
              std::string::npos)
        << kept << "\n" << r.err;
    if (read == 0) {
      EXPECT_NE(r.err.find("Fatal: No molecule was read from cut.zqb: every record was refused\n"), std::string::npos)
          << r.err;
    }
  }
}

// Bytes that are no structure file at all, named as one of the binary
// formats: reported, and a run that read nothing fails.
TEST_F(Program, RandomBytesAsBinaryFilesFailTheRun) {
  std::mt19937 random(93);
  std::string bytes(100000, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  const std::string repeated(102400, '\x82');
  for (const char* name : {"random.zqb", "random.bin", "repeated.zqb"}) {
    const ToolResult r = RunOn({}, Write(name, name[1] == 'e' ? repeated : bytes));
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_EQ(r.out, "") << name;
    EXPECT_NE(r.err.find("Warning: Error reading molecule "), std::string::npos) << name << "\n" << r.err;
    EXPECT_NE(r.err.find(std::string(name) + ": every record was refused\n"), std::string::npos) << r.err;
  }
}

// Molfile output of several molecules sets them apart with the SD separator,
// so that every record reads back; reaction files are not written at all.
TEST_F(Program, SeveralMoleculesInAMolfileAndNoReactionFiles) {
  const std::string smi = Write("in.smi", kSmiles);
  const std::vector<std::string> names = Names(smi);
  const ToolResult mol = RunOn({"-out", "y.mol"}, smi);
  EXPECT_EQ(mol.exitCode, 0);
  EXPECT_EQ(mol.err, "");
  const std::vector<std::string> lines = Lines(ReadFile(Path("y.mol")));
  EXPECT_EQ(static_cast<size_t>(std::count(lines.begin(), lines.end(), "$$$$")), kSmilesCount - 1);
  EXPECT_NE(lines.back(), "$$$$");
  EXPECT_EQ(Names(Path("y.mol")), names);
  const ToolResult one = RunOn({"-out", "one.mol"}, Write("one.smi", "CCO ethanol\n"));
  EXPECT_EQ(one.exitCode, 0);
  EXPECT_EQ(ReadFile(Path("one.mol")).find("$$$$"), std::string::npos);

  for (const char* out : {"y.rxn", "y.RXN.gz"}) {
    const ToolResult rxn = RunOn({"-out", out}, smi);
    EXPECT_EQ(rxn.exitCode, 1);
    EXPECT_EQ(rxn.out, "");
    EXPECT_NE(rxn.err.find("Reaction files (" + std::string(out) + ") are not written"), std::string::npos)
        << rxn.err;
    EXPECT_FALSE(std::filesystem::exists(Path(out)));
  }
}

// A molfile atom whose symbol is neither an element nor one of the format's
// own atom symbols (R groups, attachment points) refuses its record.
TEST_F(Program, UnknownElementSymbolsRefuseTheMolfileRecord) {
  const auto record = [](const std::string& title, const std::string& symbol) {
    return title + "\n  -prog-\n\n  3  2  0     0  0  0  0  0  0999 V2000\n"
           "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    2.2500    1.2990    0.0000 " + symbol + " 0  0  0  0  0  0  0  0  0  0  0  0\n"
           "  1  2  1  0\n  2  3  1  0\nM  END\n$$$$\n";
  };
  const ToolResult bad = RunOn({}, Write("bad.sdf", record("unknown", "Xx ")));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("Warning: Molecule \"unknown\" has an atom of unknown element \"Xx\" and is not read.\n"),
            std::string::npos)
      << bad.err;
  std::string known;
  for (const char* symbol : {"R# ", "*  ", "R1 ", "Cl "}) known += record(symbol, symbol);
  const ToolResult ok = RunOn({}, Write("known.sdf", known + record("unknown", "Xx ") + record("last", "O  ")));
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(Lines(ok.out).size(), 5u) << ok.out;
  EXPECT_EQ(ok.err, "Warning: Molecule \"unknown\" has an atom of unknown element \"Xx\" and is not read.\n");
}

// Queries and polymers drawn in molfiles stand for many molecules or for
// none: each record is refused with one warning that says why, and the
// molecules of the file are named.
TEST_F(Program, MolfileQueriesAndPolymersAreRefused) {
  const ToolResult r = RunOn({}, vk_test_support::TestDataPath("sdf/queries/queries-and-polymers.sdf"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"acetic acid", "ethanol"}));
  const std::vector<std::string> warnings = Lines(r.err);
  const std::vector<std::string> starts = {
      "Warning: Molecule \"poly(ethylene glycol) methyl ether\" is a polymer (SRU group: ",
      "Warning: Molecule \"query propanol with a double or aromatic bond\" is a query (bond type 7, bond line 2: ",
      "Warning: Molecule \"ring of single or aromatic bonds\" is a query (bond type 6, bond line 1: ",
      "Warning: Molecule \"ethyl on an atom list\" is a query (query atom L, atom line 3: ",
      "Warning: Molecule \"atom list on a carbon\" is a query (atom list: ",
      "Warning: Molecule \"any atom and heteroatom\" is a query (query atom A, atom line 1: "};
  ASSERT_EQ(warnings.size(), starts.size()) << r.err;
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(warnings[i].rfind(starts[i], 0), 0u) << warnings[i];
  // A file of a polymer alone names nothing and fails.
  const std::string text = ReadFile(vk_test_support::TestDataPath("sdf/queries/queries-and-polymers.sdf"));
  const ToolResult none = RunOn({}, Write("polymer.sdf", text.substr(0, text.find("$$$$\n") + 5)));
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(Lines(none.err).size(), 2u) << none.err;  // the refusal and the fatal error
}

// A MOL2 file whose only record opens with a misspelled MOLECULE line reads
// nothing, says so, and fails the run.
TEST_F(Program, MOL2FileOfAMisspelledRecordFailsTheRun) {
  const ToolResult r = RunOn({}, Write("misspelled.mol2", "@<TRIPOS>MOLECUL\nmethane\n1 0\nSMALL\nNO_CHARGES\n\n"
                                                          "@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n@<TRIPOS>BOND\n"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Warning: Line \"@<TRIPOS>MOLECUL\" in Tripos MOL2 format opens no section"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("every record was refused\n"), std::string::npos) << r.err;
}

// XYZ atom lines are an element and three coordinates: anything else (text
// that is no structure) refuses its record, and the next record is read; a
// run in which every record was refused fails.
TEST_F(Program, XYZRecordsOfOtherTextAreRefused) {
  const std::string water = "3\nwater\nO 0.0 0.0 0.0\nH 0.96 0.0 0.0\nH -0.24 0.93 0.0\n";
  const std::vector<std::string> names = Names(Write("water.xyz", water));
  ASSERT_EQ(names.size(), 1u);
  const std::string junk = "2\njunk\nfoo bar baz qux\nO 0 0 0\n" "1\nnan\nC nan 0 0\n" "2\nxx\nXx 0 0 0\nO 1 0 0\n"
                           "3x\n\n";
  const ToolResult r = RunOn({}, Write("mixed.xyz", junk + water));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.out), names);
  EXPECT_NE(r.err.find("Warning: Atom line 1 of XYZ molecule \"junk\" is not an element and three coordinates.\n"),
            std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Warning: Atom line 1 of XYZ molecule \"nan\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Warning: Atom line 1 of XYZ molecule \"xx\""), std::string::npos) << r.err;
  const ToolResult all = RunOn({}, Write("junk.xyz", junk));
  EXPECT_EQ(all.exitCode, 1);
  EXPECT_EQ(all.out, "");
  EXPECT_NE(all.err.find("Fatal: No molecule was read from " + Path("junk.xyz") + ": every record was refused\n"),
            std::string::npos)
      << all.err;
  // The reader looks at the line after a record's atoms: when damaged gzip
  // data end inside the next record's count line, the record before it is
  // still whole and named, and the cut one is refused.
  WriteGzip("cut.xyz.gz", water + "1");
  std::string gz = ReadFile(Path("cut.xyz.gz"));
  gz.resize(gz.size() - 8);
  const ToolResult cut = RunOn({}, Write("cut.xyz.gz", gz));
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_EQ(Lines(cut.out), names);
  EXPECT_NE(cut.err.find("Warning: Error reading molecule 2 in XYZ format.\n"), std::string::npos) << cut.err;
}

// A MOL2 record cut short or with a line that cannot be read, and a file of
// other bytes, are refused with a warning; a run that read nothing fails.
TEST_F(Program, DamagedMOL2RecordsAreRefused) {
  const std::string methanol = "@<TRIPOS>MOLECULE\nmethanol\n2 1\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n"
                               "1 C1 0 0 0 C.3\n2 O1 1.4 0 0 O.3\n@<TRIPOS>BOND\n";
  std::string bytes(100000, '\0');
  uint32_t state = 93;
  for (char& c : bytes) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
  const struct {
    const char* file;
    std::string text;
    const char* warning;
  } cases[] = {
      {"cut.mol2", methanol, "\"methanol\" in Tripos MOL2 format ends after 0 of the 1 bonds"},
      {"bond.mol2", methanol + "1 1 999 1\n", "Line \"1 1 999 1\" of molecule \"methanol\" in Tripos MOL2 format"},
      {"type.mol2", "@<TRIPOS>MOLECULE\nmethanol\n2 1\nSMALL\nNO_CHARGES\n\n@<TRIPOS>ATOM\n1 C1 0 0 0 C.3\n"
                    "2 O1 1.4 0 0 Qq\n@<TRIPOS>BOND\n1 1 2 1\n",
       "Line \"2 O1 1.4 0 0 Qq\" of molecule \"methanol\" in Tripos MOL2 format has an unknown atom type"},
      {"bytes.mol2", bytes, "in Tripos MOL2 format is no part of a molecule and is passed over.\n"},
  };
  for (const auto& c : cases) {
    const ToolResult r = RunOn({}, Write(c.file, c.text));
    EXPECT_EQ(r.exitCode, 1) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Fatal: No molecule was read from " + Path(c.file) + ": every record was refused\n"),
              std::string::npos)
        << r.err;
  }
  const ToolResult r = RunOn({}, Write("mixed.mol2", methanol + "1 1 999 1\n" + methanol + "1 1 2 1\n"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "methanol\n");
}

// A molecule without coordinates is written by formats that must give
// positions with every atom at the origin. Read back, nothing is taken from
// that point: no configuration, no bond, no bond order; what a molfile
// cannot carry without coordinates is reported.
TEST_F(Program, NoStereoOrBondsFromAtomsAtOnePoint) {
  const std::string smi = Write("in.smi", "C[C@H](O)CC butanol\nC[C@@H](N)Cc1ccccc1 amphetamine\n");
  const std::vector<std::string> flat = Names(Write("flat.smi", "CC(O)CC\nCC(N)Cc1ccccc1\n"));
  ASSERT_EQ(flat.size(), 2u);
  for (const char* out : {"y.mol2", "y.cdx", "y.mmod"}) {
    const ToolResult w = RunOn({"-out", out}, smi);
    ASSERT_EQ(w.exitCode, 0) << out << w.err;
    EXPECT_EQ(Names(Path(out)), flat) << out;
  }
  const std::string atom0 = "0.000   0.000   0.000  1.00  0.00           ";
  Write("zero.pdb", "HETATM    1  C1  LIG A   1       " + atom0 + "C\nHETATM    2  C2  LIG A   1       " + atom0 +
                        "C\nHETATM    3  O1  LIG A   1       " + atom0 + "O\nEND\n");
  Write("zero.xyz", "3\nzero\nC 0 0 0\nC 0 0 0\nO 0 0 0\n");
  for (const char* in : {"zero.pdb", "zero.xyz"}) {
    const ToolResult r = RunOn({}, in);
    EXPECT_EQ(r.exitCode, 1) << in;
    EXPECT_EQ(r.out, "") << in;
    EXPECT_NE(r.err.find("has all its atoms at one point; its bonds cannot be read.\n"), std::string::npos)
        << r.err;
  }

  const ToolResult sd = RunOn({"-out", "y.sdf"}, Write("ez.smi", "C/C=C/C\nCC\n"));
  EXPECT_EQ(sd.exitCode, 0);
  const std::vector<std::string> names = Names(Path("ez.smi"));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(sd.err, "Warning: Molecule \"" + names[0] +
                        "\" has no coordinates: its configurations (E/Z) are lost in MDL SDF format.\n");
}

// Ring cis/trans centres (r/s) take their configuration from coordinates,
// also in files that carry nothing else (XYZ, heavy atoms only).
TEST_F(Program, RingCisTransFromCoordinates) {
  const std::vector<std::string> smiles =
      Names(Write("in.smi", "C[C@H]1CC[C@@H](O)CC1 a\nC[C@H]1CC[C@H](O)CC1 b\n"));
  ASSERT_EQ(smiles.size(), 2u);
  ASSERT_NE(smiles[0], smiles[1]);
  const std::string xyz =
      "8\na\nC 2.402707 0.052059 0.503011\nC 1.068970 0.042504 -0.151748\nC 0.278373 -1.223343 0.148147\n"
      "C -0.957745 -1.128854 -0.755392\nC -1.802663 -0.024357 -0.152536\nO -1.868090 -0.166305 1.243687\n"
      "C -1.076062 1.281630 -0.450735\nC 0.275386 1.271909 0.171350\n"
      "8\nb\nC -2.585127 0.329308 0.211100\nC -1.075509 0.296797 0.441963\nC -0.568026 -1.150585 0.505078\n"
      "C 0.946412 -1.207661 0.681253\nC 1.670991 -0.417517 -0.405335\nO 3.065714 -0.427620 -0.121195\n"
      "C 1.170886 1.024036 -0.472156\nC -0.343012 1.087515 -0.651027\n";
  EXPECT_EQ(Names(Write("rings.xyz", xyz)), smiles);
}

// A pseudo-asymmetric centre (3s of pentane-2,3,4-triol: two alike branches
// of opposite configuration) takes its configuration from coordinates in
// every 3D format, as its neighbours do: XYZ, and an SD file without
// parities or wedges.
TEST_F(Program, PseudoAsymmetricCentreFromCoordinates) {
  const std::vector<std::string> smiles = Names(Write("triol.smi", "C[C@@H](O)[C@@H](O)[C@H](C)O triol\n"));
  ASSERT_EQ(smiles, std::vector<std::string>{"(2R,3s,4S)-pentane-2,3,4-triol"});
  struct Atom {
    const char* element;
    double x, y, z;
  };
  const Atom atoms[] = {{"C", -1.889285, 0.292668, -0.778412}, {"C", -1.225687, 0.294366, 0.579258},
                        {"O", -1.962528, -0.470616, 1.484256}, {"C", 0.122489, -0.343977, 0.441052},
                        {"O", 0.015629, -1.653253, -0.031023}, {"C", 1.019830, 0.407287, -0.522836},
                        {"C", 2.371203, -0.317261, -0.487534}, {"O", 1.186054, 1.733162, -0.130526}};
  const int bonds[][2] = {{1, 2}, {2, 3}, {2, 4}, {4, 5}, {4, 6}, {6, 7}, {6, 8}};
  std::string xyz = "8\ntriol\n", sd = "triol\n  -prog-  3D\n\n  8  7  0  0  0  0  0  0  0  0999 V2000\n";
  char line[96];
  for (const Atom& a : atoms) {
    std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f\n", a.element, a.x, a.y, a.z);
    xyz += line;
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n", a.x, a.y,
                  a.z, a.element);
    sd += line;
  }
  for (const auto& b : bonds) {
    std::snprintf(line, sizeof line, "%3d%3d  1  0\n", b[0], b[1]);
    sd += line;
  }
  sd += "M  END\n$$$$\n";
  EXPECT_EQ(Names(Write("triol.xyz", xyz)), smiles);
  EXPECT_EQ(Names(Write("triol.sdf", sd)), smiles);
}

// gzip input of several members is read whole; gzip input that is cut short
// or corrupt ends the run with exit code 1 after the names of what could be
// read, so that it does not pass for a complete run.
TEST_F(Program, DamagedGzipInputFailsTheRun) {
  const std::string whole = ReadFile(WriteGzip("whole.smi.gz", kSmiles));
  const std::vector<std::string> names = Names(Path("whole.smi.gz"));
  ASSERT_EQ(names.size(), kSmilesCount);
  Write("two.smi.gz", whole + whole);
  std::vector<std::string> twice = names;
  twice.insert(twice.end(), names.begin(), names.end());
  EXPECT_EQ(Names(Path("two.smi.gz")), twice);

  Write("cut.smi.gz", whole.substr(0, whole.size() - 6));
  const ToolResult cut = RunOn({}, "cut.smi.gz");
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_EQ(Lines(cut.out), names);
  const std::string fatal = "Fatal: Error reading input from cut.smi.gz\n";
  ASSERT_GE(cut.err.size(), fatal.size()) << cut.err;
  EXPECT_EQ(cut.err.substr(cut.err.size() - fatal.size()), fatal) << cut.err;

  const ToolResult piped = Run({"-nobanner", "-in", ".smi.gz"}, Path("cut.smi.gz"));
  EXPECT_EQ(piped.exitCode, 1);
  EXPECT_NE(piped.err.find("Fatal: Error reading input from standard input\n"), std::string::npos) << piped.err;
}

TEST_F(Program, InputsThatCannotBeOpened) {
  Write("x.foo", "C\n");
  const ToolResult foo = Run({"-nobanner", "x.foo"});
  EXPECT_EQ(foo.exitCode, 1);
  EXPECT_EQ(foo.out, "");
  EXPECT_EQ(foo.err, "Warning: Unknown file format set in input stream.\nFatal: Unable to open x.foo for reading\n");

  const ToolResult missing = Run({"-nobanner", "missing.smi"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("Fatal: Unable to open missing.smi for reading\n"), std::string::npos) << missing.err;

  // A bare word is a file name without an extension, not standard input.
  const ToolResult bare = Run({"-nobanner", "smi"}, Write("in.smi", "C\n"));
  EXPECT_EQ(bare.exitCode, 1);
  EXPECT_NE(bare.err.find("Fatal: Unable to open smi for reading\n"), std::string::npos) << bare.err;
}

TEST_F(Program, BadCommandLinesEndWithExitCodeOne) {
  const std::string smi = Write("in.smi", "C\n");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"-nobanner", "-bogus", "1", smi}, "Fatal: Unknown argument -bogus on command line"},
      {{"-nobanner", "-style", "VELTRANE", smi}, "Fatal: VELTRANE is not a legal setting for parameter -style"},
      {{"-nobanner", "-language", "klingon", smi}, "is not a legal setting for parameter -language"},
      {{"-nobanner", "-charset", "latin1", smi}, "is not a legal setting for parameter -charset"},
      {{"-nobanner", "-dots"}, "-in"},
      // Keyless arguments follow every key.
      {{"-nobanner", smi, "-dots"}, "Fatal: "},
  };
  for (const auto& c : cases) {
    const ToolResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// An output that names the input file, by any path, is refused before
// anything is opened for writing: the input keeps every byte.
TEST_F(Program, OutputThatIsTheInputIsRefused) {
  const std::string smiles = "CCO ethanol\nCC\n";
  Write("y.smi", smiles);
  const std::string sd = "x\n  -prog-\n\n  0  0  0     0  0  0  0  0  0999 V2000\nM  END\n$$$$\n";
  Write("y.sdf", sd);
  std::filesystem::create_hard_link(Path("y.smi"), Path("hard.smi"));
  std::filesystem::create_symlink("y.smi", Path("soft.smi"));
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"y.smi", "y.smi"}, "y.smi"},        {{"y.sdf", "y.sdf"}, "y.sdf"},
      {{"./y.smi", "y.smi"}, "y.smi"},      {{"-out", "hard.smi", "y.smi"}, "hard.smi"},
      {{"-out", Path("y.smi"), "soft.smi"}, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"-nobanner"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult r = Run(args);
    const std::string out = c.out ? c.out : Path("y.smi");
    EXPECT_EQ(r.exitCode, 1) << out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Fatal: Output file " + out + " is the input file\n");
    EXPECT_EQ(ReadFile(Path("y.smi")), smiles);
    EXPECT_EQ(ReadFile(Path("y.sdf")), sd);
  }
  // The same through redirected standard streams: the input read from
  // standard input, or the output appended to the input file.
  for (const char* command : {"$VOKRANI -nobanner - y.smi < y.smi", "$VOKRANI -nobanner y.smi - >> y.smi",
                              "$VOKRANI -nobanner y.smi >> y.smi"}) {
    const ToolResult r = Shell(command);
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_NE(r.err.find(" is the input file\n"), std::string::npos) << command << "\n" << r.err;
    EXPECT_EQ(ReadFile(Path("y.smi")), smiles) << command;
  }
  // A different file of the same name elsewhere is an ordinary output.
  std::filesystem::create_directory(Path("sub"));
  const ToolResult other = RunOn({"-out", "sub/y.smi"}, "y.smi");
  EXPECT_EQ(other.exitCode, 0) << other.err;
  EXPECT_EQ(Lines(ReadFile(Path("sub/y.smi"))).size(), 2u);
}

// An argument written like an option is never a file name: it gets the
// command line's own error, and no file is made from it.
TEST_F(Program, DashArgumentsAreNeverFileNames) {
  const std::string smi = Write("x.smi", "CCO\n");
  const struct {
    std::vector<std::string> args;
    const char* argument;
  } cases[] = {
      {{"x.smi", "--help"}, "--help"},
      {{"x.smi", "-h"}, "-h"},
      {{"-h"}, "-h"},
      {{"--in", "x.smi"}, "--in"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"-nobanner"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult r = Run(args);
    EXPECT_EQ(r.exitCode, 1) << c.argument;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("Fatal: Unknown parameter, ") + c.argument + ", on command line\n");
    EXPECT_FALSE(std::filesystem::exists(Path(c.argument))) << c.argument;
  }
  // "-" and a bare extension stand for the standard streams.
  const std::vector<std::string> names = Names(smi);
  const ToolResult dash = Run({"-nobanner", "x.smi", "-"});
  EXPECT_EQ(dash.exitCode, 0);
  EXPECT_EQ(dash.out, "CCO " + names[0] + "\n");
  const ToolResult sdf = Run({"-nobanner", "x.smi", ".sdf"});
  EXPECT_EQ(sdf.exitCode, 0);
  EXPECT_NE(sdf.out.find("M  END\n"), std::string::npos) << sdf.out;
  const ToolResult piped = Run({"-nobanner", "-"}, smi);
  EXPECT_EQ(Lines(piped.out), names);
}

// Refused SMILES records are named in their warning by the title their line
// carries, or by their record number when the line has none; a NUL byte in a
// line refuses it, however the rest would read, and the warning shows the
// line with a caret under the byte.
TEST_F(Program, RefusedSmilesRecordsAreNamed) {
  const std::string longLine(40000, 'C');
  const std::string text = std::string("CCO first\nXyz mol4\n# comment\n\nC1CC\n") + longLine + " long\n" +
                           std::string("C\0CO nul\n", 9) + std::string("\0\0\0\n", 4) +
                           std::string("C\0\n", 3) + "CC last\n";
  const ToolResult r = RunOn({}, Write("bad.smi", text));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Lines(r.out).size(), 2u) << r.out;
  const std::vector<std::string> expected = {
      "Warning: Error reading molecule \"mol4\" in SMILES format.",
      "Warning: Error reading molecule 3 in SMILES format.",
      "Warning: SMILES line longer than 32766 characters.\nWarning: Error reading molecule 4 in SMILES format.",
      "Warning: Molecule \"nul\" in SMILES format has a control byte in a line and is not read:\n"
      "Warning: C\\x00CO nul\nWarning:  ^\n",
      "Warning: Molecule 6 in SMILES format has a control byte in a line and is not read:\n"
      "Warning: \\x00\\x00\\x00\nWarning: ^\n",
      "Warning: Molecule 7 in SMILES format has a control byte in a line and is not read:\n"
      "Warning: C\\x00\nWarning:  ^\n",
  };
  size_t at = 0;
  for (const std::string& warning : expected) {
    const size_t found = r.err.find(warning, at);
    ASSERT_NE(found, std::string::npos) << warning << "\n" << r.err;
    at = found + warning.size();
  }
  EXPECT_EQ(r.err.find("Error reading", at), std::string::npos) << r.err;

  // Text in a binary file: a record that cannot be read, named by number,
  // and the rest said to be left unread; a run that read nothing fails.
  const ToolResult unread = RunOn({}, Write("x.zqb", "@<TRIPOS>MOLECULE\ntitle\n"));
  EXPECT_EQ(unread.exitCode, 1);
  EXPECT_EQ(unread.out, "");
  EXPECT_NE(unread.err.find("Warning: Error reading from ZQBinary v2, return value was \"Read Length Failed\"\n"
                            "Warning: ZQBinary v2 data from position 11 on hold no record that can be read; the "
                            "rest of the input is not read.\n"
                            "Warning: Error reading molecule 1 in ZQBinary v2 format.\n"),
            std::string::npos)
      << unread.err;
}

TEST_F(Program, LookupWordsThatPassTheParserWarnAndUseDefaults) {
  const std::string smi = Write("in.smi", kSmiles);
  const std::vector<std::string> names = Names(smi);

  const struct {
    std::vector<std::string> args;
    const char* warning;
  } cases[] = {
      {{"-language", "english"}, "Warning: Unknown language string passed to ZQGetIUPACLanguage: english\n"},
      {{"-charset", "konsole"}, "Warning: Unknown charset passed to ZQGetIUPACCharset: konsole\n"},
      {{"-encoding", "default"}, ""},
      {{"-lang", "american"}, ""},
      {{"-style", "veltrane"}, ""},
      {{"-namestyle", "veltrane"}, ""},
  };
  for (const auto& c : cases) {
    const ToolResult r = RunOn(c.args, smi);
    EXPECT_EQ(r.exitCode, 0) << c.args[0];
    EXPECT_EQ(r.err, c.warning);
    EXPECT_EQ(Lines(r.out), names) << c.args[0];
  }

  // Every style word of the command line is accepted and names every molecule.
  for (const char* style : {"iupac", "cas", "traditional", "systematic", "casindex", "casidx", "autonom", "iupac79",
                            "iupac93", "acdname"}) {
    const ToolResult r = Run({"-nobanner", "-style", style, smi});
    EXPECT_EQ(r.exitCode, 0) << style;
    EXPECT_EQ(r.err, "") << style;
    EXPECT_EQ(Lines(r.out).size(), kSmilesCount) << style;
  }
}

TEST_F(Program, LanguagesCapitalisationAndCharsetsApplyThePostProcessing) {
  const std::string smi = Write("in.smi", kSmiles);
  const std::vector<std::string> names = Names(smi);
  using Rewrite = std::string (*)(const std::string&);
  const struct {
    std::vector<std::string> args;
    Rewrite rewrite;
  } cases[] = {
      {{"-language", "british"}, [](const std::string& n) { return ZQIUPAC::TranslateNameInto(n.c_str(), 1); }},
      {{"-lang", "uk"}, [](const std::string& n) { return ZQIUPAC::ApplyBritishSpelling(n.c_str(), true); }},
      {{"-language", "pt"}, [](const std::string& n) { return ZQIUPAC::TranslateNameInto(n.c_str(), 14); }},
      {{"-capitalize"}, [](const std::string& n) { return ZQIUPAC::UppercaseFirstLetter(n.c_str()); }},
      {{"-capitalise", "true"}, [](const std::string& n) { return ZQIUPAC::UppercaseFirstLetter(n.c_str()); }},
      {{"-charset", "ascii"}, [](const std::string& n) { return ZQIUPAC::EncodeNameAscii(n.c_str()); }},
      {{"-charset", "html"}, [](const std::string& n) { return ZQIUPAC::EncodeNameHtml(n.c_str()); }},
      {{"-encoding", "utf8"}, [](const std::string& n) { return ZQIUPAC::EncodeNameUtf8(n.c_str()); }},
      {{"-charset", "sjis"}, [](const std::string& n) { return ZQIUPAC::EncodeNameShiftJis(n.c_str()); }},
      {{"-charset", "eucjp"}, [](const std::string& n) { return ZQIUPAC::EncodeNameEucJp(n.c_str()); }},
      // Translation, then capitalisation, then the encoder.
      {{"-language", "portuguese", "-capitalize", "-charset", "utf8"},
       [](const std::string& n) {
         return ZQIUPAC::EncodeNameUtf8(
             ZQIUPAC::UppercaseFirstLetter(ZQIUPAC::TranslateNameInto(n.c_str(), 14).c_str()).c_str());
       }},
  };
  for (const auto& c : cases) {
    const ToolResult r = RunOn(c.args, smi);
    EXPECT_EQ(r.exitCode, 0) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(c.rewrite(name));
    EXPECT_EQ(Lines(r.out), expected) << c.args[0] << " " << c.args.back();
  }
}

// Stereodescriptors, locant letters and the H of indicated hydrogen are
// carried over into every language and kept as they are by -capitalize; an
// ester's two words stay two words.
TEST_F(Program, TranslationAndCapitalisationKeepDescriptorsAndWords) {
  const std::string smi =
      Write("in.smi", "C[C@H]1CC[C@H](CC(=O)O)CC1\nCOC(=O)C1CCN(C)CC1\nO=C1OC(=O)C2CC=CCC12\nc1nn[nH]n1\n");
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> names;
  } cases[] = {
      {{"-language", "russian", "-capitalize", "-charset", "utf8"},
       {"2-[(1r,4r)-4-Метилциклогексил]уксусная кислота", "", "", "2H-Тетразол"}},
      {{"-language", "russian", "-charset", "utf8"}, {"", "", "", "2H-тетразол"}},
      {{"-language", "french"}, {"", "m\xE9thyle 1-m\xE9thylpiperidine-4-carboxylate"}},
      {{"-language", "greek", "-charset", "utf8"}, {"", "", "3a,4,7,7a-", "2H-"}},
      {{"-language", "japanese", "-charset", "utf8"}, {"2-[(1r,4r)-4-", "", "", "2H-"}},
      {{"-language", "chinese", "-charset", "utf8"}, {"", "", "", "2H-"}},
  };
  for (const auto& c : cases) {
    const ToolResult r = RunOn(c.args, smi);
    EXPECT_EQ(r.exitCode, 0) << c.args[1];
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << c.args[1];
    // An entry gives the whole name, or the beginning of it when it ends in "-".
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      const std::string& want = c.names[i];
      if (want.empty()) continue;
      if (want.back() == '-') {
        EXPECT_EQ(lines[i].substr(0, want.size()), want) << c.args[1] << ": " << lines[i];
      } else {
        EXPECT_EQ(lines[i], want) << c.args[1];
      }
    }
  }
}

// Every language word but the English ones (american, english, us,
// british, uk) prints the four names of the methane, ethanol, acetic acid,
// water file in that language: 41 words in 18 languages.
struct LanguageWords {
std::vector<const char*> words;
std::vector<std::string> names;
};

const LanguageWords kLanguageWords[] = {
    {{"chinese", "zh", "cn"}, {R"(\u7532\u70f7)", R"(\u4e59\u9187)", R"(\u918b\u9178)", R"(\u6c34)"}},
    {{"danish", "dk", "da"}, {"methan", "ethanol", "eddikesyre", "vand"}},
    {{"dutch", "nl"}, {"methaan", "ethanol", "azijnzuur", "water"}},
    {{"french", "fr"}, {"m\xE9thane", "\xE9thanol", "acide ac\xE9tique", "eau"}},
    {{"german", "de"}, {"methan", "ethanol", "essigs\xE4ure", "wasser"}},
    {{"greek", "el"},
     {R"(\u03bc\u03b5\u03b8\u03ac\u03bd\u03b9\u03bf)", R"(\u03b1\u03b9\u03b8\u03b1\u03bd\u03cc\u03bb\u03b7)",
      R"(\u03b1\u03ba\u03b5\u03c4\u03b9\u03ba \u03b1\u03ba\u03b9\u03b4)", R"(\u03bd\u03b5\u03c1\u03cc)"}},
    {{"hungarian", "hu"}, {"met\xE1n", "etanol", "ecetsav", "v\xEDz"}},
    {{"irish", "ie", "ga"}, {"meite\xE1n", "ethanol", "searbh aiceatach", "uisce"}},
    {{"italian", "it"}, {"metano", "etanolo", "acido acetico", "acqua"}},
    {{"japanese", "jp", "ja"},
     {R"(\u30e1\u30bf\u30f3)", R"(\u30a8\u30bf\u30ce\u30fc\u30eb)", R"(\u9162\u9178)", R"(\u6c34)"}},
    {{"polish", "pl"}, {"metan", "etanol", "kwas octowy", "woda"}},
    {{"portuguese", "pt"}, {"metano", "etanol", "acetic acid", "\xE1gua"}},
    {{"romanian", "ro"}, {"methane", "ethanol", "acetic acid", R"(ap\u0103)"}},
    {{"russian", "ru"},
     {R"(\u043c\u0435\u0442\u0430\u043d)", R"(\u044d\u0442\u0430\u043d\u043e\u043b)",
      R"(\u0443\u043a\u0441\u0443\u0441\u043d\u0430\u044f \u043a\u0438\u0441\u043b\u043e\u0442\u0430)",
      R"(\u0432\u043e\u0434\u0430)"}},
    {{"slovak", "sk"}, {"met\xE1n", "etanol", "kyselina octov\xE1", "voda"}},
    {{"spanish", "es"}, {"metano", "etanol", "\xE1" "cido ac\xE9tico", "agua"}},
    {{"swedish", "se", "sv"}, {"metan", "etanol", "\xE4ttiksyra", "vatten"}},
    {{"welsh", "cy"}, {"methan", "ethanol", "asid asetig", R"(d\u0175r)"}},
};

class ProgramLanguageWords : public Program, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ProgramLanguageWords, PrintTheTranslation) {
  const std::string smi = Write("lang.smi", "C\nCCO\nCC(=O)O\nO\n");
  for (const char* word : kLanguageWords[GetParam()].words) {
    const ToolResult r = RunOn({"-language", word}, smi);
    EXPECT_EQ(r.exitCode, 0) << word;
    EXPECT_EQ(r.err, "") << word;
    EXPECT_EQ(Lines(r.out), kLanguageWords[GetParam()].names) << word;
  }
}

INSTANTIATE_TEST_SUITE_P(EighteenLanguages, ProgramLanguageWords,
                         ::testing::Range<std::size_t>(0, std::size(kLanguageWords)));

TEST_F(Program, EnglishIsNoLanguageWord) {
  std::size_t words = 0;
  for (const LanguageWords& language : kLanguageWords) words += language.words.size();
  EXPECT_EQ(words, 41u);
  // "english" is no language word: a warning, and American names.
  const std::string smi = Write("lang.smi", "C\nCCO\nCC(=O)O\nO\n");
  const ToolResult english = RunOn({"-language", "english"}, smi);
  EXPECT_EQ(english.err, "Warning: Unknown language string passed to ZQGetIUPACLanguage: english\n");
  EXPECT_EQ(Lines(english.out), (std::vector<std::string>{"methane", "ethanol", "acetic acid", "water"}));
}

// The bytes of each charset, after translation and capitalisation.
struct CharsetCase {
  std::vector<std::string> options;
  const char* file;
  std::string bytes;  // the output, its line feed included
};

const CharsetCase kCharsetCases[] = {
    {{"-language", "ja", "-charset", "sjis"}, "C.smi", "\x83\x81\x83\x5E\x83\x93\n"},
    {{"-language", "ja", "-charset", "sjis"}, "O.smi", "\x90\x85\n"},
    {{"-language", "ja", "-charset", "sjis"}, "acid.smi", "\x90\x7C\x8E\x5F\n"},
    {{"-language", "ja", "-charset", "eucjp"}, "C.smi", "\xA5\xE1\xA5\xBF\xA5\xF3\n"},
    {{"-language", "ja", "-charset", "eucjp"}, "O.smi", "\xBF\xE5\n"},
    {{"-language", "ja", "-charset", "utf8"}, "C.smi", "\xE3\x83\xA1\xE3\x82\xBF\xE3\x83\xB3\n"},
    {{"-language", "ja", "-charset", "html"}, "C.smi", "&#x30e1;&#x30bf;&#x30f3;\n"},
    {{"-language", "ja", "-charset", "ascii"}, "C.smi", "\\u30e1\\u30bf\\u30f3\n"},
    {{"-language", "zh", "-charset", "sjis"}, "O.smi", "\x90\x85\n"},
    {{"-language", "zh", "-charset", "sjis"}, "acid.smi", "\\u918b\x8E\x5F\n"},
    {{"-language", "fr", "-charset", "ascii"}, "CCO.smi", "ethanol\n"},
    {{"-language", "fr", "-charset", "utf8"}, "CCO.smi", "\xC3\xA9thanol\n"},
    {{"-language", "fr", "-charset", "html"}, "CCO.smi", "&#xe9;thanol\n"},
    {{"-language", "fr", "-charset", "sjis"}, "CCO.smi", "\\u00e9thanol\n"},
    {{"-language", "hu", "-charset", "ascii"}, "O.smi", "viz\n"},
    {{"-language", "ro", "-charset", "ascii"}, "O.smi", "apa\n"},
    {{"-language", "cy", "-charset", "ascii"}, "O.smi", "dwr\n"},
    {{"-language", "da", "-charset", "ascii"}, "O.smi", "vand\n"},
    {{"-language", "el", "-charset", "utf8"}, "O.smi", "\xCE\xBD\xCE\xB5\xCF\x81\xCF\x8C\n"},
    {{"-language", "ru", "-charset", "utf8"}, "O.smi", "\xD0\xB2\xD0\xBE\xD0\xB4\xD0\xB0\n"},
    {{"-language", "ru", "-charset", "html"}, "O.smi", "&#x0432;&#x043e;&#x0434;&#x0430;\n"},
    {{"-language", "fr", "-capitalize"}, "CCO.smi", "\xC9thanol\n"},
    {{"-language", "fr", "-capitalize", "-charset", "utf8"}, "CCO.smi", "\xC3\x89thanol\n"},
    {{"-language", "ru", "-capitalize"}, "O.smi", "\\u0412\\u043e\\u0434\\u0430\n"},
    {{"-language", "el", "-capitalize"}, "O.smi", "\\u039d\\u03b5\\u03c1\\u03cc\n"},
    {{"-language", "sk", "-capitalize"}, "acid.smi", "Kyselina octov\xE1\n"},
    {{"-language", "ja", "-capitalize"}, "C.smi", "\\u30e1\\u30bf\\u30f3\n"},
    {{"-language", "pl", "-capitalize", "-charset", "utf8"}, "iron.smi", "\xC5\xBB" "elazo\n"},
};

class ProgramCharsets : public Program, public ::testing::WithParamInterface<std::size_t> {};

// The cases in three slices, each short under the sanitizers.
TEST_P(ProgramCharsets, TranslatedNamesInEveryCharset) {
  Write("C.smi", "C\n");
  Write("O.smi", "O\n");
  Write("CCO.smi", "CCO\n");
  Write("acid.smi", "CC(=O)O\n");
  Write("iron.smi", "[Fe]\n");
  const std::size_t count = std::size(kCharsetCases);
  for (std::size_t i = GetParam() * count / 3; i < (GetParam() + 1) * count / 3; ++i) {
    const CharsetCase& c = kCharsetCases[i];
    const ToolResult r = RunOn(c.options, Path(c.file));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.bytes) << c.options[1] << " " << c.options.back() << " " << c.file;
  }
}

INSTANTIATE_TEST_SUITE_P(Slices, ProgramCharsets, ::testing::Range<std::size_t>(0, 3));

TEST_F(Program, KonsoleAndDelimiterWithTranslatedNames) {
  // The terminal switched to UTF-8 around Japanese names.
  const std::string four = Write("lang.smi", "C\nCCO\nCC(=O)O\nO\n");
  const ToolResult konsole = RunOn({"-konsole", "-language", "ja"}, four);
  EXPECT_EQ(konsole.out,
            "\x1b%G\xE3\x83\xA1\xE3\x82\xBF\xE3\x83\xB3\n\xE3\x82\xA8\xE3\x82\xBF\xE3\x83\x8E\xE3\x83\xBC\xE3\x83\xAB\n"
            "\xE9\x85\xA2\xE9\x85\xB8\n\xE6\xB0\xB4\n\x1b%@\n");
  // The title, the delimiter and the Spanish name on an output line.
  const std::string titled = Write("titled.smi", "CC(=O)O vinegar\n");
  ASSERT_EQ(RunOn({"-out", "y.smi", "-delim", " | ", "-language", "es"}, titled).exitCode, 0);
  const std::string line = ReadFile(Path("y.smi"));
  EXPECT_NE(line.find("vinegar | \xE1" "cido ac\xE9tico\n"), std::string::npos) << line;
}

bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t more;
    if (c < 0x80) {
      more = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= more; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += more + 1;
  }
  return true;
}

// An SD file out with the French names as titles and data items, in UTF-8.
TEST_F(Program, TranslatedNamesInSdTitlesAndDataItems) {
  const std::string sdf = std::string(VK_TEST_DATA_DIR) + "/sdf/r-cran-rcdk/alanine.sdf";
  const ToolResult r = Run({"-nobanner", "-out", "y.sdf", "-tag", "NAME", "-language", "fr", "-charset", "utf8", sdf});
  EXPECT_EQ(r.exitCode, 0);
  const std::vector<std::string> english = Names(sdf);
  const std::string out = ReadFile(Path("y.sdf"));
  std::size_t records = 0;
  for (size_t start = 0, end; (end = out.find("$$$$\n", start)) != std::string::npos; start = end + 5, ++records) {
    const std::string record = out.substr(start, end - start);
    ASSERT_LT(records, english.size());
    const std::string french =
        ZQIUPAC::EncodeNameUtf8(ZQIUPAC::TranslateNameInto(english[records].c_str(), 6).c_str());
    EXPECT_NE(record.find("> <NAME>\n" + french + "\n"), std::string::npos) << record;
    EXPECT_TRUE(IsUtf8(record.substr(0, record.find('\n')))) << record;
  }
  EXPECT_EQ(records, english.size());
}

// The first 500 molecules of a real set in each language, as UTF-8: line by
// line the encoded translation of the English name, always valid UTF-8.
class ProgramLanguage : public Program, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ProgramLanguage, RealNamesInUtf8) {
  const unsigned language = GetParam();
  const char* const words[] = {"zh", "da", "nl", "fr", "de", "el", "hu", "ga", "it",
                               "ja", "pl", "pt", "ro", "ru", "sk", "es", "sv", "cy"};
  std::ifstream in(std::string(VK_TEST_DATA_DIR) + "/nci5k.smi");
  std::string first, line;
  for (int i = 0; i < 500 && std::getline(in, line); ++i) first += line + "\n";
  const std::string smi = Write("first.smi", first);
  const std::vector<std::string> english = Names(smi);
  const ToolResult r = RunOn({"-language", words[language - 3], "-charset", "utf8"}, smi);
  EXPECT_EQ(r.exitCode, 0);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), english.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], ZQIUPAC::EncodeNameUtf8(ZQIUPAC::TranslateNameInto(english[i].c_str(), language).c_str()))
        << english[i];
    EXPECT_TRUE(IsUtf8(lines[i])) << lines[i];
  }
  if (language == 12) {
    // Every escape the Japanese translator writes has a code in the
    // Japanese charsets.
    for (const char* charset : {"sjis", "eucjp"}) {
      const ToolResult japanese = RunOn({"-language", "ja", "-charset", charset}, smi);
      for (const std::string& name : Lines(japanese.out)) {
        for (const char* escape : {"\\u3", "\\u4", "\\u5", "\\u6", "\\u7", "\\u8", "\\u9", "\\u03b2"})
          EXPECT_EQ(name.find(escape), std::string::npos) << charset << ": " << name;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EighteenLanguages, ProgramLanguage, ::testing::Range(3u, 21u));

TEST_F(Program, KonsoleSwitchesTheTerminalToUtf8OnlyWithoutOut) {
  const std::string smi = Write("in.smi", kSmiles);
  const std::vector<std::string> names = Names(smi);
  std::string expected = "\x1b%G";
  for (const std::string& name : names) expected += ZQIUPAC::EncodeNameUtf8(name.c_str()) + "\n";
  expected += "\x1b%@\n";
  for (const char* charset : {"default", "html"}) {
    const ToolResult r = Run({"-nobanner", "-konsole", "-charset", charset, smi});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, expected) << charset;
  }

  // With -out nothing changes: no escape sequences, the internal form.
  const ToolResult out = Run({"-nobanner", "-konsole", "-out", "y.smi", smi});
  EXPECT_EQ(out.exitCode, 0);
  EXPECT_EQ(out.out, "");
  EXPECT_EQ(Names(Path("y.smi")).size(), kSmilesCount);
  const std::string written = ReadFile(Path("y.smi"));
  EXPECT_EQ(written.find('\x1b'), std::string::npos);
  const ToolResult plain = Run({"-nobanner", "-out", "z.smi", smi});
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(written, ReadFile(Path("z.smi")));
}

TEST_F(Program, OutToSmilesWithDelimiterAndTag) {
  const std::string smi = Write("in.smi", "CCO ethanol\nCC(=O)O\nc1ccccc1 benzene\n");
  const std::vector<std::string> names = Names(smi);
  ASSERT_EQ(names.size(), 3u);

  const ToolResult r = Run({"-nobanner", "-out", "y.smi", "-delim", " | ", "-tag", "NAME", smi});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(ReadFile(Path("y.smi")));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "CCO ethanol | " + names[0]);
  EXPECT_EQ(lines[1], "CC(=O)O " + names[1]);  // untitled: the name alone
  EXPECT_EQ(lines[2].substr(lines[2].find(' ')), " benzene | " + names[2]);

  // Without -delim the title is replaced by the name.
  EXPECT_EQ(Run({"-nobanner", "-o", "t.smi", smi}).exitCode, 0);
  const std::vector<std::string> titled = Lines(ReadFile(Path("t.smi")));
  ASSERT_EQ(titled.size(), 3u);
  EXPECT_EQ(titled[0], "CCO " + names[0]);

  // -delim and -tag without -out change nothing.
  const ToolResult alone = Run({"-nobanner", "-delim", " | ", "-tag", "NAME", smi});
  EXPECT_EQ(alone.exitCode, 0);
  EXPECT_EQ(Lines(alone.out), names);

  // The second keyless argument is the output file.
  EXPECT_EQ(Run({"-nobanner", smi, "k.smi"}).exitCode, 0);
  EXPECT_EQ(ReadFile(Path("k.smi")), ReadFile(Path("t.smi")));
}

TEST_F(Program, OutToSdWithTagFromSmilesSdAndGzipSdInput) {
  const std::string smi = Write("in.smi", "CCO ethanol\nCC(=O)O\nc1ccccc1 benzene\n");
  const std::vector<std::string> names = Names(smi);

  const ToolResult r = Run({"-nobanner", "-out", "y.sdf", "-tag", "NAME", smi});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  const std::string sd = ReadFile(Path("y.sdf"));
  // Every record: the name as title (first line) and as the NAME data item.
  std::vector<std::string> records;
  for (size_t start = 0, end; (end = sd.find("$$$$\n", start)) != std::string::npos; start = end + 5)
    records.push_back(sd.substr(start, end - start));
  ASSERT_EQ(records.size(), 3u);
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].substr(0, records[i].find('\n')), names[i]);
    EXPECT_NE(records[i].find("> <NAME>\n" + names[i] + "\n"), std::string::npos) << records[i];
  }

  // The SD file read back names the same molecules, plain and gzipped, and
  // so does a gzip SD output.
  EXPECT_EQ(Names(Path("y.sdf")), names);
  WriteGzip("y2.sdf.gz", sd);
  EXPECT_EQ(Names(Path("y2.sdf.gz")), names);
  EXPECT_EQ(Run({"-nobanner", "-out", "z.sdf.gz", "-tag", "NAME", smi}).exitCode, 0);
  EXPECT_EQ(WithoutWriteTimes(Gunzip(Path("z.sdf.gz"))), WithoutWriteTimes(sd));
  // SD on standard input by its extension.
  const ToolResult in = Run({"-nobanner", "-in", ".sdf"}, Path("y.sdf"));
  EXPECT_EQ(in.exitCode, 0);
  EXPECT_EQ(Lines(in.out), names);
}

TEST_F(Program, RealSdFilesFromThreeDimensionsGetStereoFromCoordinates) {
  const std::string sdf = std::string(VK_TEST_DATA_DIR) + "/sdf/r-cran-rcdk/alanine.sdf";
  const ToolResult r = Run({"-nobanner", "-debug", sdf});
  EXPECT_EQ(r.exitCode, 0);
  // The naming traces show the part with its stereo centre, perceived from
  // the 3D coordinates (the file has no stereo marks of its own).
  EXPECT_NE(r.out.find("Part: C[C@@H](C(=O)O)N\n"), std::string::npos) << r.out;
  EXPECT_EQ(Names(sdf).size(), 6u);
}

// What a 3D molfile leaves open stays open: a double bond marked "either"
// gets no E/Z from the coordinates, also in the SD and binary files written
// from it, and a protonated amine nitrogen's parity gives it no
// configuration. With heavy atoms only and with every hydrogen.
TEST_F(Program, ConfigurationsA3DMolfileLeavesOpenAreNotInvented) {
  const std::string sdf = std::string(VK_TEST_DATA_DIR) + "/sdf/embedded/unknown-configurations.sdf";
  const std::vector<std::string> plain =
      Names(Write("plain.smi", "CN(CC=Cc1ccccc1)Cc1cccc2ccccc12\nC[NH+](CC)[C@H](C)CC\n"));
  ASSERT_EQ(plain.size(), 2u);
  const std::vector<std::string> expected = {plain[0], plain[0], plain[1], plain[1]};
  EXPECT_EQ(Names(sdf), expected);
  for (const char* out : {"y.sdf", "y.zqb"}) {
    const ToolResult w = RunOn({"-out", out}, sdf);
    ASSERT_EQ(w.exitCode, 0) << out << w.err;
    EXPECT_EQ(Names(Path(out)), expected) << out;
  }
  EXPECT_NE(ReadFile(Path("y.sdf")).find("  4  5  2  3  0  0  0\n"), std::string::npos);
  // Formats that keep configurations only in coordinates cannot leave one
  // open: writing the naftifines says so, once each; the ammoniums have no
  // such bond.
  for (const char* out : {"y.mol2", "y.pdb", "y.xyz", "y.cdx", "y.mmd"}) {
    const ToolResult w = RunOn({"-out", out}, sdf);
    ASSERT_EQ(w.exitCode, 0) << out << w.err;
    size_t said = 0;
    for (const std::string& line : Lines(w.err))
      said += line.find("has a double bond of unknown configuration, which ") != std::string::npos;
    EXPECT_EQ(said, 2u) << out << "\n" << w.err;
  }
}

// A mancude ring system's double bonds have no configuration, whatever a
// 2D drawing shows: porphine's molfile is named as its SMILES is. A double
// bond of a ring of eight that is not mancude keeps the drawing's.
TEST_F(Program, RingDoubleBondsOfA2DMolfile) {
  const std::vector<std::string> names =
      Names(vk_test_support::TestDataPath("sdf/embedded/ring-double-bonds-2d.sdf"));
  const std::vector<std::string> expected = {"21,23-dihydroporphyrin", "(Z)-cyclooctene"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Names(Write("porphine.smi", "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3\n")),
            std::vector<std::string>{expected[0]});
}

// Every extension of the format table writes its own format or is refused
// before any record is read (the bad first record would be reported) and
// before the file is made; an extension of no format keeps SMILES.
TEST_F(Program, EveryOutputExtensionWritesItsFormatOrIsRefused) {
  const std::string placed = vk_test_support::TestDataPath("sdf/embedded/residue-molecules.sdf");
  const std::string bad = Write("bad.smi", "C(C bad\nCCO\n");
  ASSERT_EQ(RunOn({"-out", "smiles.smi"}, placed).exitCode, 0);
  const std::string smiles = ReadFile(Path("smiles.smi"));
  ASSERT_FALSE(smiles.empty());
  const std::vector<std::string> refused{"bin", "tdt", "rd", "rdf", "skc", "rxn"};
  std::vector<std::string> seen;
  for (unsigned format = 0; format < ROVeza::ZQFormatCount; ++format) {
    std::istringstream list(ROVeza::ZQFormatExtensions(format));
    for (std::string ext; std::getline(list, ext, ',');) {
      const std::string out = "y." + ext;
      if (std::find(refused.begin(), refused.end(), ext) != refused.end()) {
        seen.push_back(ext);
        const ToolResult r = RunOn({"-out", out}, bad);
        EXPECT_EQ(r.exitCode, 1) << out;
        EXPECT_EQ(r.err.rfind("Fatal: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(" files (" + out + ") are not written; write molecules as ."), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_FALSE(std::filesystem::exists(Path(out))) << out;
        continue;
      }
      const ToolResult r = RunOn({"-out", out}, placed);
      EXPECT_EQ(r.exitCode, 0) << out << "\n" << r.err;
      EXPECT_EQ(r.err.find("Unknown file format"), std::string::npos) << out << "\n" << r.err;
      const std::string written = ReadFile(Path(out));
      EXPECT_FALSE(written.empty()) << out;
      const bool smilesFlavor = format == ROVeza::ZQFormatSmiles || format == ROVeza::ZQFormatIsoSmiles ||
                                format == ROVeza::ZQFormatCanSmiles;
      if (!smilesFlavor) {
        EXPECT_NE(written, smiles) << out;
      }
    }
  }
  EXPECT_EQ(seen.size(), refused.size());
  for (const char* out : {"y.RDF.gz", ".skc"}) {
    const ToolResult r = RunOn({"-out", out}, bad);
    EXPECT_EQ(r.exitCode, 1) << out;
    EXPECT_EQ(r.out, "") << out;
    EXPECT_NE(r.err.find(" files (" + std::string(out) + ") are not written"), std::string::npos) << r.err;
  }
  // foo is no format at all.
  const ToolResult foo = RunOn({"-out", "y.foo"}, placed);
  EXPECT_EQ(foo.exitCode, 0);
  EXPECT_EQ(foo.err, "Warning: Unknown file format set in output stream.\n");
  EXPECT_EQ(ReadFile(Path("y.foo")), smiles);
}

TEST_F(Program, OutputThatCannotBeOpenedIsFatalBeforeReading) {
  const ToolResult r = Run({"-nobanner", "-out", "no/such/dir/y.smi", Write("in.smi", "C\n")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Fatal: Unable to open no/such/dir/y.smi for writing\n"), std::string::npos) << r.err;
  // The input is checked first.
  const ToolResult both = Run({"-nobanner", "-out", "no/such/dir/y.smi", "missing.smi"});
  EXPECT_EQ(both.exitCode, 1);
  EXPECT_EQ(both.err.find("for writing"), std::string::npos);
}

// A title holds 4091 characters: a longer one is cut with a warning that
// names the record, once, whatever the output format.
TEST_F(Program, LongTitlesAreCutInTheOutputFileWithAWarning) {
  const std::string title(5000, 't');
  const std::string smi = Write("in.smi", "CCO " + title + "\n");
  const std::string name = Names(smi)[0];
  ToolResult r = Run({"-nobanner", "-out", "y.smi", "-delim", "=", smi});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFile(Path("y.smi")), "CCO " + title.substr(0, 4091) + "\n");
  EXPECT_EQ(r.err, "Warning: The title of molecule \"" + title.substr(0, 100) + "...\" is cut to 4091 of its " +
                       std::to_string(4091 + 1 + name.size()) + " characters.\n");
  // A title that fits keeps the whole name, without a word.
  const std::string shorter(4091 - 1 - name.size(), 's');
  r = Run({"-nobanner", "-out", "z.smi", "-delim", "=", Write("s.smi", "CCO " + shorter + "\n")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile(Path("z.smi")), "CCO " + shorter + "=" + name + "\n");

  // A name longer than a title: printed whole, and cut in every output
  // that carries it as the title, with one warning naming the record by its
  // number.
  std::string peptide = "N";
  for (int i = 0; i < 40; ++i)
    for (const char* side : {"C", "CO", "CC(C)C", "Cc1ccccc1"}) peptide += std::string("[C@@H](") + side + ")C(=O)N";
  const std::string long_name = Names(Write("p.smi", "CC(=O)O.O\n" + peptide + "CC(=O)O\n"))[1];
  ASSERT_GT(long_name.size(), 4091u);
  const std::string cut = "Warning: The title of molecule 2 is cut to 4091 of its " +
                          std::to_string(long_name.size()) + " characters.\n";
  for (const char* out : {"o.smi", "o.mf", "o.mol2", "o.cdx", "o.zqb"}) {
    r = Run({"-nobanner", "-out", out, "p.smi"});
    EXPECT_EQ(r.exitCode, 0) << out;
    const size_t at = r.err.find(cut);
    EXPECT_NE(at, std::string::npos) << out << "\n" << r.err;
    EXPECT_EQ(r.err.find(cut, at + 1), std::string::npos) << out << "\n" << r.err;
    EXPECT_EQ(r.err.find("molecule 1"), std::string::npos) << out << "\n" << r.err;
  }
  const std::string written = Lines(ReadFile(Path("o.smi")))[1];
  ASSERT_GT(written.size(), 4092u);
  EXPECT_EQ(written.substr(written.size() - 4092), " " + long_name.substr(0, 4091));
}

// A format whose title line is shorter than a title (SD and molfiles 80
// characters, MacroModel 70) writes every longer title cut to that line:
// one warning for the run, at the first such record, which says where the
// whole name is kept; the cut to 4091 is no word of its own there.
TEST_F(Program, TitleLinesShorterThanATitleAreSaidOncePerRun) {
  std::string peptide = "N";
  for (int i = 0; i < 40; ++i)
    for (const char* side : {"C", "CO", "CC(C)C", "Cc1ccccc1"}) peptide += std::string("C(") + side + ")C(=O)N";
  const std::string longTitle(75, 't');
  // Record 2 is cut on the title line only (a title of 81 to 4091
  // characters), record 3 to 4091 as well, record 4 is short.
  const std::string smi = Write("in.smi", "CCO first\nCCO " + longTitle + "\n" + peptide + "CC(=O)O\nCC\n");
  const std::vector<std::string> names = Names(smi);
  ASSERT_EQ(names.size(), 4u);
  ASSERT_GT(names[2].size(), 4091u);
  const std::string text1 = longTitle + "=" + names[1];
  ASSERT_GT(text1.size(), 80u);
  ASSERT_LT(text1.size(), 4091u);
  const auto warning = [](const std::string& record, const char* format, int limit, const std::string& hint) {
    return "Warning: The title of molecule " + record + " is cut to the " + std::to_string(limit) +
           " characters of the " + format + " title line, and so is every longer title after it; " + hint +
           ".\n";
  };
  const std::string label = "\"" + longTitle + "\"";
  struct Case {
    const char* out;
    std::vector<std::string> tag;
    const char* format;
    int limit;
    const char* hint;
  } cases[] = {
      {"o.sdf", {}, "MDL SDF", 80, "-tag keeps the whole name"},
      {"t.sdf", {"-tag", "IUPAC"}, "MDL SDF", 80, "the data item <IUPAC> keeps the whole name"},
      {"o.mol", {}, "MDL Mol", 80, "SD output with -tag keeps the whole name"},
      {"o.mmd", {}, "Macromodel", 70, "SD output with -tag keeps the whole name"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-nobanner", "-out", c.out, "-delim", "="};
    args.insert(args.end(), c.tag.begin(), c.tag.end());
    args.push_back(smi);
    const ToolResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << c.out;
    EXPECT_EQ(r.err, warning(label, c.format, c.limit, c.hint)) << c.out;
    const std::string written = ReadFile(Path(c.out));
    EXPECT_NE(written.find(text1.substr(0, c.limit) + "\n"), std::string::npos) << c.out;
    if (c.tag.empty()) EXPECT_EQ(written.find(text1.substr(0, c.limit + 1)), std::string::npos) << c.out;
  }
  const std::string tagged = ReadFile(Path("t.sdf"));
  EXPECT_NE(tagged.find("> <IUPAC>\n" + text1 + "\n"), std::string::npos);
  EXPECT_NE(tagged.find("> <IUPAC>\n" + names[2] + "\n"), std::string::npos);
  // Without an input title the record is named by its number; names that
  // fit the line give no word.
  ToolResult r = Run({"-nobanner", "-out", "p.sdf", smi});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, warning("3", "MDL SDF", 80, "-tag keeps the whole name"));
  r = Run({"-nobanner", "-out", "s.sdf", Write("s.smi", "C\nCCO\n")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(Program, DebugEchoesTitlesBeforeNames) {
  const std::string smi = Write("in.smi", "CCO ethanol\nCC\nc1ccccc1 benzene\n");
  const std::vector<std::string> names = Names(smi);
  const ToolResult r = Run({"-nobanner", "-debug", smi});
  EXPECT_EQ(r.exitCode, 0);
  // Naming traces come between the echo and the name; the order of the
  // echoes and names is fixed.
  const std::vector<std::string> lines = Lines(r.out);
  std::vector<std::string> marks;
  for (const std::string& line : lines)
    if (line == "ethanol..." || line == "benzene..." || line == names[0] || line == names[1] || line == names[2])
      marks.push_back(line);
  EXPECT_EQ(marks, (std::vector<std::string>{"ethanol...", names[0], names[1], "benzene...", names[2]}));
  EXPECT_EQ(lines.back(), names[2]);

  // Molecules written to standard output keep their place after the echo
  // and traces of their own molecule.
  const ToolResult sm = Run({"-nobanner", "-debug", "-out", "-", smi});
  EXPECT_EQ(sm.exitCode, 0);
  const std::vector<std::string> records{"CCO " + names[0], "CC " + names[1], "c1ccccc1 " + names[2]};
  marks.clear();
  for (const std::string& line : Lines(sm.out))
    if (line == "ethanol..." || line == "benzene..." || line == records[0] || line == records[1] ||
        line == records[2] || line.rfind("Part: ", 0) == 0)
      marks.push_back(line);
  EXPECT_EQ(marks, (std::vector<std::string>{"ethanol...", "Part: CCO", records[0], "Part: CC", records[1],
                                             "benzene...", "Part: c1ccccc1", records[2]}))
      << sm.out;
}

TEST_F(Program, DotsReportProgressOnStandardError) {
  std::string many;
  for (int i = 0; i < 450; ++i) many += "CC\n";
  const ToolResult r = Run({"-nobanner", "-dots", Write("many.smi", many)});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Lines(r.out).size(), 450u);
  EXPECT_EQ(r.err, "..\nTotal: 450 molecules processed.\n");
}

TEST_F(Program, FailedWritesAreFatal) {
  const std::string smi = Write("in.smi", kSmiles);
  ASSERT_EQ(symlink("/dev/full", Path("full.smi").c_str()), 0);
  ASSERT_EQ(symlink("/dev/full", Path("full.sdf.gz").c_str()), 0);
  for (const char* out : {"full.smi", "full.sdf.gz"}) {
    const ToolResult r = Run({"-nobanner", "-out", out, smi});
    EXPECT_EQ(r.exitCode, 1) << out;
    EXPECT_NE(r.err.find(std::string("Fatal: Error writing output to ") + out + "\n"), std::string::npos) << r.err;
  }
  // Names on a full standard output, and molecules written to it with "-".
  for (const char* options : {"", "-out - ", "-out .sdf "}) {
    const ToolResult r = Shell(std::string("\"$VOKRANI\" -nobanner ") + options + "in.smi > /dev/full");
    EXPECT_EQ(r.exitCode, 1) << options;
    EXPECT_NE(r.err.find("Fatal: Error writing output to standard output\n"), std::string::npos) << r.err;
  }
}

// An output file is written beside and put in place when the run is over:
// a run that fails having written nothing leaves the file that was there as
// it was; one that succeeds replaces it, keeping its permissions and the
// link that names it, and a new file gets its permissions from the umask.
// No temporary file is left either way.
TEST_F(Program, OutputFilesTakeTheirPlaceOnlyWhenTheRunWroteThem) {
  Write("k.sdf", "precious\n");
  Write("j.smi", "junk\n");
  ToolResult r = Run({"-nobanner", "j.smi", "k.sdf"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Fatal: No molecule was read from j.smi"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(Path("k.sdf")), "precious\n");

  const std::string name = Names(Write("x.smi", "CCO\n"))[0];
  ASSERT_EQ(chmod(Path("k.sdf").c_str(), 0604), 0);
  ASSERT_EQ(symlink("k.sdf", Path("link.sdf").c_str()), 0);
  r = Run({"-nobanner", "x.smi", "link.sdf"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(Path("k.sdf")).rfind(name + "\n", 0), 0u);
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.sdf")));
  EXPECT_EQ(std::filesystem::status(Path("k.sdf")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::others_read);

  r = Shell("umask 027; \"$VOKRANI\" -nobanner x.smi new.smi && stat -c %a new.smi");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "640\n");
  EXPECT_EQ(ReadFile(Path("new.smi")), "CCO " + name + "\n");

  // Refused at opening, by a fatal message: nothing is made.
  r = Run({"-nobanner", "x.smi", "y.rdf"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Fatal: RD files (y.rdf) are not written"), std::string::npos) << r.err;

  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) entries.push_back(entry.path().filename());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"j.smi", "k.sdf", "link.sdf", "new.smi", "x.smi"}));
}

TEST_F(Program, ClosedPipeEndsTheProgramQuietly) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "CCO\n";
  Write("many.smi", many);
  const ToolResult r = Shell("\"$VOKRANI\" -nobanner many.smi | head -1; echo \"status ${PIPESTATUS[0]}\"");
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Names(Write("one.smi", "CCO\n"))[0]);
  EXPECT_EQ(lines[1], "status 141");  // ended by SIGPIPE
}

}  // namespace

namespace {

// The ligand-size PDB files of the test data: one name each, also read as
// ".ent" and gzip-compressed as ".pdb.gz".
TEST_F(Program, NamesPDBLigandFiles) {
  const char* const files[] = {
      "1C9_renamed.pdb", "1d4i_BEG.pdb", "3m11_AKI.pdb", "3w2c_N15.pdb", "4i23_1C9.pdb", "4i24_1C9.pdb",
      "4uzh_JVE.pdb", "ACP_crystal_aligned_1.pdb", "ACP_crystal_aligned_2.pdb", "ACP_renamed.pdb",
      "AKI_renamed.pdb", "BEG_test.pdb", "G-host.pdb", "JVE_renamed.pdb", "N15_renamed.pdb",
      "SKE_crystal_aligned_1.pdb", "SKE_renamed.pdb", "bcarotin.pdb", "docked_2c6e_ACP_pH74_netcharge1.pdb",
      "docked_2c6e_AKI_pH74_netcharge1.pdb", "docked_2c6e_JVE_pH74_netcharge1.pdb",
      "docked_2c6e_N15_pH74_netcharge1.pdb", "docked_2c6e_SKE_pH74_netcharge1.pdb",
      "docked_3w2p_1C9_pH74_netcharge1.pdb", "lig_crystal_aligned.pdb",
  };
  // Every file ends with END, so the files one after another are 25
  // records: one name each, in order; a file alone gives the same.
  std::string all;
  std::vector<std::string> texts;
  for (const char* file : files) {
    texts.push_back(ReadFile(std::string(VK_TEST_DATA_DIR) + "/other-formats/" + file));
    ASSERT_FALSE(texts.back().empty()) << file;
    all += texts.back();
    if (all.back() != '\n') all += '\n';  // G-host.pdb ends without a line end
  }
  const std::vector<std::string> names = Names(Write("all.pdb", all));
  ASSERT_EQ(names.size(), std::size(files));
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_FALSE(names[i].empty()) << files[i];
    EXPECT_EQ(names[i].find("BLAH"), std::string::npos) << files[i] << ": " << names[i];
  }
  EXPECT_EQ(Names(Write("all.ent", all)), names);
  EXPECT_EQ(Names(WriteGzip("all.pdb.gz", all)), names);
  for (size_t i : {12u}) {  // G-host.pdb: no element columns, no final line end
    EXPECT_EQ(Names(Write("one.pdb", texts[i])), std::vector<std::string>{names[i]}) << files[i];
    EXPECT_EQ(Names(WriteGzip("one.pdb.gz", texts[i])), std::vector<std::string>{names[i]}) << files[i];
  }
}

}  // namespace

namespace {

// A PDB file the program wrote, cut inside a molecule: that molecule is
// refused with a warning naming it, never named as what is left of it; a
// cut file from which nothing was read fails the run.
TEST_F(Program, PDBMoleculeCutShortIsRefused) {
  ToolResult r = RunOn({"-out", Path("e.pdb")}, vk_test_support::TestDataPath("sdf/rdkit-data/egfr.sdf"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string whole = ReadFile(Path("e.pdb"));
  const std::vector<std::string> names = Names(Path("e.pdb"));
  ASSERT_GE(names.size(), 3u);
  r = RunOn({}, Write("c.pdb", whole.substr(0, 200)));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  const std::string first = "\"" + names[0].substr(0, 62) + "\"";
  EXPECT_EQ(r.err, "Warning: Molecule " + first +
                       " in PDB format ends before the data do: its last line is cut short; it is not read.\n"
                       "Warning: Error reading molecule " + first + " in PDB format.\nFatal: No molecule was read from " +
                       Path("c.pdb") + ": every record was refused\n");
  // Cut at a line start, among the atom lines of the third molecule.
  const size_t third = whole.find("MODEL        3");
  ASSERT_NE(third, std::string::npos);
  r = RunOn({}, Write("d.pdb", whole.substr(0, whole.find("\nHETATM   10", third) + 1)));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Lines(r.out), std::vector<std::string>(names.begin(), names.begin() + 2));
  // Named by its COMPND title, which holds the first 62 characters.
  const std::string thirdName = "\"" + names[2].substr(0, 62) + "\"";
  EXPECT_EQ(r.err, "Warning: Molecule " + thirdName +
                       " in PDB format ends before the data do: its MODEL block has no ENDMDL; it is not read.\n"
                       "Warning: Error reading molecule " + thirdName + " in PDB format.\n");
}

// The states of one object as a viewer saves them (serial numbers running
// on through the models, one CONECT block after the last): every state is
// named as the molecule it is, from a file and from a pipe, where a warning
// says that the states before the last were read without the block.
TEST_F(Program, PDBStatesNumberedOnAreEachNamed) {
  const std::string states = vk_test_support::TestDataPath("pdb-own/acrylic-acid-states.pdb");
  const std::vector<std::string> acrylic = Names(Write("a.smi", "C=CC(=O)O\n"));
  ASSERT_EQ(acrylic.size(), 1u);
  const std::vector<std::string> names(3, acrylic[0]);
  EXPECT_EQ(Names(states), names);
  const ToolResult piped = Shell("cat '" + states + "' | \"$VOKRANI\" -nobanner -in .pdb");
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(Lines(piped.out), names);
  EXPECT_EQ(piped.err,
            "Warning: Molecule 3 in PDB format is followed by CONECT records for every model of its file; the input "
            "could not be read again, so the 2 models before it were read without them.\n");
}

// PDB salts as another toolkit writes them (every bond in CONECT records,
// the counter-ion without one) are named as their SD files are; a record
// whose coordinates are damaged is refused, quoting its line, and the next
// record is named.
TEST_F(Program, PDBSaltsAndDamagedPDBRecords) {
  const std::string salts = ReadFile(vk_test_support::TestDataPath("rdkit-3d/salts.pdb"));
  ToolResult r = RunOn({}, Write("salts.pdb", salts));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"sodium acetate", "methylammonium chloride"}));
  EXPECT_EQ(r.err, "");
  std::string damaged = salts;
  const size_t line = damaged.find("HETATM    2");
  ASSERT_NE(line, std::string::npos);
  damaged.replace(line + 30, 24, " garbage garbage garbage");
  r = RunOn({}, Write("damaged.pdb", damaged));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Lines(r.out), std::vector<std::string>{"methylammonium chloride"});
  EXPECT_EQ(r.err, "Warning: Molecule 1 in PDB format has an atom coordinate that is not a number (line \"" +
                       damaged.substr(line, damaged.find('\n', line) - line) +
                       "\") and is not read.\nWarning: Error reading molecule 1 in PDB format.\n");
}

}  // namespace

namespace {

// PDB, FASTA and MOPAC output of molecules read from SMILES, and a FASTA
// file as input.
// A writer's warning quotes at most 100 characters of the name it refuses
// or warns about, with "..." after the cut and bytes that are not UTF-8
// text as \xNN.
TEST_F(Program, WriterWarningsQuoteAtMostAHundredCharacters) {
  const std::string smi = Write(
      "in.smi", "N[C@@H](CC(C)C)C(=O)N[C@@H](Cc1ccccc1)C(=O)N[C@@H](CO)C(=O)NCC(=O)O \xfft\n");
  const std::string name = Lines(RunOn({}, smi).out).at(0);
  ASSERT_GT(name.size(), 100u);
  // The title is "\xFF", "t", the blank of -delim, then the name.
  const std::string shown = "Warning: Molecule \"\\xFFt " + name.substr(0, 97) + "...\"";
  const struct {
    const char* out;
    const char* rest;
  } cases[] = {
      {"y.pdb", " has no coordinates and is not written in PDB format.\n"},
      {"y.xyz", " has no coordinates and is not written in XYZ format.\n"},
      {"y.mopac", " has no coordinates and is not written in MOPAC format.\n"},
      {"y.mol2", " has no coordinates: its configurations (R/S) are lost in Tripos MOL2 format.\n"},
      {"y.sln", ": its configurations (R/S) are not written in Tripos SLN format.\n"},
  };
  for (const auto& c : cases) {
    const ToolResult r = RunOn({"-delim", " ", "-out", c.out}, smi);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), shown + c.rest) << c.out;
  }
}

TEST_F(Program, WritesPDBFastaAndMopac) {
  const std::string input =
      Write("in.smi",
            "OCC(O)CO glycerol\nN[C@@H](Cc1ccccc1)C(=O)N[C@@H](CO)C(=O)NCC(=O)O tripeptide\n"
            "[Na+].[Cl-] salt\n");
  // Molecules read from SMILES have no coordinates: PDB output refuses each
  // of them by name, and a run that so wrote nothing fails.
  ToolResult r = RunOn({"-out", Path("y.pdb")}, input);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  std::string refused;
  for (const std::string& name : Names(input))
    refused += "Warning: Molecule \"" + name + "\" has no coordinates and is not written in PDB format.\n";
  EXPECT_EQ(r.err, refused + "Fatal: No molecule was written to " + Path("y.pdb") + ": every one was refused\n");
  // The run made the output file and wrote nothing to it: none is left. A
  // file that was there before is the user's and stays.
  EXPECT_FALSE(std::filesystem::exists(Path("y.pdb")));
  Write("y.pdb", "before\n");
  EXPECT_EQ(RunOn({"-out", Path("y.pdb")}, input).exitCode, 1);
  EXPECT_EQ(ReadFile(Path("y.pdb")), "before\n");
  std::filesystem::remove(Path("y.pdb"));
  // So does a run that read nothing.
  EXPECT_EQ(RunOn({"-out", Path("none.sdf")}, Write("junk.xyz", "1\njunk\nfoo bar\n")).exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(Path("none.sdf")));
  // The same molecules with 3D coordinates (and ethanol), without residue
  // records, are written after residue perception.
  const std::string placed = vk_test_support::TestDataPath("sdf/embedded/residue-molecules.sdf");
  r = RunOn({"-out", Path("y.pdb")}, placed);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Several molecules: a MODEL block each, one END for the file.
  std::vector<std::string> records;
  std::vector<std::string> lines = Lines(ReadFile(Path("y.pdb")));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "END");
  lines.pop_back();
  for (const std::string& line : lines) {
    if (line.rfind("MODEL ", 0) == 0) {
      EXPECT_EQ(line, "MODEL     " + std::string(3, ' ') + std::to_string(records.size() + 1));
      records.emplace_back();
    } else if (line != "ENDMDL") {
      ASSERT_FALSE(records.empty()) << line;
      records.back() += line + "\n";
    }
  }
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ENDMDL"), 4);
  ASSERT_EQ(records.size(), 4u) << ReadFile(Path("y.pdb"));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(records[i].rfind("COMPND    ", 0), 0u) << records[i];
  // Every record reads back (the peptide as its zwitterion, as the charge
  // model of heavy-atom files has it).
  const ToolResult back = RunOn({}, Path("y.pdb"));
  EXPECT_EQ(back.exitCode, 0) << back.err;
  const std::vector<std::string> backNames = Lines(back.out);
  ASSERT_EQ(backNames.size(), 4u) << back.out << back.err;
  EXPECT_EQ(backNames[0], "glycerol");
  EXPECT_EQ(backNames[2], "sodium chloride");
  EXPECT_EQ(backNames[3], "ethanol");
  EXPECT_NE(records[0].find("GOL"), std::string::npos) << records[0];
  EXPECT_NE(records[2].find(" CL "), std::string::npos) << records[2];
  // Ethanol is the "EOH" ligand.
  EXPECT_NE(records[3].find("EOH"), std::string::npos) << records[3];
  // Residues and side-chain atoms of the peptide take their PDB names.
  for (const char* atom : {" CZ  PHE A   1", " OG  SER A   2", " CA  GLY A   3"})
    EXPECT_NE(records[1].find(atom), std::string::npos) << atom << "\n" << records[1];

  r = RunOn({"-out", Path("y.fasta")}, input);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> fasta = Lines(ReadFile(Path("y.fasta")));
  ASSERT_EQ(fasta.size(), 2u) << ReadFile(Path("y.fasta"));
  EXPECT_EQ(fasta[0].rfind(">IdA ", 0), 0u);
  EXPECT_EQ(fasta[1], "FSG");

  // MOPAC decks carry nothing but coordinates: molecules read from SMILES
  // have none and are reported by name (a run that so wrote nothing
  // fails), those of a 3D file are written.
  r = RunOn({"-out", Path("y.mopac")}, input);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::vector<std::string> smilesNames = Names(input);
  ASSERT_EQ(smilesNames.size(), 3u);
  std::string expected;
  for (const std::string& name : smilesNames)
    expected += "Warning: Molecule \"" + name + "\" has no coordinates and is not written in MOPAC format.\n";
  expected += "Fatal: No molecule was written to " + Path("y.mopac") + ": every one was refused\n";
  EXPECT_EQ(r.err, expected);
  EXPECT_FALSE(std::filesystem::exists(Path("y.mopac")));
  const std::string models = vk_test_support::TestDataPath("multi/two-models.pdb");
  r = RunOn({"-out", Path("z.mopac")}, models);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  unsigned decks = 0;
  for (const std::string& line : Lines(ReadFile(Path("z.mopac")))) decks += line == "AM1";
  EXPECT_EQ(decks, 2u);

  const std::vector<std::string> names = Names(Write("two.fasta", ">a\nGA\n>b\nG\n"));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], Names(Write("gly.smi", "NCC(=O)[O-]\n"))[0]);
}

}  // namespace

namespace {

// Files written with every hydrogen and 3D coordinates by an independent
// toolkit are named as the SMILES they were made from: tertiary amines as
// amines (not as ammonium ions), aromatic rings with an N-H without invented
// charges, and the charges that the atoms present require kept.
TEST_F(Program, NamesHydrogenComplete3DFiles) {
  const auto data = [](const char* name) { return vk_test_support::TestDataPath(std::string("obabel-3d/") + name); };
  const std::vector<std::string> amines = Names(data("amines.smi"));
  ASSERT_EQ(amines.size(), 10u);
  EXPECT_EQ(amines[0], "N,N-dimethylmethanamine");
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(amines[i].find("ammonium"), std::string::npos) << amines[i];
  // Read from coordinates, the names are those of the SMILES: the ring
  // double bonds of porphyrin, a mancude ring system, take no E/Z. The
  // amine nitrogen of nicotine inverts and takes none.
  const auto endsWith = [](const std::string& name, const std::string& tail) {
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  const std::vector<std::string> xyz = Names(data("amines.xyz"));
  EXPECT_EQ(xyz, amines);
  EXPECT_EQ(Names(data("trimethylamine.pdb")), std::vector<std::string>{amines[0]});
  const std::vector<std::string> pdb = Names(data("nicotine.pdb"));
  ASSERT_EQ(pdb.size(), 1u);
  EXPECT_TRUE(endsWith(pdb[0], "3-[(2S)-1-methylpyrrolidin-2-yl]pyridine")) << pdb[0];

  const std::vector<std::string> rings = Names(data("nh-aromatics.smi"));
  ASSERT_EQ(rings.size(), 9u);
  EXPECT_EQ(rings[0], "pyrrole");
  EXPECT_EQ(Names(data("nh-aromatics.mol2")), rings);

  // Heavy-atom MOL2 files of the same toolkit: hydrogens from the types.
  const std::vector<std::string> heavySources = Names(data("heavy-atoms.smi"));
  ASSERT_EQ(heavySources.size(), 14u);
  EXPECT_EQ(heavySources[0], "methyl dihydrogen phosphate");
  std::vector<std::string> heavy = Names(data("heavy-atoms.mol2"));
  ASSERT_EQ(heavy.size(), heavySources.size());
  EXPECT_TRUE(endsWith(heavy[6], heavySources[6])) << heavy[6];
  heavy[6] = heavySources[6];
  EXPECT_EQ(heavy, heavySources);

  // A cyclic amidine whose exocyclic C=N lies outside any flat ring.
  const std::vector<std::string> amidine = Names(data("ring-amidine.smi"));
  ASSERT_EQ(amidine.size(), 1u);
  EXPECT_NE(amidine[0].find("imino"), std::string::npos) << amidine[0];
  EXPECT_EQ(Names(data("ring-amidine.xyz")), amidine);
}

// MOL2 files of viewers and simulation toolkits: PyMOL's after `remove
// hydro` types an azide or diazo group with two double bonds and no charges,
// and the names are those of the SMILES; a lone ion written without its
// empty BOND section is read.
TEST_F(Program, NamesViewerAndSimulationMOL2Files) {
  const auto data = [](const char* name) { return vk_test_support::TestDataPath(std::string("pymol/") + name); };
  const std::vector<std::string> sources = Names(data("azides.smi"));
  ASSERT_EQ(sources.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(sources.begin(), sources.begin() + 3),
            (std::vector<std::string>{"azidomethane", "azidobenzene", "ethyl 2-diazoacetate"}));
  EXPECT_EQ(Names(data("azides-heavy.mol2")), sources);

  EXPECT_EQ(Names(Write("iodide.mol2", "@<TRIPOS>MOLECULE\niodide\n1 0 1 0 0\nSMALL\nUSER_CHARGES\n"
                                       "@<TRIPOS>ATOM\n   1    I        0.0000    0.0000    0.0000    I 1 IOD1 "
                                       "-1.0000\n\n@<TRIPOS>SUBSTRUCTURE\n      1 IOD1        1 RESIDUE")),
            std::vector<std::string>{"iodide"});
}

// SD files written with aromatic bonds and no hydrogens (as RDKit writes them
// unkekulized) are named as the SMILES in each record's title; where the
// title lists tautomers, the file cannot tell them apart and is skipped
// here. A ring no Kekulé structure fits is refused with a warning.
TEST_F(Program, NamesAromaticBondFilesWithoutHydrogens) {
  const std::string path = vk_test_support::TestDataPath("sdf/rdkit-aromatic/nh-aromatics.sdf");
  const std::string sd = ReadFile(path);
  std::vector<std::string> titles;
  std::istringstream lines(sd);
  bool first = true;
  for (std::string line; std::getline(lines, line); first = line == "$$$$")
    if (first) titles.push_back(line);
  const std::vector<std::string> names = Names(path);
  ASSERT_EQ(names.size(), titles.size());
  std::string smiles;
  std::vector<std::string> single;
  for (size_t i = 0; i < titles.size(); ++i)
    if (titles[i].find(' ') == std::string::npos) {
      smiles += titles[i] + "\n";
      single.push_back(names[i]);
    }
  EXPECT_EQ(single, Names(Write("titles.smi", smiles)));
  EXPECT_EQ(single[0], "pyrrole");

  std::string five = "c5\n\n\n  5  5  0  0  0  0  0  0  0  0999 V2000\n";
  for (int i = 0; i < 5; ++i) five += "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n";
  five += "  1  2  4  0\n  2  3  4  0\n  3  4  4  0\n  4  5  4  0\n  5  1  4  0\nM  END\n$$$$\n";
  const ToolResult r = RunOn({}, Write("five.sdf", five + sd.substr(0, sd.find("$$$$\n") + 5)));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "pyrrole\n");
  EXPECT_EQ(r.err.find("Warning: Molecule \"c5\" has aromatic bonds (type 4) that no Kekule structure fits"), 0u)
      << r.err;
  // The refusal says why; no second, general warning follows it.
  EXPECT_EQ(r.err.find("Error reading molecule"), std::string::npos) << r.err;
}

}  // namespace

// MOL2, XYZ and formula files as input and output.
TEST_F(Program, TriposXYZAndFormulaFiles) {
  const ToolResult dioxin = RunOn({}, vk_test_support::TestDataPath("other-formats/dioxin.mol2"));
  EXPECT_EQ(dioxin.exitCode, 0);
  EXPECT_EQ(dioxin.err, "");
  EXPECT_EQ(Lines(dioxin.out).size(), 1u);

  // Molecules whose MOL2 round trip is exact keep their names.
  const std::string smi = Write("in.smi",
                                "CCO ethanol\nc1ccccc1 benzene\nCC(=O)O acetic acid\nOc1ccccc1\nC1CCCCC1\n"
                                "c1ccncc1\nOC(=O)CCl\nCCN(CC)CC\n");
  const std::vector<std::string> names = Names(smi);
  ASSERT_EQ(names.size(), 8u);
  const ToolResult mol2 = RunOn({"-out", "y.mol2"}, smi);
  EXPECT_EQ(mol2.exitCode, 0);
  EXPECT_EQ(mol2.err, "");
  EXPECT_EQ(Names(Path("y.mol2")), names);
  EXPECT_EQ(Lines(ReadFile(Path("y.mol2")))[1], names[0]);

  // XYZ records carry nothing but coordinates: molecules read from SMILES
  // have none, and each is reported by name instead of being written at
  // the origin, which nothing could read back. A run that so wrote nothing
  // fails.
  const ToolResult flat = RunOn({"-out", "y.xyz"}, smi);
  EXPECT_EQ(flat.exitCode, 1);
  std::string expected;
  for (const std::string& name : names)
    expected += "Warning: Molecule \"" + name + "\" has no coordinates and is not written in XYZ format.\n";
  expected += "Fatal: No molecule was written to y.xyz: every one was refused\n";
  EXPECT_EQ(flat.err, expected);
  EXPECT_FALSE(std::filesystem::exists(Path("y.xyz")));
  // Molecules with coordinates: one XYZ record each (a count line, a title,
  // that many atoms), which read back to the same names.
  const std::string models = vk_test_support::TestDataPath("multi/two-models.pdb");
  const std::vector<std::string> modelNames = Names(models);
  ASSERT_EQ(modelNames.size(), 2u);
  const ToolResult placed = RunOn({"-out", "z.xyz"}, models);
  EXPECT_EQ(placed.exitCode, 0);
  EXPECT_EQ(placed.err, "");
  const std::vector<std::string> xyz = Lines(ReadFile(Path("z.xyz")));
  size_t records = 0;
  for (size_t at = 0; at < xyz.size(); ++records) at += 2 + std::stoul(xyz[at]);
  EXPECT_EQ(records, 2u);
  EXPECT_EQ(xyz[1], modelNames[0]);
  EXPECT_EQ(Names(Path("z.xyz")), modelNames);

  const ToolResult formula = RunOn({"-out", "y.mf"}, smi);
  EXPECT_EQ(formula.exitCode, 0);
  const std::vector<std::string> lines = Lines(ReadFile(Path("y.mf")));
  ASSERT_EQ(lines.size(), names.size());
  EXPECT_EQ(lines[0], "C2H6O " + names[0]);
  EXPECT_EQ(lines[1], "C6H6 " + names[1]);
  EXPECT_EQ(lines[5], "C5H5N " + names[5]);
}

// SMILES input written as CDX names the same when read back: one document
// with a fragment per molecule, every one of them read. The file holds
// all-zero positions, so the molecules have no stereo elements.
TEST_F(Program, CDXOutputReadsBackToTheSameNames) {
  const std::string smi = Write("in.smi", "OC(=O)c1ccccc1OC(C)=O aspirin\nCCO ethanol\nc1ccncc1\n");
  const std::vector<std::string> names = Names(smi);
  ASSERT_EQ(names.size(), 3u);
  const ToolResult r = Run({"-nobanner", "-out", "y.cdx", smi});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string cdx = ReadFile(Path("y.cdx"));
  EXPECT_EQ(cdx.substr(0, 8), "VjCD0100");
  size_t documents = 0;
  for (size_t at = cdx.find("VjCD0100"); at != std::string::npos; at = cdx.find("VjCD0100", at + 1)) ++documents;
  EXPECT_EQ(documents, 1u);
  EXPECT_EQ(Names(Path("y.cdx")), names);
}

// A molecule of more than 999 atoms does not fit a V2000 table: its SD
// record is V3000, written whole without a warning.
TEST_F(Program, LargeMoleculesAreWrittenAsV3000Records) {
  const std::string smi = Write("in.smi", std::string(1000, 'C') + " chain\nCCO ethanol\n");
  const ToolResult r = RunOn({"-out", "y.sdf"}, smi);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(ReadFile(Path("y.sdf")));
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines[3], "  0  0  0     0  0            999 V3000");
  EXPECT_EQ(lines[5], "M  V30 COUNTS 1000 999 0 0 0");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "$$$$"), 2);
  // The small molecule after it stays V2000.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  3  2  0     0  0  0  0  0  0999 V2000"), lines.end());
}

// Molecules without stereo elements whose types carry their hydrogens and
// charges name the same when written as MacroModel and read back.
TEST_F(Program, MacroModelOutputReadsBackToTheSameNames) {
  const std::string smi = Write("in.smi",
                                "CCO ethanol\n"
                                "c1ccccc1 benzene\n"
                                "CC(=O)O\n"
                                "OC(=O)CCl chloroacetic acid\n"
                                "C1CCCCC1\n"
                                "Oc1ccccc1\n"
                                "CC[NH3+] ethylammonium\n");
  const std::vector<std::string> names = Names(smi);
  ASSERT_EQ(names.size(), 7u);
  const ToolResult r = Run({"-nobanner", "-out", "y.mmd", smi});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Names(Path("y.mmd")), names);
}

// A molecule with an atom that no MacroModel type carries is not written,
// with a warning naming it and the atom; the others read back.
TEST_F(Program, MacroModelOutputRefusesWhatItsTypesCannotCarry) {
  const std::string smi = Write("in.smi", "C[As](C)C\nC[Se]C\n[Na+].[Cl-]\nCCO\n");
  const std::vector<std::string> names = Names(smi);
  ASSERT_EQ(names.size(), 4u);
  const ToolResult r = Run({"-nobanner", "-out", "y.mmd", smi});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "Warning: Molecule \"" + names[0] +
                       "\" has an atom (As) that no Macromodel atom type carries and is not written.\n"
                       "Warning: Molecule \"" + names[1] +
                       "\" has an atom (Se) that no Macromodel atom type carries and is not written.\n");
  const ToolResult back = Run({"-nobanner", Path("y.mmd")});
  EXPECT_EQ(back.exitCode, 0);
  EXPECT_EQ(back.err, "");
  EXPECT_EQ(Lines(back.out), (std::vector<std::string>{names[2], names[3]}));
}

// 100 KB of bytes that are no structure file, named as MacroModel or FASTA:
// a few warnings (one that shows a line with a control byte takes three
// lines), no name, and the run fails.
TEST_F(Program, NoiseAsMacroModelOrFASTAReadsNothing) {
  std::string noise(100000, '\0');
  unsigned state = 93;
  for (char& c : noise) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 23);
  }
  for (const char* file : {"noise.mmd", "noise.fasta"}) {
    const ToolResult r = RunOn({}, Write(file, noise));
    EXPECT_EQ(r.exitCode, 1) << file;
    EXPECT_EQ(r.out, "") << file;
    EXPECT_NE(r.err.find("Fatal: No molecule was read from " + Path(file) + ": every record was refused\n"),
              std::string::npos)
        << r.err;
    EXPECT_LT(std::count(r.err.begin(), r.err.end(), '\n'), 20) << r.err;
  }
}

// SLN output: one line per molecule, the name as its name attribute (quoted
// when it holds a blank); a configuration, which it does not carry, is lost
// with a warning.
TEST_F(Program, SLNOutputCarriesTheNames) {
  const std::string smi = Write("in.smi", "CCO\nc1ccccc1\nOC(=O)CCl\nC[C@H](N)C(=O)O\n");
  const std::vector<std::string> names = Names(smi);
  ASSERT_EQ(names.size(), 4u);
  const ToolResult r = Run({"-nobanner", "-out", "y.sln", smi});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "Warning: Molecule \"" + names[3] + "\": its configurations (R/S) are not written in Tripos SLN format.\n");
  const auto quoted = [](const std::string& name) {
    return name.find_first_of(" ;>") == std::string::npos ? name : "\"" + name + "\"";
  };
  EXPECT_EQ(ReadFile(Path("y.sln")), "CH3CH2OH<name=" + quoted(names[0]) + ">\n" +
                                         "C[1]H:CH:CH:CH:CH:CH:@1<name=" + quoted(names[1]) + ">\n" +
                                         "OHC(=O)CH2Cl<name=" + quoted(names[2]) + ">\n" +
                                         "CH3CH(NH2)C(=O)OH<name=" + quoted(names[3]) + ">\n");
}

// ---------------------------------------------------------------------------
// Binary files (".zqb")

// Every step-th record of a SMILES or SD text, up to count records.
std::string SampleRecords(const std::string& text, bool sd, std::size_t count) {
  std::vector<std::string> records;
  const std::string end = sd ? "$$$$\n" : "\n";
  for (size_t start = 0; start < text.size();) {
    size_t stop = text.find(end, start);
    stop = stop == std::string::npos ? text.size() : stop + end.size();
    records.push_back(text.substr(start, stop - start));
    start = stop;
  }
  const std::size_t step = std::max<std::size_t>(1, records.size() / count);
  std::string out;
  for (std::size_t i = 0; i < records.size(); i += step) out += records[i];
  return out;
}

class ProgramBinaryFiles : public Program, public ::testing::WithParamInterface<const char*> {};

// A file written as ".zqb" (and ".zqb.gz") and read back names the same
// molecules, line for line.
TEST_P(ProgramBinaryFiles, NamesSurviveTheRoundTrip) {
  const std::string file = GetParam();
  const bool sd = file.size() > 4 && file.substr(file.size() - 4) == ".sdf";
  const std::string input =
      Write(sd ? "x.sdf" : "x.smi", SampleRecords(vk_test_support::ReadTestData(file), sd, sd ? 15 : 25));
  const ToolResult plain = RunOn({}, input);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_FALSE(plain.out.empty());
  for (const char* out : {"y.zqb", "y.zqb.gz"}) {
    const ToolResult written = RunOn({"-out", out}, input);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const ToolResult read = RunOn({}, Path(out));
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.err, "") << out;
    EXPECT_EQ(read.out, plain.out) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(RealSets, ProgramBinaryFiles,
                         ::testing::Values("misc-sdf.smi", "nci5k.smi", "rdkit-ligands.smi", "rdkit-misc.smi",
                                           "rdkit-unreadable.smi", "wehi10k.smi", "sdf/chemtool/sample.sdf",
                                           "sdf/r-cran-rcdk/dhfr00008.sdf", "sdf/r-cran-rcdk/alanine.sdf",
                                           "sdf/r-cran-rcdk/kegg.sdf", "sdf/rdkit-data/first_200.props.sdf",
                                           "sdf/rdkit-data/egfr.sdf", "sdf/rdkit-data/bzr.sdf",
                                           "sdf/rdkit-data/cdk2.sdf"));

// "-tag": the molecules of the binary file carry their names as titles and
// as SD data; writing that file again with the same options gives the same
// bytes.
TEST_F(Program, BinaryOutputWithATagIsStable) {
  const std::string input =
      Write("x.sdf", SampleRecords(vk_test_support::ReadTestData("sdf/rdkit-data/cdk2.sdf"), true, 12));
  const std::vector<std::string> names = Names(input);
  ASSERT_FALSE(names.empty());
  ASSERT_EQ(RunOn({"-out", "y.zqb", "-tag", "NAME"}, input).exitCode, 0);

  ROVeza::zqmolistream in(Path("y.zqb"));
  ASSERT_TRUE(in.IsValid());
  ASSERT_EQ(in.GetFormat(), ROVeza::ZQFormatBinaryV2);
  ROVeza::ZQGraphMol mol;
  std::size_t count = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    ASSERT_LT(count, names.size());
    EXPECT_EQ(mol->GetTitle(), names[count]);
    EXPECT_EQ(ROVeza::ZQGetSDValue(*mol, "NAME"), names[count]);
    ++count;
  }
  EXPECT_EQ(count, names.size());

  const ToolResult again = RunOn({"-out", "z.zqb", "-tag", "NAME"}, Path("y.zqb"));
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.err, "");
  const std::string first = ReadFile(Path("y.zqb"));
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(ReadFile(Path("z.zqb")), first);
}

// A binary file cut short or damaged: the records before the damage are
// named, the damage is reported with its code name, and the run ends
// normally.
TEST_F(Program, DamagedBinaryFilesAreReportedAndReadingGoesOn) {
  const std::string input = Write("x.smi", "CCO ethanol\nc1ccccc1 benzene\nCC(=O)O acetic\n");
  const std::vector<std::string> names = Names(input);
  ASSERT_EQ(names.size(), 3u);
  ASSERT_EQ(RunOn({"-out", "y.zqb"}, input).exitCode, 0);
  const std::string bytes = ReadFile(Path("y.zqb"));
  ASSERT_GT(bytes.size(), 20u);

  const ToolResult cut = RunOn({}, Write("cut.zqb", bytes.substr(0, bytes.size() - 7)));
  EXPECT_EQ(cut.exitCode, 0);
  EXPECT_EQ(Lines(cut.out), (std::vector<std::string>{names[0], names[1]}));
  EXPECT_NE(cut.err.find("Warning: Error reading from ZQBinary v2, return value was \""), std::string::npos)
      << cut.err;

  // The second record's size byte made larger than the data: the first
  // record is read, the rest is reported.
  std::string damaged = bytes;
  const size_t second = damaged.find(bytes.substr(0, 1), 1);
  ASSERT_NE(second, std::string::npos);
  damaged[second + 1] = static_cast<char>(0x7f);
  const ToolResult bad = RunOn({}, Write("bad.zqb", damaged));
  EXPECT_EQ(bad.exitCode, 0);
  ASSERT_FALSE(Lines(bad.out).empty());
  EXPECT_EQ(Lines(bad.out)[0], names[0]);
  EXPECT_NE(bad.err.find("Warning: Error reading from ZQBinary v2, return value was \""), std::string::npos)
      << bad.err;
}
