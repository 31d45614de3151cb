#pragma once
// Plain-text outputs built from writer blocks: the detail of one parameter
// (the answer to "--help <parameter>"), the default settings of an interface
// ("--help defaults") and its current settings.
//
// The two settings texts have the form of a parameter file: a line per
// parameter, its name and then its values (a value holding a blank or a tab
// in double quotes); every other line begins with "#". Hidden parameters
// (visibility 2) are left out, except current values, which are always
// written.
//
// The stream-taking forms build a ZQTextWriter on the stream, write a first
// line, run the block writer and write the pending line ends. The block
// writers only use the writer they are given.

#include "platform/stream.h"
#include "system/interface/interface.h"
#include "system/interface/parameter.h"
#include "system/interface/text_writer.h"

namespace ZQSystem {

// An empty line, then the detail of the parameter; the result of
// ZQWriteParameterDetail.
bool ZQWriteParameterHelp(const ZQParameter* parameter, ZQPlatform::zqostream& out);
// "Contents of parameter <name>" and one indented line per property: aliases,
// type, list flag, defaults, keyless position, visibility, required flag,
// legal and illegal values and ranges, brief and detail lines. False, with
// nothing written, for a null parameter.
bool ZQWriteParameterDetail(const ZQParameter* parameter, ZQWriter& writer);

// "#Default settings", then ZQWriteCategoryDefaults of the interface one
// level in; true.
bool ZQWriteDefaultSettings(const ZQInterface& itf, ZQPlatform::zqostream& out);
// Each visible parameter with its defaults ("#<name> : (no default setting)"
// without), then each category that holds a visible parameter under the
// heading "#<name> <brief>", a block deeper; true.
bool ZQWriteCategoryDefaults(const ZQInterface& category, ZQWriter& writer);

// "#Interface settings", then ZQWriteCategorySettings of the interface.
bool ZQWriteInterfaceSettings(const ZQInterface& itf, ZQPlatform::zqostream& out, bool includeUnset);
// Each parameter that has a value: its name, two blanks and its values. With
// includeUnset, each other visible parameter as a comment with its defaults
// or " (Not set, no default)". Then each category that holds such a
// parameter under the heading "#<name> : <brief>", a block deeper; true.
bool ZQWriteCategorySettings(const ZQInterface& category, ZQWriter& writer, bool includeUnset);

}  // namespace ZQSystem
