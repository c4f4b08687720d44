// How a step of a run ended: ok, or failed, with the reasons in the run's
// events. Every reader, adapter and phase that can fail returns one. A
// question, a file operation or a save that answers yes or no returns a
// bool instead, true for yes (written, saved).
#pragma once

namespace qorbb {

enum class [[nodiscard]] Status : bool { ok, failed };

// Failed when either failed: for a step that goes on past a failed part and
// fails as a whole. Both sides are evaluated.
constexpr Status operator|(Status a, Status b) noexcept {
  return a == Status::failed || b == Status::failed ? Status::failed : Status::ok;
}
constexpr void operator|=(Status& a, Status b) noexcept { a = a | b; }

}  // namespace qorbb
