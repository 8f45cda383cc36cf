#pragma once
// Per-call tracing of the page bridge, for finding where a call's time goes:
// one line on standard error per step of every call (received from the page,
// command started and ended, reply queued, reply handed to the page, reply run
// in the page, promise settled there). Off unless the program is started with
// QUORVANE_TRACE_CALLS=1. Lines carry the command's name and sizes only, never
// arguments or reply contents (they may hold secrets):
//
//   quorvane-call <wall-clock ms> w<window> #<call id> <step> [detail]
#include <cstdint>
#include <string_view>

namespace quorvane::framework {

// Read once from the environment.
bool call_trace_on();

// The wall clock in milliseconds since the epoch, as the page's Date.now() counts.
double trace_clock_ms();

void trace_call(std::uint64_t window_id, std::uint64_t call_id, std::string_view step, std::string_view detail = {});

}  // namespace quorvane::framework
