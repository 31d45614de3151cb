#pragma once
// Binary CDX drawing documents (format 19). Every fragment of a document is
// a molecule (a fragment inside a node belongs to the node's molecule); the
// reader returns them in file order, also from files of several documents
// one after the other, and closes the input stream after the last, so a
// further read finds nothing. The writer puts every molecule written to one
// output into one document: one page, one fragment per molecule (named by
// the molecule's title), the ends of page and document when the output ends.
// A molecule with 3D coordinates that give it configurations also gets a 2D
// drawing (a second position per node, wedges at its stereo centres) for
// readers that take configurations from drawings; 3D positions come first,
// and this reader takes the first position of a node. The y axis of 2D
// positions points down the page.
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

// False when the stream has no format or is at its end; else the next
// fragment; the stream is closed after the last. Atoms whose hydrogen count
// the file does not give get the MDL valence count; stereo comes from wedges
// (in a 2D drawing; atom configurations of 3D coordinates are left to 3D
// stereo perception) and from the coordinates of double bonds.
bool ZQReadCDXMol(zqmolistream& in, ZQMolBase& mol);
// One fragment of the output's document; false (with a warning) for a
// molecule without atoms, false when a write fails.
bool ZQWriteCDXFile(zqmolostream& out, const ZQMolBase& mol);

}  // namespace ROVeza
