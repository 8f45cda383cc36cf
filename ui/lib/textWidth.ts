// How wide a text is drawn in an element's font, measured on one shared
// canvas without laying anything out. None where the page cannot measure text
// (no canvas), so callers fall back to what CSS alone can do.

let context: CanvasRenderingContext2D | null | undefined;
/** The font the shared canvas is set to: setting one makes the canvas read the whole font text again. */
let contextFont: string | undefined;

function canvasContext(): CanvasRenderingContext2D | null {
  if (context === undefined) {
    try {
      context = document.createElement("canvas").getContext("2d");
    } catch {
      context = null;
    }
  }
  return context ?? null;
}

/** A measure of texts in `element`'s font, in CSS pixels, or null. */
export function textMeasure(element: Element): ((text: string) => number) | null {
  const canvas = canvasContext();
  if (!canvas) return null;
  const style = getComputedStyle(element);
  const font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  return (text) => {
    if (contextFont !== font) {
      canvas.font = font;
      contextFont = font;
    }
    return canvas.measureText(text).width;
  };
}
