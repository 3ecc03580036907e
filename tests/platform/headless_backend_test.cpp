// The headless backend's script, as a program's queries see it.
#include "platform/headless_backend.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/virtual_keys.h"

namespace murro {
namespace {

TEST(HeadlessBackend, EventsScriptedAtAQueryArriveAtThatQuery) {
  HeadlessBackend backend;
  Platform platform(backend, "");
  std::string error;
  ASSERT_TRUE(platform.openWindow("test", 64, 48, 60, &error)) << error;
  backend.atQuery(3, InputEvent::keyDown(vk::A))
      .atQuery(5, InputEvent::keyUp(vk::A))
      .atQuery(5, InputEvent::mouseMove(7, 8))
      .atQuery(8, InputEvent::buttonDown(button::Left))
      .atQuery(10, InputEvent::mouseMove(20, 30));
  // Query n is the n-th question asked, whatever it asks. A present or a pause
  // in between makes the next query take in events (time passed), and still
  // none arrives early.
  EXPECT_FALSE(platform.keyDown(vk::A));  // 1
  EXPECT_FALSE(platform.keyDown(vk::A));  // 2
  EXPECT_TRUE(platform.keyDown(vk::A));   // 3
  EXPECT_EQ(platform.mouseX(), 0);        // 4
  EXPECT_EQ(platform.mouseX(), 7);        // 5
  EXPECT_FALSE(platform.keyDown(vk::A));  // 6
  platform.present(PresentTiming::VerticalBlank);
  EXPECT_FALSE(platform.mouseDown(button::Left));  // 7
  EXPECT_TRUE(platform.mouseDown(button::Left));   // 8
  platform.delay(100);
  EXPECT_EQ(platform.mouseY(), 8);   // 9
  EXPECT_EQ(platform.mouseY(), 30);  // 10
  EXPECT_TRUE(backend.scriptDone());
}

TEST(HeadlessBackend, QueriesCountedInsteadOfMadeStillMeetTheirEvents) {
  for (const bool counted : {true, false}) {
    SCOPED_TRACE(counted ? "counting quiet queries" : "making every query");
    HeadlessBackend backend;
    PlatformOptions options;
    options.countQuietQueries = counted;
    Platform platform(backend, "", options);
    std::string error;
    ASSERT_TRUE(platform.openWindow("test", 64, 48, 60, &error)) << error;
    backend.atQuery(2, InputEvent::mouseMove(1, 1)).atQuery(9, InputEvent::mouseMove(9, 9));
    EXPECT_EQ(platform.quietQueries(), 0u) << "the window just opened: the first query takes in events";
    EXPECT_EQ(platform.mouseX(), 0);  // 1
    EXPECT_EQ(platform.quietQueries(), 0u) << "query 2 takes in the first move";
    EXPECT_EQ(platform.mouseX(), 1);  // 2
    // Queries 3 to 8 answer as the input stands; query 9 takes in the second move.
    EXPECT_EQ(platform.quietQueries(), counted ? 6u : 0u);
    platform.countQuietQueries(platform.quietQueries());
    EXPECT_EQ(platform.mouseY(), counted ? 9 : 1);
    EXPECT_EQ(platform.queriesMade(), counted ? 9u : 3u);
    EXPECT_EQ(platform.quietQueries(), counted ? UINT64_MAX - 10 : 0u) << "the script has ended";
    platform.present(PresentTiming::VerticalBlank);
    EXPECT_EQ(platform.quietQueries(), 0u) << "after a present events may have come";
  }
}

}  // namespace
}  // namespace murro
