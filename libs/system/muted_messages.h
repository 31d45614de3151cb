#pragma once
// Muting the messages of one thread for a while: a part of the system that
// runs a reader only to learn how far it reads (and reads the same text
// again afterwards, reporting then) keeps the first run's messages from
// reaching the user twice.
//
// While a ZQMutedMessages object lives on a thread, the process-wide
// handler drops that thread's messages below level 5 (Error): they are
// neither written nor counted. Errors, fatal messages and the messages of
// other threads are not affected. Objects nest.

namespace ZQSystem {

class ZQMutedMessages {
 public:
  ZQMutedMessages();
  ~ZQMutedMessages();
  ZQMutedMessages(const ZQMutedMessages&) = delete;
  ZQMutedMessages& operator=(const ZQMutedMessages&) = delete;
};

// Whether the calling thread's messages at the level are dropped.
bool ZQMessageMutedOnThisThread(unsigned level);

}  // namespace ZQSystem
