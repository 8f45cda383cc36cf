/** Distance kept between a pop-up and the window's edges. */
export const MENU_MARGIN = 8;

export interface MenuPlacement {
  x: number;
  y: number;
  flipX: boolean;
  flipY: boolean;
}

/** True when the document is laid out right to left. */
export function isDocumentRtl(): boolean {
  return document.documentElement.getAttribute("dir") === "rtl";
}

/** Where a box of `width` × `height` opened at (`x`, `y`) is placed so that it stays inside the window. */
export function clampMenuPosition(
  x: number,
  y: number,
  width: number,
  height: number,
  rtl: boolean = isDocumentRtl(),
): MenuPlacement {
  const windowWidth = window.innerWidth;
  const windowHeight = window.innerHeight;
  let left = x;
  let top = y;
  let flipX = false;
  let flipY = false;
  if (rtl) {
    left = x - width;
    if (left < MENU_MARGIN) {
      left = x;
      flipX = true;
    }
  } else if (x + width + MENU_MARGIN > windowWidth) {
    left = x - width;
    flipX = true;
  }
  if (y + height + MENU_MARGIN > windowHeight) {
    top = y - height;
    flipY = true;
  }
  left = Math.max(MENU_MARGIN, left);
  top = Math.max(MENU_MARGIN, top);
  if (left + width + MENU_MARGIN > windowWidth) left = windowWidth - width - MENU_MARGIN;
  return { x: left, y: top, flipX, flipY };
}

/** Gap between a submenu and the row it opens beside. */
export const SUBMENU_GAP = 4;

/**
 * Horizontal place of a submenu beside a row spanning `rowLeft`..`rowRight`:
 * at the row's end side, or at its start side when it does not fit there.
 * Returns the submenu's left edge and whether it opens to the left.
 */
export function placeSubmenuHorizontally(
  rowLeft: number,
  rowRight: number,
  width: number,
  rtl: boolean,
): { left: number; opensLeft: boolean } {
  const windowWidth = window.innerWidth;
  const rightSide = rowRight + SUBMENU_GAP;
  const leftSide = rowLeft - SUBMENU_GAP - width;
  const fitsRight = rightSide + width <= windowWidth - MENU_MARGIN;
  const fitsLeft = leftSide >= MENU_MARGIN;
  if (rtl) {
    if (fitsLeft || !fitsRight) return { left: Math.max(MENU_MARGIN, leftSide), opensLeft: true };
    return { left: rightSide, opensLeft: false };
  }
  if (fitsRight || !fitsLeft) return { left: rightSide, opensLeft: false };
  return { left: leftSide, opensLeft: true };
}
