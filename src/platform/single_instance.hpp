#pragma once
// One running program per user and settings folder. The first start holds a
// lock and listens on a socket beside it; a later start finds the lock taken,
// hands its request (a folder to open, or nothing: show the window) to the
// running program over the socket and ends, so two programs never write the
// same settings files over each other.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvane::platform {

struct InstanceClaim {
    enum class Role {
        first,        // this start runs the program; `listener` takes later starts' requests
        handed_over,  // the running program took the request; this start ends
        no_answer,    // a program holds the lock but did not take the request in time
        unguarded,    // the lock could not be made at all (`message` says why); run anyway
    };
    Role role = Role::unguarded;
    int listener = -1;
    std::string message;
};

// The lock and socket of the settings folder `guarded`, in `place` (made 0700
// when missing). `request` is sent to a running program, which has
// `answer_limit` to take it.
InstanceClaim claim_single_instance(const std::filesystem::path& place, const std::filesystem::path& guarded,
                                    const std::string& request, std::chrono::milliseconds answer_limit);

// Takes one request waiting on `listener` (call it when the socket is readable):
// only a connection of this same user is read, at most a small bounded request,
// and it is answered as taken. Nothing when the connection was refused or broke.
std::optional<std::string> take_instance_request(int listener);

}  // namespace quorvane::platform
