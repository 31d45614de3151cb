/*
 * Turns a molecule into SLN text through a depth-first walk over ZQSmilesWriteContext records.
 * Write folds or counts hydrogens, then OrderAtoms ranks the atoms and has Walk choose, for every
 * bond, the atom it is crossed from. WriteComponent then replays that choice with explicit stacks.
 * It prints atoms, bonds, parentheses for branches and "@" references for ring closures. The atom
 * and bond states in the context are shared: Walk sets atoms to visited and bonds to their source
 * atom, and writing turns atoms to written.
 */
#include "chem/formats/sln_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chem/formats/coordinate_stereo.h"
#include "chem/formats/format_table.h"
#include "chem/formats/format_text.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/perceive/element_table.h"

namespace ROVeza {

namespace {

class SLNWriter {
 public:
  SLNWriter(const ZQMolBase& mol, unsigned options, std::string& text)
      : c(mol, options), m_options(options), m_text(text) {}

  void Write();

 private:
  void OrderAtoms();
  void Walk(std::uint32_t start);
  bool Preferred(std::uint32_t atom, std::uint32_t candidate, std::uint32_t best) const;
  void WriteComponent(std::uint32_t root);
  void OpenAtom(std::uint32_t atom, bool closeParen);
  void AtomText(std::uint32_t atom);
  void BondSymbol(std::uint32_t bond, std::uint32_t to, bool hydrogenDash);
  // True once Walk has visited an atom, whether or not it has been written.
  bool Reached(std::uint32_t atom) const { return c.atoms[atom].state != 0; }

  ZQSmilesWriteContext c;
  unsigned m_options;
  std::string& m_text;
  // Per atom: 0, 1 once a ring-closure bond arrives at it, then its id.
  std::vector<int> m_ring;
  // Tie-break rank per atom: the canonical class with canonical order, otherwise the position in
  // c.order.
  std::vector<int> m_rank;
  int m_nextId = 1;

  // The explicit stacks of the walk and of the writing, which follow the
  // depth-first order without recursion.
  std::vector<std::uint32_t> m_walk;
  // first to end is the frame's range of m_treeBonds, and next is the bond to write next.
  // closeParen says whether finishing the atom closes a branch.
  struct Frame {
    std::uint32_t atom;
    std::size_t first, end, next;
    bool closeParen;
  };
  std::vector<Frame> m_frames;
  std::vector<std::uint32_t> m_treeBonds;
};

void SLNWriter::Write() {
  const std::size_t atomLimit = c.atoms.size();
  m_ring.assign(atomLimit, 0);
  m_rank.assign(atomLimit, 0);
  if (m_options & ZQSLNExplicitHydrogens)
    c.CountHydrogensAsIs();
  else
    c.FoldHydrogens(m_options & ZQSLNIsotopes, m_options & ZQSLNKekule, m_options & ZQSLNTitle);
  OrderAtoms();
  bool first = true;
  for (std::uint32_t a : c.order) {
    // An atom still only visited, not written, has no earlier atom of its component before it in
    // c.order, so it starts a new component.
    if (c.atoms[a].state != ZQSmilesAtomVisited) continue;
    if (!first) m_text += '.';
    first = false;
    WriteComponent(a);
  }
}

void SLNWriter::OrderAtoms() {
  c.FillOrder(false);
  if (m_options & ZQSLNCanonicalOrder) {
    c.RankAtoms();
    for (std::uint32_t a : c.order) m_rank[a] = c.atoms[a].classId;
  } else {
    for (std::size_t i = 0; i < c.order.size(); ++i) m_rank[c.order[i]] = static_cast<int>(i);
  }
  // Visit numbers restart at 1 for every write. The writer sorts bonds by them later.
  c.nextAtomVisit = 1;
  c.nextBondVisit = 1;
  for (std::uint32_t a : c.order) {
    if (Reached(a)) continue;
    // Each unreached atom in order becomes the root of a new component walk.
    c.atoms[a].state = ZQSmilesAtomVisited;
    c.atoms[a].visit = c.nextAtomVisit++;
    Walk(a);
  }
}

// A bond to an atom already reached (a ring closure) first, then the
// heavier bond (double, aromatic, single), then the lower rank.
bool SLNWriter::Preferred(std::uint32_t atom, std::uint32_t candidate, std::uint32_t best) const {
  const bool candidateReached = Reached(c.OtherEnd(candidate, atom));
  const bool bestReached = Reached(c.OtherEnd(best, atom));
  if (candidateReached != bestReached) return candidateReached;
  const int wc = c.BondWeight(candidate), wb = c.BondWeight(best);
  if (wc != wb) return wc > wb;
  // Among equal bonds, the neighbour with the lower rank wins, which makes the walk follow the
  // chosen atom order.
  return m_rank[c.OtherEnd(candidate, atom)] < m_rank[c.OtherEnd(best, atom)];
}

void SLNWriter::Walk(std::uint32_t start) {
  m_walk.assign(1, start);
  while (!m_walk.empty()) {
    const std::uint32_t atom = m_walk.back();
    std::uint32_t best = ZQSmilesWriteContext::kNone;
    for (const ZQSmilesEdge* e = c.EdgesBegin(atom); e != c.EdgesEnd(atom); ++e) {
      // Only bonds not yet crossed are candidates. An atom with none is done and leaves the stack.
      if (c.bonds[e->bond].state != ZQSmilesBondFree) continue;
      if (best == ZQSmilesWriteContext::kNone || Preferred(atom, e->bond, best)) best = e->bond;
    }
    if (best == ZQSmilesWriteContext::kNone) {
      m_walk.pop_back();
      continue;
    }
    // The bond records the atom it was crossed from. OpenAtom later collects the bonds whose state
    // equals that atom.
    c.bonds[best].state = static_cast<int>(atom);
    c.bonds[best].visit = c.nextBondVisit++;
    const std::uint32_t other = c.OtherEnd(best, atom);
    if (Reached(other)) {
      // Marks the reached atom as a ring-closure target, so that it gets a number when it is
      // written.
      m_ring[other] = 1;
    } else {
      c.atoms[other].state = ZQSmilesAtomVisited;
      c.atoms[other].visit = c.nextAtomVisit++;
      m_walk.push_back(other);
    }
  }
}

void SLNWriter::WriteComponent(std::uint32_t root) {
  // The root is written at once, and its frame drives the loop below until the whole component is
  // written.
  c.atoms[root].state = ZQSmilesAtomWritten;
  OpenAtom(root, false);
  while (!m_frames.empty()) {
    Frame& f = m_frames.back();
    if (f.next == f.end) {
      const bool close = f.closeParen;
      // Child frames sit above this one, so once they are gone the frame's bonds are the tail of
      // m_treeBonds and can be cut off.
      m_treeBonds.resize(f.first);
      m_frames.pop_back();
      if (close) m_text += ')';
      continue;
    }
    const std::uint32_t bond = m_treeBonds[f.next++];
    const bool last = f.next == f.end;
    const std::uint32_t other = c.OtherEnd(bond, f.atom);
    // Every bond but an atom's last one opens a branch. For example, bonds [closure, child1,
    // child2] give "(@1)(child1...)child2...".
    if (!last) m_text += '(';
    if (c.atoms[other].state == ZQSmilesAtomVisited) {
      c.atoms[other].state = ZQSmilesAtomWritten;
      BondSymbol(bond, other, true);
      // OpenAtom pushes onto m_frames, which may reallocate and leave f pointing at freed storage.
      OpenAtom(other, !last);  // f is not used after this
    } else {
      // The neighbour is already written, so this bond closes a ring. It refers to the number the
      // neighbour got when it was opened.
      BondSymbol(bond, other, false);
      ZQAppendFormat(m_text, "@%d", m_ring[other]);
      if (!last) m_text += ')';
    }
  }
}

// Writes the atom and stacks its tree bonds (the bonds traversed from it
// to atoms of the walk) in traversal order.
void SLNWriter::OpenAtom(std::uint32_t atom, bool closeParen) {
  // A ring target takes the next number when it is first written. Every closure to it is written
  // later, so the number is already set.
  if (m_ring[atom] == 1) m_ring[atom] = m_nextId++;
  AtomText(atom);
  const std::size_t first = m_treeBonds.size();
  for (const ZQSmilesEdge* e = c.EdgesBegin(atom); e != c.EdgesEnd(atom); ++e) {
    const std::uint8_t s = c.atoms[e->nbr].state;
    // These are the bonds crossed from this atom, both to children and to ring targets.
    // Ring-closure bonds were preferred in Walk, so they sort first by visit.
    if (c.bonds[e->bond].state == static_cast<int>(atom) && (s == ZQSmilesAtomVisited || s == ZQSmilesAtomWritten))
      m_treeBonds.push_back(e->bond);
  }
  std::sort(m_treeBonds.begin() + static_cast<std::ptrdiff_t>(first), m_treeBonds.end(),
            [this](std::uint32_t x, std::uint32_t y) { return c.bonds[x].visit < c.bonds[y].visit; });
  m_frames.push_back({atom, first, m_treeBonds.size(), first, closeParen});
}

void SLNWriter::BondSymbol(std::uint32_t bond, std::uint32_t to, bool hydrogenDash) {
  if (!(m_options & ZQSLNKekule) && c.BondAromatic(bond)) {
    m_text += ':';
    return;
  }
  switch (c.BondOrderOf(bond)) {
    case 2: m_text += '='; break;
    case 3: m_text += '#'; break;
    case 1:
      // A single bond is written as '-' only towards a hydrogen reached as a child, never for a
      // ring closure.
      if (hydrogenDash && c.AtomicNumber(to) == 1) m_text += '-';
      break;
    default: break;
  }
}

void SLNWriter::AtomText(std::uint32_t atom) {
  const ZQAtomBase* a = c.Atom(atom);
  const char* symbol = ZQElementSymbolByNumber(a->GetAtomicNumber());
  // Atomic number 0, or an element without a symbol, is written as "Any".
  m_text += a->GetAtomicNumber() != 0 && symbol && *symbol ? symbol : "Any";
  int attributes = 0;
  bool afterId = false;
  const auto separator = [&]() {
    // The first attribute opens the bracket, one right after the ring number takes ':', and later
    // ones take ';'. Ring 2 with charge +1 and mass 13 gives "C[2:+;I=13]".
    m_text += attributes == 0 ? "[" : afterId ? ":" : ";";
    afterId = false;
    ++attributes;
  };
  if (m_ring[atom] != 0) {
    ZQAppendFormat(m_text, "[%d", m_ring[atom]);
    ++attributes;
    afterId = true;
  }
  if (const int charge = a->GetFormalCharge(); charge != 0) {
    separator();
    m_text += charge > 0 ? '+' : '-';
    // A charge of ±1 is written as a bare sign, and larger ones add the magnitude, as in "-2".
    if (std::abs(charge) > 1) ZQAppendFormat(m_text, "%d", std::abs(charge));
  }
  if ((m_options & ZQSLNIsotopes) && a->GetMass() != 0) {
    separator();
    ZQAppendFormat(m_text, "I=%d", static_cast<int>(a->GetMass()));
  }
  if ((m_options & ZQSLNPartialCharges) && a->GetPartialCharge() != 0.0) {
    separator();
    ZQAppendFormat(m_text, "fcharge=%.4f", a->GetPartialCharge());
  }
  if (attributes != 0) m_text += ']';
  // Hydrogens follow the bracket: "H" for one, "H3" for three.
  const std::uint32_t h = c.atoms[atom].hCount;
  if (h == 1) m_text += 'H';
  else if (h > 1) ZQAppendFormat(m_text, "H%u", h);
}

}  // namespace

void ZQWriteSLNMol(std::string& text, const ZQMolBase& mol, unsigned options) {
  // The text is replaced, and a molecule without atoms leaves only the name part, if any.
  text.clear();
  ZQWarnStereoNotCarried(mol, ZQFormatSLN);
  if (mol.AtomCount() != 0) {
    SLNWriter writer(mol, options, text);
    writer.Write();
  }
  const char* title = mol.GetTitle();
  if ((options & ZQSLNTitle) && title && *title) {
    const std::string line = ZQSingleLineText(title);
    text += "<name=";
    // A title containing a space, ';' or '>' is quoted, so that it cannot end the attribute early.
    if (line.find_first_of(" ;>") != std::string::npos)
      text += '"' + line + '"';
    else
      text += line;
    text += '>';
  }
}

}  // namespace ROVeza
