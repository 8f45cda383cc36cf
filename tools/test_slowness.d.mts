export function testSlowness(env?: Record<string, string | undefined>): number;
export function testLimit(ms: number, env?: Record<string, string | undefined>): number;
