#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "runtime/front_end.h"
#include "runtime/lifecycle.h"

namespace {

constexpr const char* version_text = "gloamfiend " GLOAM_VERSION "\n";

// The text for the first --help (or -h) or --version among the arguments, or nullptr: then the
// game runs, and every argument is only joined into the command line that nothing reads.
const char* informational_text(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return front_end::usage();
    if (std::strcmp(argv[i], "--version") == 0) return version_text;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* text = informational_text(argc, argv)) {
    std::fputs(text, stdout);
    return 0;
  }
  return runtime_main(argc, argv, run_game);
}
