#include "lib/run_app.hpp"

#include <cstdlib>
#include <cstdio>

namespace quorvane::lib {

void run_app(int, char**) {
    std::fputs("Quorvane: the window is not built yet\n", stderr);
    std::exit(0);
}

}  // namespace quorvane::lib
