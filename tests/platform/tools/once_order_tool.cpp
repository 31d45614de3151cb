// Makes once-made singletons in a known order and reports, on standard
// output, the order in which the exit handlers delete them.
//   A (kind X), B (kind Y), C (kind X again) are made in that order and
//   must be deleted C, B, A; K is kept alive and never deleted.
// While A (the last) is deleted, the getters of B and C must give null.

#include <unistd.h>

#include <cstring>

#include "platform/once.h"

using ZQPlatform::ZQOnceExit;
using ZQPlatform::ZQOnceStatic;

namespace {

void Say(const char* text) {
  ssize_t ignored = write(1, text, std::strlen(text));
  (void)ignored;
}

struct KindX {
  explicit KindX(const char* n) : name(n) {}
  ~KindX();
  const char* name;
};
struct KindY {
  ~KindY() { Say("B "); }
};
struct Kept {
  ~Kept() { Say("K "); }
};

ZQOnceStatic<KindX> g_a;
ZQOnceStatic<KindY> g_b;
ZQOnceStatic<KindX> g_c;
ZQOnceStatic<Kept, ZQOnceExit::KeepAlive> g_kept;

KindX::~KindX() {
  Say(name);
  Say(" ");
  if (std::strcmp(name, "A") == 0) {
    Say(g_b.Get() == nullptr ? "[B cleared] " : "[B still handed out] ");
    Say(g_c.Get("again") == nullptr ? "[C cleared] " : "[C still handed out] ");
  }
}

}  // namespace

int main() {
  KindX* a = g_a.Get("A");
  g_b.Get();
  g_c.Get("C");
  g_kept.Get();
  // A second request gives the same object and makes nothing.
  if (g_a.Get("other") != a) Say("A made twice ");
  Say("made ");
  return 0;
}
