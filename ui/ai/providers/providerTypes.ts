import type { FollowUpContext, FollowUpResult, ReviewRequest, ReviewResult } from "../reviewExchange";
import type { ModelInfo } from "../modelCatalogue";

/** One provider: the same operations for the built-in and the custom ones. */
export interface AiProvider {
  name: string;
  displayName: string;
  reviewCode(request: ReviewRequest, apiKey: string): Promise<ReviewResult>;
  sendFollowUp(context: FollowUpContext, apiKey: string): Promise<FollowUpResult>;
  testConnection?(apiKey: string): Promise<boolean>;
  estimateCost(inputTokens: number, outputTokens: number): number;
  fetchModels?(apiKey: string): Promise<ModelInfo[]>;
}
