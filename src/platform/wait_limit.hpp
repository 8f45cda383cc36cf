#pragma once
// How long the program waits for something outside it to answer (the running
// program, the keyring, the bus, a child process): long past what an ordinary
// machine needs, yet a fixed figure a loaded test machine can still miss. Every
// such limit is a WaitLimit, so one setting stretches them all:
// QUORVANE_TEST_SLOWNESS (a number of at least 1; unset, empty or anything
// else is 1), as it stretches the limits the tests themselves wait under.
#include <chrono>

namespace quorvane::platform {

/** The factor every wait limit is stretched by, read from the environment each time. */
double wait_stretch();

class WaitLimit {
public:
    constexpr explicit WaitLimit(std::chrono::milliseconds written) : written_(written) {}
    /** The written limit times wait_stretch(). */
    [[nodiscard]] std::chrono::milliseconds stretched() const;
    [[nodiscard]] constexpr std::chrono::milliseconds written() const { return written_; }

private:
    std::chrono::milliseconds written_;
};

}  // namespace quorvane::platform
