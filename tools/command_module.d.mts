export function generate(options?: { cppFolder?: string; recordFolder?: string }): void;
