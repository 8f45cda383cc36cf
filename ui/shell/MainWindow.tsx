// The main window's frame: sidebar, splitter, main panel, status bar, the
// review curtain with its dimming layer, the settings and welcome dialogs,
// and the start-up work of the page.
import { useCallback, useEffect, useRef, useState } from "react";
import { Splitter } from "../git/diff/Splitter";
import { installFocusRefresh } from "../git/focusRefresh";
import { fetchLazyViewsAfterFirstPaint } from "../lib/lazyView";
import { Sidebar } from "../git-ops/sidebar/Sidebar";
import { LeaveDetachedDialog } from "../git-ops/sidebar/LeaveDetachedDialog";
import { SilentWritingGitNotice } from "../git-ops/SilentWritingGitNotice";
import { ReviewCurtain, SettingsModal } from "./lazyViews";
import { notePageEnded } from "../settings/loadNotices";
import { useSettingsStore } from "../settings/settingsStore";
import { systemPrefersDark } from "../settings/themes";
import { suppressPageContextMenu } from "./documentHandlers";
import { MainPanel } from "./MainPanel";
import { anyModalLayerOpen } from "../controls/modalLayers";
import { LoadNotice } from "./LoadNotice";
import { StatusBar } from "./StatusBar";
import { ViewBoundary } from "../controls/ViewBoundary";
import { useFolderDrop } from "./useFolderDrop";
import { useStartupEffects } from "./useStartupEffects";
import { WelcomeDialog } from "./WelcomeDialog";

/**
 * Adds a splitter drag (the pointer's horizontal movement) to the current sidebar width; the
 * store keeps it within 180..400 px. Right to left the sidebar is the right-hand column, so a
 * drag to the left widens it: the splitter follows the pointer in both directions.
 */
export function resizeSidebar(delta: number, rightToLeft = document.documentElement.dir === "rtl"): void {
  const { sidebarWidth, setSidebarWidth } = useSettingsStore.getState();
  setSidebarWidth(sidebarWidth + (rightToLeft ? -delta : delta));
}

export function dimmingOpacity(curtainOpen: boolean, colorMode: string, systemDark: boolean): number {
  if (!curtainOpen) return 0;
  const dark = colorMode === "dark" || (colorMode === "system" && systemDark);
  return dark ? 0.12 : 0.06;
}

export function MainWindow() {
  const sidebarWidth = useSettingsStore((s) => s.sidebarWidth);
  const colorMode = useSettingsStore((s) => s.colorMode);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [settingsTab, setSettingsTab] = useState<string | undefined>(undefined);
  const [curtainOpen, setCurtainOpen] = useState(false);

  const openSettings = useCallback((tab?: string) => {
    setSettingsTab(tab);
    setSettingsOpen(true);
  }, []);

  useStartupEffects();
  useFolderDrop();
  useEffect(() => void fetchLazyViewsAfterFirstPaint(), []);
  useEffect(() => installFocusRefresh(), []);
  useEffect(() => notePageEnded(), []);

  const escapeState = useRef({ curtainOpen, settingsOpen });
  escapeState.current = { curtainOpen, settingsOpen };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      const { curtainOpen: open, settingsOpen: settings } = escapeState.current;
      // An open dialog takes the key first; the curtain needs a second Escape.
      if (!open || settings || anyModalLayerOpen() || event.defaultPrevented) return;
      setCurtainOpen(false);
    };
    document.addEventListener("contextmenu", suppressPageContextMenu);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("contextmenu", suppressPageContextMenu);
      document.removeEventListener("keydown", onKey);
    };
  }, []);

  return (
    <div className="flex h-full flex-col bg-background text-text" data-testid="app-main-window">
      <LoadNotice />
      <SilentWritingGitNotice />
      <div className="flex min-h-0 flex-1 overflow-hidden">
        <ViewBoundary name="sidebar" className="shrink-0 bg-sidebar" style={{ width: sidebarWidth }}>
          <Sidebar width={sidebarWidth} />
        </ViewBoundary>
        <Splitter direction="horizontal" onResize={resizeSidebar} />
        <ViewBoundary name="main-panel">
          <MainPanel isReviewCurtainOpen={curtainOpen} onToggleReviewCurtain={() => setCurtainOpen((open) => !open)} />
        </ViewBoundary>
      </div>
      <StatusBar onOpenSettings={() => openSettings()} />
      <div
        aria-hidden="true"
        data-testid="curtain-dimming"
        className="pointer-events-none fixed inset-0 z-30 bg-black transition-opacity duration-200"
        style={{ opacity: dimmingOpacity(curtainOpen, colorMode, systemPrefersDark()) }}
      />
      <ViewBoundary name="review-curtain" hidden={!curtainOpen} className="fixed inset-y-0 end-0 z-40 w-[520px] border-s border-border bg-panel">
        <ReviewCurtain isOpen={curtainOpen} onClose={() => setCurtainOpen(false)} onOpenSettings={openSettings} />
      </ViewBoundary>
      <SettingsModal isOpen={settingsOpen} onClose={() => setSettingsOpen(false)} initialTab={settingsTab} />
      <WelcomeDialog />
      <LeaveDetachedDialog />
    </div>
  );
}
