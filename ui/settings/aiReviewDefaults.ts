// Records of AI review that the settings store keeps, and the defaults it
// starts from. The review subsystem owns their meaning and fills in the full
// profile instructions.

/** One built-in provider's entry: `apiKey` stays in memory only (the credential store holds keys). */
export interface AiProviderEntry {
  provider: string;
  apiKey?: string;
  isConfigured: boolean;
}

/** A user-defined provider; fields other than `id` and `apiKey` are stored unchanged. */
export interface CustomProvider {
  id: string;
  apiKey?: string;
  [field: string]: unknown;
}

export type ProviderTunables = Record<string, unknown>;

export interface ReviewProfile {
  id: string;
  name: string;
  description: string;
  aiInstructions: string;
  isBuiltIn: boolean;
  isEnabled: boolean;
}

export interface ModelInfo {
  id: string;
  name: string;
  [field: string]: unknown;
}

function builtIn(id: string, name: string, description: string, aiInstructions: string): ReviewProfile {
  return { id, name, description, aiInstructions, isBuiltIn: true, isEnabled: true };
}

export const BUILT_IN_PROFILES: readonly ReviewProfile[] = [
  builtIn(
    "quick",
    "Quick Glance",
    "Fast pre-commit sanity check - catch showstoppers only",
    "Quick Glance - fast, high-signal review. Only flag issues that would cause real damage if merged.",
  ),
  builtIn(
    "standard",
    "Standard",
    "Balanced everyday code review - the default for most workflows",
    "Standard Review - balanced, practical feedback like a senior developer reviewing a pull request.",
  ),
  builtIn(
    "deep",
    "Deep Review",
    "Thorough analysis - use for critical features, complex logic, or pre-release audits",
    "Deep Review - comprehensive, meticulous analysis as if this code controls critical infrastructure.",
  ),
  builtIn(
    "security",
    "Security Audit",
    "Security-focused review - find vulnerabilities before they reach production",
    "Security Audit - review this code as a security engineer performing a threat assessment.",
  ),
  builtIn(
    "performance",
    "Performance",
    "Performance-focused review - identify bottlenecks, waste, and scalability risks",
    "Performance Review - analyze this code for efficiency, scalability, and resource usage.",
  ),
];

export const QA_CONTEXT_PLACEHOLDER = [
  "Describe what these changes do and any specific areas QA should focus on.",
  "",
  "Example:",
  '- "This adds a new login flow - test authentication edge cases"',
  '- "Bug fix for checkout - verify cart total calculations"',
  '- "Refactoring API calls - ensure no regressions in data loading"',
].join("\n");
