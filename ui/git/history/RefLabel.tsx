// A ref label pill of a history row: branch, remote branch, tag, stash or HEAD.
import { Tag } from "lucide-react";
import { escapeBidiControls, showBidiControls } from "../../lib/bidiControls";
import { labelColors, laneColorForRef, refKind, stripRefPrefix } from "../graph/refLabels";

export function RefLabel({ label, color }: { label: string; color?: string }) {
  const kind = refKind(label);
  const shown = stripRefPrefix(label);
  const { background, text } = labelColors(color ?? laneColorForRef(label));
  const slash = shown.indexOf("/");
  return (
    <span
      className="inline-flex max-w-[180px] shrink-0 items-center gap-0.5 truncate rounded px-1.5 py-px text-[10px] font-semibold leading-4"
      style={{ backgroundColor: background, color: text }}
      title={kind === "tag" ? `Tag: ${escapeBidiControls(shown)}` : escapeBidiControls(shown)}
      data-ref-label={label}
    >
      {kind === "tag" && <Tag size={10} className="shrink-0" />}
      {kind === "remoteBranch" && slash >= 0 ? (
        <bdi dir="auto" className="truncate">
          <span className="opacity-75">{showBidiControls(shown.slice(0, slash + 1))}</span>
          {showBidiControls(shown.slice(slash + 1))}
        </bdi>
      ) : (
        <bdi dir="auto" className="truncate">
          {showBidiControls(shown)}
        </bdi>
      )}
    </span>
  );
}
