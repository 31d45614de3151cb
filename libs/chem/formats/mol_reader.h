#pragma once
// Reading molecules from a molecule input stream: queued molecules first,
// else the reader of the stream's format, skipping unreadable records (one
// warning each) and molecules without atoms, then the perception the input
// flavor asks for. Multi-conformer reading gathers consecutive molecules that
// the stream's conformer test declares conformers of one molecule.

#include "chem/model/mc_mol.h"

namespace ROVeza {

class ZQGraphMol;
class ZQMolBase;
class zqmolistream;

// True when a molecule with at least one atom was read; at the end of the
// input false with an empty molecule.
bool ZQStreamReadMol(zqmolistream& in, ZQMolBase& mol);
bool ZQStreamReadMol(zqmolistream& in, ZQMolBase* mol);
bool ZQStreamReadMol(zqmolistream& in, ZQGraphMol& mol);

// One attempt at one record in the stream's format into the emptied
// molecule; true when the reader succeeded.
bool ZQReadMolByFormat(ZQMolBase& mol, zqmolistream& in);

bool ZQStreamReadMCMol(zqmolistream& in, ZQMCMolBase& mc);

// The queue step of gathering: the emptied multi-conformer molecule takes
// the queued head and the queued conformers of it. False when the queue is
// empty; the error "Unexpected conformer already in molecule at check cache"
// (level 5) when mc is not freshly emptied.
bool ZQCheckConfCache(zqmolistream& in, ZQMCMolBase& mc);

// Moves the PDB header pairs of every conformer onto the molecule.
void ZQGatherConfPDBPairs(ZQMCMolBase& mc);

}  // namespace ROVeza
