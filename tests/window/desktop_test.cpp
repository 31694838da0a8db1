// How the game meets the desktop: the window's identity as xprop reads it, tied to the
// desktop entry; and the command-line options that print a text instead of playing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/poll_until.h"
#include "tests/window/harness.h"

namespace {

// Runs xprop through the shell and returns everything it printed. Its error text is merged in by
// 2>&1, so a failed call shows up in the test's failure message. If the pipe cannot be opened the
// result is empty, which the polling caller takes as "not set yet".
std::string xprop(Window window) {
  const std::string command =
      "xprop -id " + std::to_string(window) + " WM_CLASS _NET_WM_PID WM_CLIENT_MACHINE _NET_WM_ICON 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    pclose(pipe);
  }
  return output;
}

// Returns the rest of the first line that starts with the key and "=". For StartupWMClass, 14
// characters long, the value starts at index 15. A file that cannot be opened and a key that is
// absent both give an empty string.
std::string desktop_entry_value(const std::string& key) {
  std::ifstream entry(GLOAM_SOURCE_DIR "/dist/org.gloamfiend.Gloamfiend.desktop.in");
  std::string line;
  while (std::getline(entry, line))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

TEST(Desktop, TheWindowCarriesItsClassProcessMachineAndIcon) {
  e2e::program game(e2e::binary_path("gloamfiend"));
  const Window window = game.wait_for_window();
  ASSERT_NE(window, None) << game.standard_error();

  // Under wine the class is wine's (the program file's name) and the machine is not set; the
  // icon is the game's, in the two sizes Windows takes from a window.
  const bool windows_build = e2e::testing_windows_build();
  // The array starts zeroed and gethostname is told it is one byte shorter, so the last byte stays
  // zero and the name is terminated.
  char host[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  std::vector<std::string> lines = {"_NET_WM_PID(CARDINAL) = " + std::to_string(game.pid())};
  if (!windows_build) {
    lines.push_back("WM_CLASS(STRING) = \"gloamfiend\", \"" + desktop_entry_value("StartupWMClass") + "\"");
    lines.push_back("WM_CLIENT_MACHINE(STRING) = \"" + std::string(host) + "\"");
  }
  // Only the property's heading is matched here; the sizes listed after it are checked once
  // polling ends.
  lines.push_back("_NET_WM_ICON(CARDINAL)");
  std::string properties;
  // Each try replaces the whole output, and all the lines must be found in the same one. The last
  // output stays in properties for the failure message and the icon check.
  const bool all_set = e2e::poll_until(
      [&] {
        properties = xprop(window);
        for (const std::string& line : lines)
          if (properties.find(line) == std::string::npos) return false;
        return true;
      },
      15000);
  std::string expected;
  for (const std::string& line : lines) expected += line + "\n";
  ASSERT_TRUE(all_set) << "expected\n" << expected << "xprop said:\n" << properties.substr(0, 2000);

  std::vector<std::string> sizes;
  // A header such as "Icon (16 x 16):" becomes "16x16". The vectors are compared in order, so the
  // order of the icons counts as well as their sizes.
  const std::regex icon_header(R"(Icon \((\d+) x (\d+)\):)");
  for (std::sregex_iterator it(properties.begin(), properties.end(), icon_header), end; it != end; ++it)
    sizes.push_back((*it)[1].str() + "x" + (*it)[2].str());
  if (windows_build)
    EXPECT_EQ(sizes, (std::vector<std::string>{"32x32", "16x16"}));
  else
    EXPECT_EQ(sizes, (std::vector<std::string>{"16x16", "32x32", "48x48", "64x64"}));
}

struct option_case {
  std::vector<std::string> args;
  const char* first_line;
};

TEST(CommandLine, HelpAndVersionPrintOneTextAndExitWithoutAWindow) {
  const option_case cases[] = {
      {{"--version"}, "gloamfiend 1.0.0"},
      {{"--help"}, "Usage: gloamfiend [--help | --version]"},
      {{"-h"}, "Usage: gloamfiend [--help | --version]"},
      {{"fullscreen", "-h", "--version"}, "Usage: gloamfiend [--help | --version]"},
      {{"--help", "--version"}, "Usage: gloamfiend [--help | --version]"},  // the first one counts
      {{"fullscreen", "--version", "--help"}, "gloamfiend 1.0.0"},          // others are ignored
  };
  // Each case runs in a fresh process, and the trace names its arguments if a check fails.
  for (const option_case& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    SCOPED_TRACE(joined);
    e2e::program program(e2e::binary_path("gloamfiend"), c.args);
    const std::optional<int> code = program.wait_exit(15000);
    ASSERT_TRUE(code.has_value()) << "still running";
    EXPECT_EQ(*code, 0) << program.standard_error();
    const std::string output = program.standard_output();
    // Only the first line is compared, as more text may follow. Without a newline, find gives npos
    // and substr keeps the whole output.
    EXPECT_EQ(output.substr(0, output.find('\n')), c.first_line) << output;
    EXPECT_EQ(program.standard_error(), "");
    EXPECT_EQ(e2e::find_window("Untitled", true), None);
  }
}

// These arguments come close to the real options but match none of them. Exit code 0 after the
// close request shows that the game ran and ended normally.
TEST(CommandLine, AnyOtherArgumentsStillStartTheGame) {
  e2e::program game(e2e::binary_path("gloamfiend"), {"-version", "help", "--"});
  const Window window = game.wait_for_window();
  ASSERT_NE(window, None) << game.standard_error();
  e2e::send_close_request(window);
  EXPECT_EQ(game.wait_exit(15000), std::optional<int>(0));
}

}  // namespace
