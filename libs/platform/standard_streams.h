#pragma once
// The process-wide standard streams on descriptors 0, 1 and 2.
//
// They are usable from the very start of the process, before any static
// initialiser runs, and stay usable until the process ends: the objects are
// constant-initialised (no start-up code builds them) and never destroyed.
// At exit, also after exit() from a fatal message, zqstderr and then zqstdout
// are flushed by the last exit hook of the process, after the destructors of
// every static object and once-made singleton, so text written by exit-time
// code is delivered too. Nothing is flushed on _exit or abort.
//
// The streams take no lock: one stream must not be used from two threads at once.
#include "platform/file_stream.h"

namespace ZQPlatform {

extern zqifstream& zqstdin;
extern zqofstream& zqstdout;
extern zqofstream& zqstderr;

// Flushes zqstderr and then zqstdout (what the exit hook does).
void ZQFlushStandardStreams();

}  // namespace ZQPlatform
