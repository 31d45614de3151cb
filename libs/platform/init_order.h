#pragma once
// Priorities of the few objects that must exist before any other static
// initialiser runs. Objects with a lower number are built first and, since
// the C library runs exit registrations in reverse, destroyed last:
//   host byte order < error handler < tag registry < standard streams.
// Everything else in the process is built after all of them (ordinary
// static objects and once-made singletons), so any start-up code may write
// to the standard streams or report through the error handler.
// Use as: static T object __attribute__((init_priority(VK_INIT_STANDARD_STREAMS)));
#define VK_INIT_BYTE_ORDER 101
#define VK_INIT_ERROR_HANDLER 102
#define VK_INIT_TAG_REGISTRY 103
#define VK_INIT_STANDARD_STREAMS 104
