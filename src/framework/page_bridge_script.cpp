/*
 * Builds the page script by writing the token and the options as variables ahead of the fixed
 * source, inside one function called at once, so that these variables do not become globals of the
 * page.
 */
#include "framework/page_bridge_script.hpp"

namespace quorvane::framework {

std::string bridge_script(const std::string& token, const BridgeScriptOptions& options) {
    std::string script = "(function(){var TOKEN=\"" + token + "\";";
    script += "var TRACE=" + std::string(options.trace ? "true" : "false") + ";";
    script += "var CHECK_MS=" + std::to_string(options.answer_check_ms) + ";";
    script += "var STRETCH=" + std::to_string(options.wait_stretch) + ";";
    script += page_bridge_source;
    script += "})();";
    return script;
}

}  // namespace quorvane::framework
