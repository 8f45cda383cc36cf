// The pin array written after a graph node's tagged properties.
#include <fmt/format.h>

#include <cstring>

#include "uasset/graph_nodes.hpp"
#include "uasset/properties.hpp"

namespace quorvane::uasset {
namespace {

// Text readers hand back plain text wrapped in double quotes, so only such text counts as a
// display name; a marker such as <empty text> gives an empty string. The size test keeps a lone
// quote from serving as both ends.
std::string display_name_of(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return {};
}

// Estimates what a stored pin costs: 64 bytes of base, its strings, and 16 bytes plus two strings
// for each link. read_pin_list calls this before it keeps the pin, so the cost is counted before
// the result grows.
void charge_pin(const PackageContext& context, const GraphPin& pin) {
    std::uint64_t bytes = 64 + pin.name.size() + pin.displayName.size() + pin.category.size() +
                          pin.subCategoryObject.size() + pin.defaultValue.size() + pin.pinId.size();
    for (const auto& link : pin.linkedTo) bytes += 16 + link.node.size() + link.pin.size();
    context.charge(bytes);
}

// A pin's name or category: an FName, or an engine string in packages older than that.
std::string read_pin_name(PackageReader& r, const PackageContext& context) {
    return context.has(Feature::PinNamesAsNames) ? r.read_fname(context.names) : r.read_fstring();
}

// A pin's display or default text; an empty text of an older layout has no flag after it.
std::string read_pin_text(PackageReader& r, const PackageContext& context, const PinLayout& layout) {
    if (!layout.emptyTextFlag) {
        // Peek at five bytes. A type byte of 255 ends the text right there, so those bytes stay
        // consumed; for other values the seek puts the reader back and read_ftext sees the text
        // from its first byte.
        const std::uint64_t start = r.position();
        r.read_i32();  // flags
        if (r.read_u8() == 255) return "<empty text>";
        r.seek(start);
    }
    return read_ftext(r, context, -1, 0);
}

// Reads one pin after its marker. The fields have no tags or sizes, so a value nobody keeps must
// still be read to bring the reader to the next field, and the layout decides which optional ones
// are present.
GraphPin read_pin(PackageReader& r, const PackageContext& context, std::int32_t nodeRef, const PinLayout& layout) {
    GraphPin pin;
    std::int32_t owner = r.read_i32();
    std::string id = r.read_guid_hex();
    std::int32_t owner_again = r.read_i32();
    std::string id_again = r.read_guid_hex();
    // Owner and id are stored twice, and both copies must agree with each other and with the node.
    // This catches a reader that has drifted before its bytes are taken for names and counts.
    if (owner != nodeRef || owner_again != nodeRef || id != id_again) throw ParseError("pin header mismatch");
    pin.pinId = std::move(id);
    pin.name = read_pin_name(r, context);
    pin.displayName = display_name_of(read_pin_text(r, context, layout));
    if (layout.hasSourceIndex) r.read_i32();
    r.read_fstring();  // tool tip
    std::uint8_t direction = r.read_u8();
    // The range is tested before the cast, so the enum only receives 0 or 1.
    if (direction > 1) throw ParseError(fmt::format("implausible pin direction {}", direction));
    pin.direction = static_cast<PinDirection>(direction);
    pin.category = read_pin_name(r, context);
    read_pin_name(r, context);  // sub-category
    std::int32_t sub_object = r.read_i32();
    if (!context.object_index_inside(sub_object)) throw ParseError("implausible PinSubCategoryObject index");
    if (sub_object != 0) pin.subCategoryObject = object_ref_name(context, sub_object);
    // With zero container flags the kind is one byte, and a value above 3 falls back to None.
    // Otherwise it is a row of 32-bit flags: three when containerFlags is 3, else just the array
    // flag.
    if (layout.containerFlags == 0) {
        std::uint8_t container = r.read_u8();
        pin.container = container > 3 ? PinContainer::None : static_cast<PinContainer>(container);
    } else {
        const bool array = r.read_u32() != 0;
        // The layout test must stand left of the read: when it is false, the short circuit leaves
        // the bytes for the next field.
        const bool map = layout.containerFlags == 3 && r.read_u32() != 0;
        const bool set = layout.containerFlags == 3 && r.read_u32() != 0;
        pin.container = array ? PinContainer::Array : map ? PinContainer::Map : set ? PinContainer::Set : PinContainer::None;
        if (map) {
            // The value type of a map pin: category, sub-category, sub-category object, two flags.
            read_pin_name(r, context);
            read_pin_name(r, context);
            r.read_i32();
            r.skip(8);
        }
    }
    r.skip(12);
    r.read_fname(context.names);  // member name
    r.skip(layout.tailSize);
    std::string default_value = r.read_fstring();
    r.read_fstring();  // generated default value
    std::int32_t default_object = r.read_i32();
    if (!context.object_index_inside(default_object)) throw ParseError("implausible DefaultObject index");
    // Read even when an earlier default will win, because the link list starts only after this
    // text.
    std::string default_text = read_pin_text(r, context, layout);
    // The first default present wins: the string, then the object, then the text. The text keeps
    // its quotes here, unlike the display name, and an unquoted marker is ignored.
    if (!default_value.empty()) pin.defaultValue = std::move(default_value);
    else if (default_object != 0) pin.defaultValue = object_ref_name(context, default_object);
    else if (!default_text.empty() && default_text.front() == '"') pin.defaultValue = std::move(default_text);
    pin.linkedTo = read_pin_ref_list(r, context, max_links_per_pin);
    // Null references are dropped from the list, so a list holding nothing else counts as no
    // sub-pins.
    pin.hasSubPins = !read_pin_ref_list(r, context, max_sub_pins).empty();
    pin.hasParent = read_pin_ref(r, context).has_value();
    read_pin_ref(r, context);  // pass-through connection
    r.skip(16);                // persistent GUID
    if (layout.hasBitField) pin.bitField = r.read_u32();
    return pin;
}

// The next offset from `from` where a pin header of this node starts, or none.
std::optional<std::uint64_t> resynchronise(const PackageReader& r, std::uint64_t from, std::int32_t nodeRef) {
    std::uint8_t ref[4];
    const auto u = static_cast<std::uint32_t>(nodeRef);
    // Spell the reference as little-endian bytes to compare with raw data; 5 becomes 05 00 00 00.
    for (int i = 0; i < 4; ++i) ref[i] = static_cast<std::uint8_t>(u >> (8 * i));
    // The bound keeps a whole header inside the data, so the comparisons need no checks of their
    // own.
    for (std::uint64_t s = from; s + 44 <= r.length(); ++s) {
        const std::uint8_t* p = r.at(s);
        if (std::memcmp(p + 4, ref, 4) == 0 && std::memcmp(p + 24, ref, 4) == 0 && std::memcmp(p + 8, p + 28, 16) == 0)
            return s;
    }
    return std::nullopt;
}

}  // namespace

// Marker 1 is a null reference with nothing after it; marker 0 is followed by the owner index and
// the pin id.
std::optional<PinRef> read_pin_ref(PackageReader& r, const PackageContext& context) {
    std::int32_t marker = r.read_i32();
    if (marker == 1) return std::nullopt;
    if (marker != 0) throw ParseError(fmt::format("unexpected pin ref marker {}", marker));
    std::int32_t owner = r.read_i32();
    if (owner == 0 || !context.object_index_inside(owner)) throw ParseError("implausible pin ref owner");
    std::string id = r.read_guid_hex();
    return PinRef{object_ref_name(context, owner), std::move(id)};
}

// The count includes null references, which still use up their marker but add nothing, so the
// result can be shorter than the count.
std::vector<PinRef> read_pin_ref_list(PackageReader& r, const PackageContext& context, std::uint32_t maximum) {
    std::int32_t count = r.read_i32();
    if (count < 0 || static_cast<std::uint32_t>(count) > maximum)
        throw ParseError(fmt::format("implausible pin ref count {}", count));
    std::vector<PinRef> refs;
    for (std::int32_t i = 0; i < count; ++i)
        if (auto ref = read_pin_ref(r, context)) refs.push_back(std::move(*ref));
    return refs;
}

PinReading read_pin_list(PackageReader r, const PackageContext& context, std::int32_t nodeRef, const PinLayout& layout) {
    std::int32_t trailer = r.read_i32();
    if (trailer == 1) r.skip(16);
    else if (trailer != 0) throw ParseError("unexpected object trailer");
    std::int32_t count = r.read_i32();
    if (static_cast<std::uint32_t>(count) > max_pins_per_node) throw ParseError(fmt::format("implausible pin count {}", count));
    PinReading result;
    for (std::int32_t i = 0; i < count; ++i) {
        // Taken before the marker, so that recovery can be measured from the start of this pin.
        const std::uint64_t start = r.position();
        try {
            std::int32_t marker = r.read_i32();
            // A null pin uses up one turn of the count and adds no pin.
            if (marker == 1) continue;
            if (marker != 0) throw ParseError(fmt::format("unexpected pin marker {}", marker));
            GraphPin pin = read_pin(r, context, nodeRef, layout);
            charge_pin(context, pin);
            result.pins.push_back(std::move(pin));
        } catch (const LimitExceeded&) {
            // This handler comes before the one for ParseError, so that a reached limit ends the
            // whole read and is not handled as one damaged pin.
            throw;
        } catch (const ParseError&) {
            result.clean = false;
            // Pins read so far are kept. The search starts one byte later, or it could find the
            // failed pin's own header and read it again on the next turn.
            auto next = resynchronise(r, start + 1, nodeRef);
            if (!next) break;
            r.seek(*next);
        }
    }
    return result;
}

}  // namespace quorvane::uasset
