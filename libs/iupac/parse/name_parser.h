#pragma once
// The name parser: the state of one parse (target molecule, lexer, current
// fragments, stereo descriptors, a stack of scope frames) and the entry
// ParseNameToStructure, which runs the parse and then turns the raw result
// into a sound molecule: aromatic-marked bonds decided, hydrogens fixed at
// their ends, double bonds moved onto terminal chalcogens, Kekulé orders,
// aromaticity and the stereo descriptors of the name.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "iupac/locant_code.h"
#include "iupac/parse/name_lexer.h"
#include "iupac/parse/parse_fragment.h"

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// A bond (kind 1-3: its order), a hydrogen change (5 add, 6 remove) or a
// charge fix (7) waiting for the parent atom that `site` chooses: a locant
// or an attachment policy 0-8. Records of a scope form lists, newest first.
struct AttachmentRecord {
  AttachmentRecord* next = nullptr;
  ROVeza::ZQAtomBase* atom = nullptr;  // null for a hydrogen record
  std::uint32_t site = 0;
  std::int32_t kind = 0;
};

struct LocantNode {
  LocantNode* next = nullptr;
  LocantCode code = 0;
};

// The locants read and not yet used, in reading order.
struct LocantQueue {
  std::uint32_t count = 0;
  LocantNode* first = nullptr;
  LocantNode* last = nullptr;
};

// A stereo prefix of a scope: 'E', 'Z', 'R' or 'S' and its locant (0: none).
struct StereoPrefix {
  std::int32_t letter = 0;
  LocantCode site = 0;
};

// One bracketed part of a name (or a functional-class construction waiting
// for its closing word). Frames are created only by the parser and freed only
// by NameParser::PopScope.
struct ParseScope {
  ParseScope* parent = nullptr;
  std::vector<StereoPrefix> stereo;
  std::int32_t closer = 0;  // closing token code
  std::uint32_t multiplier = 1;
  AttachmentRecord* committed = nullptr;
  AttachmentRecord* pending = nullptr;
  AttachmentRecord* mark = nullptr;
  LocantQueue locants;
  ParseFragment* outerFragment = nullptr;  // owned
};

class NameParser;

// The parse step that NameParser::Parse runs. The parse driver is not built
// yet: without an installed step Parse understands nothing and answers false.
// Tests install scripted steps that build through the model API. Returns the
// previous step.
using NameParseStep = bool (*)(NameParser& parser);
NameParseStep SetNameParseStep(NameParseStep step);

class NameParser {
 public:
  // Normalises the name into the lexer and opens the outermost scope.
  NameParser(ROVeza::ZQMolBase& molecule, const char* name);
  // Frees every frame, fragment and record; the molecule keeps its atoms.
  ~NameParser();
  NameParser(const NameParser&) = delete;
  NameParser& operator=(const NameParser&) = delete;

  // Runs the parse; true when the whole name was understood.
  bool Parse();
  // Ready for the next component: every frame popped and one new outermost
  // frame, fragments deleted, ionic cleared, state 0. The lexer position and
  // the stereo descriptors stay.
  void Reset();
  // Closes the innermost frame, freeing its records, locant queue and outer
  // fragment; its parent becomes the innermost frame.
  void PopScope();
  // Sets the stereo that the descriptors ask for: 'R'/'S' on atoms, 'E'/'Z'
  // on an atom's first double bond and on bonds. Results are ignored.
  void ApplyStereoDescriptors();

  std::int32_t state = 0;
  std::vector<std::pair<std::int32_t, ROVeza::ZQAtomBase*>> atomStereo;
  std::vector<std::pair<std::int32_t, ROVeza::ZQBondBase*>> bondStereo;
  ROVeza::ZQMolBase* molecule;
  NameLexer lexer;
  std::unique_ptr<ParseFragment> fragment;
  std::unique_ptr<ParseFragment> assemblyFragment;
  bool ionic = false;
  ParseScope* scope = nullptr;  // innermost frame, owned with its parents
};

// Parses the name into the molecule (which is not cleared: pass an empty
// one) and post-processes whatever was built, also after a failed parse.
// True when the name was understood and, where one was needed, a Kekulé
// assignment was found; a failed assignment after a good parse warns
// "Failed to Kekulize structure!".
bool ParseNameToStructure(ROVeza::ZQMolBase& molecule, const char* name);

// Steps after the parse: decides the aromatic-marked bonds, perceives rings,
// moves double bonds onto terminal chalcogens, assigns Kekulé orders when
// needed, perceives aromaticity and applies the parser's stereo descriptors.
// `parsed` is the parse's result; returns the final result.
bool FinishParsedStructure(NameParser& parser, bool parsed);

// True when the atom cannot be given a double bond (by its connectivity,
// valence, charge and element group).
bool CannotTakeDoubleBond(const ROVeza::ZQAtomBase* atom);

}  // namespace ZQIUPAC
