/*
 * Writes a graph page as a pair whose second list is always empty.
 */
#include "lib/record_json.hpp"

namespace quorvane::lib {

void write_json(JsonWriter& out, const commands::GraphPage& v) {
    out.begin_array();
    write_json(out, v.commits);
    out.begin_array().end_array();
    out.end_array();
}

}  // namespace quorvane::lib
