// A page that shows the review curtain and the AI settings page alone, on the
// repository named by the address's "repo" query ("?demo=review&repo=..."),
// for end-to-end runs while the main window's frame is elsewhere. A plain-http
// loopback "claudeHost" points the Anthropic provider at a local fake.
import { useEffect, useState } from "react";
import { isPlainHttpAllowed } from "../ai/addressPolicy";
import { AiSettingsPage } from "../ai/AiSettingsPage";
import { setProviderHost } from "../ai/providerHosts";
import { useRepoStore } from "../git/repoStore";
import { ProfilesPage } from "./ProfilesPage";
import { ReviewCurtain } from "./ReviewCurtain";
import { RulesSettingsPage } from "./RulesSettingsPage";

const PAGES = { ai: AiSettingsPage, profiles: ProfilesPage, rules: RulesSettingsPage } as const;

export function ReviewDemo() {
  const [open, setOpen] = useState(true);
  const [page, setPage] = useState<keyof typeof PAGES | null>(null);
  useEffect(() => {
    const query = new URLSearchParams(window.location.search);
    const host = query.get("claudeHost");
    if (host && host.startsWith("http://") && isPlainHttpAllowed(host)) setProviderHost("claude", host);
    const repo = query.get("repo");
    if (repo) void useRepoStore.getState().openRepoByPath(repo);
  }, []);
  const Page = page ? PAGES[page] : null;
  return (
    <div className="flex h-full flex-col bg-background text-text" data-testid="review-demo">
      <div className="flex gap-2 border-b border-border bg-toolbar px-3 py-1.5 text-xs">
        <button type="button" className="btn btn-xs btn-secondary" data-testid="demo-curtain" onClick={() => setOpen(!open)}>
          AI Review
        </button>
        {(Object.keys(PAGES) as (keyof typeof PAGES)[]).map((name) => (
          <button key={name} type="button" className="btn btn-xs btn-secondary" data-testid={`demo-page-${name}`} onClick={() => setPage(page === name ? null : name)}>
            {name}
          </button>
        ))}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-6">{Page && <div className="max-w-2xl"><Page /></div>}</div>
      <ReviewCurtain isOpen={open} onClose={() => setOpen(false)} onOpenSettings={(tab) => setPage(tab === "rules" || tab === "profiles" ? tab : "ai")} />
    </div>
  );
}
