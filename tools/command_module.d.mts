export function generate(options?: { cppFolder?: string }): void;
