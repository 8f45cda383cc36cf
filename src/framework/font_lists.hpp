#pragma once
// The page's font lists as served: every `--font-family-*` custom property of a
// style sheet loses the families the system cannot draw with. The web view
// skips those families anyway, but only after a font lookup for each of them in
// every text style it lays out, which the window's first frame pays for.
#include <functional>
#include <string>
#include <string_view>

namespace quorvane::framework {

// `css` with each such list holding only the families `drawable` accepts, each
// written as it was. A list no family of which is drawable is kept whole.
std::string without_undrawable_families(std::string_view css,
                                        const std::function<bool(std::string_view family)>& drawable);

}  // namespace quorvane::framework
