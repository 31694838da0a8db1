// The fixtures of the game suite: every scenario is a TEST_P whose parameter is the front end's
// driver_kind; each test binary instantiates the suites with its own driver.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/game_suite/driver.h"
#include "tests/game_suite/played_game.h"

class game_scenario : public ::testing::TestWithParam<const driver_kind*> {
 protected:
  // Starts the game on the driver under test.
  played_game start();
  // Starts it with options that a front end may lack on this machine: nullptr there, and the
  // scenario skips.
  std::unique_ptr<game_driver> start(const game_start& options) { return GetParam()->start(options); }
};

// Suites every front end runs.
class Opening : public game_scenario {};
class TurnScreen : public game_scenario {};
class Commands : public game_scenario {};
class Screens : public game_scenario {};
class Replies : public game_scenario {};
class Movement : public game_scenario {};
class Endings : public game_scenario {};

// Scenarios that move the game's clock by exact amounts at chosen moments: only a driver with a
// fake clock runs them (the headless one). A fast clock that runs by itself cannot hold the
// intro for five minutes or land ten minutes between a key and the pass that takes it.
class Clock : public game_scenario {};
class TimeOut : public game_scenario {};

// The game in another locale: only drivers that start the game as a process of its own run it
// (the window and the terminal); the headless runtime shares the test's process and locale.
class Locale : public game_scenario {};

// Names each instantiation after its driver: Window/Endings.EachShows.../window.
inline std::string driver_name(const ::testing::TestParamInfo<const driver_kind*>& info) {
  return info.param->name;
}

#define INSTANTIATE_GAME_SUITE(prefix, kind)                                          \
  INSTANTIATE_TEST_SUITE_P(prefix, Opening, ::testing::Values(kind), driver_name);    \
  INSTANTIATE_TEST_SUITE_P(prefix, TurnScreen, ::testing::Values(kind), driver_name); \
  INSTANTIATE_TEST_SUITE_P(prefix, Commands, ::testing::Values(kind), driver_name);   \
  INSTANTIATE_TEST_SUITE_P(prefix, Screens, ::testing::Values(kind), driver_name);    \
  INSTANTIATE_TEST_SUITE_P(prefix, Replies, ::testing::Values(kind), driver_name);    \
  INSTANTIATE_TEST_SUITE_P(prefix, Movement, ::testing::Values(kind), driver_name);   \
  INSTANTIATE_TEST_SUITE_P(prefix, Endings, ::testing::Values(kind), driver_name);    \
  GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Clock);                               \
  GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TimeOut);                             \
  GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Locale)

// For a driver with a fake clock, besides INSTANTIATE_GAME_SUITE.
#define INSTANTIATE_FAKE_CLOCK_SUITE(prefix, kind)                               \
  INSTANTIATE_TEST_SUITE_P(prefix, Clock, ::testing::Values(kind), driver_name); \
  INSTANTIATE_TEST_SUITE_P(prefix, TimeOut, ::testing::Values(kind), driver_name)

// For a driver that starts the game as a process of its own, besides INSTANTIATE_GAME_SUITE.
#define INSTANTIATE_LOCALE_SUITE(prefix, kind) \
  INSTANTIATE_TEST_SUITE_P(prefix, Locale, ::testing::Values(kind), driver_name)
