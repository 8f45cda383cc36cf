// The chat's questions: after a review whose secrets were redacted, the model
// is given no repository to read, since the values are still there.
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useRepoStore } from "../../git/repoStore";
import { useChatStore } from "./chatStore";
import { askQuestion } from "./followUpChat";
import { useReviewGateStore } from "../reviewPipeline";
import { reviewService } from "../reviewService";
import { useReviewStore } from "../reviewStore";

const repo = { id: "r", name: "game", path: "/repos/game", currentBranch: "main", lastOpened: new Date() };

describe("follow-up questions", () => {
  beforeEach(() => {
    vi.restoreAllMocks();
    useChatStore.setState({ messages: [], isResponding: false });
    useRepoStore.setState({ currentRepo: repo as never });
    useReviewStore.getState().setCurrentReview({ id: "rv", repoPath: repo.path, comments: [], summary: { text: "" } } as never);
  });

  it.each([
    ["a review sent as it was", false, "/repos/game"],
    ["a review whose secrets were redacted", true, undefined],
  ])("after %s", async (_, redacted, expected) => {
    useReviewGateStore.setState({ lastReviewRedacted: redacted });
    const send = vi.spyOn(reviewService, "sendFollowUp").mockResolvedValue({ content: "Answer", tokensUsed: 1, estimatedCost: 0 });
    await askQuestion("Why?");
    expect(send).toHaveBeenCalledTimes(1);
    expect(send.mock.calls[0][0].repoPath).toBe(expected);
    expect(useChatStore.getState().messages.map((m) => [m.role, m.content])).toEqual([
      ["user", "Why?"],
      ["assistant", "Answer"],
    ]);
  });
});
