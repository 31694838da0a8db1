#include "runtime/transcript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/platform.h"
#include "screen/plain_lines.h"
#include "screen/text_view.h"

namespace {

// THREADING: the file, the text and line_open under lock: the front end's thread writes the
// screens, a box's asking thread (the program thread) its box, and the page's thread reads the
// text. file and in_memory are set once, at start-up.
struct transcript_file {
  std::mutex lock;
  std::FILE* file = nullptr;
  bool in_memory = false;  // kept in text rather than a file
  std::string text;
  bool line_open = false;  // the last write ended with a prompt, its command not yet written
};
transcript_file transcript;
// The screens of a front end that hands over frames. Front end's thread only.
settled_text screens;

// The program's name as the player typed it, for the reason of a refusal.
std::string program_name(const char* path) {
  std::string name(path ? path : "gloamfiend");
  const size_t cut = name.find_last_of("\\/");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  if (name.ends_with(".exe")) name.erase(name.size() - 4);
  return name;
}

// Writes the text as it stands (the typed command, in the player's own encoding) and then the
// code page 437 text in UTF-8; under the lock.
void write_locked(const std::string& typed, const std::string& cp437) {
  const std::string text = typed + readable_text(cp437, true);
  if (text.empty()) return;
  if (transcript.in_memory) {
    transcript.text += text;
  } else {
    std::fwrite(text.data(), 1, text.size(), transcript.file);
    // At once: the process ends without flushing files.
    std::fflush(transcript.file);
  }
  transcript.line_open = text.back() != '\n';
}

}  // namespace

void open_transcript(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const char* path = nullptr;
    if (argument == "--transcript") {
      path = i + 1 < argc ? argv[i + 1] : nullptr;
    } else if (argument.starts_with("--transcript=")) {
      path = argv[i] + std::strlen("--transcript=");
    } else {
      continue;
    }
    const std::string name = program_name(argc > 0 ? argv[0] : nullptr);
    if (!path || !*path) {
      std::fprintf(stderr, "%s: --transcript needs the name of a file to write\n", name.c_str());
      platform::exit_process(1);
    }
    transcript.file = std::fopen(path, "w");
    if (!transcript.file) {
      std::fprintf(stderr, "%s: cannot write the transcript %s: %s\n", name.c_str(), path,
                   std::strerror(errno));
      platform::exit_process(1);
    }
    return;
  }
}

void keep_transcript_in_memory() {
  transcript.in_memory = true;
}

std::string transcript_text(size_t from) {
  std::lock_guard hold(transcript.lock);
  return from < transcript.text.size() ? transcript.text.substr(from) : std::string();
}

bool transcript_open() {
  return transcript.file != nullptr || transcript.in_memory;
}

void transcript_frame(const front_end::held_frame& frame) {
  if (!transcript_open() || !frame.indexes || !frame.is_new) return;
  screens.see(read_page_rows(frame.indexes, frame.width, frame.height), platform::monotonic_ms());
}

void transcript_key_pressed(int32_t code) {
  if (transcript_open()) screens.key_pressed(platform::monotonic_ms(), code);
}

void transcript_settle() {
  if (!transcript_open()) return;
  const game_wait wait = front_end::program_waits_in_paced_loop() ? game_wait::in_paced_loop
                         : front_end::program_waits_for_key()     ? game_wait::for_key
                                                                  : game_wait::none;
  if (const auto screen = screens.take(platform::monotonic_ms(), wait)) transcript_write(*screen);
}

bool transcript_settling() {
  return transcript_open() && screens.settling();
}

void transcript_write(const settled_screen& screen) {
  if (!transcript_open()) return;
  std::lock_guard hold(transcript.lock);
  std::string typed;
  if (transcript.line_open) typed = screen.after_command ? screen.command + "\n" : "\n";
  write_locked(typed, plain_text(screen));
}

void transcript_box(std::string_view caption, std::string_view text, front_end::box_buttons buttons,
                    front_end::box_answer answer) {
  if (!transcript_open()) return;
  std::lock_guard hold(transcript.lock);
  const char* given = answer == front_end::box_answer::yes  ? "Y"
                      : answer == front_end::box_answer::no ? "N"
                                                            : "";
  write_locked(
      "", std::string(transcript.line_open ? "\n" : "") + plain_box(caption, text, buttons) + given + "\n");
}
