#pragma once
// Molecule and atom comments: text data under "ZQMolComment" on a molecule
// and "ZQAtomComment" on an atom, used by several readers and writers.

#include <string>

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

// The comment, or "" when there is none; never null.
const char* ZQGetMolComment(const ZQMolBase& mol);
void ZQSetMolComment(ZQMolBase& mol, const std::string& text);
// A null text deletes every comment entry.
void ZQSetMolComment(ZQMolBase& mol, const char* text);

// "" for a null atom or one without a comment.
const char* ZQGetAtomComment(const ZQAtomBase* atom);
// Nothing for a null atom; a null text deletes every comment entry.
void ZQSetAtomComment(ZQAtomBase* atom, const std::string& text);
void ZQSetAtomComment(ZQAtomBase* atom, const char* text);

}  // namespace ROVeza
