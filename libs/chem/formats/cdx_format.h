#pragma once
// Binary CDX drawing documents (format 19). A document holds one molecule:
// the reader merges every fragment of the document into one molecule. The
// writer produces one page holding one fragment, and a document per
// molecule, one after the other, when several are written; the reader reads
// such a file document by document and closes the input stream after the
// last, so a further read finds nothing.
//
// The file is a 28-byte header followed by items, all numbers
// little-endian: a 16-bit tag; tag 0 ends the current object, a tag with bit
// 15 starts an object (a 32-bit id follows), any other tag is a property (a
// 16-bit length, 0xFFFF announcing a 32-bit length, then the data).

namespace ROVeza {

class ZQMolBase;
class zqmolistream;
class zqmolostream;

// Objects nested deeper than this fail the read.
inline constexpr int ZQCDXNestingLimit = 256;

// False when the stream has no format or is at its end; else one document,
// after which the stream is closed unless another document follows. Atoms whose hydrogen count the file does
// not give get the MDL valence count; stereo comes from wedges and from the
// coordinates of double bonds.
bool ZQReadCDXMol(zqmolistream& in, ZQMolBase& mol);
// One document; false (with a warning) for a molecule without atoms or when
// a write fails.
bool ZQWriteCDXFile(zqmolostream& out, const ZQMolBase& mol);

}  // namespace ROVeza
