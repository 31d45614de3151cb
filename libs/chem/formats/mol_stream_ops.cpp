/*
 * Adapts the plain molecule reader and writer functions to stream operators and to heap iterators.
 * Each extraction operator reads through ZQStreamReadMol or ZQStreamReadMCMol, then decides
 * success with ExtractResult. Each insertion operator hands the molecule to the writer and returns
 * the stream so calls can chain. ZQMolStreamStateOf takes a snapshot of format, buffered bytes,
 * end flag and queue count. The iterators built at the end drive the record classes' static Read
 * functions.
 */
#include "chem/formats/mol_stream_ops.h"

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/graph_handles.h"

namespace ROVeza {

namespace {

// A molecule with atoms counts as success even if the stream has since become invalid. An atomless
// read still returns true while the stream stays valid.
bool ExtractResult(const zqmolistream& in, const ZQMolBase& mol) { return mol.HasAtoms() || in.IsValid(); }

}  // namespace

bool operator>>(zqmolistream& in, ZQMolBase& mol) {
  ZQStreamReadMol(in, mol);
  return ExtractResult(in, mol);
}

// A null target reads nothing and only reports whether the stream is valid.
bool operator>>(zqmolistream& in, ZQMolBase* mol) { return mol ? in >> *mol : in.IsValid(); }

bool operator>>(zqmolistream& in, ZQGraphMol& mol) { return in >> mol.Mol(); }

bool operator>>(zqmolistream& in, ZQMCMolBase& mc) {
  ZQStreamReadMCMol(in, mc);
  return ExtractResult(in, mc);
}

zqmolostream& operator<<(zqmolostream& out, ZQMolBase& mol) {
  ZQStreamWriteMol(out, mol);
  return out;
}

zqmolostream& operator<<(zqmolostream& out, ZQMolBase* mol) {
  ZQStreamWriteMol(out, mol);
  return out;
}

zqmolostream& operator<<(zqmolostream& out, ZQGraphMol& mol) {
  ZQStreamWriteMol(out, mol);
  return out;
}

zqmolostream& operator<<(zqmolostream& out, const ZQMolBase& mol) {
  ZQStreamWriteMol(out, mol);
  return out;
}

zqmolostream& operator<<(zqmolostream& out, ZQMCMolBase& mc) {
  ZQStreamWriteMCMol(out, mc);
  return out;
}

zqmolostream& operator<<(zqmolostream& out, ZQMolStreamManip manip) {
  ZQPlatform::zqostream* active = out.GetActiveStream();
  if (!active) return out;
  // Only end-of-string and flush reach the byte stream. Flush also flushes the molecule stream
  // itself, and every other manipulator becomes an end of line.
  if (manip == &ZQPlatform::ZQEndString || manip == &ZQPlatform::ZQFlushStream) {
    manip(*active);
    if (manip == &ZQPlatform::ZQFlushStream) out.Flush();
  } else {
    out.EndLine();
  }
  return out;
}

ZQSystem::ZQMolStreamState ZQMolStreamStateOf(const zqmolistream& in) {
  ZQSystem::ZQMolStreamState s;
  s.format = in.GetFormat();
  // Without an active byte stream, the buffer and end fields keep the defaults of a fresh state.
  if (const ZQPlatform::zqistream* active = in.GetActiveStream()) {
    // Bytes remain while the read cursor has not reached the end of the buffered window.
    s.bufferHasBytes = active->Cursor() != active->WindowEnd();
    s.atEnd = active->EndFlag();
  }
  s.queued = static_cast<unsigned>(in.QueuedCount());
  return s;
}

bool NextMolBase::Read(Stream& in, Molecule& mol) { return ZQStreamReadMol(in, mol); }

// Reads into a fresh default molecule and copies it over, so the caller's molecule holds only what
// this one read produced. Clearing first leaves it empty on failure, and an atomless result also
// reports false.
bool NextSingleMCMolBase::Read(Stream& in, Molecule& mol) {
  ZQDefaultMol read;
  mol.Clear();
  if (!ZQStreamReadMol(in, read)) return false;
  mol.CopyFrom(read);
  return mol.HasAtoms();
}

bool NextMCMolBase::Read(Stream& in, Molecule& mol) { return ZQStreamReadMCMol(in, mol); }

ZQSystem::ZQIncrementPtrIter<NextMolBase>* ZQIterStreamMols(zqmolistream& in) {
  return new ZQSystem::ZQIncrementPtrIter<NextMolBase>(NextMolBase(in));
}

ZQSystem::ZQIterBase<ZQMCMolBase>* ZQIterStreamMCMols(zqmolistream& in, bool single) {
  // Single gives one conformer per molecule; otherwise the multi-conformer reader gathers
  // conformers.
  if (single) return new ZQSystem::ZQIncrementPtrIter<NextSingleMCMolBase>(NextSingleMCMolBase(in));
  return new ZQSystem::ZQIncrementPtrIter<NextMCMolBase>(NextMCMolBase(in));
}

}  // namespace ROVeza
