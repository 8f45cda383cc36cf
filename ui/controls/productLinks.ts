// The product's web links. An empty text means the link does not exist;
// every reader tests a link with `hasText` before showing or using it.
export const productLinks = {
  website: "https://quorvane.com",
  repository: "https://github.com/quorvane/quorvane",
  terms: "",
  privacy: "",
} as const;

export type ProductLinks = { website: string; repository: string; terms: string; privacy: string };

export function hasText(text: string | null | undefined): boolean {
  return typeof text === "string" && text.trim() !== "";
}
