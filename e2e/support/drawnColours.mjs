// Colours as the web view reports them from getComputedStyle, turned into sRGB
// so a test can compute the contrast a user sees. WebKit reports rgb()/rgba(),
// and for colours mixed in other spaces oklab(), oklch() or color(srgb ...).

const clamp01 = (v) => Math.min(1, Math.max(0, v));
const toGamma = (c) => (c <= 0.0031308 ? 12.92 * c : 1.055 * c ** (1 / 2.4) - 0.055);
const toLinear = (c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);

/** A number of a colour function: "50%" is 0.5 of `percentOf`, "none" is 0. */
function component(text, percentOf = 1) {
  if (text === "none") return 0;
  if (text.endsWith("%")) return (parseFloat(text) / 100) * percentOf;
  return parseFloat(text);
}

/** The arguments of a colour function, with its alpha (1 when not given). */
function argumentsOf(body) {
  const [channels, alpha] = body.split("/").map((part) => part.trim());
  const values = channels.split(/[\s,]+/).filter(Boolean);
  if (alpha === undefined && values.length === 4) return { values: values.slice(0, 3), alpha: component(values[3]) };
  return { values, alpha: alpha === undefined ? 1 : component(alpha) };
}

function oklabToSrgb(L, a, b) {
  const l = (L + 0.3963377774 * a + 0.2158037573 * b) ** 3;
  const m = (L - 0.1055613458 * a - 0.0638541728 * b) ** 3;
  const s = (L - 0.0894841775 * a - 1.291485548 * b) ** 3;
  return [
    4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
    -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
    -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s,
  ].map((c) => clamp01(toGamma(c)));
}

/** `{ r, g, b, a }` with sRGB channels and alpha in 0..1, from a computed colour string. */
export function parseColour(text) {
  const value = text.trim().toLowerCase();
  if (value === "transparent") return { r: 0, g: 0, b: 0, a: 0 };
  const match = /^([a-z-]+)\((.*)\)$/.exec(value);
  if (!match) throw new Error(`not a colour: ${text}`);
  const [, name, body] = match;
  if (name === "rgb" || name === "rgba") {
    const { values, alpha } = argumentsOf(body);
    const [r, g, b] = values.map((v) => clamp01(component(v, 255) / 255));
    return { r, g, b, a: alpha };
  }
  if (name === "oklab") {
    const { values, alpha } = argumentsOf(body);
    const [r, g, b] = oklabToSrgb(component(values[0]), component(values[1], 0.4), component(values[2], 0.4));
    return { r, g, b, a: alpha };
  }
  if (name === "oklch") {
    const { values, alpha } = argumentsOf(body);
    const L = component(values[0]);
    const C = component(values[1], 0.4);
    const h = (component(values[2]) * Math.PI) / 180;
    const [r, g, b] = oklabToSrgb(L, C * Math.cos(h), C * Math.sin(h));
    return { r, g, b, a: alpha };
  }
  if (name === "color") {
    const [space, ...rest] = body.trim().split(/\s+/);
    const { values, alpha } = argumentsOf(rest.join(" "));
    const channels = values.map((v) => clamp01(component(v)));
    if (space === "srgb") return { r: channels[0], g: channels[1], b: channels[2], a: alpha };
    if (space === "srgb-linear") {
      const [r, g, b] = channels.map(toGamma);
      return { r, g, b, a: alpha };
    }
    throw new Error(`colour space not handled: ${text}`);
  }
  throw new Error(`colour function not handled: ${text}`);
}

/** `top` drawn over the opaque `bottom`, the way the window paints it (in sRGB). */
export function over(top, bottom) {
  const mix = (t, b) => t * top.a + b * (1 - top.a);
  return { r: mix(top.r, bottom.r), g: mix(top.g, bottom.g), b: mix(top.b, bottom.b), a: 1 };
}

/** The opaque colour behind an element: its background and its ancestors', innermost last. */
export function compositeLayers(layersOutermostFirst) {
  return layersOutermostFirst.map(parseColour).reduce((below, layer) => over(layer, below), { r: 1, g: 1, b: 1, a: 1 });
}

const luminance = ({ r, g, b }) => 0.2126 * toLinear(r) + 0.7152 * toLinear(g) + 0.0722 * toLinear(b);

export function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

export const hex = ({ r, g, b }) => `#${[r, g, b].map((c) => Math.round(c * 255).toString(16).padStart(2, "0")).join("")}`;
