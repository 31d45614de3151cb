#pragma once
// Progress dots on standard error: a '.' for every items-per-dot items, a
// running count at the end of each full line of dots, and a total line at
// the end. Also the deprecated thread-safe switch, which now only maps onto
// the memory-pool mode.
#include <string>

namespace ZQSystem {

class ZQProgressDots {
 public:
  // Disabled (counts, writes no dots) when either count is 0.
  ZQProgressDots(unsigned itemsPerLine, unsigned itemsPerDot, const char* name);

  // Counts n more items, writing the dots (and line ends) they complete.
  void Update(unsigned n = 1);
  // Writes "\nTotal: <total> <name> processed." and a line end; also when
  // disabled.
  void Total();

  unsigned GetTotal() const { return total_; }

 private:
  unsigned itemsPerLine_;
  unsigned itemsPerDot_;
  unsigned total_ = 0;
  unsigned lineTotal_ = 0;
  unsigned lineCount_ = 0;
  unsigned pending_ = 0;
  std::string name_;
  bool disabled_;
};

// Deprecated: true maps to memory-pool mode 10, false to mode 8; with
// warnings, and fatal when the mode was already set.
void ZQSetThreadSafe(bool flag);
// Deprecated: the stored switch (true unless set false), with warnings.
bool ZQGetThreadSafe();

}  // namespace ZQSystem
