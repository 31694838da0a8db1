#include "runtime/checkpoint.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_platform.h"

TEST(ErrorText, NamesErrorFiveAndNothingElse) {
  EXPECT_EQ(error_text(5), "Illegal function call");
  EXPECT_EQ(error_text(6), "Unprintable error");
}
