#include <gtest/gtest.h>

#include <limits>

#include "LogCapture.h"
#include "engine/app/Screen.h"

namespace {

TEST(Screen, DefaultsAndValidatedChanges) {
  testsupport::LogCapture capture;
  engine::Screen screen;
  EXPECT_EQ(screen.width(), 1280);
  EXPECT_EQ(screen.height(), 720);
  EXPECT_FLOAT_EQ(screen.dpi(), 160);

  EXPECT_TRUE(screen.SetResolution(1920, 1080));
  EXPECT_TRUE(screen.SetDpi(320));
  for (const auto& [w, h] : {std::pair{0, 100}, std::pair{100, -1}}) {
    EXPECT_FALSE(screen.SetResolution(w, h));
  }
  for (float dpi : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(screen.SetDpi(dpi));
  }
  EXPECT_EQ(screen.width(), 1920);
  EXPECT_EQ(screen.height(), 1080);
  EXPECT_FLOAT_EQ(screen.dpi(), 320);
  EXPECT_EQ(capture.Messages(engine::LogType::Warning).size(), 5u);
}

}  // namespace
