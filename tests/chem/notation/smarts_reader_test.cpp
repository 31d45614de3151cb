/*
 * Tests the SMARTS and SMIRKS readers by reading patterns into query molecules and comparing each
 * atom's and bond's expression tree, rendered by Describe, with expected text. Table-driven cases
 * cover atom primitives, failures with their warnings and caret columns, and double-bond stereo.
 * Other tests check component groups, reaction parts, map indices, vector bindings, macro
 * substitution and limits on nesting depth. A MessageCapture collects warnings, and each Take
 * empties it, so every check sees only what the preceding steps printed.
 */
#include "chem/notation/smarts_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/property_tags.h"
#include "chem/model/query_mol.h"
#include "chem/notation/substructure_search.h"
#include "query_test_support.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using querytest::Describe;

// Expressions come out in the query's atom iteration order, so index 0 is the first atom written
// in the pattern.
std::vector<std::string> AtomExprs(const ZQQMolBase& q) {
  std::vector<std::string> out;
  for (ZQSystem::ZQIterHolder<ZQQAtomBase> a(q.IterQAtoms()); !a.AtEnd(); ++a) out.push_back(Describe(a->GetExpr()));
  return out;
}
std::vector<std::string> BondExprs(const ZQQMolBase& q) {
  std::vector<std::string> out;
  for (ZQSystem::ZQIterHolder<ZQQBondBase> b(q.IterQBonds()); !b.AtEnd(); ++b) out.push_back(Describe(b->GetExpr()));
  return out;
}

// A one-atom pattern and the exact Describe text its single atom must produce.
struct AtomCase {
  const char* smarts;
  const char* expr;
};

TEST(SmartsReader, AtomExpressions) {
  const AtomCase cases[] = {
      {"[#6;!$(C=O)]", "(element 6 and (not recursive))"},
      {"[C,N;H1]", "((aliph 6 or aliph 7) and hcount 1)"},
      {"[!C&R]", "((not aliph 6) and ring 1)"},
      {"[CH2]", "(aliph 6 and hcount 2)"},
      {"[CH]", "(aliph 6 and hcount -1)"},
      {"[H]", "element 1"},
      {"[2H]", "(mass 2 and element 1)"},
      {"[H+]", "(element 1 and charge 1)"},
      {"[2H+]", "((mass 2 and element 1) and charge 1)"},
      {"[H,+]", "(hcount -1 or charge 1)"},
      {"[R2]", "ringbonds 2"},
      {"[R]", "ring 1"},
      {"[x]", "ring 1"},
      {"[r5]", "size 5"},
      {"[r0]", "ring 0"},
      {"[13?C]", "(mass -13 and aliph 6)"},
      {"[Sc]", "element 21"},
      {"[se]", "arom 34"},
      {"[Se]", "aliph 34"},
      {"[B]", "element 5"},
      {"[--]", "charge -2"},
      {"[+3]", "charge 3"},
      {"[c,n&H1]", "(arom 6 or (arom 7 and hcount 1))"},
      {"[!!N]", "(not (not aliph 7))"},
      {"[D3X4v4]", "((degree 3 and connect 4) and valence 4)"},
      {"[C&]", "aliph 6"},
      {"[Cl]", "element 17"},
  };
  for (const AtomCase& c : cases) {
    ZQDefaultQMol q;
    ASSERT_TRUE(ZQReadSmartsPattern(q, c.smarts)) << c.smarts;
    // Each case must read to exactly one atom before its expression is compared, so a pattern that
    // splits into several atoms fails here and does not compare the wrong atom.
    ASSERT_EQ(q.AtomCount(), 1u) << c.smarts;
    EXPECT_EQ(AtomExprs(q)[0], c.expr) << c.smarts;
  }
}

TEST(SmartsReader, ChainsRingsAndTitles) {
  ZQDefaultQMol q;
  ASSERT_TRUE(ZQReadSmartsPattern(q, "CCO"));
  EXPECT_EQ(AtomExprs(q), (std::vector<std::string>{"aliph 6", "aliph 6", "aliph 8"}));
  EXPECT_EQ(BondExprs(q), (std::vector<std::string>{"default", "default"}));
  // With no title written after the pattern, the title is the pattern text itself.
  EXPECT_STREQ(q.GetTitle(), "CCO");
  ZQDefaultQMol benzene;
  ASSERT_TRUE(ZQReadSmartsPattern(benzene, "c1ccccc1 benzene"));
  EXPECT_EQ(benzene.AtomCount(), 6u);
  EXPECT_EQ(benzene.BondCount(), 6u);
  EXPECT_STREQ(benzene.GetTitle(), "benzene");
  // An explicit single bond on either the opening or the closing ring digit must show up on
  // exactly one bond; the other two keep the default expression.
  for (const char* text : {"C-1CC1", "C1CC-1"}) {
    ZQDefaultQMol ring;
    ASSERT_TRUE(ZQReadSmartsPattern(ring, text)) << text;
    std::vector<std::string> bonds = BondExprs(ring);
    EXPECT_EQ(std::count(bonds.begin(), bonds.end(), "(order 1 and aromatic 0)"), 1) << text;
  }
  ZQDefaultQMol orBond;
  ASSERT_TRUE(ZQReadSmartsPattern(orBond, "C-,=C"));
  EXPECT_EQ(BondExprs(orBond)[0], "((order 1 and aromatic 0) or (order 2 and aromatic 0))");
  ZQDefaultQMol empty;
  // Empty text and a null pointer both read successfully and add no atoms.
  EXPECT_TRUE(ZQReadSmartsPattern(empty, ""));
  EXPECT_TRUE(ZQReadSmartsPattern(empty, nullptr));
  EXPECT_EQ(empty.AtomCount(), 0u);
}

struct FailCase {
  const char* smarts;
  // When false, the reader must print nothing at all for that input.
  bool reported;
  int caret;  // column of the caret, -1 when not checked
};

TEST(SmartsReader, Failures) {
  const FailCase cases[] = {
      {"[D]", true, 2},   {"[X]", true, -1},      {"[v]", false, -1},   {"[13C?]", true, -1},
      {"C%1C", true, -1}, {"((C))", true, -1},   {"CC>C", true, -1},   {"C>C>C>C", false, -1},
      {"[C:]", true, -1}, {"C(C", true, -1},      {"=C", true, 0},      {"C=!C", true, -1},
      {"C11", true, -1},  {"C12CC12", true, -1}, {"[E]", true, 1},     {"[$(C]", true, -1},
      {"[$()]", true, -1}, {"Q", true, 0},       {"C.)", true, -1},    {"[C", true, -1},
  };
  MessageCapture capture;
  for (const FailCase& c : cases) {
    ZQDefaultQMol q;
    EXPECT_FALSE(ZQReadSmartsPattern(q, c.smarts)) << c.smarts;
    // Take empties the capture, so each case sees only its own messages.
    const std::string text = capture.Take();
    if (!c.reported) {
      EXPECT_EQ(text, "") << c.smarts;
      continue;
    }
    // rfind with start position 0 can only match at offset 0, so this checks that the text starts
    // with the two header lines.
    EXPECT_EQ(text.rfind("Warning: Unable to parse SMARTS\nWarning: " + std::string(c.smarts) + "\n", 0), 0u)
        << c.smarts << "\n" << text;
    if (c.caret >= 0) {
      // The caret line is "Warning: " followed by caret spaces and "^"; for "[D]" with caret 2
      // this is "Warning:   ^".
      EXPECT_NE(text.find("Warning: " + std::string(static_cast<std::size_t>(c.caret), ' ') + "^\n"),
                std::string::npos)
          << c.smarts << "\n" << text;
    }
  }
}

// Returns the stereo value of the first bond whose description contains "order " and the given
// order. The value is parsed from the last "stereo " in that text, and the result is 0 when that
// bond has no stereo part or no bond matches.
unsigned StereoOfBond(const ZQQMolBase& q, unsigned order) {
  for (ZQSystem::ZQIterHolder<ZQQBondBase> b(q.IterQBonds()); !b.AtEnd(); ++b) {
    const std::string d = Describe(b->GetExpr());
    if (d.find("order " + std::to_string(order)) == std::string::npos) continue;
    const auto pos = d.rfind("stereo ");
    // The offset 7 skips the text "stereo " to reach the number.
    if (pos != std::string::npos) return static_cast<unsigned>(std::stoi(d.substr(pos + 7)));
    return 0;
  }
  return 0;
}

TEST(SmartsReader, DoubleBondStereo) {
  struct {
    const char* smarts;
    unsigned value;
  } cases[] = {{"F/C=C/F", 4}, {"F/C=C\\F", 3}, {"F/?C=C/F", 8}, {"F\\?C=C/F", 7},
               {"F/C(/F)=C/F", 4}, {"FC=CF", 0}};
  for (const auto& c : cases) {
    ZQDefaultQMol q;
    ASSERT_TRUE(ZQReadSmartsPattern(q, c.smarts)) << c.smarts;
    EXPECT_EQ(StereoOfBond(q, 2), c.value) << c.smarts;
  }
  ZQDefaultQMol contradictory;
  // The two F atoms on the left carbon carry opposite marks; the read still succeeds, and some
  // bond must hold the negated constant expression.
  ASSERT_TRUE(ZQReadSmartsPattern(contradictory, "F/C(\\F)=C/F"));
  bool never = false;
  for (const std::string& d : BondExprs(contradictory)) never = never || d == "(not any)";
  EXPECT_TRUE(never);
}

TEST(SmartsReader, LeadingStereo) {
  ZQDefaultQMol first;
  ASSERT_TRUE(ZQReadSmartsPattern(first, "[C@H](F)(Cl)Br"));
  // Written first, the chiral atom yields stereo 2; the same centre written after F at the next
  // check yields 3.
  EXPECT_EQ(AtomExprs(first)[0], "((aliph 6 and stereo 2) and hcount -1)");
  ZQDefaultQMol inner;
  ASSERT_TRUE(ZQReadSmartsPattern(inner, "F[C@H](Cl)Br"));
  EXPECT_EQ(AtomExprs(inner)[1], "((aliph 6 and stereo 3) and hcount -1)");
}

unsigned GroupOf(const ZQAtomBase* a) {
  // Atoms without the group tag count as group 0.
  const unsigned* g = a->HasData(ZQTagComponentGroup) ? a->GetData<unsigned>(ZQTagComponentGroup) : nullptr;
  return g != nullptr ? *g : 0;
}

TEST(SmartsReader, GroupsReactionsAndMaps) {
  ZQDefaultQMol groups;
  ASSERT_TRUE(ZQReadSmartsPattern(groups, "(C.C).(C)"));
  std::vector<unsigned> numbers;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(groups.IterAtoms()); !a.AtEnd(); ++a) numbers.push_back(GroupOf(a.Target()));
  // Both atoms inside the first parentheses share group 1; the atom in the second parentheses gets
  // 2.
  EXPECT_EQ(numbers, (std::vector<unsigned>{1, 1, 2}));
  ZQDefaultQMol reaction;
  ASSERT_TRUE(ZQReadSmartsPattern(reaction, "CC>>CC"));
  std::vector<unsigned> parts;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(reaction.IterAtoms()); !a.AtEnd(); ++a)
    parts.push_back(a->GetReactionPart());
  // Reactant atoms get part 1 and product atoms part 3.
  EXPECT_EQ(parts, (std::vector<unsigned>{1, 1, 3, 3}));
  EXPECT_TRUE(reaction.IsReaction());

  MessageCapture capture;
  ZQDefaultQMol zero;
  // Map index 0 is accepted, but the read warns about it.
  EXPECT_TRUE(ZQReadSmartsPattern(zero, "[C:0]"));
  EXPECT_EQ(capture.Take(), "Warning: invalid map index '0' used\n");
  ZQDefaultQMol smirks;
  EXPECT_TRUE(ZQReadSmirksPattern(smirks, "[C:1]>>[C:1]"));
  ZQDefaultQMol twice;
  // A map index repeated on one side of a SMIRKS fails the read.
  EXPECT_FALSE(ZQReadSmirksPattern(twice, "[C:1][C:1]>>[C:1]"));
  EXPECT_EQ(capture.Take(), "Warning: Invalids SMIRKS: map index '1' used multiple times on same side of reaction\n");
  ZQDefaultQMol singles;
  ASSERT_TRUE(ZQReadSmirksPattern(singles, "[C:1]C>>[C:1]C"));
  // In SMIRKS, unwritten bonds read as a bare "order 1", not the "default" expression plain SMARTS
  // gives for "CCO".
  EXPECT_EQ(BondExprs(singles), (std::vector<std::string>{"order 1", "order 1"}));
}

TEST(SmartsReader, BindingsAndMacros) {
  ZQVectorBindingList bindings;
  ASSERT_TRUE(bindings.AddBinding("cooh", "[$(C(=O)O)]"));
  MessageCapture capture;
  // A second definition of the same label is refused, and the first one stays in force.
  EXPECT_FALSE(bindings.AddBinding("cooh", "C"));
  EXPECT_EQ(capture.Take(), "Warning: attempt to redefine vector binding label cooh\n");
  EXPECT_FALSE(bindings.AddBinding("two", "CC"));
  ZQDefaultQMol q;
  ASSERT_TRUE(ZQReadSmartsPatternWithBindings(q, "[$cooh]", bindings));
  EXPECT_EQ(AtomExprs(q)[0], "recursive");
  ZQDefaultQMol prefix;
  ASSERT_TRUE(ZQReadSmartsPatternWithBindings(prefix, "[$coohx]", bindings));
  // The label matches as a prefix of "coohx"; the trailing x is read as its own primitive, as
  // "[x]" gives "ring 1".
  EXPECT_EQ(AtomExprs(prefix)[0], "(recursive and ring 1)");
  ZQVectorBindingList copy(bindings);
  ZQDefaultQMol viaCopy;
  EXPECT_TRUE(ZQReadSmartsPatternWithBindings(viaCopy, "[$cooh]", copy));
  ZQDefaultQMol unbound;
  // Without the binding list the label cannot be resolved, and the read fails.
  EXPECT_FALSE(ZQReadSmartsPattern(unbound, "[$cooh]"));
  // Discards the warnings collected so far, so the macro checks below see only their own output.
  capture.Take();

  std::string text = "C$amine";
  EXPECT_TRUE(ZQSubstituteSmartsMacros(text, {{"amine", "[NX3]"}}));
  // The macro reference is replaced by its text wrapped in "$(...)".
  EXPECT_EQ(text, "C$([NX3])");
  std::string plain = "CCO";
  // With no macro reference the call returns false and leaves the text unchanged.
  EXPECT_FALSE(ZQSubstituteSmartsMacros(plain, {{"amine", "[NX3]"}}));
  EXPECT_EQ(plain, "CCO");
  // A macro that refers to itself stops with one warning.
  std::string loop = "$a";
  EXPECT_TRUE(ZQSubstituteSmartsMacros(loop, {{"a", "C$a"}}));
  const std::string warned = capture.Take();
  EXPECT_NE(warned.find("SMARTS macro expansion stopped"), std::string::npos);
  // Equal first and last positions mean the stop warning appears exactly once.
  EXPECT_EQ(warned.find("SMARTS macro expansion stopped"), warned.rfind("SMARTS macro expansion stopped"));
}

TEST(SmartsReader, AdversarialNesting) {
  MessageCapture capture;
  std::string nested;
  // Two hundred levels of "[$(" ... ")]" are rejected with the usual parse header.
  for (int i = 0; i < 200; ++i) nested += "[$(";
  nested += "C";
  for (int i = 0; i < 200; ++i) nested += ")]";
  ZQDefaultQMol q;
  EXPECT_FALSE(ZQReadSmartsPattern(q, nested.c_str()));
  EXPECT_NE(capture.Take().find("Unable to parse SMARTS"), std::string::npos);
  std::string nots = "[" + std::string(5000, '!') + "C]";
  ZQDefaultQMol n;
  EXPECT_FALSE(ZQReadSmartsPattern(n, nots.c_str()));
  std::string chain = "[C";
  for (int i = 0; i < 5000; ++i) chain += ";C";
  chain += "]";
  ZQDefaultQMol c;
  // Five thousand negations, and a chain of five thousand ';' terms, are both rejected; their
  // messages are discarded unchecked.
  EXPECT_FALSE(ZQReadSmartsPattern(c, chain.c_str()));
  capture.Take();
  // A deep but allowed nesting still works (copies of nested patterns share
  // their searches, so this stays fast).
  std::string deep;
  // Sixty levels are accepted, so the depth limit lies between 60 and 200.
  for (int i = 0; i < 60; ++i) deep += "[$(";
  deep += "C";
  for (int i = 0; i < 60; ++i) deep += ")]";
  ZQDefaultQMol ok;
  EXPECT_TRUE(ZQReadSmartsPattern(ok, deep.c_str()));
  // The search is built from the same deep text and must still match plain methane.
  ZQSubSearch search(deep.c_str());
  ZQDefaultMol methane;
  ASSERT_TRUE(querytest::ReadPerceived(methane, "C"));
  EXPECT_TRUE(search.SingleMatch(methane));
}

}  // namespace
