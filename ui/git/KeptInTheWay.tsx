// The files git keeps nowhere that a step would delete or write over, one a
// line: those standing where a tracked file was, and those at a path the step
// writes its own file to.
import { useTranslation } from "react-i18next";
import type { InTheWay } from "./types";
import { keptFiles } from "./untrackedInTheWay";

export function KeptList({ found }: { found: InTheWay[] }) {
  const { t } = useTranslation();
  return (
    <div className="break-all rounded-md border border-amber-500/40 bg-amber-500/10 px-3 py-2 text-xs text-amber-300">
      <ul data-testid="kept-in-the-way">
        {keptFiles(found).map((row) => (
          <li key={row.untracked}>
            {row.untracked === row.tracked
              ? t("localChanges.inTheWayOwnPath", { untracked: row.untracked })
              : t("localChanges.inTheWayEntry", { untracked: row.untracked, tracked: row.tracked })}
          </li>
        ))}
      </ul>
    </div>
  );
}
