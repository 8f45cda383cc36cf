// The page bridge's message decoding: any text must decode to a call, a failure
// for its call id, or nothing, without crashing or recursing on its depth.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/bridge_message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto decoded = quorvane::framework::decode_bridge_message(text, "0123456789");
    if (decoded && decoded->call) {
        // What the dispatcher does with the arguments: copy and write them.
        auto copy = decoded->call->args;
        (void)copy.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    return 0;
}
