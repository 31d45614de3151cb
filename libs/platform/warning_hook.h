#pragma once
// Warnings of the platform layer that belong to the process-wide error
// handler. The error handler lives in the system layer, which is built on
// this one, so the platform layer cannot call it directly: the system layer
// installs its reporting function here at start-up. Until then (and in
// programs that use the platform layer alone) a warning is written as
// "Warning: " + text + line feed to zqstderr, which is then flushed.

namespace ZQPlatform {

// Receives the text of one warning (without prefix or line feed).
using ZQWarningFunction = void (*)(const char* text);

// Installs the function that receives platform warnings; a null function
// restores the default writer. Returns the function installed before.
ZQWarningFunction ZQSetWarningFunction(ZQWarningFunction function);

// Reports one warning through the installed function. The text is passed
// on as data, never used as a format.
void ZQPlatformWarning(const char* text);

}  // namespace ZQPlatform
