#pragma once
// One running program per user and settings folder. The first start holds a
// lock and listens on a socket, both inside the settings folder itself (so
// every start that uses the folder finds them, however it reached the folder
// and whatever its runtime folder is); a later start finds the lock taken,
// hands its request (a folder to open, or nothing: show the window) to the
// running program over the socket and ends, so two programs never write the
// same settings files over each other. A settings folder that cannot hold a
// new file (read-only, immutable, full) keeps them in this user's runtime folder
// instead, under a name made from the settings folder's real path.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/wait_limit.hpp"

namespace quorvane::platform {

struct InstanceClaim {
    enum class Role {
        first,        // this start runs the program; `listener` takes later starts' requests
        handed_over,  // the running program took the request; this start ends
        no_answer,    // a program holds the lock but did not take the request in time
        refused,      // something other than a lock of this user stands at the lock's place (`message`)
        unguarded,    // the lock could be made nowhere (`message` says why): this start cannot know it is alone
    };
    Role role = Role::unguarded;
    int listener = -1;
    std::string message;
};

// The file names of the lock and the socket inside the settings folder.
inline constexpr const char* instance_lock_name = "instance.lock";
inline constexpr const char* instance_socket_name = "instance.socket";

// The lock and socket of the settings folder `guarded` (made 0700 when missing;
// a folder reached through links is named by its real path). `request` is sent
// to a running program, which has `answer_limit` to take it. Only a regular
// file of this user is taken as the lock: anything else is refused.
InstanceClaim claim_single_instance(const std::filesystem::path& guarded, const std::string& request,
                                    std::chrono::milliseconds answer_limit);

// How long a connected start has to send its whole request.
inline constexpr WaitLimit instance_request_read_limit{std::chrono::milliseconds(2000)};

// Takes later starts' requests from `listener` on a thread of its own for the
// rest of the run: only connections of this same user are read, each with a
// bounded size and `read_limit`, many at a time, so connections that send
// nothing hold up neither the caller nor each other. Each request is answered
// as taken and handed to `on_request` on that thread.
void serve_instance_requests(int listener, std::function<void(std::string)> on_request,
                             std::chrono::milliseconds read_limit = instance_request_read_limit.stretched());

}  // namespace quorvane::platform
