#pragma once
// The typed generic-data operations of a value class held whole as generic
// data (containers, headers, annotations, molecules): stored and read by
// tag number or by name, and appended.

namespace ZQSystem {

struct ZQObjectValueTraits {
  static constexpr bool kSetByTag = true;
  static constexpr bool kSetByName = true;
  static constexpr bool kGetByTag = true;
  static constexpr bool kGetByName = true;
  static constexpr bool kAdd = true;
  static constexpr bool kArrayElement = false;
};

}  // namespace ZQSystem
