// The follow-up conversation about the current review. In memory only.
import { create } from "zustand";

export interface QuickAction {
  id: string;
  label: string;
  action: "apply" | "dismiss" | "explain" | "custom";
  prompt: string;
}

export interface ChatMessage {
  id: string;
  role: "user" | "assistant" | "system";
  content: string;
  timestamp: Date;
  quickActions?: QuickAction[];
}

export interface ChatContext {
  reviewId: string | null;
  focusedCommentId: string | null;
  filePaths: string[];
  diffContent: string;
}

interface ChatState {
  messages: ChatMessage[];
  context: ChatContext;
  isResponding: boolean;
  inputText: string;
  addMessage(message: Omit<ChatMessage, "id" | "timestamp">): void;
  setInputText(text: string): void;
  setIsResponding(value: boolean): void;
  initializeForReview(reviewId: string, filePaths: string[], diffContent: string): void;
}

export const useChatStore = create<ChatState>()((set) => ({
  messages: [],
  context: { reviewId: null, focusedCommentId: null, filePaths: [], diffContent: "" },
  isResponding: false,
  inputText: "",
  addMessage: (message) =>
    set((s) => ({ messages: [...s.messages, { ...message, id: crypto.randomUUID(), timestamp: new Date() }] })),
  setInputText: (inputText) => set({ inputText }),
  setIsResponding: (isResponding) => set({ isResponding }),
  initializeForReview: (reviewId, filePaths, diffContent) =>
    set({
      messages: [],
      inputText: "",
      isResponding: false,
      context: { reviewId, focusedCommentId: null, filePaths, diffContent },
    }),
}));
