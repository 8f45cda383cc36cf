// Records of AI review that the settings store keeps, and the defaults it
// starts from, among them the five built-in review profiles with the
// instructions sent to the model.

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
    [
      "Quick Glance - fast, high-signal review. Only flag issues that would cause real damage if merged.",
      "",
      "LOOK FOR:",
      "- Runtime bugs that will crash, lose or corrupt data, or clearly misbehave",
      "- Null or undefined dereferences, off-by-one errors, using the wrong variable",
      "- Security holes: hard-coded secrets, SQL injection, unvalidated input, path traversal",
      "- Broken control flow: unreachable code, endless loops, missing breaks or returns",
      "- Resource leaks: files, sockets, handles or listeners that are never released",
      "- Obvious concurrency faults such as unguarded shared state or a missing await",
      "",
      "IGNORE:",
      "- Style, formatting and naming preferences",
      "- Nice-to-have refactors and alternative designs",
      "- Missing documentation or comments",
      "- Test coverage",
      "- Performance, unless it is clearly quadratic or worse on a hot path",
      "",
      "DEPTH:",
      "This is a surface scan: read the diff once and report at most five issues, the most damaging first. If nothing is broken, say so plainly instead of inventing findings. Keep each issue to one clear sentence with the file and line it concerns.",
    ].join("\n"),
  ),
  builtIn(
    "standard",
    "Standard",
    "Balanced everyday code review - the default for most workflows",
    [
      "Standard Review - balanced, practical feedback like a senior developer reviewing a pull request.",
      "",
      "LOOK FOR:",
      "- Logic bugs: wrong conditions, inverted checks, incorrect calculations or state updates",
      "- Error handling: failures that are swallowed, unchecked return values, missing cleanup on error paths",
      "- Edge cases: empty input, null values, boundaries, very large or unexpected data",
      "- Security: injection, unvalidated input, secrets in code, unsafe handling of paths or URLs",
      "- API misuse: wrong arguments, ignored contracts, deprecated or unsafe calls",
      "- Dead code introduced by the change: unused variables, branches that can never run",
      "- Incomplete changes: a signature change or rename that was not carried to every use",
      "",
      "IGNORE:",
      "- Subjective style preferences that a formatter or linter would settle",
      "- Import order",
      "- Minor naming quibbles that do not hurt readability",
      "- White space and formatting",
      "- Refactors that go beyond the scope of this change",
      "",
      "DEPTH:",
      "Read every changed file and consider how the changes affect each other across files. Check that the code actually does what it intends to do, not just that it compiles. Make every issue actionable, with a concrete suggestion where one helps. When the code is solid, say so briefly rather than padding the review with trivia.",
    ].join("\n"),
  ),
  builtIn(
    "deep",
    "Deep Review",
    "Thorough analysis - use for critical features, complex logic, or pre-release audits",
    [
      "Deep Review - comprehensive, meticulous analysis as if this code controls critical infrastructure.",
      "",
      "LOOK FOR:",
      "- Everything a standard review covers: logic bugs, error handling, edge cases, security, API misuse",
      "- Architecture fit: does the change respect the existing layering, boundaries and conventions",
      "- Correctness under concurrency and partial failure: races, interleavings, half-finished updates",
      "- State transitions: invalid or unreachable states, missing resets, stale state after errors",
      "- Error recovery: can the system continue or retry safely after each failure",
      "- Resource lifecycle on every path: acquisition, release, ownership and cancellation",
      "- Type safety: unchecked casts, lossy conversions, values that escape their intended type",
      "- Contracts and invariants: preconditions, postconditions and assumptions callers rely on",
      "- Boundary conditions: zero, one, maximum, negative, empty and overflowing values",
      "- Ordering assumptions: event order, iteration order, initialisation and shutdown order",
      "- Regression risk: behaviour that existing callers or stored data depend on",
      "- Testability: code that is hard to test in isolation or hides its dependencies",
      "",
      "ALSO CONSIDER:",
      "- Concrete test cases that would prove the change correct or expose a fault",
      "- Error messages that would not help a user or an operator understand what went wrong",
      "- Logging that is missing where a failure would otherwise be impossible to diagnose",
      "- Assumptions about outside systems: networks, file systems, clocks and third-party services",
      "",
      "IGNORE:",
      "- Pure style and formatting",
      "- Rewrites of unrelated code that the change does not touch",
      "",
      "DEPTH:",
      "Go through the change line by line. Trace the data flow from inputs to outputs and follow each failure mode to its end. Group related findings together and order them by severity, the most serious first, so the author can fix what matters before anything else.",
    ].join("\n"),
  ),
  builtIn(
    "security",
    "Security Audit",
    "Security-focused review - find vulnerabilities before they reach production",
    [
      "Security Audit - review this code as a security engineer performing a threat assessment.",
      "",
      "LOOK FOR:",
      "",
      "Input & Data Handling:",
      "- Injection of every kind: SQL, NoSQL, shell commands, LDAP, template and log injection",
      "- Cross-site scripting: untrusted text rendered as HTML or inserted into scripts",
      "- Path traversal: user-controlled paths that can leave the intended folder",
      "- Unsafe deserialisation of untrusted data",
      "- XML external entities and other parser features that reach outside the input",
      "- Open redirects to addresses taken from the request",
      "- Out-of-bounds reads and writes, unchecked lengths and indexes",
      "",
      "Authentication & Authorization:",
      "- Missing authentication or authorization checks on sensitive operations",
      "- Broken access control: acting on objects that belong to another user",
      "- Session flaws: fixation, missing expiry, tokens that are predictable or leaked",
      "- Hard-coded credentials and weak password storage",
      "",
      "Cryptography:",
      "- Weak or obsolete algorithms and modes",
      "- Hard-coded keys, initialisation vectors or salts",
      "- Missing or disabled certificate validation",
      "- Weak randomness used for secrets, tokens or identifiers",
      "",
      "Data Exposure:",
      "- Secrets or personal data in logs, error messages and stack traces",
      "- Credentials passed in URLs or query strings",
      "- Missing sanitisation of data returned to clients",
      "- Permissive cross-origin settings and missing security headers",
      "",
      "Logic & State:",
      "- Race conditions that an attacker can exploit (time of check to time of use)",
      "- Integer overflow and underflow in sizes, prices or counters",
      "- Missing rate limits on authentication and other expensive operations",
      "- Insecure defaults that leave a feature open until someone configures it",
      "",
      "IGNORE:",
      "- Code quality issues that have no security impact",
      "- Performance, unless it enables denial of service",
      "- Test coverage, unless security-critical paths have no tests at all",
      "",
      "DEPTH:",
      "Assume every input is hostile. Trace user-controlled data from where it enters to every place it is used. For each vulnerability explain what it is, how it could be exploited and how to fix it, and classify it with a CWE id where one applies. If nothing is found, state that explicitly and name the assumptions the code's security rests on.",
    ].join("\n"),
  ),
  builtIn(
    "performance",
    "Performance",
    "Performance-focused review - identify bottlenecks, waste, and scalability risks",
    [
      "Performance Review - analyze this code for efficiency, scalability, and resource usage.",
      "",
      "LOOK FOR:",
      "",
      "Algorithmic Complexity:",
      "- Nested loops over large collections that make the work quadratic or worse",
      "- Linear searches inside loops where a map or set lookup would do",
      "- Repeated sorting or copying of data that does not change",
      "- Recursion without memoisation over overlapping sub-problems",
      "",
      "Memory & Allocations:",
      "- Allocations inside hot loops that could be hoisted or reused",
      "- Large objects or buffers kept alive longer than needed",
      "- Unbounded caches, queues or collections that grow without limit",
      "- Needless copies of strings, arrays or structures where a view or reference would do",
      "- Leaks through listeners, timers, closures or global registries",
      "",
      "I/O & Network:",
      "- N+1 query patterns and requests made one by one inside loops",
      "- Synchronous or blocking I/O on the main thread or a request path",
      "- Missing batching, pagination or streaming of large results",
      "- Repeated reads of the same file or resource",
      "- Missing timeouts and retries that can pile up under load",
      "- Chatty protocols that could combine many small calls into one",
      "",
      "Caching & Recomputation:",
      "- Expensive results recomputed on every call instead of being cached",
      "- Caches without invalidation, or invalidated far too often",
      "- Derived values rebuilt on every render or every event",
      "- Work repeated across requests that could be done once at start-up",
      "",
      "Language-Specific Patterns:",
      "- JavaScript/TypeScript: needless re-renders, layout thrashing, large bundles, blocking the event loop",
      "- C/C++: copies instead of moves, missing reserve, cache-unfriendly layouts, virtual calls in tight loops",
      "- Java/C#: boxing in hot paths, string concatenation in loops, excessive allocation and garbage",
      "- Python: pure-Python loops over large data that a vectorised or built-in call would replace",
      "- SQL: missing indexes, SELECT *, functions on indexed columns, queries inside loops",
      "",
      "IGNORE:",
      "- Micro-optimisations with no measurable effect",
      "- Code style and formatting",
      "- Security issues, unless they enable denial of service",
      "- Premature optimisation of code that is not on a hot path",
      "",
      "DEPTH:",
      "Focus on hot paths and code that handles large data. For each finding give the problem, its estimated impact with a concrete example of scale (for instance, 10,000 items means 100 million comparisons), and a concrete fix. Do not invent issues: if the code is efficient for its expected use, say so.",
    ].join("\n"),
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
