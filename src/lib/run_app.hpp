#pragma once

namespace quorvane::lib {

// The program's whole start-up; runs the window event loop and never returns.
[[noreturn]] void run_app(int argc, char** argv);

}  // namespace quorvane::lib
