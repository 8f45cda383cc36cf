/** What a colour text field shows for a typed text: a non-empty text gets a leading "#". */
export function normaliseColorInput(text: string): string {
  return text !== "" && !text.startsWith("#") ? `#${text}` : text;
}
