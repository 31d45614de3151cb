// FASTA reading and writing, MOPAC decks and the PDB, FASTA and MOPAC rows
// of the stream dispatch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "chem/formats/fasta_format.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/mopac_writer.h"
#include "chem/formats/residue_perception.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "chem/perceive/residue_seam.h"
#include "chem/notation/smiles_reader.h"
#include "system/interface/message_capture.h"
#include "system/iterator.h"
#include "format_files_support.h"
#include "support/test_data.h"

using namespace ROVeza;
using vk_test_support::ReadTestData;
using vk_test_support::TestDataPath;

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;

// Splits text at each '\n' with getline; a trailing newline adds no empty last line, "\n\n" at the
// end adds one, and a '\r' stays on its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Reads only the next record of text into mol and returns the stream's verdict; a failed
// openstring is recorded as a test failure but the read is still tried.
bool ReadFasta(const std::string& text, ZQDefaultMol& mol) {
  zqmolistream in;
  EXPECT_TRUE(in.openstring(text));
  in.SetFormat(ZQFormatFASTA);
  return ZQStreamReadMol(in, mol);
}

// A flavor of -1 leaves the format's default flavor on the stream; any value of 0 or more is set
// for that format before the single write, whose result is ignored.
std::string Write(ZQMolBase& mol, unsigned format, int flavor = -1) {
  zqmolostream out;
  EXPECT_TRUE(out.openstring());
  out.SetFormat(format);
  if (flavor >= 0) out.SetFlavor(format, flavor);
  ZQStreamWriteMol(out, mol);
  return out.GetString();
}

TEST(Fasta, ReadsAPeptide) {
  ZQDefaultMol mol;
  // The title is the header after its first word, so ">Id two words" gives "two words".
  ASSERT_TRUE(ReadFasta(">Id two words\nGA\n", mol));
  EXPECT_STREQ(mol.GetTitle(), "two words");
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(&*a);
  ASSERT_EQ(atoms.size(), 10u);  // glycine 4 + alanine 5 heavy atoms + OXT
  EXPECT_EQ(atoms[0]->GetAtomicNumber(), 7u);
  EXPECT_EQ(atoms[0]->GetImplicitHCount(), 2u);
  EXPECT_EQ(ZQResidueOfAtom(*atoms[0]).name, "GLY");
  // The last atom is the terminal OXT, charged -1, and it belongs to residue 2, ALA, as serial 10,
  // the tenth atom.
  const ZQAtomBase* oxt = atoms.back();
  EXPECT_STREQ(oxt->GetName(), " OXT");
  EXPECT_EQ(oxt->GetFormalCharge(), -1);
  EXPECT_EQ(ZQResidueOfAtom(*oxt).name, "ALA");
  EXPECT_EQ(ZQResidueOfAtom(*oxt).residueNumber, 2);
  EXPECT_EQ(ZQResidueOfAtom(*oxt).serialNumber, 10);
  EXPECT_EQ(ZQResidueOfAtom(*oxt).fragmentNumber, 1);
  // One peptide bond: glycine's C (third atom) to alanine's N.
  const ZQAtomBase* alaN = atoms[4];
  EXPECT_STREQ(alaN->GetName(), " N  ");
  EXPECT_NE(mol.FindBond(atoms[2], alaN), nullptr);
  EXPECT_EQ(alaN->GetImplicitHCount(), 1u);
  // Counts bonds whose two ends lie in different residues; exactly one means the two residues are
  // joined only by the peptide bond.
  unsigned interResidue = 0;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (ZQResidueOfAtom(*b->GetBeginAtom()).residueNumber != ZQResidueOfAtom(*b->GetEndAtom()).residueNumber)
      ++interResidue;
  EXPECT_EQ(interResidue, 1u);

  // A header with nothing after its first word gives an empty title.
  ZQDefaultMol bare;
  ASSERT_TRUE(ReadFasta(">Id\nGA\n", bare));
  EXPECT_STREQ(bare.GetTitle(), "");
}

TEST(Fasta, CaseDigitsAndLineBreaks) {
  ZQDefaultMol upper, lower;
  ASSERT_TRUE(ReadFasta(">x\nMKV\n", upper));
  // Three letters, m, k and v, survive a byte order mark, a blank line, digits, spaces, '*', '-',
  // '.', a tab and CRLF; the test expects them to read as the upper-case record, compared through
  // the writer's text and the atom count.
  ASSERT_TRUE(ReadFasta("\xEF\xBB\xBF\n>x\n1 m\nk*-.\r\n2\tv\n\n", lower));
  EXPECT_EQ(Write(upper, ZQFormatFASTA), Write(lower, ZQFormatFASTA));
  EXPECT_EQ(upper.AtomCount(), lower.AtomCount());
}

TEST(Fasta, RecordsAndErrors) {
  MessageCapture capture;
  zqmolistream in;
  // One stream with two records: each call to ZQStreamReadMol reads the next one into the same
  // mol.
  ASSERT_TRUE(in.openstring(std::string(">a first\nGG\n>b second\nAAA\n12 -*\n")));
  in.SetFormat(ZQFormatFASTA);
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_STREQ(mol.GetTitle(), "first");
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_STREQ(mol.GetTitle(), "second");
  EXPECT_EQ(mol.AtomCount(), 16u);  // three alanines and OXT
  // A third read fails at the end of input, and the digits, space, '-' and '*' of "12 -*" count as
  // no bad record.
  EXPECT_FALSE(ZQStreamReadMol(in, mol));
  EXPECT_EQ(in.GetBadRecordCount(), 0u);

  zqmolistream bad;
  // The "GA" line before any header is refused as one bad record with an error message; reading
  // goes on to ">ok", glycine's 4 atoms plus OXT, 5 in all.
  ASSERT_TRUE(bad.openstring(std::string("GA\n>ok\nG\n")));
  bad.SetFormat(ZQFormatFASTA);
  ASSERT_TRUE(ZQStreamReadMol(bad, mol));
  EXPECT_STREQ(mol.GetTitle(), "");
  EXPECT_EQ(mol.AtomCount(), 5u);
  EXPECT_EQ(bad.GetBadRecordCount(), 1u);
  EXPECT_NE(capture.Take().find("Error reading molecule"), std::string::npos);
}

// A record with a character that is neither a residue letter nor one passed
// over is refused with a warning naming its line and title, and ends with
// that line: the lines after it, up to the next header (those of a record
// whose header lost its ">"), are refused as a record of their own, by
// number; the next record is still read. Lines before a header are one
// refused record.
TEST(Fasta, RecordsOfOtherBytesAreRefused) {
  // Common tail of every reader warning; each case prefixes it with the line number, title and
  // offending character.
  const std::string ends = ", which is no residue letter; the molecule ends at that line and is not read.\n";
  struct Case {
    std::string text;
    std::string warning;  // the reader's own, before "Error reading molecule"
    unsigned refused;     // records refused before the next one read
  } cases[] = {
      {">a selenoprotein\nACDU\nGG\n", "Warning: Line 2 of FASTA molecule \"selenoprotein\" has \"U\"" + ends, 2},
      {">a first\nGA\nsp|P1 kinase\nGG\n\nAC\n", "Warning: Line 3 of FASTA molecule \"first\" has \"|\"" + ends, 2},
      {">a t\r\nAC\r\n\x01\x02\r\n", "Warning: Line 3 of FASTA molecule \"t\" has \"\\x01\"" + ends, 1},
      {">a t\r\nAC\r\n\x01\x02\r\nGG\r\n", "Warning: Line 3 of FASTA molecule \"t\" has \"\\x01\"" + ends, 2},
      {">a t\nAC>D\n", "Warning: Line 2 of FASTA molecule \"t\" has \">\"" + ends, 1},
      {std::string(">a t\nGG\nA\0C\n", 12), "Warning: Line 3 of FASTA molecule \"t\" has \"\\x00\"" + ends, 1},
      {"\x89PNG\r\n\x1a\nbinary bytes\n", "", 1},
  };
  // Each case is followed by a good record, ">b next" with GA, so every read must skip the refused
  // records and return that molecule, then fail at the end.
  for (const Case& c : cases) {
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(in.openstring(c.text + "\n>b next\nGA\n"));
    in.SetFormat(ZQFormatFASTA);
    ZQDefaultMol mol;
    ASSERT_TRUE(ZQStreamReadMol(in, mol)) << c.text;
    EXPECT_STREQ(mol.GetTitle(), "next");
    EXPECT_EQ(mol.AtomCount(), 10u);
    EXPECT_FALSE(ZQStreamReadMol(in, mol));
    EXPECT_EQ(in.GetBadRecordCount(), c.refused) << c.text;
    const std::string messages = capture.Take();
    // Checks that the messages begin with the case's warning; for the PNG bytes the warning is
    // empty, so only the error message below is checked.
    EXPECT_EQ(messages.rfind(c.warning, 0), 0u) << messages;
    EXPECT_NE(messages.find("Error reading molecule"), std::string::npos) << messages;
    // The lines after the damaged one are named by their record's number.
    if (c.refused == 2) {
      EXPECT_NE(messages.find("Warning: Error reading molecule 2 in FASTA format.\n"), std::string::npos)
          << messages;
    }
  }
}

TEST(Fasta, WritesLinesOf72AndChains) {
  ZQDefaultMol mol;
  // 150 letters written 72 to a line give lines of 72, 72 and 6.
  std::string text = ">Id t\n";
  text.append(150, 'W').append("\n");
  ASSERT_TRUE(ReadFasta(text, mol));
  const std::vector<std::string> lines = Lines(Write(mol, ZQFormatFASTA));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], ">Id t");
  EXPECT_EQ(lines[1], std::string(72, 'W'));
  EXPECT_EQ(lines[2], std::string(72, 'W'));
  EXPECT_EQ(lines[3], std::string(6, 'W'));

  // Two chains: a header for each, the chain character after "Id".
  ZQDefaultMol two;
  // GAS gives residues 1 to 3; residue 1 is put in chain A and the others in chain B, so the
  // writer emits one header per chain with the chain letter appended to "Id".
  ASSERT_TRUE(ReadFasta(">Id\nGAS\n", two));
  int i = 0;
  for (AtomIter a(two.IterAtoms()); !a.AtEnd(); ++a, ++i) {
    ZQResidue r = ZQResidueOfAtom(*a);
    r.chain = r.residueNumber == 1 ? 'A' : 'B';
    ZQStoreAtomResidue(*a, r);
  }
  EXPECT_EQ(Write(two, ZQFormatFASTA), ">IdA\nG\n>IdB\nAS\n");
}

TEST(Fasta, RoundTripIsStable) {
  ZQDefaultMol first, second;
  // Two input lines of 20 and 22 letters, including B, Z and X; the writer joins them into one
  // 42-letter line, under 72, and replaces the identifier "P1" with "Id".
  ASSERT_TRUE(ReadFasta(">P1 a protein\nMKVLAAGIVGLLLASCSRAQ\nBZXHWYFPTNDECQRGILKMSV\n", first));
  const std::string text2 = Write(first, ZQFormatFASTA);
  ASSERT_TRUE(ReadFasta(text2, second));
  // Writing the re-read molecule gives the same text, so read-write is a fixed point after one
  // round.
  EXPECT_EQ(Write(second, ZQFormatFASTA), text2);
  EXPECT_EQ(text2, ">Id a protein\nMKVLAAGIVGLLLASCSRAQBZXHWYFPTNDECQRGILKMSV\n");
}

TEST(Fasta, SequenceOfAProteinFile) {
  zqmolistream in(TestDataPath("other-formats/5dpv.pdb"));
  ASSERT_TRUE(in.IsValid());
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  const std::vector<std::string> lines = Lines(Write(mol, ZQFormatFASTA));
  ASSERT_GE(lines.size(), 2u);
  // The header is "Id", chain letter A, then the file's title.
  EXPECT_EQ(lines[0], ">IdA AURORA KINASE A");
  std::string sequence;
  // Only the first chain's lines, up to the next header.
  for (size_t i = 1; i < lines.size() && lines[i][0] != '>'; ++i) sequence += lines[i];
  // The SEQRES residues of chain A as one-letter codes.
  const std::string text = ReadTestData("other-formats/5dpv.pdb");
  std::string seqres;
  for (const std::string& line : Lines(text)) {
    // SEQRES lines of chain A: the chain letter is at index 11, and the residue names start at
    // index 19; a code with no letter (letter 0) becomes 'X'.
    if (line.rfind("SEQRES", 0) != 0 || line.size() < 12 || line[11] != 'A') continue;
    std::istringstream words(line.substr(19));
    for (std::string w; words >> w;) {
      const char letter = ZQFASTALetterOfResidueCode(ZQResidueNameCode(w));
      seqres += letter ? letter : 'X';
    }
  }
  ASSERT_FALSE(sequence.empty());
  // Each written letter is searched from just past the previous match, so the sequence must appear
  // in SEQRES order, while SEQRES residues it lacks may be skipped.
  size_t at = 0;
  for (char c : sequence) {
    at = seqres.find(c, at);
    ASSERT_NE(at, std::string::npos) << sequence;
    ++at;
  }
}

// ---------------------------------------------------------------------------
// MOPAC

TEST(Mopac, LinesAndOptions) {
  ZQDefaultMol mol;
  // The text after the SMILES becomes the title, "acetate".
  ASSERT_TRUE(ZQReadSmilesString(mol, "CC(=O)[O-] acetate"));
  float x = 0;
  // Atoms get x = 0, 1, 2, 3, y = 1 once x > 1 and z = 1 once x > 2: (0,0,0), (1,0,0), (2,1,0),
  // (3,1,1).
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a, x += 1.0f) {
    const float p[3] = {x, x > 1 ? 1.0f : 0.0f, x > 2 ? 1.0f : 0.0f};
    mol.SetCoords(&*a, p);
  }
  mol.SetDimension(3);
  // The default flavor writes internal coordinates: keyword line, a second line, the title, four
  // atom lines and a final empty line, 8 in all; CHARGE=-1 matches the acetate's formal charge.
  std::vector<std::string> lines = Lines(Write(mol, ZQFormatMOPAC));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "CHARGE=-1 AM1");
  EXPECT_EQ(lines[2], "acetate");
  for (int i = 0; i < 4; ++i) {
    // The last 15 characters of each atom line name its reference atoms: none for atom 1, then 1;
    // then 2 and 1; then 3, 2 and 1.
    static const char* refs[] = {"    0    0    0", "    1    0    0", "    2    1    0",
                                 "    3    2    1"};
    EXPECT_EQ(lines[3 + static_cast<size_t>(i)].substr(lines[3 + static_cast<size_t>(i)].size() - 15), refs[i]);
  }
  // The second atom's distance from the first is 1.00000, from (0,0,0) to (1,0,0).
  EXPECT_EQ(lines[4].substr(0, 17), "   C    1.00000 1");
  EXPECT_EQ(lines[7], "");

  // Flavor 1 writes Cartesian lines and adds "XYZ"; lines[5] is the third atom, O at (2,1,0).
  lines = Lines(Write(mol, ZQFormatMOPAC, 1));
  EXPECT_EQ(lines[0], "XYZ CHARGE=-1 AM1");
  EXPECT_EQ(lines[5], "   O    2.00000 1    1.00000 1    0.00000 1");

  // Charges: only with option 0x2 and some partial charge.
  EXPECT_EQ(Lines(Write(mol, ZQFormatMOPAC, 3))[3], "   C    0.00000 1    0.00000 1    0.00000 1");
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) a->SetPartialCharge(-0.25);
  lines = Lines(Write(mol, ZQFormatMOPAC, 3));
  EXPECT_EQ(lines[3], "   C    0.00000 1    0.00000 1    0.00000 1 -0.25000");
  EXPECT_EQ(lines[0], "XYZ CHARGE=-1 AM1");

  // Comment and title stay single lines.
  ZQDefaultMol titled;
  ASSERT_TRUE(ZQReadSmilesString(titled, "C"));
  // Each '\n' and '\r' in the title becomes a space, so the deck keeps its 5 lines for one atom.
  titled.SetTitle("two\nlines\r");
  lines = Lines(Write(titled, ZQFormatMOPAC));
  EXPECT_EQ(lines[2], "two lines ");
  EXPECT_EQ(lines.size(), 5u);
}

struct Point {
  double x, y, z;
};

Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point Cross(Point a, Point b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector gives 0/0, NaN components, which the collinearity test in Rebuild guards against
// for three or more atoms.
Point Unit(Point a) {
  const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / n, a.y / n, a.z / n};
}
double Distance(Point a, Point b) {
  const Point d = Sub(a, b);
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Places the atoms of an internal-coordinate deck: each against the one,
// two and three atoms before it (distance, angle, torsion in degrees).
std::vector<Point> Rebuild(const std::vector<std::string>& lines, std::vector<size_t>& collinear) {
  std::vector<Point> points;
  const double rad = M_PI / 180.0;
  // Atom lines start after the keyword line, second line and title, and the final empty line is
  // left out by i + 1 < size.
  for (size_t i = 3; i + 1 < lines.size(); ++i) {
    char symbol[8];
    double r, theta, phi;
    int f1, f2, f3;
    // Any line without all seven fields makes the result empty, which the caller's size check
    // reports.
    if (std::sscanf(lines[i].c_str(), "%7s %lf %d %lf %d %lf %d", symbol, &r, &f1, &theta, &f2, &phi, &f3) != 7)
      return {};
    theta *= rad;
    phi *= rad;
    const size_t k = points.size();
    if (k == 0) {
      points.push_back({0, 0, 0});
      continue;
    }
    const Point c = points[k - 1];
    // With one or two atoms placed, fixed points are used instead: b one unit back along x from c,
    // a one unit up in y from b, so the frame below is always defined.
    const Point b = k >= 2 ? points[k - 2] : Point{c.x - 1, c.y, c.z};
    const Point a = k >= 3 ? points[k - 3] : Point{b.x, b.y + 1, b.z};
    // If the unit vectors c-b and a-b have a cross product shorter than 1e-3 (angle within about
    // 0.06 degrees of 0 or 180), the torsion has no defined plane, and the atom index is recorded.
    if (k >= 3) {
      const Point u = Unit(Sub(c, b)), v = Unit(Sub(a, b));
      const Point n = Cross(u, v);
      if (std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) < 1e-3) collinear.push_back(k);
    }
    // Frame at c: bc along the last bond, n normal to the a-b-c plane, m completing it; the new
    // atom is r from c at bond angle theta and torsion phi, so theta = 180 degrees continues
    // straight along bc.
    const Point bc = Unit(Sub(c, b));
    const Point n = Unit(Cross(Sub(b, a), bc));
    const Point m = Cross(n, bc);
    const double dx = -r * std::cos(theta), dy = r * std::sin(theta) * std::cos(phi),
                 dz = r * std::sin(theta) * std::sin(phi);
    points.push_back({c.x + dx * bc.x + dy * m.x + dz * n.x, c.y + dx * bc.y + dy * m.y + dz * n.y,
                      c.z + dx * bc.z + dy * m.z + dz * n.z});
  }
  return points;
}

TEST(Mopac, InternalCoordinatesRebuildTheMolecule) {
  unsigned molecules = 0, exempt = 0;
  for (const char* file : {"sdf/rdkit-data/egfr.sdf", "sdf/rdkit-data/cdk2.sdf", "sdf/rdkit-data/bzr.sdf"}) {
    zqmolistream in(TestDataPath(file));
    ASSERT_TRUE(in.IsValid()) << file;
    ZQDefaultMol mol;
    while (ZQStreamReadMol(in, mol)) {
      if (mol.GetDimension() < 3) continue;
      ++molecules;
      std::vector<Point> source;
      for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
        float p[3];
        mol.GetCoords(&*a, p);
        source.push_back({p[0], p[1], p[2]});
      }
      // Flavor 2 keeps internal coordinates, the default form without bit 0x1.
      const std::vector<std::string> lines = Lines(Write(mol, ZQFormatMOPAC, 2));
      std::vector<size_t> collinear;
      const std::vector<Point> rebuilt = Rebuild(lines, collinear);
      ASSERT_EQ(rebuilt.size(), source.size()) << file << " " << mol.GetTitle();
      // A molecule with a near-collinear reference triple is counted and skipped, since its
      // positions are not fixed by the deck.
      if (!collinear.empty()) {
        ++exempt;
        continue;
      }
      // Compares every pairwise distance, which rotation and translation do not change, so the
      // rebuilt frame need not match the input frame.
      double worst = 0;
      for (size_t i = 0; i < source.size(); ++i)
        for (size_t j = i + 1; j < source.size(); ++j)
          worst = std::max(worst, std::fabs(Distance(source[i], source[j]) - Distance(rebuilt[i], rebuilt[j])));
      EXPECT_LT(worst, 0.001) << file << " " << mol.GetTitle();
      // Cartesian lines hold the input coordinates to five decimals.
      const std::vector<std::string> xyz = Lines(Write(mol, ZQFormatMOPAC, 1));
      // The first Cartesian atom line must contain the source coordinates as %10.5f, each followed
      // by " 1".
      char expected[96];
      std::snprintf(expected, sizeof expected, "%10.5f 1 %10.5f 1 %10.5f 1", source[0].x, source[0].y,
                    source[0].z);
      EXPECT_NE(xyz[3].find(expected), std::string::npos) << xyz[3];
    }
  }
  EXPECT_GT(molecules, 500u);
  // Integer division: fewer than a tenth of the molecules may be skipped.
  EXPECT_LT(exempt, molecules / 10);
  std::printf("MOPAC rebuild: %u molecules, %u with a (nearly) collinear reference triple\n", molecules, exempt);
}

// ---------------------------------------------------------------------------
// PDB route of the write dispatch

TEST(PDBRoute, MoleculeWithoutResiduesGetsThemByTemplate) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "OCC(O)CO glycerol"));
  // PDB refuses a molecule without coordinates, so every atom gets a point of its own first.
  vk_test_support::PlaceAtomsApart(mol);
  const std::string text = Write(mol, ZQFormatPDB);
  EXPECT_NE(text.find("GOL"), std::string::npos) << text;
  EXPECT_NE(text.find("CONECT"), std::string::npos) << text;
  // Writing through the dispatch stores the perceived residues on mol itself, with serial numbers
  // following atom order from 1.
  EXPECT_TRUE(ZQHasResidueData(mol));
  int serial = 0;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) EXPECT_EQ(ZQResidueOfAtom(*a).serialNumber, ++serial);
}

TEST(PDBRoute, FlavorBits) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "OCCO"));
  // Without 0x200 no residues are perceived.
  Write(mol, ZQFormatPDB, 0x3);
  EXPECT_FALSE(ZQHasResidueData(mol));
  // Adding 0x200 to the same writer bits perceives residues and stores them on mol.
  Write(mol, ZQFormatPDB, 0x203);
  EXPECT_TRUE(ZQHasResidueData(mol));
  // 0x400 removes them.
  Write(mol, ZQFormatPDB, 0x403);
  EXPECT_FALSE(ZQHasResidueData(mol));
}

}  // namespace

namespace {

// The heavy atoms (elements) and the bonds between them (positions among
// the heavy atoms, order) in atom order.
std::pair<std::vector<unsigned>, std::vector<std::tuple<size_t, size_t, unsigned>>> HeavyGraph(
    const ZQMolBase& mol) {
  std::vector<unsigned> elements;
  std::map<const ZQAtomBase*, size_t> position;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    // Hydrogen atoms get no position, so bonds to them are dropped below.
    if (a->GetAtomicNumber() == 1) continue;
    position[&*a] = elements.size();
    elements.push_back(a->GetAtomicNumber());
  }
  std::vector<std::tuple<size_t, size_t, unsigned>> bonds;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
    auto i = position.find(b->GetBeginAtom()), j = position.find(b->GetEndAtom());
    if (i == position.end() || j == position.end()) continue;
    // Each bond is stored as (smaller position, larger position, order) and the list is sorted, so
    // bond direction and bond order in the molecule do not matter; atom order still does.
    bonds.emplace_back(std::min(i->second, j->second), std::max(i->second, j->second), b->GetOrder());
  }
  std::sort(bonds.begin(), bonds.end());
  return {elements, bonds};
}

// SD molecules of dimension 2 written as PDB through the dispatch (residues
// by template, writer flags 0x147) and read back with flavor 0x4006 (CONECT
// bonds only) keep their heavy-atom graph with bond orders.
TEST(PDBRoute, SDMoleculesSurviveAPDBRoundTrip) {
  // Holds the warnings the writers and readers emit, keeping them out of the test output.
  MessageCapture capture;
  unsigned molecules = 0;
  std::vector<std::string> differ;
  for (const char* file : {"sdf/chemtool/sample.sdf", "sdf/chemtool/amine.mol", "sdf/chemtool/14263232.mol",
                           "sdf/r-cran-rcdk/dhfr00008.sdf", "sdf/r-cran-rcdk/alanine.sdf",
                           "sdf/r-cran-rcdk/formulatest.mol", "sdf/r-cran-rcdk/kegg.sdf",
                           "sdf/rdkit-data/first_200.props.sdf", "sdf/rdkit-data/CHEMBL2321810_scaffold.mol",
                           "sdf/rdkit-data/bzr_q1.mol"}) {
    zqmolistream in(TestDataPath(file));
    ASSERT_TRUE(in.IsValid()) << file;
    ZQDefaultMol mol;
    while (ZQStreamReadMol(in, mol)) {
      if (mol.GetDimension() != 2) continue;
      ++molecules;
      // The write may add residue data to mol, so the heavy graph is taken after it.
      const std::string text = Write(mol, ZQFormatPDB);
      const auto before = HeavyGraph(mol);
      zqmolistream back;
      ASSERT_TRUE(back.openstring(text));
      back.SetFormat(ZQFormatPDB);
      back.SetFlavor(ZQFormatPDB, 0x4006);
      ZQDefaultMol read;
      ASSERT_TRUE(ZQStreamReadMol(back, read)) << file << " " << mol.GetTitle();
      // Mismatches are collected with file and title, so one failure lists every molecule that
      // differs.
      if (HeavyGraph(read) != before) differ.push_back(std::string(file) + " " + mol.GetTitle());
    }
  }
  EXPECT_GT(molecules, 100u);
  EXPECT_TRUE(differ.empty()) << ::testing::PrintToString(differ);
  std::printf("PDB round trip: %u molecules of dimension 2, %zu differ\n", molecules, differ.size());
}

}  // namespace
