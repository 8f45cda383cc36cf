// Which instructions a review profile sends to the model.
import { BUILT_IN_PROFILES } from "../../settings/aiReviewDefaults";
import { useSettingsStore } from "../../settings/settingsStore";

export { BUILT_IN_PROFILES };
export { QA_CONTEXT_PLACEHOLDER } from "../../settings/aiReviewDefaults";

/** The user's (possibly edited) profile, else the built-in one, else the built-in "standard". */
export function getProfileInstructions(profileId: string | null | undefined): string {
  const custom = useSettingsStore.getState().customReviewProfiles.find((p) => p.id === profileId);
  if (custom) return custom.aiInstructions;
  const builtIn = BUILT_IN_PROFILES.find((p) => p.id === profileId) ?? BUILT_IN_PROFILES.find((p) => p.id === "standard");
  return builtIn?.aiInstructions ?? "Standard code review.";
}
