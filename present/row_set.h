// Sets of pixel rows: where a frame differs from another, which rows a build converts and which
// a front end takes. Pure.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// Pixel rows first to last, inclusive; empty when first > last.
struct row_band {
  int32_t first = 0, last = -1;
  bool empty() const { return first > last; }
  friend bool operator==(const row_band&, const row_band&) = default;
};

// A set of pixel rows as at most row_set_capacity bands, in ascending order, none touching
// the next. A row added to a full set joins its band to the nearest one, with the rows between
// them: the set may then hold rows that did not change, never lack one that did. A clock's row
// and a typed line far below it stay two bands.
constexpr int row_set_capacity = 4;
struct row_set {
  std::array<row_band, row_set_capacity> bands{};
  int count = 0;

  // Rows 0 to height - 1.
  static row_set all(int32_t height);
  bool empty() const { return count == 0; }
  const row_band* begin() const { return bands.data(); }
  const row_band* end() const { return bands.data() + count; }
  void add(row_band band);
  void merge(const row_set& other);
  // The rows of the set from 0 to height - 1.
  row_set within(int32_t height) const;
  // The first to the last row of the set.
  row_band span() const;
  friend bool operator==(const row_set& a, const row_set& b) {
    return a.count == b.count && std::equal(a.begin(), a.end(), b.begin());
  }
};
