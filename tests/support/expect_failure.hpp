// Test helpers for runs that stop: the failure number and location a call stops with.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "classic/failure_report.hpp"

namespace tornevix::testing {

// The failure `call` stops the run with, or nothing when it returns.
template <typename Call>
std::optional<run_failure> failure_of(Call&& call) {
  try {
    call();
  } catch (const run_failure& failure) {
    return failure;
  }
  return std::nullopt;
}

// Expects `call` to stop the run with failure `number` reported at `where`.
#define EXPECT_RUN_FAILURE(expected_number, expected_place, call)                                 \
  do {                                                                                            \
    const auto tornevix_failure_ = ::tornevix::testing::failure_of([&] { (void)(call); });        \
    ASSERT_TRUE(tornevix_failure_.has_value()) << #call " did not stop the run";                  \
    EXPECT_EQ(tornevix_failure_->number, (expected_number)) << #call;                             \
    EXPECT_EQ(tornevix_failure_->location, ::tornevix::location_number(expected_place)) << #call; \
  } while (false)

}  // namespace tornevix::testing
