#pragma once
// Captures what the process-wide error handler writes, with errors made
// non-fatal (an Error is then written as a warning and the caller goes on).
// Restores standard error and the errors-fatal flag when it goes.

#include <string>

#include "platform/memory_stream.h"
#include "platform/standard_streams.h"
#include "system/error_handler.h"

class MessageCapture {
 public:
  MessageCapture() : m_was_fatal(ZQSystem::ZQGlobalErrorHandler.GetErrorsFatal()) {
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    ZQSystem::ZQGlobalErrorHandler.SetOutputStream(m_out);
  }
  ~MessageCapture() {
    ZQSystem::ZQGlobalErrorHandler.SetOutputStream(ZQPlatform::zqstderr);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(m_was_fatal);
  }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  // Everything written so far; cleared by Take.
  std::string Take() {
    std::string text = m_out.GetString();
    m_out.Clear();
    return text;
  }

 private:
  bool m_was_fatal;
  ZQPlatform::zqosstream m_out;
};
