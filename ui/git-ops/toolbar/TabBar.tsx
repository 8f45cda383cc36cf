// The strip of tabs at the top of the main panel.
import type { ReactNode } from "react";

export interface TabBarTab {
  id: string;
  label: string;
  count?: number;
  icon?: ReactNode;
}

export interface TabBarProps {
  tabs: TabBarTab[];
  activeTab: string;
  onTabChange: (id: string) => void;
}

export function TabBar({ tabs, activeTab, onTabChange }: TabBarProps) {
  return (
    <div role="tablist" className="flex shrink-0 items-stretch border-b border-border bg-sidebar">
      {tabs.map((tab) => {
        const active = tab.id === activeTab;
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={active}
            data-tab={tab.id}
            onClick={() => onTabChange(tab.id)}
            className={`-mb-px flex items-center gap-2 border-b-2 px-4 py-2 text-sm transition-colors ${
              active
                ? "border-accent bg-background text-text"
                : "border-transparent text-text-muted hover:bg-panel-hover hover:text-text"
            }`}
          >
            {tab.icon && <span className={`flex items-center ${active ? "text-accent" : ""}`}>{tab.icon}</span>}
            <span>{tab.label}</span>
            {tab.count !== undefined && tab.count > 0 && (
              <span
                data-testid={`tab-count-${tab.id}`}
                className={`min-w-5 rounded-full px-1.5 text-center text-[11px] leading-5 ${
                  active ? "bg-accent/20 text-accent" : "bg-panel text-text-muted"
                }`}
              >
                {tab.count}
              </span>
            )}
          </button>
        );
      })}
    </div>
  );
}
