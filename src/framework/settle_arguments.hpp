#pragma once
// The arguments of the one function that settles a call in the page: its id,
// whether it succeeded (1 or 0: a boolean is not among the values a function
// call takes) and the reply's text.
//
// WebKit reads a function's arguments without taking them over: whoever makes
// them frees them. A floating variant handed to it is never freed, and with it
// the serialised copy of every reply's text the page was ever given; so the
// arguments are held here and let go once WebKit has read them.
#include <glib.h>

#include <cstdint>
#include <memory>
#include <string>

namespace quorvane::framework {

struct VariantRelease {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using OwnedVariant = std::unique_ptr<GVariant, VariantRelease>;

// `text` must be valid UTF-8.
OwnedVariant settle_arguments(std::uint64_t call_id, bool ok, const std::string& text);

}  // namespace quorvane::framework
