#pragma once
// A test-only writer of version-1 binary records ("bin" files), which the
// toolkit reads but never writes: a 4-byte big-endian body length, then
// title, counts, elements, bonds, origin and scale in millionths, the
// coordinate-set and generated-conformer counts, packed coordinates (or
// base sets, torsions and angle codes) and optional aromatic bitmaps.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace binary_v1 {

struct Record {
  std::string title;
  std::vector<unsigned char> elements;
  std::vector<std::array<unsigned char, 3>> bonds;  // atom numbers from 1, order
  int32_t origin[3] = {0, 0, 0};                     // millionths
  int32_t scale[3] = {1000000, 1000000, 1000000};    // millionths
  std::vector<std::vector<uint32_t>> sets;           // packed words per set
  // Torsion-driven records: atom numbers a1..a4, then per generated
  // conformer the base set and one angle code per torsion.
  std::vector<std::array<unsigned char, 4>> torsions;
  std::vector<std::vector<unsigned char>> generated;
  std::vector<uint32_t> atomBits, bondBits;  // words; written when not empty
  // Overrides of the counts as written (for refused records).
  int64_t countsWord = -1;
  int64_t setCount = -1;
  int64_t generatedCount = -1;
};

inline void Word(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The step of an axis, as the reader computes it.
inline float Step(int32_t scaleMillionths) {
  const float s = static_cast<float>(scaleMillionths) * 0.000001f;
  return std::fabs(s) > 0.01f ? s * 0.0009775171f : 0.0f;
}

// The packed word nearest to the point.
inline uint32_t Pack(const float* xyz, const Record& r) {
  int32_t q[3];
  const int32_t lo[3] = {-2048, 0, 0}, hi[3] = {2047, 1023, 1023};
  for (int k = 0; k < 3; ++k) {
    const float step = Step(r.scale[k]);
    const float origin = static_cast<float>(r.origin[k]) * 0.000001f;
    const long n = step == 0 ? 0 : std::lround((xyz[k] - origin) / step);
    q[k] = static_cast<int32_t>(n < lo[k] ? lo[k] : n > hi[k] ? hi[k] : n);
  }
  return (static_cast<uint32_t>(q[0]) & 0xFFF) << 20 | static_cast<uint32_t>(q[1]) << 10 | static_cast<uint32_t>(q[2]);
}

// Origin and scale that hold every point: the box of the points, a little
// wider. Points as x, y, z triples.
inline void FitFrame(Record& r, const std::vector<float>& points) {
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (std::size_t i = 0; i + 2 < points.size(); i += 3)
    for (int k = 0; k < 3; ++k) lo[k] = std::fmin(lo[k], points[i + k]), hi[k] = std::fmax(hi[k], points[i + k]);
  for (int k = 0; k < 3; ++k) {
    const float span = hi[k] - lo[k] + 0.5f;
    // x is signed: the origin sits in the middle of its range.
    const float origin = k == 0 ? (lo[k] + hi[k]) / 2 : lo[k] - 0.25f;
    r.origin[k] = static_cast<int32_t>(std::lround(origin * 1e6));
    r.scale[k] = static_cast<int32_t>(std::lround((k == 0 ? span / 2 * 1023 / 2047 * 1.01 : span) * 1e6));
  }
}

inline std::string Encode(const Record& r) {
  std::string body;
  body.push_back(static_cast<char>(r.title.size()));
  body += r.title;
  Word(body, r.countsWord >= 0 ? static_cast<uint32_t>(r.countsWord)
                               : static_cast<uint32_t>(r.elements.size() << 16 | r.bonds.size()));
  body.append(r.elements.begin(), r.elements.end());
  for (const auto& b : r.bonds) body.append(b.begin(), b.end());
  for (int32_t v : r.origin) Word(body, static_cast<uint32_t>(v));
  for (int32_t v : r.scale) Word(body, static_cast<uint32_t>(v));
  Word(body, r.setCount >= 0 ? static_cast<uint32_t>(r.setCount) : static_cast<uint32_t>(r.sets.size()));
  Word(body, r.generatedCount >= 0 ? static_cast<uint32_t>(r.generatedCount)
                                   : static_cast<uint32_t>(r.generated.size()));
  for (const auto& set : r.sets)
    for (uint32_t w : set) Word(body, w);
  if (!r.generated.empty() || r.generatedCount > 0) {
    Word(body, static_cast<uint32_t>(r.torsions.size()));
    for (const auto& t : r.torsions) body.append(t.begin(), t.end());
    for (const auto& g : r.generated) body.append(g.begin(), g.end());
  }
  for (uint32_t w : r.atomBits) Word(body, w);
  for (uint32_t w : r.bondBits) Word(body, w);
  std::string record;
  Word(record, static_cast<uint32_t>(body.size()));
  return record + body;
}

}  // namespace binary_v1
