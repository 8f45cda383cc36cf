// One icon per built-in provider and one for every custom provider, in the
// provider's colour.
import { Bot, Fish, Gem, Server, Sparkles, SquareTerminal, Wind, type LucideIcon } from "lucide-react";
import { PROVIDER_INFO } from "./modelCatalogue";
import type { BuiltInProviderKey } from "./providerHosts";

const ICONS: Record<string, [LucideIcon, BuiltInProviderKey]> = {
  "claude-cli": [SquareTerminal, "claude"],
  "claude-api": [Bot, "claude"],
  openai: [Sparkles, "openai"],
  gemini: [Gem, "gemini"],
  deepseek: [Fish, "deepseek"],
  mistral: [Wind, "mistral"],
};

export function ProviderIcon({ id, size = 18 }: { id: string; size?: number }) {
  const known = ICONS[id];
  if (!known) return <Server size={size} className="shrink-0 text-text-muted" />;
  const [Icon, key] = known;
  return <Icon size={size} className="shrink-0" style={{ color: PROVIDER_INFO[key].color }} />;
}
