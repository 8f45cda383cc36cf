#pragma once
// Closing a descriptor on a thread of its own, for descriptors whose close makes
// the caller wait: the last close of an inotify descriptor that holds watches
// waits for the kernel's grace period (about 10 ms, more on a busy machine), on
// every read that watched the way to its files.
//
//   platform::close_in_background(inotify_fd);  // returns at once; closed soon after
namespace quorvane::platform {

// Takes over `descriptor` (negative: nothing); the caller must not use it again.
void close_in_background(int descriptor);

}  // namespace quorvane::platform
