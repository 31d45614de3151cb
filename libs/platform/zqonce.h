#pragma once
// The platform layer in one include: streams (file, memory, wrapper, gzip),
// the standard streams, byte order and block I/O, once-made statics, locks,
// thread-local slots, threads, time, strings and numbers, sorting, random
// numbers, paths and system information.
#include "platform/binary_io.h"
#include "platform/bit_packing.h"
#include "platform/byte_order.h"
#include "platform/clock.h"
#include "platform/file_path.h"
#include "platform/file_stream.h"
#include "platform/gzip_stream.h"
#include "platform/memory_stream.h"
#include "platform/merge_sort.h"
#include "platform/monitor.h"
#include "platform/mutex.h"
#include "platform/once.h"
#include "platform/random.h"
#include "platform/sleep.h"
#include "platform/standard_streams.h"
#include "platform/stream.h"
#include "platform/string_utils.h"
#include "platform/system_info.h"
#include "platform/thread.h"
#include "platform/thread_local.h"
#include "platform/warning_hook.h"
#include "platform/wrapper_stream.h"
