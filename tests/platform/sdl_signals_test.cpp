// The real backend turns the termination signals into a termination request,
// from the moment it exists (before any window), and a signal never ends the
// process by itself. Each case runs in a fresh process of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace murro {
namespace {

struct SignalCase {
  const char* name;
  int signal;
  bool ignoredAtStart;  // as under nohup, or for a background job's SIGINT
};

class SdlSignals : public ::testing::TestWithParam<SignalCase> {};

// Exit codes of the process under test.
constexpr int kRequested = 0, kNotRequested = 3, kRequestedTooEarly = 4;

[[noreturn]] void raiseTwiceAndTell(const SignalCase& c) {
  std::signal(c.signal, c.ignoredAtStart ? SIG_IGN : SIG_DFL);
  SdlBackend backend;
  Platform platform(backend, "./");
  if (platform.terminationRequested()) std::_Exit(kRequestedTooEarly);
  std::raise(c.signal);
  std::raise(c.signal);  // a second one, as during a shut-down, ends nothing either
  platform.takeInEvents();
  std::_Exit(platform.terminationRequested() ? kRequested : kNotRequested);
}

TEST_P(SdlSignals, BecomeATerminationRequestUnlessIgnoredAtStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const SignalCase& c = GetParam();
  EXPECT_EXIT(raiseTwiceAndTell(c), ::testing::ExitedWithCode(c.ignoredAtStart ? kNotRequested : kRequested), "");
}

INSTANTIATE_TEST_SUITE_P(Table, SdlSignals,
                         ::testing::Values(SignalCase{"sigterm", SIGTERM, false}, SignalCase{"sigint", SIGINT, false},
                                           SignalCase{"sighup", SIGHUP, false},
                                           SignalCase{"sighup_under_nohup", SIGHUP, true}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace murro
