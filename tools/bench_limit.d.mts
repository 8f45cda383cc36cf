export function benchLimitMs(env?: Record<string, string | undefined>): number;
