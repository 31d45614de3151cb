/*
 * Keeps a per-thread nesting count that ZQMutedMessages raises and lowers; below Error, messages
 * are muted while it is non-zero.
 */
#include "system/muted_messages.h"

#include "system/error_handler.h"

namespace ZQSystem {

namespace {

thread_local unsigned t_muted = 0;

}  // namespace

ZQMutedMessages::ZQMutedMessages() { ++t_muted; }

ZQMutedMessages::~ZQMutedMessages() { --t_muted; }

bool ZQMessageMutedOnThisThread(unsigned level) { return t_muted != 0 && level < ZQErrorLevel::Error; }

}  // namespace ZQSystem
