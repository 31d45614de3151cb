/*
 * Writes a molecule as a MOPAC input deck. Atoms are gathered first, along with whether any of
 * them has a partial charge. The deck is then a keyword line, the comment and title lines, one
 * line per atom and an empty line. In internal mode, one ZQInternalCoordState is threaded through
 * every atom in input order, so that order fixes each line's reference atoms.
 */
#include "chem/formats/mopac_writer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "chem/formats/coordinate_stereo.h"
#include "chem/formats/format_table.h"
#include "chem/formats/format_text.h"
#include "chem/formats/mol_comment.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/smiles_format.h"
#include "chem/formats/xyz_format.h"
#include "chem/geometry/internal_coords.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/charges.h"
#include "chem/perceive/element_table.h"
#include "platform/stream.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Ends the line even when there is no active stream, so the line count stays the same either way.
void WriteLine(zqmolostream& out, const std::string& text) {
  if (ZQPlatform::zqostream* active = out.GetActiveStream())
    active->WriteBytes(text.data(), static_cast<uint32_t>(text.size()));
  out.EndLine();
}

}  // namespace

bool ZQWriteMOPACMol(zqmolostream& out, const ZQMolBase& mol, unsigned options) {
  if (!ZQCanWriteCoordinatesOnly(mol, ZQFormatMOPAC)) return false;
  ZQWarnOpenDoubleBondsTakeCoordinates(mol, ZQFormatMOPAC);
  const bool cartesian = (options & 0x1) != 0;
  std::vector<const ZQAtomBase*> atoms;
  bool anyPartial = false;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    atoms.push_back(&*a);
    // The whole atom list is scanned before writing, so the charge column is either on every atom
    // line or on none.
    if (a->GetPartialCharge() != 0.0) anyPartial = true;
  }
  const bool charges = (options & 0x2) != 0 && anyPartial;

  // Example: Cartesian with total charge -1 gives "XYZ CHARGE=-1 AM1"; internal with charge 0
  // gives just "AM1".
  std::string keywords = cartesian ? "XYZ " : "";
  const int total = ZQTotalCharge(mol);
  char buffer[160];
  if (total != 0) {
    std::snprintf(buffer, sizeof buffer, "CHARGE=%d ", total);
    keywords += buffer;
  }
  keywords += "AM1";
  WriteLine(out, keywords);
  WriteLine(out, ZQSingleLineText(ZQGetMolComment(mol)));
  WriteLine(out, ZQSingleLineText(mol.GetTitle()));

  // Declared outside the loop because each conversion depends on the atoms already converted.
  ZQInternalCoordState state;
  int position = 0;
  for (const ZQAtomBase* atom : atoms) {
    const char* symbol = ZQElementSymbolByNumber(atom->GetAtomicNumber());
    if (symbol == nullptr || *symbol == 0) symbol = "Xx";
    float point[3] = {0, 0, 0};
    mol.GetCoords(atom, point);
    std::string line;
    if (cartesian) {
      std::snprintf(buffer, sizeof buffer, " %3s %10.5f 1 %10.5f 1 %10.5f 1", symbol,
                    static_cast<double>(point[0]), static_cast<double>(point[1]),
                    static_cast<double>(point[2]));
    } else {
      // Replaces the point in place; the second and third values come back in radians and are
      // printed in degrees below.
      ZQInternalCoordWriter(state, point);
      // Gives position-back, or 0 when that is below 1. For the third atom (position 2) this gives
      // 2, 1, 0; for the first atom it gives 0, 0, 0.
      auto reference = [position](int back) { return position - back >= 1 ? position - back : 0; };
      std::snprintf(buffer, sizeof buffer, " %3s %10.5f 1 %10.5f 1 %10.5f 1 %4d %4d %4d", symbol,
                    static_cast<double>(point[0]), static_cast<double>(point[1]) * kDegreesPerRadian,
                    static_cast<double>(point[2]) * kDegreesPerRadian, reference(0), reference(1),
                    reference(2));
    }
    line = buffer;
    if (charges) {
      std::snprintf(buffer, sizeof buffer, " %8.5f", atom->GetPartialCharge());
      line += buffer;
    }
    WriteLine(out, line);
    ++position;
  }
  // The empty line closes the deck.
  WriteLine(out, "");
  return true;
}

}  // namespace ROVeza
