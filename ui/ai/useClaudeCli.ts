// Placeholder until the Claude Code service lands: not signed in, nothing loading.
export interface ClaudeCliState {
  isAuthenticated: boolean;
  isLoading: boolean;
}

export function useClaudeCli(): ClaudeCliState {
  return { isAuthenticated: false, isLoading: false };
}
