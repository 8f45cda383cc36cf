// The image types the image comparison shows, by file extension.

export const IMAGE_MIME_TYPES: Readonly<Record<string, string>> = {
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  gif: "image/gif",
  webp: "image/webp",
  bmp: "image/bmp",
  ico: "image/x-icon",
  svg: "image/svg+xml",
  avif: "image/avif",
};

/** The media type of the path's extension (any case), or null for a type not shown as an image. */
export function imageMimeType(path: string): string | null {
  const dot = path.lastIndexOf(".");
  if (dot < 0) return null;
  const extension = path.slice(dot + 1).toLowerCase();
  return Object.hasOwn(IMAGE_MIME_TYPES, extension) ? IMAGE_MIME_TYPES[extension] : null;
}

/** True when the path names an image type the image comparison shows. */
export function isImageFile(path: string): boolean {
  return imageMimeType(path) !== null;
}
