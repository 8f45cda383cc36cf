// The camera of a graph canvas: the world point at the viewport's top-left corner and a zoom.
export interface Camera {
  x: number;
  y: number;
  zoom: number;
}

export interface Bounds {
  x: number;
  y: number;
  width: number;
  height: number;
}

export const MIN_ZOOM = 0.08;
export const MAX_ZOOM = 2.5;
const DEFAULT_VIEWPORT = { width: 1000, height: 700 };

export function clampZoom(zoom: number): number {
  if (!Number.isFinite(zoom) || zoom <= 0) return 1;
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));
}

export function screenToWorld(camera: Camera, sx: number, sy: number): { x: number; y: number } {
  return { x: camera.x + sx / camera.zoom, y: camera.y + sy / camera.zoom };
}

export function cameraTransform(camera: Camera): string {
  return `scale(${camera.zoom}) translate(${-camera.x} ${-camera.y})`;
}

export function panCamera(camera: Camera, dx: number, dy: number): Camera {
  return { ...camera, x: camera.x - dx / camera.zoom, y: camera.y - dy / camera.zoom };
}

export function zoomAt(camera: Camera, sx: number, sy: number, factor: number): Camera {
  const zoom = clampZoom(camera.zoom * factor);
  const world = screenToWorld(camera, sx, sy);
  return { x: world.x - sx / zoom, y: world.y - sy / zoom, zoom };
}

export function fitCamera(bounds: Bounds, viewWidth: number, viewHeight: number, padding = 48): Camera {
  const width = viewWidth || DEFAULT_VIEWPORT.width;
  const height = viewHeight || DEFAULT_VIEWPORT.height;
  const usableW = Math.max(50, width - 2 * padding);
  const usableH = Math.max(50, height - 2 * padding);
  const zoom =
    bounds.width <= 0 || bounds.height <= 0
      ? 1
      : clampZoom(Math.min(1, usableW / bounds.width, usableH / bounds.height));
  const cx = bounds.x + bounds.width / 2;
  const cy = bounds.y + bounds.height / 2;
  return { x: cx - width / 2 / zoom, y: cy - height / 2 / zoom, zoom };
}

export function centerCameraOn(camera: Camera, point: { x: number; y: number }, width: number, height: number): Camera {
  return { zoom: camera.zoom, x: point.x - width / 2 / camera.zoom, y: point.y - height / 2 / camera.zoom };
}

/** The world area a viewport shows. */
export function visibleWorld(camera: Camera, width: number, height: number): Bounds {
  return { x: camera.x, y: camera.y, width: width / camera.zoom, height: height / camera.zoom };
}
