#include "term/row_fit.h"

#include <algorithm>

std::vector<int> rows_shown(const std::vector<bool>& blank, int terminal_rows, int focus_row) {
  const int page_rows = static_cast<int>(blank.size());
  std::vector<int> shown;
  for (int row = 0; row < page_rows; ++row) shown.push_back(row);
  if (terminal_rows >= page_rows || page_rows == 0) return shown;
  if (terminal_rows <= 1) return {page_rows - 1};

  // The rows above the last compete for the lines above the last line.
  const int last = page_rows - 1;
  std::vector<bool> kept(static_cast<size_t>(last), true);
  int excess = last - (terminal_rows - 1);
  // From the bottom up: the space above the end prompt goes before the space between texts.
  for (int row = last - 1; row >= 1 && excess > 0; --row) {
    if (blank[row] && blank[row - 1]) kept[row] = false, --excess;
  }
  for (int row = last - 1; row >= 0 && excess > 0; --row) {
    if (blank[row] && kept[row]) kept[row] = false, --excess;
  }

  std::vector<int> candidates;
  for (int row = 0; row < last; ++row) {
    if (kept[row]) candidates.push_back(row);
  }
  const int lines = terminal_rows - 1;
  int first = 0;
  if (static_cast<int>(candidates.size()) > lines) {
    // The focus row, or the nearest kept row above it, in the middle of the lines.
    const auto focus = std::upper_bound(candidates.begin(), candidates.end(), focus_row);
    const int at = std::max(0, static_cast<int>(focus - candidates.begin()) - 1);
    first = std::clamp(at - lines / 2, 0, static_cast<int>(candidates.size()) - lines);
  }
  shown.assign(candidates.begin() + first,
               candidates.begin() + first + std::min<int>(lines, candidates.size()));
  shown.push_back(last);
  return shown;
}
