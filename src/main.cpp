/*
 * Passes the command line to run_app and exits with 0 when it returns.
 */
#include "lib/run_app.hpp"

int main(int argc, char** argv) {
    quorvane::lib::run_app(argc, argv);
}
