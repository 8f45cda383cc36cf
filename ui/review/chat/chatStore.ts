// The follow-up conversation about the review in view, and those of the other
// repositories' reviews, kept until their review shows again. In memory only.
import { create } from "zustand";
import { useReviewStore } from "../reviewStore";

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

interface Conversation {
  messages: ChatMessage[];
  context: ChatContext;
}

interface ChatState {
  /** The conversation about the review in view. */
  messages: ChatMessage[];
  context: ChatContext;
  /** The conversations of reviews not in view, by review id. */
  heldConversations: Record<string, Conversation>;
  /** Another review came into view: its conversation shows, the one shown is held. */
  showReview(reviewId: string | null): void;
  isResponding: boolean;
  inputText: string;
  addMessage(message: Omit<ChatMessage, "id" | "timestamp">): void;
  setInputText(text: string): void;
  setIsResponding(value: boolean): void;
  initializeForReview(reviewId: string, filePaths: string[], diffContent: string): void;
}

const emptyContext = (reviewId: string | null): ChatContext => ({ reviewId, focusedCommentId: null, filePaths: [], diffContent: "" });

/** Only the conversations of reviews still kept are held. */
function keptConversations(held: Record<string, Conversation>): Record<string, Conversation> {
  const kept = new Set(Object.values(useReviewStore.getState().reviewsByRepo).map((r) => r.id));
  return Object.fromEntries(Object.entries(held).filter(([id]) => kept.has(id)));
}

export const useChatStore = create<ChatState>()((set) => ({
  messages: [],
  context: emptyContext(null),
  heldConversations: {},
  showReview: (reviewId) =>
    set((s) => {
      if (s.context.reviewId === reviewId) return {};
      const held = { ...s.heldConversations };
      if (s.context.reviewId !== null) held[s.context.reviewId] = { messages: s.messages, context: s.context };
      const shown = reviewId === null ? undefined : held[reviewId];
      if (reviewId !== null) delete held[reviewId];
      return { heldConversations: keptConversations(held), messages: shown?.messages ?? [], context: shown?.context ?? emptyContext(reviewId), inputText: "" };
    }),
  isResponding: false,
  inputText: "",
  addMessage: (message) =>
    set((s) => ({ messages: [...s.messages, { ...message, id: crypto.randomUUID(), timestamp: new Date() }] })),
  setInputText: (inputText) => set({ inputText }),
  setIsResponding: (isResponding) => set({ isResponding }),
  // A new review's conversation starts empty; it shows once its review is the one in view.
  initializeForReview: (reviewId, filePaths, diffContent) =>
    set((s) => {
      const fresh: Conversation = { messages: [], context: { reviewId, focusedCommentId: null, filePaths, diffContent } };
      if (s.context.reviewId === null || s.context.reviewId === reviewId) return { ...fresh, inputText: "", isResponding: false };
      return { heldConversations: { ...s.heldConversations, [reviewId]: fresh } };
    }),
}));

useReviewStore.subscribe((state, previous) => {
  if (state.currentReview?.id !== previous.currentReview?.id) useChatStore.getState().showReview(state.currentReview?.id ?? null);
});
