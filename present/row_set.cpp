/*
 * Keeps a set of pixel rows as sorted bands with gaps between them. Joining happens in add alone;
 * all, merge and within build their results through it, so order and gaps hold whatever order rows
 * arrive in.
 */
#include "present/row_set.h"

row_set row_set::all(int32_t height) {
  row_set rows;
  rows.add({0, height - 1});
  return rows;
}

void row_set::add(row_band band) {
  if (band.empty()) return;
  // The bands before the new one, the new one grown by every band it overlaps or touches, the
  // bands after it; one more than fit at most.
  std::array<row_band, row_set_capacity + 1> joined;
  int n = 0;
  bool placed = false;
  for (const row_band& b : *this) {
    // The 64-bit sum cannot overflow, and the + 1 makes touching bands join: 0-4 and 5-9 become
    // 0-9.
    if (int64_t(b.last) + 1 < band.first) {
      joined[n++] = b;
    } else if (int64_t(band.last) + 1 < b.first) {
      if (!placed) joined[n++] = band;
      placed = true;
      joined[n++] = b;
    } else {
      band = {std::min(band.first, b.first), std::max(band.last, b.last)};
    }
  }
  if (!placed) joined[n++] = band;
  if (n > row_set_capacity) {
    int nearest = 0;
    auto gap = [&](int i) { return int64_t(joined[i + 1].first) - joined[i].last; };
    for (int i = 1; i + 1 < n; ++i) {
      if (gap(i) < gap(nearest)) nearest = i;
    }
    // Bands 0-0, 10-10, 20-20, 23-23 and 40-40 have gaps 10, 10, 3 and 17, so the third becomes
    // 20-23 and 40-40 moves down one place.
    joined[nearest].last = joined[nearest + 1].last;
    std::copy(joined.begin() + nearest + 2, joined.begin() + n, joined.begin() + nearest + 1);
    --n;
  }
  std::copy(joined.begin(), joined.begin() + n, bands.begin());
  count = n;
}

void row_set::merge(const row_set& other) {
  for (const row_band& band : other) add(band);
}

row_set row_set::within(int32_t height) const {
  row_set rows;
  // A band wholly outside turns empty, which add drops: 12-15 at height 10 becomes 12-9.
  for (const row_band& band : *this) rows.add({std::max(band.first, 0), std::min(band.last, height - 1)});
  return rows;
}

row_band row_set::span() const {
  if (empty()) return {};
  return {bands[0].first, bands[size_t(count) - 1].last};
}
