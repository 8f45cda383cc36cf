// Placeholder rules until the branch and remote utilities land.

/** The typing filter of branch and tag name inputs. */
export function sanitizeRefName(text: string): string {
  return text.replace(/\s+/g, "-");
}

/** The first problem of a trimmed branch or tag name, or undefined when it is valid. */
export function validateRefName(text: string): string | undefined {
  const name = text.trim();
  if (name === "") return "Name cannot be empty";
  if (name === "@") return "Name cannot be '@'";
  if (name.startsWith("-")) return "Name cannot start with '-'";
  return undefined;
}
