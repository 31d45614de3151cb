#pragma once
// Conveniences over the molecule streams: extraction and insertion
// operators, manipulators of the molecule output stream, and iterators that
// read a stream molecule by molecule.

#include <memory>

#include "chem/formats/mol_stream.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_impl.h"
#include "system/increment_iterator.h"

namespace ROVeza {

class ZQGraphMol;
class ZQMolBase;

// Read one molecule: true when it has atoms, else whether the stream is
// still valid.
bool operator>>(zqmolistream& in, ZQMolBase& mol);
bool operator>>(zqmolistream& in, ZQMolBase* mol);
bool operator>>(zqmolistream& in, ZQGraphMol& mol);
bool operator>>(zqmolistream& in, ZQMCMolBase& mc);

zqmolostream& operator<<(zqmolostream& out, ZQMolBase& mol);
zqmolostream& operator<<(zqmolostream& out, ZQMolBase* mol);
zqmolostream& operator<<(zqmolostream& out, ZQGraphMol& mol);
zqmolostream& operator<<(zqmolostream& out, const ZQMolBase& mol);
zqmolostream& operator<<(zqmolostream& out, ZQMCMolBase& mc);

// Manipulators: each applies the byte-stream manipulator of the same name
// (ZQEndLine, ZQEndString, ZQFlushStream) to the active stream; any other
// byte-stream manipulator is taken as end of line.
using ZQMolStreamManip = ZQPlatform::zqostream& (*)(ZQPlatform::zqostream&);
zqmolostream& operator<<(zqmolostream& out, ZQMolStreamManip manip);

// The stream's state as the iterators see it.
ZQSystem::ZQMolStreamState ZQMolStreamStateOf(const zqmolistream& in);

// The read-next records of the stream iterators: the stream and a prototype
// of the molecule the iterator reads into.
template <class M, class E>
class NextMolRecord {
 public:
  using Stream = zqmolistream;
  using Molecule = M;
  using Element = E;
  explicit NextMolRecord(zqmolistream& in) : m_stream(&in) {}
  Stream* GetStream() const { return m_stream; }
  const Molecule& GetPrototype() const { return m_prototype; }
  static bool HasAtoms(const Molecule& mol) { return mol.HasAtoms(); }
  static ZQSystem::ZQMolStreamState State(const Stream& in) { return ZQMolStreamStateOf(in); }

 private:
  zqmolistream* m_stream;
  Molecule m_prototype;
};

// One molecule per record.
class NextMolBase : public NextMolRecord<ZQDefaultMol, ZQMolBase> {
 public:
  using NextMolRecord::NextMolRecord;
  static bool Read(Stream& in, Molecule& mol);
};
// One record per multi-conformer molecule of one conformer.
class NextSingleMCMolBase : public NextMolRecord<ZQDefaultMCMol, ZQMCMolBase> {
 public:
  using NextMolRecord::NextMolRecord;
  static bool Read(Stream& in, Molecule& mol);
};
// Conformers gathered by the stream's conformer test.
class NextMCMolBase : public NextMolRecord<ZQDefaultMCMol, ZQMCMolBase> {
 public:
  using NextMolRecord::NextMolRecord;
  static bool Read(Stream& in, Molecule& mol);
};

// Heap iterators over the molecules of the stream; the current element is
// the iterator's own molecule while reads succeed, null afterwards.
ZQSystem::ZQIncrementPtrIter<NextMolBase>* ZQIterStreamMols(zqmolistream& in);
ZQSystem::ZQIterBase<ZQMCMolBase>* ZQIterStreamMCMols(zqmolistream& in, bool single);

}  // namespace ROVeza
