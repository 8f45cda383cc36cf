// A screen's view of the Claude Code program: whether it is there and signed
// in, sending prompts (optionally streamed) and opening the sign-in console.
import { useCallback, useEffect, useRef, useState } from "react";
import { claudeCliService, mapClaudeCliError, type ClaudeCliError } from "./claudeCliService";
import type { ClaudeAuthStatus, ClaudeCliStatus, ClaudeSendOptions, ClaudeSendResult } from "./claudeCliTypes";

export interface SendPromptOptions extends Omit<ClaudeSendOptions, "prompt"> {
  streaming?: boolean;
  onChunk?: (content: string) => void;
}

export interface ClaudeCliState {
  isAvailable: boolean;
  isAuthenticated: boolean;
  isAuthVerified: boolean;
  isLoading: boolean;
  isVerifying: boolean;
  cliVersion: string | null;
  cliPath: string | null;
  error: ClaudeCliError | null;
  isStreaming: boolean;
  checkStatus(): Promise<void>;
  verifyAuth(): Promise<boolean>;
  sendPrompt(prompt: string, options?: SendPromptOptions): Promise<ClaudeSendResult | undefined>;
  openAuth(): Promise<void>;
  clearError(): void;
  cancelStream(): void;
}

const SIGNED_IN: ClaudeAuthStatus = { authenticated: true, verified: true, error: null };

let streamCounter = 0;

export function useClaudeCli(): ClaudeCliState {
  const [cliStatus, setCliStatus] = useState<ClaudeCliStatus | null>(null);
  const [authStatus, setAuthStatus] = useState<ClaudeAuthStatus | null>(null);
  const [isLoading, setIsLoading] = useState(true);
  const [isVerifying, setIsVerifying] = useState(false);
  const [error, setError] = useState<ClaudeCliError | null>(null);
  const [isStreaming, setIsStreaming] = useState(false);
  const cancelled = useRef(false);
  const streamId = useRef<string | null>(null);

  const checkStatus = useCallback(async () => {
    setIsLoading(true);
    setError(null);
    try {
      const [cli, auth] = await Promise.all([claudeCliService.checkCli(), claudeCliService.checkAuthStatus()]);
      setCliStatus(cli);
      setAuthStatus(auth);
      if (!cli.available && cli.error) setError(mapClaudeCliError(cli.error));
    } catch (failure) {
      setError(mapClaudeCliError(failure));
    } finally {
      setIsLoading(false);
    }
  }, []);

  useEffect(() => {
    void checkStatus();
  }, [checkStatus]);

  const verifyAuth = useCallback(async () => {
    setIsVerifying(true);
    setError(null);
    try {
      const record = await claudeCliService.verifyAuth();
      setAuthStatus(record);
      if (record.error) setError(mapClaudeCliError(record.error));
      return record.verified;
    } finally {
      setIsVerifying(false);
    }
  }, []);

  const noteFailure = useCallback((failure: unknown) => {
    const mapped = mapClaudeCliError(failure);
    setError(mapped);
    setIsStreaming(false);
    if (mapped.code === "NOT_AUTHENTICATED") setAuthStatus({ authenticated: false, verified: false, error: mapped.message });
  }, []);

  const sendPrompt = useCallback(
    async (prompt: string, options: SendPromptOptions = {}) => {
      const { onChunk, streaming, ...rest } = options;
      const request: ClaudeSendOptions = { prompt, ...rest };
      setError(null);
      try {
        if (streaming && onChunk) {
          setIsStreaming(true);
          cancelled.current = false;
          const requestId = `claude-stream-${++streamCounter}`;
          streamId.current = requestId;
          await claudeCliService.sendStreaming(
            request,
            (content) => {
              if (!cancelled.current) onChunk(content);
            },
            () => {
              setIsStreaming(false);
              setAuthStatus(SIGNED_IN);
            },
            (message) => noteFailure(message),
            requestId,
          );
          if (streamId.current === requestId) streamId.current = null;
          return undefined;
        }
        const result = await claudeCliService.send(request);
        setAuthStatus(SIGNED_IN);
        return result;
      } catch (failure) {
        noteFailure(failure);
        throw failure;
      }
    },
    [noteFailure],
  );

  const openAuth = useCallback(async () => {
    setError(null);
    try {
      await claudeCliService.openAuth();
    } catch (failure) {
      setError(mapClaudeCliError(failure));
    }
  }, []);

  const clearError = useCallback(() => setError(null), []);
  const cancelStream = useCallback(() => {
    cancelled.current = true;
    setIsStreaming(false);
    const running = streamId.current;
    streamId.current = null;
    if (running) void claudeCliService.cancelStreaming(running).catch(() => undefined);
  }, []);

  return {
    isAvailable: cliStatus?.available ?? false,
    isAuthenticated: authStatus?.authenticated ?? false,
    isAuthVerified: authStatus?.verified ?? false,
    isLoading,
    isVerifying,
    cliVersion: cliStatus?.version ?? null,
    cliPath: cliStatus?.cliPath ?? null,
    error,
    isStreaming,
    checkStatus,
    verifyAuth,
    sendPrompt,
    openAuth,
    clearError,
    cancelStream,
  };
}
