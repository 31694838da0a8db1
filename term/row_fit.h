// Which of the page's text rows a terminal with fewer rows than the page shows, and in what
// order. The page's rows keep their order; blank rows go first (runs of them shortened to one
// row, then removed), and the page's last row, the end prompt's, always stays on the last
// line. When even the rows with text do not fit, the rows around the focus row win.
#pragma once

#include <vector>

// blank: one entry per page row, true for a row with nothing on it. terminal_rows: the lines
// the terminal has. focus_row: the 0-based page row that must stay in view (the text
// cursor's). Returns, for each line from the top, the page row shown there: every row when
// they fit, else terminal_rows of them.
std::vector<int> rows_shown(const std::vector<bool>& blank, int terminal_rows, int focus_row);
