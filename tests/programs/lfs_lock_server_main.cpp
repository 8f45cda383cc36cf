// The test LFS lock server as a program, for end-to-end runs: prints its LFS
// URL on one line and serves until its standard input closes.
#include <iostream>
#include <string>

#include "support/lfs_lock_server.hpp"

int main() {
    quorvane::testing::LfsLockServer server;
    std::cout << server.lfs_url() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        // Lines of the form "lock <owner> <path>" add a lock held by another user.
        if (line.rfind("lock ", 0) == 0) {
            auto rest = line.substr(5);
            auto space = rest.find(' ');
            if (space != std::string::npos) server.add_lock(rest.substr(space + 1), rest.substr(0, space));
            std::cout << "ok" << std::endl;
        }
    }
    return 0;
}
