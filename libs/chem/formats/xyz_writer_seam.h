#pragma once
// The XYZ writer (format 12) as the direct molecule writers of the binary
// entries call it: the molecule output stream, the molecule and two flags.
// The XYZ format's own writer is installed from the start; while none is
// a call is reported ("No writer for XYZ format is available.") and the
// stream is marked as failed, so that the output is not taken for complete.

namespace ROVeza {

class ZQMolBase;
class zqmolostream;

using ZQXYZWriterFn = bool (*)(zqmolostream& out, const ZQMolBase& mol, bool first, bool second);

// Installs the writer (null: none).
void ZQSetXYZWriter(ZQXYZWriterFn writer);
ZQXYZWriterFn ZQGetXYZWriter();

// Calls the installed writer; false when there is none.
bool ZQCallXYZWriter(zqmolostream& out, const ZQMolBase& mol, bool first, bool second);

}  // namespace ROVeza
